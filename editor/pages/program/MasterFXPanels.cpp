/*
 * Lays out the master effect routing panel, creates its sub-pages and reacts to parameter changes.
 * The same index, 0 to 2, selects an effect's panel position, parameter ids, slot and editor
 * throughout, so those arrays must keep one order. CreateSubPages fills the editors array that
 * OnParamChanged and OnNewSound later use to request rebuilds; the diagram is drawn afresh from
 * the current parameters each time.
 */
#include "editor/pages/program/MasterFXPanels.h"

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/EffectSubPages.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace MasterFXPanels {
namespace {

// Page positions of each effect's selector strip and its level's knob box.
struct Panel {
  int stripX, stripY;
  const char* stripName;
  int knobX, knobY;
  const char* knobName;
};
// The order must match the arrays in Ids and kSlots: master effect 1, master effect 2, total
// effect.
constexpr Panel kPanels[kEffectCount] = {
    {99, 28, "MFX1", 320, 74, "Return 1"},
    {99, 57, "MFX2", 371, 74, "Return 2"},
    {444, 56, "TFX", 665, 38, "Master"},
};
constexpr int kKnobWidth = 36;

// An entry is null when the page had no strip to hold the editor.
void RequestRebuild(const Editors& editors, int i) {
  if (editors[i]) editors[i]->RequestRebuild();
}

}  // namespace

void CreateControls(XESynthLayer& page, const Ids& ids) {
  const Z6200::eMode mode = page.GetTargetMode();
  // The body panel starts where the title bar image ends, so its position follows the image's
  // height.
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  SoundPage::AddTitleBar(page, 6, 5, SoundPage::ImageWidth(SoundPage::kTitleBarImage), "MFX & TFX Routing", 150);
  SoundPage::AddPanel(page, SoundPage::kBodyImage, 6, 5 + titleHeight, SoundPage::ImageWidth(SoundPage::kBodyImage),
                      101);

  // Only the second effect's label gets an id of its own, because it has to be found and hidden
  // with that effect's parameters; the others pass -1.
  const int stripLabels[kEffectCount] = {-1, ids.mfx2Label, -1};
  for (int i = 0; i < kEffectCount; ++i) {
    const Panel& p = kPanels[i];
    SoundPagePanel strip = SoundPage::AddPanel(page, "Container_FxSel", p.stripX, p.stripY, 200, 17);
    SoundPage::PlaceLabel(page, strip.container,
                          strip.creater.CreateLabel(6, 3, p.stripName, 70, 0, 2, 0, 0, stripLabels[i]));
    SoundPage::PlaceControl(page, strip.container,
                            strip.creater.CreateSwitch(36, 2, "Switch_CheckBox", 2, ids.onOff[i], 0), mode,
                            ids.onOff[i]);
    SoundPage::PlaceControl(page, strip.container, strip.creater.CreateSoundSelector(51, 2, 2, 7, ids.type[i], 0), mode,
                            ids.type[i]);
  }
  const int knobLabels[kEffectCount] = {-1, ids.return2Label, -1};
  for (int i = 0; i < kEffectCount; ++i) {
    const Panel& p = kPanels[i];
    SoundPagePanel knob = SoundPage::AddPanel(page, "Container_FxKnob", p.knobX, p.knobY, 0, 0);
    // The box is added with size 0 by 0, so its real width is read back from the container. It
    // spans the label and centres the knob: a width of 50 would put the 36 wide knob at x 7.
    const int width = knob.container->width;
    SoundPage::PlaceLabel(page, knob.container,
                          knob.creater.CreateLabel(0, 2, p.knobName, width, 0, 2, 1, 0, knobLabels[i]));
    SoundPage::PlaceControl(page, knob.container,
                            knob.creater.CreateKnob((width - kKnobWidth) / 2, 13, 0, 127, 0, false, 2, ids.level[i]),
                            mode, ids.level[i]);
  }
  SoundPage::AddPanel(page, "Container_MasterFX_Routing", 46, 17, 0, 0);
}

void CreateSubPages(EditTabPageLayerBase& page, int chainForm, Editors& editors) {
  // The qualified name calls the base version directly, even if the page's class overrides it.
  page.EditTabPageLayerBase::CreateSublevelTab("Tab_Low_MasterFX", 130, 76);
  // Added ahead of the editors, so the chain page comes first on the strip and the slots follow in
  // effect order.
  FormSubPages::Add(page, chainForm, page.GetTargetMode());
  for (int i = 0; i < kEffectCount; ++i) editors[i] = EffectSubPages::AddEditor(page, kSlots[i]);
}

void DrawRouting(XESynthLayer& page, CHfcOffscreenContext* context, const Ids& ids) {
  if (!context) return;
  const Z6200::eMode mode = page.GetTargetMode();
  auto draw = [context](const char* name, int x, int y) {
    // An image that cannot be loaded is left out of the diagram.
    if (CHfcBmp* image = ResourceManager::LoadImageFromCache(name))
      context->CopyBmp(x, y, image->m_width, image->m_height, image, 0, 0);
  };
  // Tested first because a double-size type overrides the chain: at 154 or above, the chain and
  // direction settings are not even read.
  if (page.GetParamValue(mode, ids.type[0]) >= EffectEditLayer::kFirstDoubleSizeType)
    return draw(kDoubleSizeImage, kDoubleSizeX, kDoubleSizeY);
  if (page.GetParamValue(mode, ids.chain) == 0) return;
  const int direction = page.GetParamValue(mode, ids.direction);
  // The direction is also the index into the two chain images, so the test keeps the lookup within
  // the array.
  if (direction == 0 || direction == 1) draw(kChainImages[direction], kChainX, kChainY);
}

// Changes of levels, switches and other ids fall through without effect, as they alter neither an
// editor's rows nor the diagram.
void OnParamChanged(XESynthLayer& page, const Ids& ids, const Editors& editors, int id) {
  // The second editor checks the first effect's type when it rebuilds, so it must be asked again
  // even though its own type is unchanged.
  if (id == ids.type[0]) {
    RequestRebuild(editors, 0);
    RequestRebuild(editors, 1);
    page.SetRedrawFlag(true);
  } else if (id == ids.type[1]) {
    RequestRebuild(editors, 1);
  } else if (id == ids.type[2]) {
    RequestRebuild(editors, 2);
  } else if (id == ids.chain || id == ids.direction) {
    page.SetRedrawFlag(true);
  }
}

void OnNewSound(XESynthLayer& page, const Editors& editors) {
  for (int i = 0; i < kEffectCount; ++i) RequestRebuild(editors, i);
  page.SetRedrawFlag(true);
}

}  // namespace MasterFXPanels

/*
 * Builds two stacked panels, a title bar and a box with three dropdown lists, then a tab strip
 * with four form pages. The derived class decides what each part is bound to: GetParamId supplies
 * the id of each list, GetSubPageForm and MakeSubPage the form and page object for each index from
 * 0 to 3. OnCreate adds all of this before it hands over to the base class's creation.
 */
#include "editor/pages/combimulti/CombiMultiTrackParamLayer.h"

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace {

constexpr const char* kSubTabImage = "Tab_Low_Combi_TimbreParam";
constexpr const char* kSubPageBackground = "Background_SubTab_Middle";
constexpr int kSubTabY = 63, kSubTabWidth = 76;
constexpr int kBoxHeight = 34;
constexpr int kWideList = 0, kNarrowList = 7;  // "DropdownList_154X13", 40 wide

}  // namespace

CombiMultiTrackParamLayer::CombiMultiTrackParamLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups) {}

bool CombiMultiTrackParamLayer::OnCreate() {
  CreateOtherSectionControls();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiTrackParamLayer::CreateOtherSectionControls() {
  const int barHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  SoundPagePanel bar = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 6, 5, 0, 0);
  // The box starts where the bar image ends, at 5 plus the bar's height, and takes its width from
  // its image but its height from kBoxHeight.
  SoundPagePanel box = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 5 + barHeight,
                                           SoundPage::ImageWidth(SoundPage::kBodyImage), kBoxHeight);
  for (SoundPagePanel* panel : {&bar, &box}) {
    // Neither panel stands for a track, so both get index -1 and no frame.
    panel->container->index = -1;
    panel->container->framed = false;
  }
  auto label = [this](SoundPagePanel& panel, int x, int y, const char* text, int w, int kind) {
    CHfcControl* made =
        SoundPage::PlaceLabel(*this, panel.container, panel.creater.CreateLabel(x, y, text, w, 13, kind, 0, 1, -1));
    // PlaceLabel can return null, hence the test; with no listener the label reports nothing back
    // to the page.
    if (made) made->m_pListener = nullptr;
  };
  auto list = [this, &box](int x, int style, int type) {
    const int id = GetParamId(type);
    SoundPage::PlaceControl(*this, box.container, box.creater.CreateDropdownList(x, 10, style, id), GetTargetMode(),
                            id);
  };
  label(bar, 5, 5, "Scale", 50, 1);
  label(box, 8, 10, "Type", 40, 0);
  list(48, kWideList, kScaleType);
  label(box, 258, 10, "Key", 30, 0);
  list(288, kNarrowList, kScaleKey);
  label(box, 378, 10, "Random", 40, 0);
  list(418, kNarrowList, kRandom);
}

void CombiMultiTrackParamLayer::CreateSublevelTab() {
  // The base class name is required here, because this class's own CreateSublevelTab() hides the
  // base's three-argument one.
  EditTabPageLayerBase::CreateSublevelTab(kSubTabImage, kSubTabY, kSubTabWidth);
  for (int i = 0; i < kSubPages; ++i)
    FormSubPages::Add(*this, GetSubPageForm(i), GetTargetMode(), MakeSubPage(i), kSubPageBackground);
}

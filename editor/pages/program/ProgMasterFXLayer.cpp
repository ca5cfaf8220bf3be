#include "editor/pages/program/ProgMasterFXLayer.h"

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/program/EffectSubPages.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

struct EffectPanel {
  int stripX, stripY;
  const char* stripName;
  int stripLabelId;
  int knobX, knobY;
  const char* knobName;
  int knobLabelId;
};
// Only the labels of master effect 2's on/off and return level carry their parameter's label id:
// the model hides those two with their parameters.
constexpr EffectPanel kPanels[ProgMasterFXLayer::kEffectCount] = {
    {93, 23, "MFX1", -1, 314, 69, "Return 1", -1},
    {93, 52, "MFX2", 0x2203 + XESynthLayer::kLabelIdOffset, 365, 69, "Return 2", 0x2205 + XESynthLayer::kLabelIdOffset},
    {438, 51, "TFX", -1, 659, 33, "Master", -1},
};

constexpr int kKnobWidth = 36;

}  // namespace

ProgMasterFXLayer::ProgMasterFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

EffectEditLayer* ProgMasterFXLayer::GetEffectEditor(int i) const {
  return i >= 0 && i < kEffectCount ? m_editors[i] : nullptr;
}

bool ProgMasterFXLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

void ProgMasterFXLayer::CreateControls() {
  const Z6200::eMode mode = GetTargetMode();
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  SoundPage::AddTitleBar(*this, 6, 5, SoundPage::ImageWidth(SoundPage::kTitleBarImage), "MFX & TFX Routing", 150);
  SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 5 + titleHeight, SoundPage::ImageWidth(SoundPage::kBodyImage),
                      101);

  for (int i = 0; i < kEffectCount; ++i) {
    const EffectPanel& p = kPanels[i];
    SoundPagePanel strip = SoundPage::AddPanel(*this, "Container_FxSel", p.stripX + 6, p.stripY + 5, 200, 17);
    SoundPage::PlaceLabel(*this, strip.container,
                          strip.creater.CreateLabel(6, 3, p.stripName, 70, 0, 2, 0, 0, p.stripLabelId));
    SoundPage::PlaceControl(*this, strip.container,
                            strip.creater.CreateSwitch(36, 2, "Switch_CheckBox", 2, kOnOffIds[i], 0), mode,
                            kOnOffIds[i]);
    SoundPage::PlaceControl(*this, strip.container, strip.creater.CreateSoundSelector(51, 2, 2, 7, kTypeIds[i], 0),
                            mode, kTypeIds[i]);
  }
  for (int i = 0; i < kEffectCount; ++i) {
    const EffectPanel& p = kPanels[i];
    SoundPagePanel knob = SoundPage::AddPanel(*this, "Container_FxKnob", p.knobX + 6, p.knobY + 5, 0, 0);
    const int width = knob.container->width;
    SoundPage::PlaceLabel(*this, knob.container,
                          knob.creater.CreateLabel(0, 2, p.knobName, width, 0, 2, 1, 0, p.knobLabelId));
    SoundPage::PlaceControl(*this, knob.container,
                            knob.creater.CreateKnob((width - kKnobWidth) / 2, 13, 0, 127, 0, false, 2, kLevelIds[i]),
                            mode, kLevelIds[i]);
  }
  SoundPage::AddPanel(*this, "Container_MasterFX_Routing", 46, 17, 0, 0);
}

CTabPageLayer* ProgMasterFXLayer::CreateAndAddSublevelTab(int formId) {
  auto* page = new CTabPageLayer(m_pSynth, "");
  return FormSubPages::Add(*this, formId, GetTargetMode(), page) ? page : nullptr;
}

void ProgMasterFXLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_MasterFX", 130, 76);
  CreateAndAddSublevelTab(kChainForm);
  for (int i = 0; i < kEffectCount; ++i) m_editors[i] = EffectSubPages::AddEditor(*this, kSlots[i]);
}

void ProgMasterFXLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  if (!context) return;
  const Z6200::eMode mode = GetTargetMode();
  auto draw = [context](const char* name, int x, int y) {
    if (CHfcBmp* image = ResourceManager::LoadImageFromCache(name))
      context->CopyBmp(x, y, image->m_width, image->m_height, image, 0, 0);
  };
  if (GetParamValue(mode, kTypeIds[0]) >= EffectEditLayer::kFirstDoubleSizeType)
    return draw(kDoubleSizeImage, kDoubleSizeX, kDoubleSizeY);
  if (GetParamValue(mode, kChainId) <= 0) return;
  // The direction is one bit.
  draw(kChainImages[GetParamValue(mode, kChainDirectionId) & 1], kChainX, kChainY);
}

void ProgMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kMasterEffect);
}

void ProgMasterFXLayer::RequestRebuild(int i) {
  if (m_editors[i]) m_editors[i]->RequestRebuild();
}

void ProgMasterFXLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  switch (id) {
    case kTypeIds[0]:
      RequestRebuild(0);
      RequestRebuild(1);
      SetRedrawFlag(true);
      break;
    case kTypeIds[1]: RequestRebuild(1); break;
    case kTypeIds[2]: RequestRebuild(2); break;
    case kChainId:
    case kChainDirectionId: SetRedrawFlag(true); break;
    default: break;
  }
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void ProgMasterFXLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  for (int i = 0; i < kEffectCount; ++i) RequestRebuild(i);
  SetRedrawFlag(true);
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

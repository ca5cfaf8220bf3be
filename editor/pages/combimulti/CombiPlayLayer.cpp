/*
 * Assembles the page from shared PlayPage builders: track rows, then the Plexa box, the effect box
 * and a strip of four sub-pages, before the base's creation runs. The track rows and the effect
 * box receive GetParamId as a callback, so the builders need no knowledge of this mode's ids.
 * Mouse presses go to PlayPage as well, which decides whether they lead to an edit page.
 */
#include "editor/pages/combimulti/CombiPlayLayer.h"

#include "editor/pages/combimulti/CPlexaRTCModeTabPageLayers.h"
#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "editor/pages/combimulti/PlayPageParts.h"
#include "editor/pages/combimulti/TimbreToneAdjustTabPageLayer.h"
#include "editor/shell/CTabControl.h"

namespace {

constexpr int kGEBase = 0x1000;

}  // namespace

CombiPlayLayer::CombiPlayLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, false) {}

bool CombiPlayLayer::OnCreate() {
  CreateTimbreProg();
  CreatePlexaGeNameBox();
  CreateFxNameBox();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

// Track ids lie 256 apart, so timbre 3 has its program at 0x2700, pan at 0x2701 and volume at
// 0x2702. Effect ids are consecutive: insert types start at 0x4A00 and their switches at 0x4A05,
// so an insert index above 4 would run from the types into the switches. No index is checked here.
int CombiPlayLayer::GetParamId(int type, int index) {
  switch (type) {
    case PlayPage::kProgram: return 0x2400 + 256 * index;
    case PlayPage::kPan: return 0x2401 + 256 * index;
    case PlayPage::kVolume: return 0x2402 + 256 * index;
    case PlayPage::kInsertType: return 0x4A00 + index;
    case PlayPage::kMasterType: return 0x5000 + index;
    case PlayPage::kTotalType: return 0x5300;
    case PlayPage::kInsertSwitch: return 0x4A05 + index;
    case PlayPage::kMasterSwitch: return 0x5002 + index;
    case PlayPage::kTotalSwitch: return 0x5301;
    case PlayPage::kInsertLabel: return 0x2B705 + index;
    case PlayPage::kMFX2Label: return 0x2BD03;
    default: return -1;
  }
}

void CombiPlayLayer::CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* container, int track, int x,
                                        int y) {
  if (creater) AddTrackIndicator(*creater, container, track, x, y);
}

void CombiPlayLayer::CreateTimbreProg() {
  // The callback goes through the virtual GetParamId, so a derived class's override supplies the
  // ids here too.
  PlayPage::CreateTrackRows(
      *this, [this](int type, int index) { return GetParamId(type, index); }, false, false);
}

void CombiPlayLayer::CreatePlexaGeNameBox() { PlayPage::CreatePlexaBox(*this, kGEBase); }

void CombiPlayLayer::CreateFxNameBox() {
  PlayPage::CreateEffectBox(*this, [this](int type, int index) { return GetParamId(type, index); });
}

void CombiPlayLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Combi_Play", 130, 76);
  // The pages are added in the order of kSubPageForms, and each page object must stay paired with
  // its own form. The first two need no class of their own.
  PlayPage::AddSubPage(*this, new CTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[0]);
  PlayPage::AddSubPage(*this, new CTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[1]);
  PlayPage::AddSubPage(*this, new CCombiToneAdjustTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[2]);
  PlayPage::AddSubPage(*this, new CCombiPlexaRTCTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[3]);
}

void CombiPlayLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // Calls XESynthLayer directly, so handling that a nearer base class may add does not run for
  // this page.
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
}

bool CombiPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  PlayPage::JumpToEditPage(*this, x, y, 0, 1);
  // The press counts as handled even when it hits neither box.
  return true;
}

void CombiPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, false);
}

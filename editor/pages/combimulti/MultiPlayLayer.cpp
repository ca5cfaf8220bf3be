/*
 * Assembles the multi play page from the shared PlayPage parts and supplies the ids they bind to.
 * OnCreate adds the track rows, the Plexa box, the effect box and the sub-page strip before it
 * calls the base. The row and effect builders ask GetParamId for each id, while the Plexa box
 * steps on from a fixed base. A mouse press goes to PlayPage::JumpToEditPage, which finds the box
 * by the containers those builders added.
 */
#include "editor/pages/combimulti/MultiPlayLayer.h"

#include "editor/pages/combimulti/CPlexaRTCModeTabPageLayers.h"
#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "editor/pages/combimulti/PlayPageParts.h"
#include "editor/pages/combimulti/TimbreToneAdjustTabPageLayer.h"
#include "editor/shell/CTabControl.h"

namespace {

constexpr int kGEBase = 0x0F00;

}  // namespace

MultiPlayLayer::MultiPlayLayer(Z6200::IRemoteSynth* synth) : CombiMultiLayerBase(synth, kTargetMode, true) {}

bool MultiPlayLayer::OnCreate() {
  // Runs first so that the track containers come ahead of the two boxes in container order.
  CreateSeqTrackProg();
  CreatePlexaGeNameBox();
  CreateFxNameBox();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

// Track parameters lie 256 apart, effect slots 1 apart: the volume of track 3 is 0x2602, the
// switch of insert slot 2 is 0x8307. The index is not range-checked, and the two total-effect
// types ignore it.
int MultiPlayLayer::GetParamId(int type, int index) const {
  switch (type) {
    case PlayPage::kProgram: return 0x2300 + 256 * index;
    case PlayPage::kPan: return 0x2301 + 256 * index;
    case PlayPage::kVolume: return 0x2302 + 256 * index;
    case PlayPage::kInsertType: return 0x8300 + index;
    case PlayPage::kMasterType: return 0x8900 + index;
    case PlayPage::kTotalType: return 0x8C00;
    case PlayPage::kInsertSwitch: return 0x8305 + index;
    case PlayPage::kMasterSwitch: return 0x8902 + index;
    case PlayPage::kTotalSwitch: return 0x8C01;
    // A label's id is its switch's id plus 0x26D00: 0x8305 gives 0x2F005 here, and MFX2's switch
    // 0x8903 gives 0x2F603 below.
    case PlayPage::kInsertLabel: return 0x2F005 + index;
    case PlayPage::kMFX2Label: return 0x2F603 + index;
    default: return -1;
  }
}

void MultiPlayLayer::CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* container, int track, int x,
                                        int y) {
  if (creater) AddTrackIndicator(*creater, container, track, x, y);
}

void MultiPlayLayer::CreateSeqTrackProg() {
  // The lambda goes through the virtual GetParamId, so a derived page that overrides it changes
  // the ids of the rows. The two flags ask for track-shift groups and framing.
  PlayPage::CreateTrackRows(
      *this, [this](int type, int index) { return GetParamId(type, index); }, true, true);
}

void MultiPlayLayer::CreatePlexaGeNameBox() { PlayPage::CreatePlexaBox(*this, kGEBase); }

void MultiPlayLayer::CreateFxNameBox() {
  PlayPage::CreateEffectBox(*this, [this](int type, int index) { return GetParamId(type, index); });
}

void MultiPlayLayer::CreateSublevelTab() {
  // The strip has to exist before the calls below, because AddSubPage deletes a sub-page when it
  // finds no strip to put it in.
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Seq_Play", 130, 76);
  PlayPage::AddSubPage(*this, new CTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[0]);
  PlayPage::AddSubPage(*this, new CTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[1]);
  PlayPage::AddSubPage(*this, new CSeqToneAdjustTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[2]);
  PlayPage::AddSubPage(*this, new CSeqPlexaRTCTabPageLayer(m_pSynth, "Background_SubTab"), kSubPageForms[3]);
}

void MultiPlayLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
}

bool MultiPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  // The first 4 is the mode the synthesizer must be in, the second the mode the jump asks for. The
  // press counts as handled even when it leads nowhere.
  PlayPage::JumpToEditPage(*this, x, y, 4, 4);
  return true;
}

void MultiPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, false);
}

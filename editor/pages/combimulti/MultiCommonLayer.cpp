/*
 * Maps the multi common page's types to parameter ids and keeps its controls in step with the
 * synthesizer. OnCreate builds the controls and links the page to the mode 4 edit buffer, and
 * OnDestroy removes that link. In between, section, connection, sound and bank list events all end
 * in UpdateControlStatus, which is the single place the handlers rely on for refreshing the page.
 */
#include "editor/pages/combimulti/MultiCommonLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "model/Section.h"

namespace {

// Types kPatternBank to kSlider5Assign + 3; the drum-track ids are not in type order.
constexpr int kCommonIds[] = {0x1F00, 0x1F01, 0x1F09, 0x1F0C, 0x1F0B, 0x1F02, 0x1F04, 0x1F03, 0x1F05, 0x1F06, 0x1F07,
                              0x1F08, 0x7,    0x5,    0x9,    0x8,    0x6,    0xA,    0xB,    0xC,    0xD,    0xE};

}  // namespace

MultiCommonLayer::MultiCommonLayer(Z6200::IRemoteSynth* synth) : CombiMultiCommonLayer(synth, kTargetMode) {}

int MultiCommonLayer::GetParamId(int type, int track, int index) {
  switch (type) {
    case kPadChannel: return 256 * track + 0x210;
    // Notes and velocities alternate within a track's block of 256: index 2 on track 1 gives note
    // 0x304 and velocity 0x305. Indexes 0 to 7 stay below the channel id at offset 0x210; index 8
    // would land on it.
    case kPadNote: return 256 * track + 2 * index + 0x200;
    case kPadVelocity: return 256 * track + 2 * index + 0x201;
    case kPadMode: return 0x100;
    // The remaining types index kCommonIds from kPatternBank, so a type added before kTypeCount
    // needs an entry at the matching position.
    default: return type >= kPatternBank && type < kTypeCount ? kCommonIds[type - kPatternBank] : -1;
  }
}

void MultiCommonLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, true);
  CombiMultiPageMenus::AppendDrumPatternNameSync(list, m_pSynth);
}

bool MultiCommonLayer::OnCreate() {
  CreateSetupControls();
  if (GetTargetMode() == 4 && m_pSynth) LinkWithParameter(m_pSynth->GetEditBuffer(4), kCurrentTrackId);
  return CTabPageLayer::OnCreate();
}

bool MultiCommonLayer::OnDestroy() {
  // Tests the same condition as OnCreate, so the link is removed from the buffer it was made on
  // and a page without a synthesizer skips both.
  if (GetTargetMode() == 4 && m_pSynth) UnlinkWithParameter(m_pSynth->GetEditBuffer(4));
  return CTabPageLayer::OnDestroy();
}

void MultiCommonLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  XERemoteSynthEventHandler::OnSectionParamChanged(section, id);
  UpdateControlStatus();
}

void MultiCommonLayer::OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) { UpdateControlStatus(); }

void MultiCommonLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  UpdateControlStatus();
  XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(synth, sound);
}

void MultiCommonLayer::OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                    const Z6200::SOUNDINDEX& sound) {
  UpdateControlStatus();
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
}

/*
 * Keeps sixteen "DKit" flags in step with the programs held in the edit buffer and shares them
 * with the bus-select lists by address. A refresh links the lists first and then computes the
 * flags; the notification handlers only recompute them, after the base class where they call it.
 * Because a linked list holds a pointer into m_drumKit, a recompute needs no further call to the
 * list, and the array must stay valid for as long as a list may read it.
 */
#include "editor/pages/combimulti/CCombiTrackRoutingPageLayer.h"

#include <algorithm>
#include <iterator>

#include "editor/controls/XEDropdownList.h"
#include "model/Section.h"

namespace {

constexpr int kCombiBase = 0x2400;
constexpr int kMultiBase = 0x2300;
constexpr int kTimbreStride = 256;
// The list's enabling covers the entries below this count: only entry 0, "DKit", follows the flag.
constexpr int kGovernedEntries = 1;

}  // namespace

CCombiTrackRoutingPageLayer::CCombiTrackRoutingPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
    : CTabPageLayer(synth, std::move(caption)) {
  std::fill(std::begin(m_drumKit), std::end(m_drumKit), true);
}

int CCombiTrackRoutingPageLayer::GetTimbreBaseId(int timbre) const {
  // Callers test for -1 before they add an offset. Timbre 3 has base 0x2400 + 0x300 = 0x2700 in
  // mode 0 and 0x2600 in mode 4.
  if (timbre < 0 || timbre >= kTimbres) return -1;
  const int mode = GetTargetMode();
  if (mode == 0) return kCombiBase + kTimbreStride * timbre;
  if (mode == 4) return kMultiBase + kTimbreStride * timbre;
  return -1;
}

bool CCombiTrackRoutingPageLayer::IsDrumKitEnabled(int timbre) const {
  return timbre >= 0 && timbre < kTimbres && m_drumKit[timbre];
}

void CCombiTrackRoutingPageLayer::OnRefresh() {
  XESynthLayer::OnRefresh();
  InitBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::InitBusSelectDropdownList() {
  for (int t = 0; t < kTimbres; ++t) {
    const int base = GetTimbreBaseId(t);
    if (base == -1) continue;
    // The low byte of a base is zero, so or-ing the offset equals adding it: timbre 1 of a
    // combination gives 0x2540.
    auto* list = dynamic_cast<XEDropdownList*>(GetControlById(base | kBusSelectOffset, 0));
    // A list that already has an enabling keeps it, so later refreshes do not link it again.
    if (list && !list->GetEnableParameterList()) list->SetEnableParameterList(&m_drumKit[t], kGovernedEntries);
  }
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::UpdateBusSelectDropdownList() {
  // Starting from true lets a cleared flag recover once its timbre plays a drum program again, and
  // it makes each early exit below leave the entry available.
  std::fill(std::begin(m_drumKit), std::end(m_drumKit), true);
  Z6200::ISoundSection* edit = m_pSynth ? m_pSynth->GetEditBuffer(GetTargetMode()) : nullptr;
  if (!edit) return;
  for (int t = 0; t < kTimbres; ++t) {
    const int base = GetTimbreBaseId(t);
    Z6200::ISection* section = nullptr;
    if (base == -1 || !edit->FindSectionByPID(base + kProgramOffset, &section) || !section) continue;
    // Bank and number are packed in one value: 300 splits into bank 2 and number 44.
    const int program = section->GetParamI(base + kProgramOffset);
    if (m_pSynth->GetProgramMode(program / 128, program % 128) != kDrumsOscMode) m_drumKit[t] = false;
  }
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) {
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                                   const Z6200::SOUNDINDEX& sound) {
  XESynthLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateBusSelectDropdownList();
}

void CCombiTrackRoutingPageLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateBusSelectDropdownList();
}

// The id is not filtered, so a change of any parameter, not only of a program number, recomputes
// all sixteen flags.
void CCombiTrackRoutingPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  XESynthLayer::OnIdleSectionParamChanged(section, id);
  UpdateBusSelectDropdownList();
}

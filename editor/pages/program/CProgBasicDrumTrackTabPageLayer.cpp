/*
 * Keeps the first bus-select entry in step with the kind of program the drum track uses. The page
 * owns an array of enable flags, and a refresh hands it to the list. After that the idle handlers
 * only rewrite the flags in place through UpdateBusSelectDropdownList, which works everything out
 * anew and so may be called at any time and in any order. OnCreate links the page to the two
 * parameters it depends on and OnDestroy undoes both links.
 */
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"

#include <algorithm>
#include <iterator>

#include "editor/controls/XEDropdownList.h"

namespace {

constexpr Z6200::eMode kProgramEdit = Z6200::eMode(3);

}  // namespace

CProgBasicDrumTrackTabPageLayer::CProgBasicDrumTrackTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
    : CTabPageLayer(synth, std::move(caption)) {
  // The array has no initialiser of its own, so it is filled here before anything can read it.
  std::fill(std::begin(m_busSelectEnable), std::end(m_busSelectEnable), true);
}

bool CProgBasicDrumTrackTabPageLayer::OnCreate() {
  // The oscillator mode and the drum-track program decide the enabling; the page must hear both
  // even where no control of its own is bound to them.
  LinkWithParameter(kProgramEdit, kOscModeId);
  // The drum-track program is read in the page's target mode, whereas the oscillator mode belongs
  // to the fixed program edit mode; OnDestroy must use the same pairs.
  LinkWithParameter(GetTargetMode(), kDrumTrackProgramId);
  return CTabPageLayer::OnCreate();
}

bool CProgBasicDrumTrackTabPageLayer::OnDestroy() {
  UnlinkWithParameter(GetParamSection(kProgramEdit, kOscModeId));
  UnlinkWithParameter(GetParamSection(GetTargetMode(), kDrumTrackProgramId));
  return CTabPageLayer::OnDestroy();
}

void CProgBasicDrumTrackTabPageLayer::OnRefresh() {
  XESynthLayer::OnRefresh();
  InitBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::InitBusSelectDropdownList() {
  auto* list = dynamic_cast<XEDropdownList*>(GetControlById(kBusSelectId, 0));
  // The list works on the page's own array, so it is handed over only if the list has none yet. A
  // missing control, or one of another type, gives null and is skipped.
  if (list && !list->GetEnableParameterList()) list->SetEnableParameterList(m_busSelectEnable, kBusSelectCount);
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::UpdateBusSelectDropdownList() {
  std::fill(std::begin(m_busSelectEnable), std::end(m_busSelectEnable), true);
  const int program = GetParamValue(GetTargetMode(), kDrumTrackProgramId);
  // The parameter packs bank and number: 645 is bank 5, number 5. A negative value or a missing
  // synth gives mode 0, which is not the drum mode, so entry 0 is disabled.
  const int mode = program >= 0 && m_pSynth ? m_pSynth->GetProgramMode(program / 128, program % 128) : 0;
  if (mode != kDrumsOscMode) m_busSelectEnable[0] = false;
}

void CProgBasicDrumTrackTabPageLayer::OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) {
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                                       const Z6200::SOUNDINDEX& sound) {
  CTabPageLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth,
                                                                            bool auditioning) {
  CTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  CTabPageLayer::OnIdleSectionReinitialized(section);
  UpdateBusSelectDropdownList();
}

void CProgBasicDrumTrackTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CTabPageLayer::OnIdleSectionParamChanged(section, id);
  // This runs for every parameter, not just the linked ones; the result depends only on current
  // values, so extra calls change nothing.
  UpdateBusSelectDropdownList();
}

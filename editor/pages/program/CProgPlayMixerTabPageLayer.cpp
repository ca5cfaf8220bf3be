/*
 * Adapts the oscillator rows of the mixer to the program's oscillator mode. UpdateTextByOscMode
 * does all of the work: it reads the mode afresh and sets the texts, the greying and the
 * visibility. Show and the idle handlers call it, after the base class wherever they forward to
 * it, so that its settings are applied last. OnCreate links the page to the mode parameter and
 * OnDestroy removes that link.
 */
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"

#include "gui/controls/CHfcControl.h"

namespace {

constexpr Z6200::eMode kProgramEdit = Z6200::eMode(3);

}  // namespace

CProgPlayMixerTabPageLayer::CProgPlayMixerTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
    : CTabPageLayer(synth, std::move(caption)) {}

bool CProgPlayMixerTabPageLayer::OnCreate() {
  // The oscillator mode lives in the program edit section, which no control here is bound to.
  LinkWithParameter(kProgramEdit, kOscModeId);
  return CTabPageLayer::OnCreate();
}

bool CProgPlayMixerTabPageLayer::OnDestroy() {
  UnlinkWithParameter(GetParamSection(kProgramEdit, kOscModeId));
  return CTabPageLayer::OnDestroy();
}

bool CProgPlayMixerTabPageLayer::Show(bool now) {
  const bool shown = CTabPageLayer::Show(now);
  // Showing re-synchronises every bound control, which brings a hidden OSC2 row back.
  UpdateTextByOscMode();
  return shown;
}

void CProgPlayMixerTabPageLayer::UpdateTextByOscMode() {
  // The mode is read from the edit section on each call, so the callers need not pass it, and the
  // mode handed to OnIdleRemoteSynthProgOSCModeChanged goes unused.
  const int mode = GetParamValue(kProgramEdit, kOscModeId);
  CHfcControl* osc1 = GetControlById(kOsc1TextId, 0);
  CHfcControl* osc2 = GetControlById(kOsc2LabelId, 0);
  // The label is shown before the mode is looked at, because an earlier mode 3 may have hidden it;
  // mode 3 hides it again below.
  if (osc2) osc2->Show(true);
  switch (mode) {
    case 0:
    case 1:
    case 2:
      // The cast only satisfies the parameter type: a string literal must not be written through
      // this pointer.
      if (osc1) osc1->SetPtrValue(const_cast<char*>("OSC 1"), true);
      if (osc2) {
        // Only mode 1 has a second oscillator. Modes 0 and 2 keep the label visible but greyed.
        if (mode == 1)
          osc2->Enable(true);
        else
          osc2->Disable(true);
      }
      break;
    case 3:
      if (osc1) osc1->SetPtrValue(const_cast<char*>("TESSEL"), true);
      if (osc2) osc2->Hide(true);
      for (int id : kOsc2Ids)
        if (CHfcControl* control = GetControlById(id, 0)) control->Hide(true);
      break;
    // Any other mode value leaves the texts and the greying as they were.
    default: break;
  }
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) {
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                                  const Z6200::SOUNDINDEX& sound) {
  CTabPageLayer::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  CTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  CTabPageLayer::OnIdleSectionReinitialized(section);
  UpdateTextByOscMode();
}

void CProgPlayMixerTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CTabPageLayer::OnIdleSectionParamChanged(section, id);
  // Only the id is compared, not the section, so a parameter 0 of another section also causes an
  // update, which merely reapplies the current mode.
  if (id == kOscModeId) UpdateTextByOscMode();
}

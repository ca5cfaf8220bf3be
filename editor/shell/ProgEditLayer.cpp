/*
 * Forwards model events to the base page and then re-evaluates the controls, so that
 * UpdateControlStatus runs after the base class has handled the event.
 */
#include "editor/shell/ProgEditLayer.h"

#include "remote/synth/IRemoteSynth.h"

bool ProgEditLayer::Show(bool now) {
  // The base result is kept and returned unchanged; the status update runs for hiding as well as
  // showing.
  const bool shown = CTabPageLayer::Show(now);
  UpdateControlStatus();
  return shown;
}

bool ProgEditLayer::OnDestroy() {
  // Withdrawn before the base tears the page down, so that no event reaches a page without
  // controls.
  if (m_pSynth) m_pSynth->UnadviseSink(this);
  return CTabPageLayer::OnDestroy();
}

void ProgEditLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                     const Z6200::SOUNDINDEX& sound) {
  EditTabPageLayerBase::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  EditTabPageLayerBase::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  EditTabPageLayerBase::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

void ProgEditLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  EditTabPageLayerBase::OnIdleSectionParamChanged(section, id);
  // Other parameters reach the base handler but leave the control states alone.
  if (id == 0) UpdateControlStatus();
}

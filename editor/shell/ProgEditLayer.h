#pragma once
// The base of the program edit pages: after every model event that may change which controls apply
// (current sound, bank list, audition, reinitialisation, a change of the oscillator mode, parameter
// 0, and showing the page) the page re-evaluates its controls' state. The derived pages register
// with the remote synthesizer when they are created; the page withdraws that registration before
// its controls go.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class ProgEditLayer : public EditTabPageLayerBase {
public:
  using EditTabPageLayerBase::EditTabPageLayerBase;

  // Enables, disables, shows or hides the controls that depend on other parameters; empty here.
  virtual void UpdateControlStatus() {}

  bool Show(bool now) override;
  bool OnDestroy() override;

  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;
};

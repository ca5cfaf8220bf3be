#pragma once
// The play mixer, sub-tab 0 of the program and Tessel play pages (form 1032, target mode 2): play,
// solo and volume of oscillator 1, oscillator 2 and the drum track, then the audio inputs. The
// oscillator rows follow the program's oscillator mode, so the page also listens to the program
// edit section that holds it: the OSC2 label greys out without a second oscillator, and a Tessel
// program names its row "TESSEL" and hides the OSC2 row altogether, also after every show (which
// brings every bound control back).
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CProgPlayMixerTabPageLayer : public CTabPageLayer {
public:
  static constexpr int kFormId = 1032;
  static constexpr int kOscModeId = 0x0;  // of the program edit section
  static constexpr int kOsc1TextId = 0x26D17;
  static constexpr int kOsc2LabelId = 0x26D18;
  static constexpr int kOsc2Ids[3] = {0x18, 0x1A, 0x16};

  CProgPlayMixerTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption);

  bool OnCreate() override;
  bool OnDestroy() override;
  bool Show(bool now) override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth* synth, int oscMode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // Relabels, greys or hides the oscillator rows for the current oscillator mode.
  void UpdateTextByOscMode();
};

#pragma once
// The drum track, a sub-tab of the program and Tessel basic pages (form 1035, target mode 2):
// pattern, trigger and zone, the drum-track program, its EQ and its buses. The bus-select entry
// "DKit" routes through the drum kit's own buses, so it is offered only while the drum-track
// program is a drum program; the page keeps the list's per-entry enabling, which the list reads
// whenever it opens, and follows the oscillator mode and the drum-track program wherever they
// change.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CProgBasicDrumTrackTabPageLayer : public CTabPageLayer {
public:
  static constexpr int kFormId = 1035;
  static constexpr int kOscModeId = 0x0;              // of the program edit section
  static constexpr int kDrumTrackProgramId = 0x1A00;  // bank x 128 + number
  static constexpr int kBusSelectId = 0x1A0B;
  // "DKit", "L/R", "IFX1"-"IFX5", "1"-"4", "1/2", "3/4", "Off".
  static constexpr int kBusSelectCount = 14;
  static constexpr int kDrumsOscMode = 2;

  CProgBasicDrumTrackTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption);

  bool OnCreate() override;
  bool OnDestroy() override;
  void OnRefresh() override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth* synth, int oscMode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                        const Z6200::SOUNDINDEX& sound) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // Hands the enabling to the bus-select list once, then brings it up to date.
  void InitBusSelectDropdownList();
  // Every entry enabled, "DKit" only while the drum-track program is a drum program.
  void UpdateBusSelectDropdownList();

  const bool* GetBusSelectEnableList() const { return m_busSelectEnable; }

private:
  bool m_busSelectEnable[kBusSelectCount];
};

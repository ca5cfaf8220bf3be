#pragma once
// The PCM program's LFO page. Target mode 3. The five LFOs side by side (two per oscillator and
// the common one) with waveform, frequency, start phase and shape; one form sub-page per LFO holds
// its modulation and tempo settings.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class ProgLFOsLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  // Per panel: its x, width and LFO columns; a column's ids are waveform, frequency, start phase
  // and shape.
  static constexpr int kPanelWidths[3] = {304, 304, 184};
  static constexpr int kPanelStep = 307;
  static constexpr int kColumnX = 70, kColumnStep = 119;
  static constexpr int kColumnIds[5][4] = {{0x400, 0x403, 0x404, 0x405},
                                           {0x500, 0x503, 0x504, 0x505},
                                           {0x1400, 0x1403, 0x1404, 0x1405},
                                           {0x1500, 0x1503, 0x1504, 0x1505},
                                           {0x200, 0x202, 0x203, 0x204}};
  // Waveforms are chosen from a list browser.
  static constexpr int kWaveformSelector = 12;
  static constexpr int kSubPageForms[5] = {1053, 1054, 1055, 1056, 1057};

  explicit ProgLFOsLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void UpdateControlStatus() override {}

private:
  void CraeteLFOsControls();
  void CreateSublevelTab();
};

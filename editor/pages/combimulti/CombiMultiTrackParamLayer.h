#pragma once
// What the combination timbre parameter page and the multi track parameter page share: the "Scale"
// box with the setup's scale type, key and random tuning, and the strip of four form sub-pages that
// show one setting per row and one timbre or track per column (MIDI and oscillator, pitch and
// other, MIDI filter, RTC sliders). The mode classes give the scale ids and the sub-page classes.
// The page has no track containers and no MIDI lights.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiMultiTrackParamLayer : public CombiMultiLayerBase {
public:
  // GetParamId's types.
  static constexpr int kScaleType = 0, kScaleKey = 1, kRandom = 2;
  static constexpr int kSubPages = 4;

  CombiMultiTrackParamLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);

  // The Scale box, then the sub-page strip, then the base's creation.
  bool OnCreate() override;
  // The id of a scale setting by type; -1 for any other type.
  virtual int GetParamId(int type) const = 0;
  // The form of sub-page index (0-3), and the page it is built into: null for a plain tab page.
  virtual int GetSubPageForm(int index) const = 0;
  virtual CTabPageLayer* MakeSubPage(int index) = 0;

private:
  void CreateOtherSectionControls();
  void CreateSublevelTab();
};

#pragma once
// The multi track parameter page, target mode 4: the combination timbre parameter page's twin for
// the tracks of the current multi setup. The sub-pages the sequencer may change while it runs (MIDI
// and oscillator, MIDI filter, RTC sliders) resynchronise when it starts or stops.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiTrackParamLayer.h"

class MultiTimbreParamLayer : public CombiMultiTrackParamLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);
  static constexpr int kSubPageForms[kSubPages] = {1120, 1121, 1122, 1123};

  explicit MultiTimbreParamLayer(Z6200::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  int GetParamId(int type) const override;
  int GetSubPageForm(int index) const override;
  CTabPageLayer* MakeSubPage(int index) override;
};

#pragma once
// The combination timbre parameter page, target mode 0: the combination's scale and, on four form
// sub-pages, the per-timbre MIDI, oscillator, pitch, delay, MIDI filter and RTC slider settings.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiTrackParamLayer.h"

class CombiTimbreParamLayer : public CombiMultiTrackParamLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);
  static constexpr int kSubPageForms[kSubPages] = {1092, 1093, 1094, 1095};

  explicit CombiTimbreParamLayer(Z6200::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  int GetParamId(int type) const override;
  int GetSubPageForm(int index) const override;
  CTabPageLayer* MakeSubPage(int index) override;
};

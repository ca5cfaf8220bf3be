#pragma once
// The combination X-Y page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiXYLayer.h"

class CombiXYLayer : public CombiMultiXYLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiXYLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

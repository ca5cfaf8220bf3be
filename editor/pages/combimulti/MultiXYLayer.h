#pragma once
// The multi X-Y page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiXYLayer.h"

class MultiXYLayer : public CombiMultiXYLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiXYLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The combination Tessel page. Target mode 0: the ids of the current combination.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiTesselLayer.h"

class CombiTesselLayer : public CombiMultiTesselLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiTesselLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

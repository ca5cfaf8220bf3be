#pragma once
// The multi Tessel page. Target mode 4: the ids of the current multi setup; the current track's
// panel is framed.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiTesselLayer.h"

class MultiTesselLayer : public CombiMultiTesselLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiTesselLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

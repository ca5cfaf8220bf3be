#pragma once
// The combination EQ page. Target mode 0: one column per timbre, one track group.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiEQLayer.h"

class CombiEQLayer : public CombiMultiEQLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiEQLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int index, int track) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The multi EQ page. Target mode 4: one column per track in two track-shift groups.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiEQLayer.h"

class MultiEQLayer : public CombiMultiEQLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiEQLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int index, int track) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The combination common settings page. Target mode 0: the combination's own ids, no drum-track
// input channel.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiCommonLayer.h"

class CombiCommonLayer : public CombiMultiCommonLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiCommonLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int track, int index) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The combination master-effect page. Target mode 0.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiMasterFXLayer.h"

class CombiMasterFXLayer : public CombiMultiMasterFXLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiMasterFXLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The multi master-effect page. Target mode 4.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiMasterFXLayer.h"

class MultiMasterFXLayer : public CombiMultiMasterFXLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiMasterFXLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int index) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

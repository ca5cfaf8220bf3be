#pragma once
// The combination insert-effect page. Target mode 0.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiInsertFXLayerBase.h"

class CombiInsertFXLayer : public CombiMultiInsertFXLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiInsertFXLayer(Z6200::IRemoteSynth* synth);

  // 0x4A00 (IFX1 type), 0x4A05 (IFX1 on/off), 0x2400 (timbre 1), -1 otherwise.
  int GetParamId(int type) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

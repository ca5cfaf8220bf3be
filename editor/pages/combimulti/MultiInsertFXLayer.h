#pragma once
// The multi insert-effect page. Target mode 4.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiInsertFXLayerBase.h"

class MultiInsertFXLayer : public CombiMultiInsertFXLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiInsertFXLayer(Z6200::IRemoteSynth* synth);

  // 0x8300 (IFX1 type), 0x8305 (IFX1 on/off), 0x2300 (track 1), -1 otherwise.
  int GetParamId(int type) const override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

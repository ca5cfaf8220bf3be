#pragma once
// The combination key and velocity zone page. Target mode 0: the 16 timbres in one track group.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiKeyVelZoneLayer.h"

class CombiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);

  explicit CombiKeyVelZoneLayer(Z6200::IRemoteSynth* synth);

  int GetParamIdBase(int timbre) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

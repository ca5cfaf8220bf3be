#pragma once
// The multi key and velocity zone page. Target mode 4: the 16 tracks in two track-shift groups, the current track
// framed.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiKeyVelZoneLayer.h"

class MultiKeyVelZoneLayer : public CombiMultiKeyVelZoneLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth);

  int GetParamIdBase(int timbre) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

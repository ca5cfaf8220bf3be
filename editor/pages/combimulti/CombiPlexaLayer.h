#pragma once
// The combination Plexa page, target mode 0, over the combination's Plexa blocks (common 0x0D00,
// module m at 0x1000 + 0x400 m) and forms 1096-1111.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiPlexaLayer.h"

class CombiPlexaLayer : public CombiMultiPlexaLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);
  static const PlexaPage::Layout kLayout;

  explicit CombiPlexaLayer(Z6200::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

#pragma once
// The multi Plexa page, target mode 4, over the multi setup's Plexa blocks (common 0x0C00, module
// m at 0x0F00 + 0x400 m) and forms 1124-1139.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiPlexaLayer.h"

class MultiPlexaLayer : public CombiMultiPlexaLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);
  static const PlexaPage::Layout kLayout;

  explicit MultiPlexaLayer(Z6200::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

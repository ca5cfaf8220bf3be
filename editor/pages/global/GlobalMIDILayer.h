#pragma once
// The MIDI settings and the external-control sets; offers renaming the current set. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalMIDILayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalMIDILayer(Z6200::IRemoteSynth* synth);

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

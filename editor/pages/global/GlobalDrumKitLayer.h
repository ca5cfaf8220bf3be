#pragma once
// The drum kits; hears played notes to select the key to edit, and offers renaming the kit. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MIDIReceiver.h"

class GlobalDrumKitLayer : public EditTabPageLayerBase, public IMIDIReceiver {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);

  explicit GlobalDrumKitLayer(Z6200::IRemoteSynth* synth);

  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
};

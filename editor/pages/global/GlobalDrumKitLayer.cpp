#include "editor/pages/global/GlobalDrumKitLayer.h"

GlobalDrumKitLayer::GlobalDrumKitLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

void GlobalDrumKitLayer::OnMidiIn(unsigned char, unsigned char, unsigned char) {}

void GlobalDrumKitLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  list.push_back(MenuItemInfo::kMenuItemInfo_RenameDrumKit);
}

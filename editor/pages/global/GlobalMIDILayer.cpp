#include "editor/pages/global/GlobalMIDILayer.h"

GlobalMIDILayer::GlobalMIDILayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

void GlobalMIDILayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  list.push_back(MenuItemInfo::kMenuItemInfo_RenameExtControlSetup);
}

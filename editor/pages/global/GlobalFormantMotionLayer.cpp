#include "editor/pages/global/GlobalFormantMotionLayer.h"

GlobalFormantMotionLayer::GlobalFormantMotionLayer(Z6200::IRemoteSynth* synth)
    : EditTabPageLayerBase(synth, kTargetMode) {}

void GlobalFormantMotionLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  list.push_back(MenuItemInfo::kMenuItemInfo_RenameFormantMotion);
}

/*
 * Binds the shared X-Y page to the multi setup by passing its own id table to the base's LookUp.
 */
#include "editor/pages/combimulti/MultiXYLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// The nine grouped ids follow the same order as in CombiXYLayer, each 0x103 lower: 0x16 here
// stands where 0x119 does there.
constexpr CombiMultiXYLayer::IdTable kIds{
    {0x16, 0x17, 0x15, 0x13, 0x0F, 0x10, 0x14, 0x11, 0x12}, 0x18, 0x19, 0x2333, 0x12720};

}  // namespace

MultiXYLayer::MultiXYLayer(Z6200::IRemoteSynth* synth) : CombiMultiXYLayer(synth, kTargetMode, true) {}

int MultiXYLayer::GetParamId(int type, int index) const { return LookUp(kIds, type, index); }

void MultiXYLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, true);
}

/*
 * Binds the shared X-Y page to the combination by passing its own id table to the base's LookUp,
 * which turns a type and index into an id.
 */
#include "editor/pages/combimulti/CombiXYLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// The order inside the braces is the lookup order, not numeric order, so the ids must not be
// sorted.
constexpr CombiMultiXYLayer::IdTable kIds{
    {0x119, 0x11A, 0x118, 0x116, 0x112, 0x113, 0x117, 0x114, 0x115}, 0x11B, 0x11C, 0x2433, 0x12710};

}  // namespace

CombiXYLayer::CombiXYLayer(Z6200::IRemoteSynth* synth) : CombiMultiXYLayer(synth, kTargetMode, false) {}

int CombiXYLayer::GetParamId(int type, int index) const { return LookUp(kIds, type, index); }

void CombiXYLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, true);
}

/*
 * Gives the master-effect page its combination ids from a table in ParamIndex order, and its menu
 * with the copy and swap commands for master effects.
 */
#include "editor/pages/combimulti/CombiMasterFXLayer.h"

#include <iterator>

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// By ParamIndex; the two labels are MFX2's on/off and return level plus the label offset.
constexpr int kIds[] = {0x5000, 0x5001, 0x5300, 0x5002, 0x5003,  0x5301, 0x5004,
                        0x5005, 0x5302, 0x5006, 0x5007, 0x2BD03, 0x2BD05};
// kParamCount bounds the lookup in GetParamId, so a parameter added there without an id here stops
// the build instead of reading past the table.
static_assert(std::size(kIds) == CombiMultiMasterFXLayer::kParamCount);

}  // namespace

CombiMasterFXLayer::CombiMasterFXLayer(Z6200::IRemoteSynth* synth) : CombiMultiMasterFXLayer(synth, kTargetMode) {}

// Index 11 gives the label id 0x2BD03, which is 0x5003 + 0x26D00; index 13 is already past the end
// and gives -1.
int CombiMasterFXLayer::GetParamId(int index) const { return index >= 0 && index < kParamCount ? kIds[index] : -1; }

void CombiMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombination(
      list, {MenuItemInfo::kMenuItemInfo_CopyMasterEffect, MenuItemInfo::kMenuItemInfo_SwapMasterEffect});
}

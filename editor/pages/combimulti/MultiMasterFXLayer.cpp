/*
 * Supplies the shared master-effect page with its multi ids, looked up by position in one table,
 * and with a multi menu extended by two effect entries.
 */
#include "editor/pages/combimulti/MultiMasterFXLayer.h"

#include <iterator>

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace {

// By ParamIndex; the two labels are MFX2's on/off and return level plus the label offset.
constexpr int kIds[] = {0x8900, 0x8901, 0x8C00, 0x8902, 0x8903,  0x8C01, 0x8904,
                        0x8905, 0x8C02, 0x8906, 0x8907, 0x2F603, 0x2F605};
// GetParamId checks an index against kParamCount alone, so this stops the build if the table and
// the count drift apart. It cannot notice ids in the wrong order.
static_assert(std::size(kIds) == CombiMultiMasterFXLayer::kParamCount);

}  // namespace

MultiMasterFXLayer::MultiMasterFXLayer(Z6200::IRemoteSynth* synth) : CombiMultiMasterFXLayer(synth, kTargetMode) {}

int MultiMasterFXLayer::GetParamId(int index) const { return index >= 0 && index < kParamCount ? kIds[index] : -1; }

void MultiMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMulti(
      list, {MenuItemInfo::kMenuItemInfo_CopyInsertEffect, MenuItemInfo::kMenuItemInfo_DrumKitIFXPatch});
}

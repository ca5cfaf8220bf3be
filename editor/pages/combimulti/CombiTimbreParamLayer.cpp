/*
 * Supplies the shared track parameter page with the combination's scale ids, its sub-page forms
 * and its menu.
 */
#include "editor/pages/combimulti/CombiTimbreParamLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

CombiTimbreParamLayer::CombiTimbreParamLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiTrackParamLayer(synth, kTargetMode, false) {}

int CombiTimbreParamLayer::GetParamId(int type) const {
  switch (type) {
    case kScaleType: return 0x105;
    case kScaleKey: return 0x106;
    case kRandom: return 0x107;
    default: return -1;
  }
}

int CombiTimbreParamLayer::GetSubPageForm(int index) const {
  // Index 0 gives 1092 and index 3 gives 1095; the range test keeps other indexes from reading
  // outside the array.
  return index >= 0 && index < kSubPages ? kSubPageForms[index] : -1;
}

// Returns nullptr for every index, so the combination page names no sub-page class of its own.
CTabPageLayer* CombiTimbreParamLayer::MakeSubPage(int) { return nullptr; }

void CombiTimbreParamLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, false);
}

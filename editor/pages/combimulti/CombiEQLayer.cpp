/*
 * Maps an EQ row and a timbre to an id, 256 ids per timbre, so timbre 2 counts from 0x2600; an
 * index without a row gives -1.
 */
#include "editor/pages/combimulti/CombiEQLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

CombiEQLayer::CombiEQLayer(Z6200::IRemoteSynth* synth) : CombiMultiEQLayer(synth, kTargetMode, false) {}

int CombiEQLayer::GetParamId(int index, int track) {
  const int row = RowOfIndex(index);
  return row == -1 ? -1 : track * 256 + 0x2400 + row;
}

void CombiEQLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, true);
}

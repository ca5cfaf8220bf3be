/*
 * Gives the shared EQ page its multi ids and menu; RowOfIndex turns a control index into a row, so
 * row 3 on track 2 becomes 0x2503, and an index without a row gives -1.
 */
#include "editor/pages/combimulti/MultiEQLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

MultiEQLayer::MultiEQLayer(Z6200::IRemoteSynth* synth) : CombiMultiEQLayer(synth, kTargetMode, true) {}

int MultiEQLayer::GetParamId(int index, int track) {
  const int row = RowOfIndex(index);
  return row == -1 ? -1 : track * 256 + 0x2300 + row;
}

void MultiEQLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, true);
}

#pragma once
// The utility-menu lists of the combination and multi pages: one list per mode, with or without the
// arpeggiator copy after the write entry (the main window leaves out entries it does not offer).
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/MenuItemInfo.h"

namespace CombiMultiMenus {

void AppendCombinationList(std::list<MenuItemInfo>& list, bool copyArpeggiator);
void AppendMultiList(std::list<MenuItemInfo>& list, bool copyArpeggiator);

}  // namespace CombiMultiMenus

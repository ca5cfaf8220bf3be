#pragma once
// The utility-menu lists of the combination and multi edit pages: the write entry, the page's own
// entries, then the file and transfer entries that every page of the mode shares.
//
// Main (GUI) thread only.

#include <initializer_list>
#include <list>

#include "editor/shell/MenuItemInfo.h"

namespace CombiMultiPageMenus {

// "Write Combination...", the page's entries, then the combination list's shared tail.
void AppendCombination(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries);
// "Write SEQ...", the page's entries, then the multi list's shared tail.
void AppendMulti(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries);

}  // namespace CombiMultiPageMenus

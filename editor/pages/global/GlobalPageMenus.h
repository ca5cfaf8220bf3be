#pragma once
// The utility-menu lists of the Global pages that edit the synthesizer's global data: writing it,
// the file entries and the transfers, with the renaming of the external-control set on the MIDI
// page.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/MenuItemInfo.h"

namespace GlobalPageMenus {

void AppendGlobalDataList(std::list<MenuItemInfo>& list, bool renameExtControlSetup);

}  // namespace GlobalPageMenus

/*
 * Appends a fixed sequence of entries to the caller's list without clearing it, the optional
 * renaming going in before the first separator.
 */
#include "editor/pages/global/GlobalPageMenus.h"

namespace GlobalPageMenus {

void AppendGlobalDataList(std::list<MenuItemInfo>& list, bool renameExtControlSetup) {
  using M = MenuItemInfo;
  list.push_back(M::kMenuItemInfo_WriteGlobalSetting);
  if (renameExtControlSetup) list.push_back(M::kMenuItemInfo_RenameExtControlSetup);
  // The loop walks pointers, so each entry is copied once, into the list.
  for (const M* entry :
       {&M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Load, &M::kMenuItemInfo_Save, &M::kMenuItemInfo_Separator,
        &M::kMenuItemInfo_Import, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_ReceiveAll,
        &M::kMenuItemInfo_TransmitAll, &M::kMenuItemInfo_ReceiveGlobal, &M::kMenuItemInfo_TransmitGlobal})
    list.push_back(*entry);
}

}  // namespace GlobalPageMenus

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace CombiMultiPageMenus {
namespace {

using M = MenuItemInfo;

void AppendFileEntries(std::list<MenuItemInfo>& list, const MenuItemInfo& patchOrder) {
  list.insert(list.end(), {M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save,
                           M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, patchOrder, M::kMenuItemInfo_Separator,
                           M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll});
}

}  // namespace

void AppendCombination(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries) {
  list.push_back(M::kMenuItemInfo_WriteCombination);
  list.insert(list.end(), pageEntries);
  AppendFileEntries(list, M::kMenuItemInfo_PatchProgramOrderOnCombination);
  list.insert(list.end(),
              {M::kMenuItemInfo_ReceiveCombi, M::kMenuItemInfo_TransmitCombi, M::kMenuItemInfo_ReceiveBankCombi,
               M::kMenuItemInfo_TransmitBankCombi, M::kMenuItemInfo_Receive1Combi, M::kMenuItemInfo_Transmit1Combi});
}

void AppendMulti(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries) {
  list.push_back(M::kMenuItemInfo_WriteMulti);
  list.insert(list.end(), pageEntries);
  AppendFileEntries(list, M::kMenuItemInfo_PatchProgramOrderOnSequence);
  list.insert(list.end(), {M::kMenuItemInfo_ReceiveMulti, M::kMenuItemInfo_TransmitMulti,
                           M::kMenuItemInfo_Receive1Multi, M::kMenuItemInfo_Transmit1Multi});
}

}  // namespace CombiMultiPageMenus

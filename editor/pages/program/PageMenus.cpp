/*
 * Appends a program page's menu entries in display order: the write command, the entries
 * particular to the page's variant, then a tail common to all variants. The list is only added to,
 * so entries already in it stay in front.
 */
#include "editor/pages/program/PageMenus.h"

namespace PageMenus {

void AppendProgramList(std::list<MenuItemInfo>& list, ProgramList variant) {
  using M = MenuItemInfo;
  list.push_back(M::kMenuItemInfo_WriteProgram);
  // The standard variant ends up with 18 entries, 1 for writing, 2 here and 15 from the tail;
  // kNoOscillator adds none here and gets 16.
  switch (variant) {
    case ProgramList::kStandard:
      list.push_back(M::kMenuItemInfo_CopyOscillator);
      list.push_back(M::kMenuItemInfo_SwapOscillator);
      break;
    case ProgramList::kNoOscillator: break;
    case ProgramList::kInsertEffect: list.push_back(M::kMenuItemInfo_CopyInsertEffect); break;
    case ProgramList::kMasterEffect:
      list.push_back(M::kMenuItemInfo_CopyMasterEffect);
      list.push_back(M::kMenuItemInfo_SwapMasterEffect);
      break;
  }
  // Looping over addresses avoids copying each entry into the initializer list; push_back makes
  // the only copy.
  for (const M* entry :
       {&M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Load, &M::kMenuItemInfo_Save, &M::kMenuItemInfo_Separator,
        &M::kMenuItemInfo_Import, &M::kMenuItemInfo_PatchProgramOrderOnProgram, &M::kMenuItemInfo_Separator,
        &M::kMenuItemInfo_ReceiveAll, &M::kMenuItemInfo_TransmitAll, &M::kMenuItemInfo_ReceiveProg,
        &M::kMenuItemInfo_TransmitProg, &M::kMenuItemInfo_ReceiveBankProg, &M::kMenuItemInfo_TransmitBankProg,
        &M::kMenuItemInfo_Receive1Prog, &M::kMenuItemInfo_Transmit1Prog})
    list.push_back(*entry);
}

}  // namespace PageMenus

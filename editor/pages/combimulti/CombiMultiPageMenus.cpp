#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace CombiMultiPageMenus {

using M = MenuItemInfo;

void AppendCombinationList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy) {
  list.push_back(M::kMenuItemInfo_WriteCombination);
  if (arpeggiatorCopy) list.push_back(M::kMenuItemInfo_CopyArpeggiator);
  list.insert(list.end(),
              {M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_Import, M::kMenuItemInfo_PatchProgramOrderOnCombination, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveCombi,
               M::kMenuItemInfo_TransmitCombi, M::kMenuItemInfo_ReceiveBankCombi, M::kMenuItemInfo_TransmitBankCombi,
               M::kMenuItemInfo_Receive1Combi, M::kMenuItemInfo_Transmit1Combi});
}

void AppendMultiList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy) {
  list.insert(list.end(), {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_CopyFromCombination});
  if (arpeggiatorCopy) list.push_back(M::kMenuItemInfo_CopyArpeggiator);
  list.insert(list.end(),
              {M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_Import, M::kMenuItemInfo_PatchProgramOrderOnSequence, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveMulti,
               M::kMenuItemInfo_TransmitMulti, M::kMenuItemInfo_Receive1Multi, M::kMenuItemInfo_Transmit1Multi});
}

void AppendDrumPatternNameSync(std::list<MenuItemInfo>& list, Z6200::IRemoteSynth* synth) {
  if (!synth || !synth->IsEnableSyncDrumPatternNames()) return;
  list.push_back(M::kMenuItemInfo_Separator);
  list.push_back(M::kMenuItemInfo_SyncUserDrumName);
}

}  // namespace CombiMultiPageMenus

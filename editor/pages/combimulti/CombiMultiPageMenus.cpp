/*
 * Builds the utility menus by appending to the caller's list, which is not cleared here.
 * AppendCombination and AppendMulti share one order: the write entry, the page's entries, the file
 * block, then the mode's transfers. The two List functions only choose the page entries.
 * AppendDrumPatternNameSync adds a closing group of its own, so it is called after them.
 */
#include "editor/pages/combimulti/CombiMultiPageMenus.h"

namespace CombiMultiPageMenus {
namespace {

using M = MenuItemInfo;

// Only the patch-order entry differs by mode. The block ends without a separator, so the mode's
// own transfer entries join the group of ReceiveAll and TransmitAll.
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

// With the arpeggiator copy the list grows by 1 write, 1 copy, 9 file and 6 transfer entries, 17
// in all; without it by 16.
void AppendCombinationList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy) {
  if (arpeggiatorCopy)
    AppendCombination(list, {M::kMenuItemInfo_CopyArpeggiator});
  else
    AppendCombination(list, {});
}

void AppendMultiList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy) {
  if (arpeggiatorCopy)
    AppendMulti(list, {M::kMenuItemInfo_CopyFromCombination, M::kMenuItemInfo_CopyArpeggiator});
  else
    AppendMulti(list, {M::kMenuItemInfo_CopyFromCombination});
}

void AppendDrumPatternNameSync(std::list<MenuItemInfo>& list, Z6200::IRemoteSynth* synth) {
  // The separator is added only together with its entry, so the menu does not end in a bare line.
  // A null synthesizer adds nothing.
  if (!synth || !synth->IsEnableSyncDrumPatternNames()) return;
  list.push_back(M::kMenuItemInfo_Separator);
  list.push_back(M::kMenuItemInfo_SyncUserDrumName);
}

}  // namespace CombiMultiPageMenus

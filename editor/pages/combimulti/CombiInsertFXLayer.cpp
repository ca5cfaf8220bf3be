/*
 * Gives the insert-effect page its combination ids and its menu. The shared base class asks for an
 * id by type, and the effect ids returned are those of the first insert effect.
 */
#include "editor/pages/combimulti/CombiInsertFXLayer.h"

CombiInsertFXLayer::CombiInsertFXLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiInsertFXLayerBase(synth, kTargetMode, false) {}

int CombiInsertFXLayer::GetParamId(int type) const {
  switch (type) {
    case kParamEffectType: return 0x4A00;
    case kParamEffectOnOff: return 0x4A05;
    case kParamTimbreBase: return 0x2400;
    default: return -1;
  }
}

void CombiInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  // The entries go in at the end, so whatever the list already holds stays in front of them, and
  // their order here is their order in the list.
  list.insert(list.end(),
              {M::kMenuItemInfo_WriteCombination, M::kMenuItemInfo_CopyInsertEffect, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import,
               M::kMenuItemInfo_PatchProgramOrderOnCombination, M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll,
               M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveCombi, M::kMenuItemInfo_TransmitCombi,
               M::kMenuItemInfo_ReceiveBankCombi, M::kMenuItemInfo_TransmitBankCombi, M::kMenuItemInfo_Receive1Combi,
               M::kMenuItemInfo_Transmit1Combi});
}

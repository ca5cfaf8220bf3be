/*
 * Supplies the shared insert-effect page with the multi setup's ids and a menu list written out in
 * full here.
 */
#include "editor/pages/combimulti/MultiInsertFXLayer.h"

MultiInsertFXLayer::MultiInsertFXLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiInsertFXLayerBase(synth, kTargetMode, true) {}

// Takes no slot or track, so each id is the start of a run: MultiPlayLayer reaches slot i at
// 0x8300 + i and 0x8305 + i, and track t at 0x2300 + 256 t.
int MultiInsertFXLayer::GetParamId(int type) const {
  switch (type) {
    case kParamEffectType: return 0x8300;
    case kParamEffectOnOff: return 0x8305;
    case kParamTimbreBase: return 0x2300;
    default: return -1;
  }
}

void MultiInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  // Inserted at the end, so entries already in the caller's list stay in front.
  list.insert(list.end(),
              {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_CopyInsertEffect, M::kMenuItemInfo_Separator,
               M::kMenuItemInfo_Load, M::kMenuItemInfo_Save, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import,
               M::kMenuItemInfo_PatchProgramOrderOnSequence, M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll,
               M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_ReceiveMulti, M::kMenuItemInfo_TransmitMulti,
               M::kMenuItemInfo_Receive1Multi, M::kMenuItemInfo_Transmit1Multi});
}

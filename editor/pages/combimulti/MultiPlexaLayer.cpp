/*
 * Configures the shared Plexa page for the multi setup with a layout of ids and forms, a factory
 * for its module pages and a menu. The base constructor receives the layout and the factory, so
 * the remaining work happens there.
 */
#include "editor/pages/combimulti/MultiPlexaLayer.h"

#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"

// The forms are listed by position, not by number: 1137 to 1139 stand at positions 5 to 7, ahead
// of 1129. Sorting them would move forms to other positions.
const PlexaPage::Layout MultiPlexaLayer::kLayout = {
    0x0F00,
    0xC02,
    {1124, 1125, 1126, 1127, 1128, 1137, 1138, 1139, 1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136},
    1129,
    1133};

MultiPlexaLayer::MultiPlexaLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiPlexaLayer(synth, kTargetMode, true, kLayout,
                           [](Z6200::IRemoteSynth* s, int module) -> CPlexaTabPageLayer* {
                             // The factory captures nothing and takes the synthesizer as an
                             // argument, so it does not depend on the object still under
                             // construction. Each call allocates a new page.
                             return new CMultiPlexaTabPageLayer(s, "", module);
                           }) {}

void MultiPlexaLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  list.insert(list.end(),
              {M::kMenuItemInfo_WriteMulti, M::kMenuItemInfo_Separator, M::kMenuItemInfo_Load, M::kMenuItemInfo_Save,
               M::kMenuItemInfo_Separator, M::kMenuItemInfo_Import, M::kMenuItemInfo_PatchProgramOrderOnSequence,
               M::kMenuItemInfo_Separator, M::kMenuItemInfo_ReceiveAll, M::kMenuItemInfo_TransmitAll,
               M::kMenuItemInfo_ReceiveMulti, M::kMenuItemInfo_TransmitMulti, M::kMenuItemInfo_Receive1Multi,
               M::kMenuItemInfo_Transmit1Multi, M::kMenuItemInfo_Separator, M::kMenuItemInfo_SyncPLEXAUserGE});
}

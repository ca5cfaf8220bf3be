/*
 * Configures the shared Plexa page for target mode 0. The constructor passes the base a static
 * layout and a function that creates the page for a given module; the menu is extended here
 * separately.
 */
#include "editor/pages/combimulti/CombiPlexaLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"

const PlexaPage::Layout CombiPlexaLayer::kLayout = {
    0x1000,
    0xD02,
    {1096, 1097, 1098, 1099, 1100, 1109, 1110, 1111, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108},
    1101,
    1105};

CombiPlexaLayer::CombiPlexaLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiPlexaLayer(synth, kTargetMode, false, kLayout,
                           [](Z6200::IRemoteSynth* s, int module) -> CPlexaTabPageLayer* {
                             // Captures nothing, so the function depends only on the synthesizer
                             // and module it is given.
                             return new CCombiPlexaTabPageLayer(s, "", module);
                           }) {}

void CombiPlexaLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, false);
  // These entries must follow the combination list, so that the separator divides the two.
  list.insert(list.end(), {MenuItemInfo::kMenuItemInfo_Separator, MenuItemInfo::kMenuItemInfo_SyncPLEXAUserGE});
}

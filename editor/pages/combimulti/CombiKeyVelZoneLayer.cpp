/*
 * Gives the zone page its combination ids, 256 per timbre, so timbre 5 starts at 0x2900, and its
 * menu.
 */
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

CombiKeyVelZoneLayer::CombiKeyVelZoneLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiKeyVelZoneLayer(synth, kTargetMode, false) {}

int CombiKeyVelZoneLayer::GetParamIdBase(int timbre) { return 0x2400 + 256 * timbre; }

void CombiKeyVelZoneLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, false);
}

/*
 * Binds the shared zone page to the multi setup, where each track's ids start 256 above the
 * previous track's: track 0 at 0x2300, track 15 at 0x3200.
 */
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"

MultiKeyVelZoneLayer::MultiKeyVelZoneLayer(Z6200::IRemoteSynth* synth)
    : CombiMultiKeyVelZoneLayer(synth, kTargetMode, true) {}

int MultiKeyVelZoneLayer::GetParamIdBase(int timbre) { return 0x2300 + 256 * timbre; }

void MultiKeyVelZoneLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, false);
}

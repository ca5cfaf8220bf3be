/*
 * Answers the shared Tessel page's id queries from the multi table of TesselParamIds and its menu
 * request with the multi list, which ties the page to target mode 4.
 */
#include "editor/pages/combimulti/MultiTesselLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "editor/pages/combimulti/TesselParamIds.h"

MultiTesselLayer::MultiTesselLayer(Z6200::IRemoteSynth* synth) : CombiMultiTesselLayer(synth, kTargetMode, true) {}

int MultiTesselLayer::GetParamId(int type, int index) const {
  return TesselParamIds::Lookup(TesselParamIds::kMulti, type, index);
}

void MultiTesselLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendMultiList(list, true);
}

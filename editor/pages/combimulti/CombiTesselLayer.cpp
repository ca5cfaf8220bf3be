/*
 * Answers the shared Tessel page's id queries from the combination table of TesselParamIds and its
 * menu request with the combination list, which ties the page to target mode 0.
 */
#include "editor/pages/combimulti/CombiTesselLayer.h"

#include "editor/pages/combimulti/CombiMultiPageMenus.h"
#include "editor/pages/combimulti/TesselParamIds.h"

CombiTesselLayer::CombiTesselLayer(Z6200::IRemoteSynth* synth) : CombiMultiTesselLayer(synth, kTargetMode, false) {}

int CombiTesselLayer::GetParamId(int type, int index) const {
  return TesselParamIds::Lookup(TesselParamIds::kCombination, type, index);
}

void CombiTesselLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  CombiMultiPageMenus::AppendCombinationList(list, true);
}

/*
 * Turns a setting's type and index into its parameter id, by arithmetic for repeated settings and
 * from a list for the rest.
 */
#include "editor/pages/combimulti/TesselParamIds.h"

#include "editor/pages/combimulti/CombiMultiTesselLayer.h"

namespace TesselParamIds {

int Lookup(const Table& table, int type, int index) {
  using T = CombiMultiTesselLayer;
  switch (type) {
    case T::kTesselSwitch: return table.tesselSwitch + 256 * index;
    // Pan and level interleave: in kCombination channel 5 has pan 0x220A and level 0x220B. The
    // index is not range checked.
    case T::kChannelPan: return table.pan + 2 * index;
    case T::kChannelLevel: return table.level + 2 * index;
    case T::kFormantHold: return table.formantHold + index;
    default: return type > T::kTesselSwitch && type < T::kChannelPan ? table.single[type - 1] : -1;
  }
}

}  // namespace TesselParamIds

#pragma once
// Parameter versions and PCM sets of single records, as the storages and converters see them.

#include "files/PersistParams.h"

enum EParameterVersion : int {
  kParamVersion1 = 1,
  kParamVersion2 = 2,    // current
  kParamVersionH47 = 3,  // data of the sibling model
};

enum EPcmSet : int {
  kPcmSetNone = 0,
  kPcmSet1 = 1,
  kPcmSet2 = 2,    // the sibling model shares its numbering
  kPcmSetH47 = 3,  // data of the sibling model, numbered like set 2
};

// The synthesizer's PCM set as the converters number it: 0 -> 1, 1 -> 2, anything else -> none.
inline EPcmSet PcmSetOf(Z6200::ePCMSET set) {
  if (set == 0) return kPcmSet1;
  if (set == 1) return kPcmSet2;
  return kPcmSetNone;
}

/*
 * Maps sound modes, board bits and version numbers to fixed answers without keeping any state, so
 * calls may come in any order.
 */
#include "remote/synth/RemoteSynthRules.h"

namespace Z6200 {

int RemoteTempoParamID(int soundMode) {
  switch (soundMode) {
    case 0:
    case 1: return 0xD00;
    case 2:
    case 3: return 0x1100;
    case 4: return 0x5901;
    default: return -1;
  }
}

int TesselBoardLevel(bool stateValid, std::uint8_t optionBits, std::uint8_t extensionBits) {
  if (!stateValid || !(optionBits & 1)) return 0;
  return 1 + (extensionBits & 1);
}

bool IsEnableSyncSampleNames(unsigned version) { return version > 0x104FF; }

bool IsNewPresetPattern(unsigned version) { return version > 0x1FFFF; }

bool IsUsePLEXAUserGE(unsigned version) { return version > 0x1FFFF; }

// The first version to pass is 0x20003, that is 2.0.3; 2.0.2 is still refused.
bool IsEnableSyncDrumPatternNames(unsigned version) { return version > 0x20002; }

}  // namespace Z6200

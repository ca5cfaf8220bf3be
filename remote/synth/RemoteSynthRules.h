#pragma once
// Small rules of the remote synthesizer that depend only on what the transport reports. Any thread.

#include <cstdint>

namespace Z6200 {

// The tempo parameter of a sound mode: combination play 0xD00, program play 0x1100, multi 0x5901; -1 for modes
// without one, whose tempo is kDefaultRemoteTempo.
int RemoteTempoParamID(int soundMode);
inline constexpr int kDefaultRemoteTempo = 12000;  // 120.00 BPM

// The Tessel board's presence as the transport reports it: 0 none, 1 a board, 2 a board with the extension bit.
int TesselBoardLevel(bool stateValid, std::uint8_t optionBits, std::uint8_t extensionBits);

// Features by system version (major << 16 | minor << 8 | patch).
bool IsEnableSyncSampleNames(unsigned version);
bool IsNewPresetPattern(unsigned version);
bool IsUsePLEXAUserGE(unsigned version);
bool IsEnableSyncDrumPatternNames(unsigned version);

}  // namespace Z6200

/*
 * Gives the setup parameters' ids as int constants, the form in which SelectFileName passes one to
 * PutParamS.
 */
#pragma once
// The setup section's settings the remote synthesizer reads and writes, by parameter id.

#include <cstdint>

namespace Z6200::setupid {

// The ids have bit 31 set, beyond a 32-bit int's positive range, so the cast makes them negative:
// 0x8000AB00 becomes -2147439872. Widening one to a signed 64-bit type carries the sign along.
constexpr int Id(std::uint32_t id) { return static_cast<int>(id); }

inline constexpr int kAllSw = Id(0x80008100);  // "Filter.AllSw"
inline constexpr int kAutoLocalCtrl = Id(0x8000A800);
inline constexpr int kAutoLoadData = Id(0x8000AA00);
inline constexpr int kAutoLoadFileName = Id(0x8000AB00);
inline constexpr int kMIDIInName = Id(0x8000AC00);
inline constexpr int kAudioOutName = Id(0x8000AF00);
inline constexpr int kPlugInMIDIOut = Id(0x8000B000);
inline constexpr int kAudioOutCh = Id(0x8000B100);
inline constexpr int kPrgChgToGUI = Id(0x8000B200);
inline constexpr int kAutoSyncPCMBank = Id(0x8000B300);
inline constexpr int kAutoSyncUserGE = Id(0x8000B400);
inline constexpr int kLatency = Id(0x8000B500);
inline constexpr int kAudioLatency = Id(0x8000B600);
inline constexpr int kCPULoad = Id(0x8000B700);
inline constexpr int kAutoSyncUserDrumPat = Id(0x8000B800);

}  // namespace Z6200::setupid

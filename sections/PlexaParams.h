#pragma once
// Parameter numbers within the Plexa blocks (the low byte of a Plexa id) shared by the edit buffer
// and the rules. Groups of eight run k = 0 to 7 from their first number.

namespace Z6200::plexa {

// Common block.
inline constexpr int kTimeSignature = 0x01;
inline constexpr int kScene = 0x02;
inline constexpr int kRTCAssignTarget = 0x05;  // 0 master, 1-4 modules A-D
inline constexpr int kDynPolarity = 0x1E;
inline constexpr int kDynSource = 0x26;
inline constexpr int kDynAction = 0x2E;
inline constexpr int kDynSwitch = 0x36;      // four groups of eight: 0x36, 0x3E, 0x46, 0x4E
inline constexpr int kDynSwitchLast = 0x56;  // the fifth group excludes the other four
inline constexpr int kDynMode = 0x5E;
inline constexpr int kAssignType = 0x76;
inline constexpr int kAssignParam = 0x7E;
inline constexpr int kAssignSwitch = 0x86;  // group g (module A-D) at 0x86 + 8 * g
inline constexpr int kAssignSlider = 0xA6;
inline constexpr int kAssignValue1 = 0xAE;
inline constexpr int kAssignValue2 = 0xB6;
inline constexpr int kAssignValue3 = 0xBE;

// Module block.
inline constexpr int kModuleGE = 0x00;
inline constexpr int kModuleScene = 0x63;
inline constexpr int kModuleSceneMap = 0x64;  // one entry per common scene
inline constexpr int kModuleSceneLink = 0x6C;

// GE blocks: five rows of 32 (value, value 1, value 2, slider, polarity).
inline constexpr int kGERows = 0xA0;

inline constexpr bool InRun(int p, int first, int count) { return p >= first && p < first + count; }
inline constexpr int BlockOf(int id) { return id & 0xFF00; }

}  // namespace Z6200::plexa

#pragma once
// The constant tables of the real-time controls: the control changes of the A knobs, where each
// sound keeps the assignments of the B knobs, what an assignment sends, and the value a knob returns
// to when it is reset.

#include <cstdint>

namespace Z6200 {

inline constexpr std::uint8_t RTCKNOBTABLE_PAGEA_CC[4] = {74, 71, 79, 72};

// Assignment parameter ids of knobs B1-B4 by sound section.
inline constexpr int RTCKNOBTABLE_PAGEB_ASSIGNPID_PROG[4] = {0x0D, 0x0E, 0x0F, 0x10};
inline constexpr int RTCKNOBTABLE_PAGEB_ASSIGNPID_COMBI[4] = {0x10E, 0x10F, 0x110, 0x111};
inline constexpr int RTCKNOBTABLE_PAGEB_ASSIGNPID_MULTI[4] = {0x0B, 0x0C, 0x0D, 0x0E};

inline constexpr std::uint8_t kRTCAssignMasterVolume = 0xFE;
inline constexpr std::uint8_t kRTCAssignNone = 0xFF;
inline constexpr int kRTCAssignCount = 143;

// What assignment a sends: a control-change number, kRTCAssignMasterVolume or kRTCAssignNone;
// assignments past the table send nothing. Any thread.
std::uint8_t RTCKnobBTarget(int assignment);

// The value a knob B returns to on reset, by control change and by assignment. Any thread.
int GetCCResetValue(int cc);
int GetKnobBResetValue(int assignment);

}  // namespace Z6200

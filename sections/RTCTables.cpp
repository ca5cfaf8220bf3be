/*
 * Turns a knob B assignment into what it sends and into the value the knob falls back to on reset.
 * The assignment table is built at compile time and the reset lookup goes through it as well, so a
 * changed entry alters both answers.
 */
#include "sections/RTCTables.h"

#include <array>

namespace Z6200 {

namespace {

constexpr std::array<std::uint8_t, kRTCAssignCount> BuildPageB() {
  std::array<std::uint8_t, kRTCAssignCount> t{};
  t[0] = kRTCAssignNone;
  const std::uint8_t first[] = {
      17, 19, 20, 21, kRTCAssignMasterVolume, 5, 7, 8, 10, 11, 12, 13, 74, 71, 79, 73, 75, 70, 72, 76, 77, 78, 80, 81,
      82, 83, 93, 91};
  // Slot 0 is taken, so the 28 picks fill 1-28, the run 0-95 fills 29-124 and 102-119 fills
  // 125-142. Controller 7 thus sits at both 7 and 36.
  int i = 1;
  for (std::uint8_t v : first) t[std::size_t(i++)] = v;
  for (int cc = 0; cc <= 95; ++cc) t[std::size_t(i++)] = std::uint8_t(cc);
  for (int cc = 102; cc <= 119; ++cc) t[std::size_t(i++)] = std::uint8_t(cc);
  return t;
}

constexpr std::array<std::uint8_t, kRTCAssignCount> RTCKNOBTABLE_PAGEB_CC = BuildPageB();
static_assert(RTCKNOBTABLE_PAGEB_CC[28] == 91 && RTCKNOBTABLE_PAGEB_CC[29] == 0 && RTCKNOBTABLE_PAGEB_CC[124] == 95 &&
              RTCKNOBTABLE_PAGEB_CC[125] == 102 && RTCKNOBTABLE_PAGEB_CC[142] == 119);

}  // namespace

std::uint8_t RTCKnobBTarget(int assignment) {
  if (assignment < 0 || assignment >= kRTCAssignCount) return kRTCAssignNone;
  return RTCKNOBTABLE_PAGEB_CC[std::size_t(assignment)];
}

int GetCCResetValue(int cc) {
  switch (cc) {
    case 7:
    case 11:
    case 92:
    case 94:
    case 95: return 127;
    case 8:
    case 10:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
    case 118:
    case 119: return 64;
    default: return cc >= 70 && cc <= 79 ? 64 : 0;
  }
}

int GetKnobBResetValue(int assignment) {
  const std::uint8_t target = RTCKnobBTarget(assignment);
  // Both markers are caught before the controller lookup, where 0xFE would fall to the default and
  // give 0.
  if (target == kRTCAssignMasterVolume) return 127;
  if (target == kRTCAssignNone) return 0;
  return GetCCResetValue(target);
}

}  // namespace Z6200

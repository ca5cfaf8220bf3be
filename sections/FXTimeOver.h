#pragma once
// Which effect types carry tempo-synchronised delays, where their tempo, note and count
// parameters and their "Time Over" indicators sit, and how long a delay may be.

#include <cstdint>
#include <span>

namespace Z6200 {

// One delay: the parameter ids of its tempo, "Base Note", "Times" and "Adjust" (-1: none).
struct STimeOverDelay {
  std::int8_t bpm;
  std::int8_t note;
  std::int8_t times;
  std::int8_t adjust;
};

// One indicator: set when any of its delays is over.
struct STimeOverIndicator {
  std::int8_t id;
  std::uint8_t delayCount;
  STimeOverDelay delays[3];
};

struct STimeOverRule {
  std::int32_t limit;  // samples at 48 kHz
  std::uint8_t indicatorCount;
  STimeOverIndicator indicators[4];

  // Whether a change of the parameter should recompute the indicators.
  bool IsTrigger(int param) const;
  bool IsIndicator(int param) const;
  std::span<const STimeOverIndicator> Indicators() const { return {indicators, indicatorCount}; }
};

// The rule of an effect type, null for types without one.
const STimeOverRule* FindTimeOverRule(unsigned type);

// Notes per four beats of "Base Note" values 0 (1/32) to 9 (1/1).
inline constexpr std::int8_t lengthtbl[10] = {32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

}  // namespace Z6200

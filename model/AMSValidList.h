#pragma once
// Which modulation sources (values 0 to 50 of the AMS source list) each AMS source parameter of a
// PCM program oscillator allows; the source browser shows the others disabled.

#include <cstdint>

#include "model/Mode.h"

namespace Z6200 {

inline constexpr unsigned kAMSSourceCount = 51;

struct SAMSValidRow {
  std::int32_t mode;          // always program edit
  std::int32_t parameterId;   // an AMS source parameter of the oscillator table
  const std::uint8_t* valid;  // kAMSSourceCount bytes: 1 allowed, 0 forbidden
};

extern const SAMSValidRow TABLE_ValidList[108];

// The row of a parameter; null unless mode is program edit or when no row has the id. Any thread.
const SAMSValidRow* GetAMSSRCList(eMode mode, int parameterId);

}  // namespace Z6200

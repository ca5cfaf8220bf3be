#pragma once
// Records the sections hand to the file functions: the bank filter of a saved bank chunk (built by
// the setup section) and the knob state of the real-time controls (kept by the RTC section).

#include <cstdint>

namespace Z6200 {

// The bank filter of the bank chunk, stored unchanged in its body.
struct FXBFILTERINFO {
  std::uint8_t combiBanksLow;       // banks 0-6, bit b = bank b; bit 7: all 14 banks
  std::uint8_t combiBanksHigh;      // banks 7-13, bit b = bank 7 + b
  std::uint8_t combiCount;          // combinations per bank, 0-128
  std::uint8_t songBank;            // read as a signed byte, negative counts as 0
  std::uint8_t songCount;           // 0-128
  std::uint8_t progSlotsLow;        // slots 0-5, bit b = slot b; bit 7: all 13 slots
  std::uint8_t progSlotsHigh;       // slots 6-12, bit b = slot 6 + b
  std::uint8_t progCount;           // programs per slot, 0-128
  std::uint8_t drumKitCount;        // 0-144
  std::uint8_t formantMotionCount;  // 0-16
  std::uint8_t global;              // nonzero: the global data is included
  std::uint8_t unused;
};
static_assert(sizeof(FXBFILTERINFO) == 12);

// The real-time-control knob state: 16 rows of 8 bytes (value in bits 0-6, bit 7 = moved).
struct RTCSTAT {
  std::uint8_t bytes[128];
};
static_assert(sizeof(RTCSTAT) == 128);

}  // namespace Z6200

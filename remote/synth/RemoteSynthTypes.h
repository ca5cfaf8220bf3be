#pragma once
// Small records the remote synthesizer hands to its users by value: a sound's address, the external-control state,
// an audition context and the editor's page state kept in the selection records.

#include <cstdint>

namespace Z6200 {

// A sound's address within its sound mode: {bank, number}; {255, 255} for none. Songs use bank 0.
struct SOUNDINDEX {
  std::uint8_t bank;
  std::uint8_t number;
  bool operator==(const SOUNDINDEX&) const = default;
};

// Whether the synthesizer follows an external clock, and the two state bytes behind it.
struct EXTCTLSTATE {
  std::uint8_t active;
  std::uint8_t state;
  std::uint8_t clock;
  bool operator==(const EXTCTLSTATE&) const = default;
};

// What an audition plays: 0 none; 1 and 2 the current sound of the sound mode; 3 a drum kit; 4 an external-control
// set; 5 a formant motion.
enum AUDCTX : std::int32_t {
  kAudNone = 0,
  kAudCurSound = 1,
  kAudCurSoundQuiet = 2,
  kAudDrumKit = 3,
  kAudExtControl = 4,
  kAudFormantMotion = 5,
};

// The editor's page state stored beside a selection.
struct UISTATEDATA {
  std::uint8_t bytes[4];
};

}  // namespace Z6200

#pragma once
// The records the MIDI transport keeps about the connected synthesizer and hands to its users.

#include <atomic>
#include <cstdint>

namespace Z6200 {

// Bytes 5 to 13 of the accepted device inquiry reply.
struct DEVICEINQUIRYDATA {
  std::uint8_t makerId;
  std::uint8_t familyLow;  // the model id
  std::uint8_t familyHigh;
  std::uint8_t memberLow;
  std::uint8_t memberHigh;
  std::uint8_t versionMajor;
  std::uint8_t versionMinor;
  std::uint8_t versionRelease;
  std::uint8_t version4;
};
static_assert(sizeof(DEVICEINQUIRYDATA) == 9);

// Bytes 5 to 9 of the last mode-and-state reply and whether one was kept.
struct MODEANDSTATE {
  static constexpr std::uint8_t kValid = 0xAA;
  std::uint8_t mode;
  std::uint8_t options;  // bit 0 Tessel board, bit 1 audio board, bit 2 sample memory board
  std::uint8_t state[2];
  std::uint8_t extension;  // bit 0 second Tessel board, bits 4-6 the PCM set
  std::uint8_t validity;   // kValid once a reply was kept
};
static_assert(sizeof(MODEANDSTATE) == 6);

// The exchange of the expansion sample banks' lists: which list the parser accepts and how large it is. The main
// thread (requests) and the MIDI read thread (the parser and handlers) both write it.
struct SMSDSBankDumpInfo {
  static constexpr std::uint32_t kAwaitBankList = 20;
  static constexpr std::uint32_t kAwaitSampleNames = 21;
  std::atomic<std::uint32_t> state{0};
  std::atomic<std::uint32_t> expectedSize{0};
};

}  // namespace Z6200

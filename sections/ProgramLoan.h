#pragma once
// What a timbre, track or their tone-adjust block needs to answer for the program it plays rather
// than the current one: the program's record (the current program's, or a stored one), its
// oscillator mode, a drum kit's record, and a loan that puts the program in the current program's
// place for the length of one question.
//
// Threads: any thread holding the model lock. Nothing else may touch the current-program record
// while a loan lasts.

#include <array>
#include <cstdint>

namespace Z6200 {

class IHostProxy;
class ISection;

namespace program_lookup {

inline constexpr unsigned kCurrentProgramOffset = 23457980;
inline constexpr unsigned kProgramSize = 4208;
inline constexpr unsigned kSelectionOffset = 23477172;
inline constexpr unsigned kOscModeOffset = 3256;

// The record of program (bank × 128 + number): the current program's when the selection names it,
// else the host's stored one; null without an image or when the host keeps none.
const std::uint8_t* Record(const std::uint8_t* image, IHostProxy* host, int program);
// Oscillator mode (low three bits of byte 3,256) of a record; 0 for none.
int OscMode(const std::uint8_t* record);
// The record of drum kit k: 0-143 in the image, 144-152 the preset kits; null otherwise.
const std::uint8_t* DrumKit(const std::uint8_t* image, IHostProxy* host, int kit);
// Whether some key of the kit plays on insert effect bus (1-5).
bool DrumKitUsesBus(const std::uint8_t* kit, int bus);

}  // namespace program_lookup

// Lends a program the current-program record: the record is saved and overwritten at
// construction and written back at destruction. With a program edit section, its oscillator child
// is retyped for the borrowed program and again for the restored one, and with resetTrace its
// Tessel trace memory is reset each time too. A null program lends nothing.
class CProgramLoan {
public:
  CProgramLoan(std::uint8_t* image, const std::uint8_t* program, ISection* progEdit, bool resetTrace = true);
  ~CProgramLoan();
  CProgramLoan(const CProgramLoan&) = delete;
  CProgramLoan& operator=(const CProgramLoan&) = delete;

private:
  void Retype();

  std::uint8_t* m_pCurrent = nullptr;
  ISection* m_pProgEdit;
  bool m_resetTrace;
  std::array<std::uint8_t, program_lookup::kProgramSize> m_saved;
};

}  // namespace Z6200

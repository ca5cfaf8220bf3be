#pragma once
// The per-record init images of the sound-mode banks: every program, combination and song of a
// fresh data image starts as a copy of its init image named after its place, and the General MIDI
// program storage is built from the General MIDI sets.

#include <cstdint>

namespace Z6200 {

inline constexpr unsigned kProgramBytes = 4208;
inline constexpr unsigned kProgramOscPart = 3256;  // the oscillator part runs from here to the record's end
inline constexpr unsigned kProgramBanks = 13;
inline constexpr unsigned kSoundsPerBank = 128;
inline constexpr unsigned kTesselInitBank = 5;  // this bank starts as analog-modelling programs
inline constexpr unsigned kCombinationBytes = 7492;
inline constexpr unsigned kCombinationBanks = 14;
inline constexpr unsigned kSongBytes = 7496;  // a timbre set of kCombinationBytes and four bytes
inline constexpr unsigned kSongCount = 128;
inline constexpr unsigned kFirstGMStorageBank = 6;  // storage banks 6-16: capital, nine variations, drums
inline constexpr unsigned kLastGMStorageBank = 16;

// Writes program `number` of image bank `bank` (0-12) into `prog` (kProgramBytes): the init program,
// an analog-modelling oscillator part in bank 5, named "InitProgIA000" to "InitProgUG127".
void FillInitProgram(std::uint8_t* prog, unsigned bank, unsigned number);

// Writes combination `number` of bank `bank` (0-13) into `combi` (kCombinationBytes), named
// "InitCombiIA000" to "InitCombiUG127".
void FillInitCombination(std::uint8_t* combi, unsigned bank, unsigned number);

// Writes song `number` (0-127) into `song` (kSongBytes): the init timbre set and a byte that is 0
// for song 0 and 1 for the others; song 0 is named "NEW SONG".
void FillInitSong(std::uint8_t* song, unsigned number);

// Where the sound-mode regions of a data image lie; the data image's owner knows its layout.
struct SSoundModeRegions {
  std::uint8_t* programBanks;        // kProgramBanks x kSoundsPerBank programs
  std::uint8_t* combinationBanks;    // kCombinationBanks x kSoundsPerBank combinations
  std::uint8_t* songs;               // kSongCount songs
  std::uint8_t* currentProgram;      // kProgramBytes
  std::uint8_t* currentCombination;  // kCombinationBytes
  std::uint8_t* currentSongSet;      // kCombinationBytes
  std::uint8_t* stateBytes;          // the state area; its first kClearedStateBytes are cleared
};
inline constexpr unsigned kClearedStateBytes = 25;

// Fills every sound-mode region of a fresh data image: all program and combination banks and songs
// from their init images under their names, the current program and combination from theirs, the
// current song set as a copy of song 0, and the state bytes cleared. Main thread, before any
// section is bound to the image.
void FillInitSoundModes(const SSoundModeRegions& regions);

// Writes program `number` of General MIDI storage bank `bank` (6-16) into `prog` (kProgramBytes).
// A variation slot without a variation copies the capital program and marks its name with "*".
// Returns false, writing nothing, for a bank outside 6-16 or a number above 127.
bool FillGMProgram(std::uint8_t* prog, unsigned bank, unsigned number);

}  // namespace Z6200

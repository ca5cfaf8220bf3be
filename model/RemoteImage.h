#pragma once
// The data image: the editor's mirror of all sound data of the synthesizer in one contiguous byte record, and the
// numbering of program banks across the image and the read-only General MIDI storage.

#include <cstddef>
#include <cstdint>

#include "model/OscMode.h"

namespace Z6200 {

// Program banks 0-5 and 17-23 live in the image, 6-16 (General MIDI) in the program storage.
enum eBankID : std::int32_t {
  eBankIA = 0,
  eBankIF = 5,  // the bank of Tessel programs
  eBankGM = 6,
  eBankGMDrums = 16,
  eBankUA = 17,
  eBankUG = 23,
};

inline constexpr std::size_t kGlobalSize = 27452;
inline constexpr int kDrumKitCount = 144;
inline constexpr std::size_t kDrumKitSize = 12824;
inline constexpr int kPresetDrumKitCount = 9;  // kit numbers 144 to 152 of the ROM image
inline constexpr int kFormantMotionCount = 16;
inline constexpr std::size_t kFormantMotionSize = 12288;
inline constexpr int kImageProgBankCount = 13;
inline constexpr int kStorageProgBankCount = 11;
inline constexpr int kSoundsPerBank = 128;
inline constexpr std::size_t kProgSize = 4208;
inline constexpr int kCombiBankCount = 14;
inline constexpr std::size_t kCombiSize = 7492;  // also the size of a song timbre set
inline constexpr int kSongCount = 128;
inline constexpr std::size_t kSongSize = 7496;
inline constexpr std::size_t kNameSize = 24;  // space-padded, no terminator

// Fields of a program record used outside the program sections.
inline constexpr std::size_t kProgDrumTrackNumber = 3250;  // bits 0-6
inline constexpr std::size_t kProgDrumTrackBank = 3251;    // eBankID
inline constexpr std::size_t kProgOscArea = 3256;          // bits 0-2 of the first byte: oscillator mode
inline constexpr std::size_t kProgCategory = 3266;         // bits 0-4
inline constexpr std::size_t kTesselOscSize = 416;
inline constexpr int kCategoryDrums = 15;

struct CHUNK_PROG {
  std::uint8_t raw[kProgSize];
};

struct CHUNK_SONG {
  std::uint8_t timbreSet[kCombiSize];
  std::uint8_t empty;         // 1 the song is empty
  std::uint8_t currentTrack;  // bits 0-3
  std::uint8_t reserved[2];
};

// One selection record of the current-state area.
struct CURRENTSEL {
  std::uint8_t bank;
  std::uint8_t number;
  std::uint8_t currentTrack;  // song selection only
  std::uint8_t reserved;
  std::uint8_t uiState[4];  // editor page state, kept unchanged
};

struct CHUNK_REMOTESYNTH {
  std::uint8_t global[kGlobalSize];
  std::uint8_t drumKits[kDrumKitCount][kDrumKitSize];
  std::uint8_t formantMotions[kFormantMotionCount][kFormantMotionSize];
  CHUNK_PROG programs[kImageProgBankCount][kSoundsPerBank];  // by image slot
  std::uint8_t combis[kCombiBankCount][kSoundsPerBank][kCombiSize];
  CHUNK_SONG songs[kSongCount];
  CHUNK_PROG currentProgram;
  std::uint8_t currentCombi[kCombiSize];
  std::uint8_t currentSongTimbre[kCombiSize];
  CURRENTSEL progSelection;
  CURRENTSEL combiSelection;
  CURRENTSEL songSelection;
  std::uint8_t mode;  // eMode of the synthesizer
};

static_assert(sizeof(CHUNK_REMOTESYNTH) == 23477197, "the image has no padding");
static_assert(offsetof(CHUNK_REMOTESYNTH, drumKits) == 27452);
static_assert(offsetof(CHUNK_REMOTESYNTH, formantMotions) == 1874108);
static_assert(offsetof(CHUNK_REMOTESYNTH, programs) == 2070716);
static_assert(offsetof(CHUNK_REMOTESYNTH, combis) == 9072828);
static_assert(offsetof(CHUNK_REMOTESYNTH, songs) == 22498492);
static_assert(offsetof(CHUNK_REMOTESYNTH, currentProgram) == 23457980);
static_assert(offsetof(CHUNK_REMOTESYNTH, currentCombi) == 23462188);
static_assert(offsetof(CHUNK_REMOTESYNTH, currentSongTimbre) == 23469680);
static_assert(offsetof(CHUNK_REMOTESYNTH, progSelection) == 23477172);
static_assert(offsetof(CHUNK_REMOTESYNTH, combiSelection) == 23477180);
static_assert(offsetof(CHUNK_REMOTESYNTH, songSelection) == 23477188);
static_assert(offsetof(CHUNK_REMOTESYNTH, mode) == 23477196);

// The image slot of a program bank held in the image, -1 for a General MIDI bank or an unknown number.
int ImageSlotOfBank(int bank);

// The initial records the image is built from; every pointer addresses one record of the stated size. The parameter
// tables provide them (INITCHUNK_GLOBAL, _DRUMKIT, _FMOTION, _PROG, _TESSELOSC, _COMBI, _SEQTIMBRE).
struct SImageInitRecords {
  const std::uint8_t* global;         // kGlobalSize
  const std::uint8_t* drumKit;        // kDrumKitSize, name "Drumkit00" padded
  const std::uint8_t* formantMotion;  // kFormantMotionSize, name "Formant Motion 00"
  const std::uint8_t* program;        // kProgSize, name "InitProgramUA000"
  const std::uint8_t* tesselOsc;      // kTesselOscSize
  const std::uint8_t* combi;          // kCombiSize
  const std::uint8_t* songTimbre;     // kCombiSize
};

// Writes the initial contents into the whole image: numbered kit, motion, program and combination names, one
// non-empty song named "NEW SONG", zero selections and mode. Bytes 7,493-7,495 of the songs are left as they are.
// Main thread, under the model lock.
void InitAllChunk(CHUNK_REMOTESYNTH* image, const SImageInitRecords& records);

// The bytes InitAllChunk writes at [from, to) of the image, into out (to - from bytes), for a range inside the global
// data, kits, motions, programs and combinations (below the songs), whose every byte InitAllChunk decides; false
// and nothing written for a range that reaches further. Any thread.
bool InitialBytes(std::size_t from, std::size_t to, const SImageInitRecords& records, std::uint8_t* out);

// The part of InitAllChunk after the synthesizer's memory: the current program, combination and song timbre set
// (that of song 0 as the image holds it), zero selections and mode. Main thread, under the model lock.
void InitCurrentState(CHUNK_REMOTESYNTH* image, const SImageInitRecords& records);

// Whether the synthesizer's memory in the image (global data, kits, motions, programs, combinations, songs' timbre
// sets and empty flags) is what InitAllChunk writes. The current-state area is not looked at. Under the model lock.
bool HoldsInitialMemory(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records);

}  // namespace Z6200

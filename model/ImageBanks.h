#pragma once
// The banks of the data image as a bank chunk divides it (13 program slots, 14 combination banks, the songs, the
// drum kits, the formant motions and the global data), and a set of them in one word. The image's owner keeps such
// a set of the banks that hold the synthesizer's, a file's or the user's data, so that a bank still holding the
// initial records is never sent over the synthesizer's; a bank chunk carries the set in its trailer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/RemoteImage.h"

namespace Z6200 {

inline constexpr int kImageBankProgramSlot0 = 0;
inline constexpr int kImageBankCombi0 = kImageBankProgramSlot0 + kImageProgBankCount;  // 13
inline constexpr int kImageBankSongs = kImageBankCombi0 + kCombiBankCount;             // 27
inline constexpr int kImageBankDrumKits = kImageBankSongs + 1;
inline constexpr int kImageBankFormantMotions = kImageBankDrumKits + 1;
inline constexpr int kImageBankGlobal = kImageBankFormantMotions + 1;  // 30
inline constexpr int kImageBankCount = kImageBankGlobal + 1;

using ImageBankSet = std::uint32_t;
inline constexpr ImageBankSet kAllImageBanks = (ImageBankSet{1} << kImageBankCount) - 1;
// Set in a recorded set's word, so that a trailer of zeros (a chunk written before sets were kept) reads as none.
inline constexpr ImageBankSet kImageBankSetRecorded = ImageBankSet{1} << kImageBankCount;
static_assert(kImageBankCount == 31, "the set and its mark fill one 32-bit word");

inline constexpr ImageBankSet ImageBankBit(int bank) { return ImageBankSet{1} << bank; }
inline constexpr ImageBankSet ProgramSlotBit(int slot) { return ImageBankBit(kImageBankProgramSlot0 + slot); }
inline constexpr ImageBankSet CombiBankBit(int bank) { return ImageBankBit(kImageBankCombi0 + bank); }
inline constexpr ImageBankSet kAllProgramSlots = ((ImageBankSet{1} << kImageProgBankCount) - 1)
                                                 << kImageBankProgramSlot0;
inline constexpr ImageBankSet kAllCombiBanks = ((ImageBankSet{1} << kCombiBankCount) - 1) << kImageBankCombi0;

// Where a bank's bytes lie in the image.
struct SImageBankSpan {
  std::size_t offset;
  std::size_t size;
};
SImageBankSpan ImageBankSpan(int bank);

// A fingerprint of size bytes: equal bytes give equal fingerprints, and different ones practically never do.
std::uint64_t BytesFingerprint(const void* bytes, std::size_t size);
// The same of the bank's bytes.
std::uint64_t ImageBankFingerprint(const CHUNK_REMOTESYNTH& image, int bank);

// Whether the bank holds what InitAllChunk writes there (for the songs: the timbre sets and empty flags).
bool HoldsInitialBank(const CHUNK_REMOTESYNTH& image, int bank, const SImageInitRecords& records);
// The same for the bank's first count records (kits, motions, sounds or songs); the global data has one.
bool HoldsInitialRecords(const CHUNK_REMOTESYNTH& image, int bank, int count, const SImageInitRecords& records);

// The records of a bank in its order: kits, motions, sounds or songs (the global data is one).
int ImageBankRecordCount(int bank);
// Which records of the bank hold what InitAllChunk writes there, one flag a record in its order.
std::vector<bool> InitialRecordsOf(const CHUNK_REMOTESYNTH& image, int bank, const SImageInitRecords& records);
// Whether song number's timbre set and empty flag are what InitAllChunk writes there.
bool HoldsInitialSong(const std::uint8_t* timbreSet, std::uint8_t empty, int number, const SImageInitRecords& records);

// Which current sounds hold what InitAllChunk writes there (the song timbre set: song 0's initial one).
struct SInitialCurrentSounds {
  bool program = false;
  bool combination = false;
  bool song = false;
};
SInitialCurrentSounds InitialCurrentSounds(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records);

}  // namespace Z6200

/*
 * Builds the initial contents of the synthesizer's data image and tells whether an image, or part
 * of it, still holds them. The small Init helpers copy a template record and patch its name or,
 * for one program bank, its oscillator area. InitAllChunk runs them straight into the image, while
 * InitialBytes and the comparison functions run them into a scratch record, so writing and
 * checking share one definition of "initial". A change to a helper therefore changes what counts
 * as untouched data too. Nothing here takes a lock; callers hold the model lock where the image is
 * read or written.
 */
#include "model/RemoteImage.h"

#include "model/ImageBanks.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Z6200 {

namespace {

// "<prefix><I|U><bank letter><number %03d>" padded with spaces to the 24 name bytes, no terminator.
void WriteSoundName(std::uint8_t* name, const char* prefix, int bank, int internalBanks, int number) {
  const bool internal = bank < internalBanks;
  // User banks restart at A: with 6 internal banks, bank 5 gives "IF" and bank 6 gives "UA".
  const char letter = static_cast<char>('A' + (internal ? bank : bank - internalBanks));
  char text[kNameSize + 1];
  // The modulo limits the number to three digits, and snprintf cuts the text to 24 characters, so
  // the copy below cannot run past the name field.
  std::snprintf(text, sizeof text, "%s%c%c%03d", prefix, internal ? 'I' : 'U', letter, number % 1000);
  // The spaces go in first because the name copied from the template may be longer than the new
  // one; the copy then leaves out the terminator.
  std::memset(name, ' ', kNameSize);
  std::memcpy(name, text, std::strlen(text));
}

}  // namespace

int ImageSlotOfBank(int bank) {
  if (bank >= eBankIA && bank <= eBankIF) return bank;
  // The user banks follow the six internal ones without a gap: bank 17 becomes slot 6 and bank 23
  // becomes slot 12. The General MIDI numbers between them fall through to -1.
  if (bank >= eBankUA && bank <= eBankUG) return bank - (eBankUA - 6);
  return -1;
}

namespace {

// The initial contents of one record, as InitAllChunk writes them; also what a record is compared with.
void InitDrumKit(std::uint8_t* record, const SImageInitRecords& records, int kit) {
  std::memcpy(record, records.drumKit, kDrumKitSize);
  // Three digits replace the template's two and take one padding byte: kit 143 turns "Drumkit00"
  // into "Drumkit143".
  record[7] = static_cast<std::uint8_t>('0' + kit / 100);
  record[8] = static_cast<std::uint8_t>('0' + kit / 10 % 10);
  record[9] = static_cast<std::uint8_t>('0' + kit % 10);
}

void InitFormantMotion(std::uint8_t* record, const SImageInitRecords& records, int motion) {
  std::memcpy(record, records.formantMotion, kFormantMotionSize);
  // The two digits at the end of the template name; motion 15 gives "Formant Motion 15".
  record[15] = static_cast<std::uint8_t>('0' + motion / 10);
  record[16] = static_cast<std::uint8_t>('0' + motion % 10);
}

void InitProgram(std::uint8_t* program, const SImageInitRecords& records, int slot, int number) {
  std::memcpy(program, records.program, kProgSize);
  // Slots 0 to 5 equal their bank numbers, so a slot can be compared with eBankIF. This must
  // follow the copy of the whole program, which would otherwise overwrite the Tessel oscillator
  // data.
  if (slot == eBankIF) std::memcpy(program + kProgOscArea, records.tesselOsc, kTesselOscSize);
  WriteSoundName(program, "InitProg", slot, 6, number);
}

void InitCombi(std::uint8_t* combi, const SImageInitRecords& records, int bank, int number) {
  std::memcpy(combi, records.combi, kCombiSize);
  // Combinations have seven internal banks, not six, so bank 6 is "IG" and bank 7 is "UA".
  WriteSoundName(combi, "InitCombi", bank, 7, number);
}

void InitSongTimbre(std::uint8_t* timbreSet, const SImageInitRecords& records, int song) {
  std::memcpy(timbreSet, records.songTimbre, kCombiSize);
  // Only song 0 is renamed; the other songs keep the name in the template.
  if (song != 0) return;
  std::memset(timbreSet, ' ', kNameSize);
  std::memcpy(timbreSet, "NEW SONG", 8);
}

}  // namespace

void InitAllChunk(CHUNK_REMOTESYNTH* image, const SImageInitRecords& records) {
  std::memcpy(image->global, records.global, kGlobalSize);
  for (int kit = 0; kit < kDrumKitCount; ++kit) InitDrumKit(image->drumKits[kit], records, kit);
  for (int motion = 0; motion < kFormantMotionCount; ++motion)
    InitFormantMotion(image->formantMotions[motion], records, motion);
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    for (int number = 0; number < kSoundsPerBank; ++number)
      InitProgram(image->programs[slot][number].raw, records, slot, number);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    for (int number = 0; number < kSoundsPerBank; ++number)
      InitCombi(image->combis[bank][number], records, bank, number);
  for (int song = 0; song < kSongCount; ++song) {
    InitSongTimbre(image->songs[song].timbreSet, records, song);
    image->songs[song].empty = song == 0 ? 0 : 1;
  }
  // Must come after the song loop, because the current song timbre set is copied from song 0 in
  // the image.
  InitCurrentState(image, records);
}

// InitialBytes steps through the programs at a stride of kProgSize, which padding in the struct
// would break.
static_assert(sizeof(CHUNK_PROG) == kProgSize, "the programs are an array of records");

bool InitialBytes(std::size_t from, std::size_t to, const SImageInitRecords& records, std::uint8_t* out) {
  // The songs are excluded because InitAllChunk leaves some of their bytes unwritten, so no
  // initial value exists for those.
  if (from > to || to > offsetof(CHUNK_REMOTESYNTH, songs)) return false;
  std::vector<std::uint8_t> scratch(std::max({kGlobalSize, kDrumKitSize, kFormantMotionSize, kProgSize, kCombiSize}));
  std::uint8_t* const record = scratch.data();
  // Each area is an array of records of one size; record i's initial bytes are made by init(i).
  const auto area = [&](std::size_t base, std::size_t size, int count, const auto& init) {
    const std::size_t end = base + size * static_cast<std::size_t>(count);
    if (to <= base || from >= end) return;
    // Starts at the record that contains from, or at record 0 when the range begins before this
    // area. For from = 40286, the kits start at 27452, and 12834 / 12824 gives kit 1.
    for (std::size_t i = (std::max(from, base) - base) / size; i < static_cast<std::size_t>(count); ++i) {
      const std::size_t at = base + i * size;
      if (at >= to) break;
      init(static_cast<int>(i));
      // Clips the record to the range. With from = 40286 and to = 40290, kit 1 starts at 40276, so
      // its bytes 10 to 13 go to out[0] to out[3]. A range that crosses areas is filled piece by
      // piece by the successive area calls.
      const std::size_t first = std::max(from, at);
      const std::size_t last = std::min(to, at + size);
      std::memcpy(out + (first - from), record + (first - at), last - first);
    }
  };
  area(offsetof(CHUNK_REMOTESYNTH, global), kGlobalSize, 1,
       [&](int) { std::memcpy(record, records.global, kGlobalSize); });
  area(offsetof(CHUNK_REMOTESYNTH, drumKits), kDrumKitSize, kDrumKitCount,
       [&](int kit) { InitDrumKit(record, records, kit); });
  area(offsetof(CHUNK_REMOTESYNTH, formantMotions), kFormantMotionSize, kFormantMotionCount,
       [&](int motion) { InitFormantMotion(record, records, motion); });
  // The two-dimensional bank array is walked as one run of records: i = 700 is slot 5, number 60.
  area(offsetof(CHUNK_REMOTESYNTH, programs), kProgSize, kImageProgBankCount * kSoundsPerBank,
       [&](int i) { InitProgram(record, records, i / kSoundsPerBank, i % kSoundsPerBank); });
  area(offsetof(CHUNK_REMOTESYNTH, combis), kCombiSize, kCombiBankCount * kSoundsPerBank,
       [&](int i) { InitCombi(record, records, i / kSoundsPerBank, i % kSoundsPerBank); });
  return true;
}

void InitCurrentState(CHUNK_REMOTESYNTH* image, const SImageInitRecords& records) {
  // The current program and combination are the plain templates, without the bank and number that
  // the stored sounds get in their names.
  std::memcpy(image->currentProgram.raw, records.program, kProgSize);
  std::memcpy(image->currentCombi, records.combi, kCombiSize);
  std::memcpy(image->currentSongTimbre, image->songs[0].timbreSet, kCombiSize);
  image->progSelection = {};
  image->combiSelection = {};
  image->songSelection = {};
  image->mode = 0;
}

namespace {

// Whether record index of the bank holds its initial bytes; scratch holds the largest record.
bool RecordIsInitial(const CHUNK_REMOTESYNTH& image, int bank, int index, const SImageInitRecords& records,
                     std::uint8_t* scratch) {
  // The global data needs no patching, so it is compared with its template directly, and index and
  // scratch are not used.
  if (bank == kImageBankGlobal) return std::memcmp(image.global, records.global, kGlobalSize) == 0;
  if (bank == kImageBankDrumKits) {
    InitDrumKit(scratch, records, index);
    return std::memcmp(image.drumKits[index], scratch, kDrumKitSize) == 0;
  }
  if (bank == kImageBankFormantMotions) {
    InitFormantMotion(scratch, records, index);
    return std::memcmp(image.formantMotions[index], scratch, kFormantMotionSize) == 0;
  }
  if (bank == kImageBankSongs)
    return HoldsInitialSong(image.songs[index].timbreSet, image.songs[index].empty, index, records);
  if (bank >= kImageBankCombi0 && bank < kImageBankCombi0 + kCombiBankCount) {
    const int combiBank = bank - kImageBankCombi0;
    InitCombi(scratch, records, combiBank, index);
    return std::memcmp(image.combis[combiBank][index], scratch, kCombiSize) == 0;
  }
  if (bank >= kImageBankProgramSlot0 && bank < kImageBankProgramSlot0 + kImageProgBankCount) {
    const int slot = bank - kImageBankProgramSlot0;
    InitProgram(scratch, records, slot, index);
    return std::memcmp(image.programs[slot][index].raw, scratch, kProgSize) == 0;
  }
  return false;
}

// Leaves out kGlobalSize, since global data never passes through the scratch record; songs use a
// buffer of their own.
std::vector<std::uint8_t> RecordScratch() {
  return std::vector<std::uint8_t>(std::max({kDrumKitSize, kFormantMotionSize, kProgSize, kCombiSize}));
}

}  // namespace

int ImageBankRecordCount(int bank) {
  if (bank == kImageBankDrumKits) return kDrumKitCount;
  if (bank == kImageBankFormantMotions) return kFormantMotionCount;
  if (bank == kImageBankSongs) return kSongCount;
  // Covers program slots and combination banks together, which relies on their numbers lying
  // between kImageBankProgramSlot0 and kImageBankSongs. An unknown bank has 0 records.
  if (bank >= kImageBankProgramSlot0 && bank < kImageBankSongs) return kSoundsPerBank;
  return bank == kImageBankGlobal ? 1 : 0;
}

bool HoldsInitialSong(const std::uint8_t* timbreSet, std::uint8_t empty, int number, const SImageInitRecords& records) {
  std::vector<std::uint8_t> initial(kCombiSize);
  InitSongTimbre(initial.data(), records, number);
  // Both the flag and the timbre set must match: song 0 starts as non-empty, the others as empty.
  // The song's currentTrack and reserved bytes play no part.
  return empty == (number == 0 ? 0 : 1) && std::memcmp(timbreSet, initial.data(), kCombiSize) == 0;
}

std::vector<bool> InitialRecordsOf(const CHUNK_REMOTESYNTH& image, int bank, const SImageInitRecords& records) {
  std::vector<std::uint8_t> scratch = RecordScratch();
  // An unknown bank yields an empty vector, so RecordIsInitial is not called for it.
  std::vector<bool> initial(static_cast<std::size_t>(ImageBankRecordCount(bank)));
  for (std::size_t i = 0; i < initial.size(); ++i)
    initial[i] = RecordIsInitial(image, bank, static_cast<int>(i), records, scratch.data());
  return initial;
}

bool HoldsInitialRecords(const CHUNK_REMOTESYNTH& image, int bank, int count, const SImageInitRecords& records) {
  // One record at a time, so that a bank with data is told at its first record that differs.
  std::vector<std::uint8_t> scratch = RecordScratch();
  // Global data is one record and is compared whatever count says, even for 0.
  if (bank == kImageBankGlobal) return RecordIsInitial(image, bank, 0, records, scratch.data());
  const int total = ImageBankRecordCount(bank);
  if (total == 0) return false;
  // A count above the bank's size is cut to it. A count of 0 or less compares nothing and returns
  // true for a known bank other than the global one.
  for (int index = 0; index < std::min(count, total); ++index)
    if (!RecordIsInitial(image, bank, index, records, scratch.data())) return false;
  return true;
}

bool HoldsInitialBank(const CHUNK_REMOTESYNTH& image, int bank, const SImageInitRecords& records) {
  return HoldsInitialRecords(image, bank, INT_MAX, records);
}

SInitialCurrentSounds InitialCurrentSounds(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records) {
  std::vector<std::uint8_t> song(kCombiSize);
  // The song is compared with a freshly built song 0, not with the one in the image, so a current
  // song copied from an edited song 0 does not count as initial.
  InitSongTimbre(song.data(), records, 0);
  SInitialCurrentSounds initial;
  initial.program = std::memcmp(image.currentProgram.raw, records.program, kProgSize) == 0;
  initial.combination = std::memcmp(image.currentCombi, records.combi, kCombiSize) == 0;
  initial.song = std::memcmp(image.currentSongTimbre, song.data(), kCombiSize) == 0;
  return initial;
}

bool HoldsInitialMemory(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records) {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (!HoldsInitialBank(image, bank, records)) return false;
  return true;
}

}  // namespace Z6200

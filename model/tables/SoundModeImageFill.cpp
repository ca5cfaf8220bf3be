/*
 * Builds each record by copying a whole init image and then overwriting what depends on the
 * record's place, so the copy has to come first. Program and combination names go through one
 * helper that touches just the 24 name bytes. The bulk fill runs the per-record functions over the
 * banks and songs, then takes the current song set from song 0. General MIDI programs come from
 * ready-made sets and keep their names, apart from the asterisk mark.
 */
#include "model/tables/SoundModeImageFill.h"

#include <cstdio>
#include <cstring>

#include "model/tables/InitImages.h"

namespace Z6200 {

namespace {

constexpr unsigned kNameBytes = 24;
constexpr unsigned kFirstUserProgramBank = 6;
constexpr unsigned kFirstUserCombinationBank = 7;

// "<prefix><I|U><letter><number>" padded with blanks; banks from `firstUser` are user banks and
// count their letters from A again.
void PutSoundName(std::uint8_t* record, const char* prefix, unsigned bank, unsigned firstUser, unsigned number) {
  const bool user = bank >= firstUser;
  // Program bank 7 with first user bank 6 gives letter B, so number 5 becomes "InitProgUB005";
  // combination bank 7 is the first user bank there and gives "UA".
  const char letter = char('A' + (user ? bank - firstUser : bank) % 26);
  char name[kNameBytes + 1];
  std::snprintf(name, sizeof name, "%s%c%c%03u", prefix, user ? 'U' : 'I', letter, number % 1000);
  // The blanks go in first and the name is copied without its zero byte, so the field stays
  // blank-padded to 24.
  std::memset(record, ' ', kNameBytes);
  std::memcpy(record, name, std::strlen(name));
}

}  // namespace

void FillInitProgram(std::uint8_t* prog, unsigned bank, unsigned number) {
  static_assert(sizeof INITCHUNK_PROG == kProgramBytes);
  static_assert(sizeof INITCHUNK_TESSELOSC + kProgramOscPart <= kProgramBytes);
  std::memcpy(prog, INITCHUNK_PROG, kProgramBytes);
  // Overlays the part from byte 3,256 on; bytes past the end of this image keep what the init
  // program put there.
  if (bank == kTesselInitBank) std::memcpy(prog + kProgramOscPart, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
  PutSoundName(prog, "InitProg", bank, kFirstUserProgramBank, number);
}

void FillInitCombination(std::uint8_t* combi, unsigned bank, unsigned number) {
  static_assert(sizeof INITCHUNK_COMBI == kCombinationBytes);
  std::memcpy(combi, INITCHUNK_COMBI, kCombinationBytes);
  PutSoundName(combi, "InitCombi", bank, kFirstUserCombinationBank, number);
}

void FillInitSong(std::uint8_t* song, unsigned number) {
  static_assert(sizeof INITCHUNK_SEQTIMBRE == kCombinationBytes);
  std::memcpy(song, INITCHUNK_SEQTIMBRE, kCombinationBytes);
  // This byte lies just behind the timbre set; the song's last three bytes are left as the caller
  // had them.
  song[kCombinationBytes] = number == 0 ? 0 : 1;
  if (number == 0) {
    std::memset(song, ' ', kNameBytes);
    std::memcpy(song, "NEW SONG", 8);
  }
}

void FillInitSoundModes(const SSoundModeRegions& regions) {
  for (unsigned bank = 0; bank < kProgramBanks; ++bank) {
    for (unsigned number = 0; number < kSoundsPerBank; ++number) {
      FillInitProgram(regions.programBanks + kProgramBytes * (kSoundsPerBank * bank + number), bank, number);
    }
  }
  for (unsigned bank = 0; bank < kCombinationBanks; ++bank) {
    for (unsigned number = 0; number < kSoundsPerBank; ++number) {
      FillInitCombination(regions.combinationBanks + kCombinationBytes * (kSoundsPerBank * bank + number), bank,
                          number);
    }
  }
  for (unsigned number = 0; number < kSongCount; ++number) FillInitSong(regions.songs + kSongBytes * number, number);
  std::memcpy(regions.currentProgram, INITCHUNK_PROG, kProgramBytes);
  std::memcpy(regions.currentCombination, INITCHUNK_COMBI, kCombinationBytes);
  // Needs the song loop above to have run; it takes only the timbre set, not song 0's four
  // trailing bytes.
  std::memcpy(regions.currentSongSet, regions.songs, kCombinationBytes);
  std::memset(regions.stateBytes, 0, kClearedStateBytes);
}

bool FillGMProgram(std::uint8_t* prog, unsigned bank, unsigned number) {
  static_assert(sizeof VINITCHUNK_PROG_GM_CAPITAL == kSoundsPerBank * kProgramBytes);
  static_assert(sizeof VINITCHUNK_PROG_GM_VARIATION == kSoundsPerBank * kProgramBytes);
  static_assert(sizeof VINITINDICES_PROG_GM_VARIATION == 9 * kSoundsPerBank);
  constexpr unsigned kDrumPrograms = sizeof VINITCHUNK_PROG_GMD / kProgramBytes;
  if (bank < kFirstGMStorageBank || bank > kLastGMStorageBank || number >= kSoundsPerBank) return false;
  const std::uint8_t* capital = VINITCHUNK_PROG_GM_CAPITAL + kProgramBytes * number;
  if (bank == kFirstGMStorageBank) {
    std::memcpy(prog, capital, kProgramBytes);
  } else if (bank == kLastGMStorageBank) {
    const unsigned drum = VINITINDICES_PROG_GMD[number];
    // An index past the drum set falls back to its first program, which keeps the read inside the
    // array.
    std::memcpy(prog, VINITCHUNK_PROG_GMD + kProgramBytes * (drum < kDrumPrograms ? drum : 0), kProgramBytes);
  } else {
    const unsigned row = bank - kFirstGMStorageBank - 1;
    // Banks 7-15 use rows 0-8, so bank 8, number 10 reads entry 138. The byte is taken as signed:
    // 0xFF becomes -1, meaning no variation.
    const int variation = std::int8_t(VINITINDICES_PROG_GM_VARIATION[kSoundsPerBank * row + number]);
    if (variation >= 0 && unsigned(variation) < kSoundsPerBank) {
      std::memcpy(prog, VINITCHUNK_PROG_GM_VARIATION + kProgramBytes * unsigned(variation), kProgramBytes);
    } else {
      // No variation here: the capital sound, its name moved one place right behind an asterisk.
      std::memcpy(prog, capital, kProgramBytes);
      // Reads from the untouched capital record; the 24th name character drops off to make room
      // for the asterisk.
      std::memmove(prog + 1, capital, kNameBytes - 1);
      prog[0] = '*';
    }
  }
  return true;
}

}  // namespace Z6200

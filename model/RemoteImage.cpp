#include "model/RemoteImage.h"

#include <cstdio>
#include <cstring>

namespace Z6200 {

namespace {

// "<prefix><I|U><bank letter><number %03d>" padded with spaces to the 24 name bytes, no terminator.
void WriteSoundName(std::uint8_t* name, const char* prefix, int bank, int internalBanks, int number) {
  const bool internal = bank < internalBanks;
  const char letter = static_cast<char>('A' + (internal ? bank : bank - internalBanks));
  char text[kNameSize + 1];
  std::snprintf(text, sizeof text, "%s%c%c%03d", prefix, internal ? 'I' : 'U', letter, number % 1000);
  std::memset(name, ' ', kNameSize);
  std::memcpy(name, text, std::strlen(text));
}

}  // namespace

int ImageSlotOfBank(int bank) {
  if (bank >= eBankIA && bank <= eBankIF) return bank;
  if (bank >= eBankUA && bank <= eBankUG) return bank - (eBankUA - 6);
  return -1;
}

void InitAllChunk(CHUNK_REMOTESYNTH* image, const SImageInitRecords& records) {
  std::memcpy(image->global, records.global, kGlobalSize);
  for (int kit = 0; kit < kDrumKitCount; ++kit) {
    std::uint8_t* record = image->drumKits[kit];
    std::memcpy(record, records.drumKit, kDrumKitSize);
    record[7] = static_cast<std::uint8_t>('0' + kit / 100);
    record[8] = static_cast<std::uint8_t>('0' + kit / 10 % 10);
    record[9] = static_cast<std::uint8_t>('0' + kit % 10);
  }
  for (int motion = 0; motion < kFormantMotionCount; ++motion) {
    std::uint8_t* record = image->formantMotions[motion];
    std::memcpy(record, records.formantMotion, kFormantMotionSize);
    record[15] = static_cast<std::uint8_t>('0' + motion / 10);
    record[16] = static_cast<std::uint8_t>('0' + motion % 10);
  }
  for (int slot = 0; slot < kImageProgBankCount; ++slot) {
    for (int number = 0; number < kSoundsPerBank; ++number) {
      std::uint8_t* program = image->programs[slot][number].raw;
      std::memcpy(program, records.program, kProgSize);
      if (slot == eBankIF) std::memcpy(program + kProgOscArea, records.tesselOsc, kTesselOscSize);
      WriteSoundName(program, "InitProg", slot, 6, number);
    }
  }
  for (int bank = 0; bank < kCombiBankCount; ++bank) {
    for (int number = 0; number < kSoundsPerBank; ++number) {
      std::memcpy(image->combis[bank][number], records.combi, kCombiSize);
      WriteSoundName(image->combis[bank][number], "InitCombi", bank, 7, number);
    }
  }
  for (int song = 0; song < kSongCount; ++song) {
    std::memcpy(image->songs[song].timbreSet, records.songTimbre, kCombiSize);
    image->songs[song].empty = song == 0 ? 0 : 1;
  }
  std::memset(image->songs[0].timbreSet, ' ', kNameSize);
  std::memcpy(image->songs[0].timbreSet, "NEW SONG", 8);
  std::memcpy(image->currentProgram.raw, records.program, kProgSize);
  std::memcpy(image->currentCombi, records.combi, kCombiSize);
  std::memcpy(image->currentSongTimbre, image->songs[0].timbreSet, kCombiSize);
  image->progSelection = {};
  image->combiSelection = {};
  image->songSelection = {};
  image->mode = 0;
}

}  // namespace Z6200

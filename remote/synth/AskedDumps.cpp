#include "remote/synth/AskedDumps.h"

#include <cstddef>

#include "model/Mode.h"
#include "model/RemoteImage.h"

namespace Z6200 {
namespace {

// ExecCommand's commands that ask for dumps, and the sound commands' flags.
constexpr int kReceiveAll = 2, kTransmitSounds = 3, kReceiveSounds = 4, kWriteCurrentSound = 5, kNewSong = 13;
constexpr int kReceiveGlobal = 15, kReceiveDrumKits = 19, kReceiveFormantMotions = 24;
constexpr int kFlagCurrent = 1, kFlagStored = 2, kFlagStore = 4;

// Bits of the packed word: the banks fill the low 32, the current sounds the 4 after them.
constexpr int kRecordShift = 40, kNumberShift = 48;
constexpr std::uint64_t kRecordAsked = std::uint64_t{1} << 36;

// The image bank a sound mode's bank is (-1 for none), and the whole of the kind for a bank below 0.
int ImageBankOf(int mode, int bank) {
  switch (mode) {
    case eModeProgPlay:
    case eModeProgEdit: {
      const int slot = ImageSlotOfBank(bank);
      return slot >= 0 ? kImageBankProgramSlot0 + slot : -1;
    }
    case eModeCombiPlay:
    case eModeCombiEdit: return bank >= 0 && bank < kCombiBankCount ? kImageBankCombi0 + bank : -1;
    case eModeMulti: return kImageBankSongs;
    default: return -1;
  }
}

// The stored sounds of the sound mode's kind that bank addresses (below 0: all of them), and its current sound; a
// number from 0 addresses that record alone (the songs are one bank: the number alone names a song).
SAskedDumps SoundsOf(int mode, int bank, int number) {
  SAskedDumps sounds;
  switch (mode) {
    case eModeProgPlay:
    case eModeProgEdit: sounds = {bank < 0 ? kAllProgramSlots : 0, kCurrentProgram}; break;
    case eModeCombiPlay:
    case eModeCombiEdit: sounds = {bank < 0 ? kAllCombiBanks : 0, kCurrentCombination}; break;
    case eModeMulti: sounds = {0, kCurrentSong}; break;
    default: return {};
  }
  const int imageBank = ImageBankOf(mode, bank);
  if (sounds.banks != 0 || imageBank < 0) return sounds;
  if (number >= 0 && number < kSoundsPerBank) {
    sounds.recordBank = imageBank;
    sounds.recordNumber = number;
  } else {
    sounds.banks = ImageBankBit(imageBank);
  }
  return sounds;
}

}  // namespace

CurrentSoundSet CurrentSoundsAt(std::size_t offset, std::size_t size) {
  const struct {
    std::size_t begin, end;
    CurrentSoundSet sound;
  } spans[] = {
      {offsetof(CHUNK_REMOTESYNTH, currentProgram), offsetof(CHUNK_REMOTESYNTH, currentCombi), kCurrentProgram},
      {offsetof(CHUNK_REMOTESYNTH, currentCombi), offsetof(CHUNK_REMOTESYNTH, currentSongTimbre), kCurrentCombination},
      {offsetof(CHUNK_REMOTESYNTH, currentSongTimbre), offsetof(CHUNK_REMOTESYNTH, progSelection), kCurrentSong},
      {offsetof(CHUNK_REMOTESYNTH, progSelection), sizeof(CHUNK_REMOTESYNTH), kCurrentSelections},
  };
  CurrentSoundSet current = 0;
  if (size == 0) return current;
  for (const auto& span : spans)
    if (offset < span.end && span.begin < offset + size) current |= span.sound;
  return current;
}

ImageBankSet ImageBanksAt(std::size_t offset, std::size_t size) {
  ImageBankSet banks = 0;
  for (int bank = 0; bank < kImageBankCount && size != 0; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    if (offset < span.offset + span.size && span.offset < offset + size) banks |= ImageBankBit(bank);
  }
  return banks;
}

bool InsideAskedRecord(const SAskedDumps& asked, std::size_t offset, std::size_t size) {
  if (asked.recordBank < 0 || size == 0) return false;
  const SImageBankSpan bank = ImageBankSpan(asked.recordBank);
  // Every bank a record is asked from holds 128 records: programs, combinations or songs.
  const std::size_t recordSize = bank.size / kSoundsPerBank;
  const std::size_t first = bank.offset + recordSize * static_cast<std::size_t>(asked.recordNumber);
  return recordSize != 0 && offset >= first && offset + size <= first + recordSize;
}

SAskedDumps JoinAsked(const SAskedDumps& a, const SAskedDumps& b) {
  SAskedDumps joined{a.banks | b.banks, a.current | b.current, a.recordBank, a.recordNumber};
  if (a.recordBank < 0) {
    joined.recordBank = b.recordBank;
    joined.recordNumber = b.recordNumber;
  } else if (b.recordBank >= 0 && (b.recordBank != a.recordBank || b.recordNumber != a.recordNumber)) {
    joined.banks |= ImageBankBit(a.recordBank) | ImageBankBit(b.recordBank);
    joined.recordBank = -1;
  }
  return joined;
}

std::uint64_t PackAsked(const SAskedDumps& asked) {
  std::uint64_t word = std::uint64_t{asked.banks} | std::uint64_t{asked.current & kAllCurrent} << 32;
  if (asked.recordBank >= 0)
    word |= kRecordAsked | std::uint64_t(asked.recordBank & 0xFF) << kRecordShift |
            std::uint64_t(asked.recordNumber & 0xFF) << kNumberShift;
  return word;
}

SAskedDumps UnpackAsked(std::uint64_t word) {
  SAskedDumps asked{static_cast<ImageBankSet>(word & 0xFFFFFFFFu), static_cast<CurrentSoundSet>((word >> 32) & 0xF)};
  if ((word & kRecordAsked) != 0) {
    asked.recordBank = static_cast<int>((word >> kRecordShift) & 0xFF);
    asked.recordNumber = static_cast<int>((word >> kNumberShift) & 0xFF);
  }
  return asked;
}

SAskedDumps DumpsAskedBy(int command, int p, int b, int c, int flags) {
  switch (command) {
    case kReceiveAll: return kEveryDump;
    case kReceiveSounds: {
      SAskedDumps sounds = SoundsOf(p, b, c);
      if ((flags & kFlagStored) == 0) sounds = {0, sounds.current};
      if ((flags & kFlagCurrent) == 0) sounds.current = 0;
      return sounds;
    }
    // A write may be answered with the record written and the current sound.
    case kWriteCurrentSound: return SoundsOf(p, b, c);
    case kTransmitSounds:
    case kNewSong:
      return (flags & kFlagStore) != 0 ? SoundsOf(command == kNewSong ? eModeMulti : p, b, c) : SAskedDumps{};
    case kReceiveGlobal: return {ImageBankBit(kImageBankGlobal), 0};
    case kReceiveDrumKits: return {ImageBankBit(kImageBankDrumKits), 0};
    case kReceiveFormantMotions: return {ImageBankBit(kImageBankFormantMotions), 0};
    default: return {};
  }
}

}  // namespace Z6200

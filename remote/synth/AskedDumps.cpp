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

// The stored banks of the sound mode's kind that bank addresses (below 0: all of them), and its current sound.
SAskedDumps SoundsOf(int mode, int bank) {
  switch (mode) {
    case eModeProgPlay:
    case eModeProgEdit: {
      const int slot = ImageSlotOfBank(bank);
      return {bank < 0 ? kAllProgramSlots : slot >= 0 ? ProgramSlotBit(slot) : 0, kCurrentProgram};
    }
    case eModeCombiPlay:
    case eModeCombiEdit:
      return {bank < 0 ? kAllCombiBanks : bank < kCombiBankCount ? CombiBankBit(bank) : 0, kCurrentCombination};
    case eModeMulti: return {ImageBankBit(kImageBankSongs), kCurrentSong};
    default: return {};
  }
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

// A number asks for its whole bank: the gate knows banks, not records.
SAskedDumps DumpsAskedBy(int command, int p, int b, int /*c*/, int flags) {
  switch (command) {
    case kReceiveAll: return kEveryDump;
    case kReceiveSounds: {
      const SAskedDumps sounds = SoundsOf(p, b);
      return {(flags & kFlagStored) != 0 ? sounds.banks : 0, (flags & kFlagCurrent) != 0 ? sounds.current : 0};
    }
    // A write may be answered with the record written and the current sound.
    case kWriteCurrentSound: return SoundsOf(p, b);
    case kTransmitSounds:
    case kNewSong: return (flags & kFlagStore) != 0 ? SoundsOf(command == kNewSong ? eModeMulti : p, b) : SAskedDumps{};
    case kReceiveGlobal: return {ImageBankBit(kImageBankGlobal), 0};
    case kReceiveDrumKits: return {ImageBankBit(kImageBankDrumKits), 0};
    case kReceiveFormantMotions: return {ImageBankBit(kImageBankFormantMotions), 0};
    default: return {};
  }
}

}  // namespace Z6200

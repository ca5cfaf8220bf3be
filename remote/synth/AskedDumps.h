#pragma once
// What a transfer of the editor's own asks the synthesizer to send: image banks (model/ImageBanks.h) and current
// sounds. While a project waits to be sent, only that passes the gate of the synthesizer's dumps during the transfer
// (CRemoteSynthImpl::PendingRefusal): whatever else the synthesizer sends meanwhile (another program's receive-all, a
// dump key pressed on its panel) is refused as when no transfer of ours runs.

#include <cstddef>
#include <cstdint>

#include "model/ImageBanks.h"

namespace Z6200 {

// The current sounds of the image as a set: the program, the combination, the song's timbre set, and the selections
// and mode after them.
using CurrentSoundSet = unsigned;
inline constexpr CurrentSoundSet kCurrentProgram = 1;
inline constexpr CurrentSoundSet kCurrentCombination = 2;
inline constexpr CurrentSoundSet kCurrentSong = 4;
inline constexpr CurrentSoundSet kCurrentSelections = 8;
inline constexpr CurrentSoundSet kAllCurrent = 15;

// The current sounds, and the banks, the size bytes at offset of the image reach into.
CurrentSoundSet CurrentSoundsAt(std::size_t offset, std::size_t size);
ImageBankSet ImageBanksAt(std::size_t offset, std::size_t size);

// Whole banks, current sounds, and one record of a bank of programs, combinations or songs asked alone (its image
// bank and number; recordBank below 0: none): the other records of that bank are not asked for.
struct SAskedDumps {
  ImageBankSet banks = 0;
  CurrentSoundSet current = 0;
  int recordBank = -1;
  int recordNumber = 0;
};
// A receive of the whole image (Receive All, the connection).
inline constexpr SAskedDumps kEveryDump{kAllImageBanks, kAllCurrent};

// Whether the size bytes at offset of the image lie inside the record asked alone.
bool InsideAskedRecord(const SAskedDumps& asked, std::size_t offset, std::size_t size);
// What two transfers ask for together (they nest): two different records alone ask for both their banks whole.
SAskedDumps JoinAsked(const SAskedDumps& a, const SAskedDumps& b);
// The whole in one word, read with one load on the MIDI read thread.
std::uint64_t PackAsked(const SAskedDumps& asked);
SAskedDumps UnpackAsked(std::uint64_t word);

// What the editor's command (CRemoteSynthImpl::ExecCommand, with its arguments: p the mode, b the bank, c the number,
// flags 1 the current sound, 2 the stored ones, 4 a write) asks the synthesizer to send: what it receives, and what a
// write makes the synthesizer answer with. A number addresses one record alone: only its dump is asked for. Nothing for
// a command that only sends.
SAskedDumps DumpsAskedBy(int command, int p, int b, int c, int flags);

}  // namespace Z6200

#pragma once
// What a transfer of the editor's own asks the synthesizer to send: image banks (model/ImageBanks.h) and current
// sounds. While a project waits to be sent, only that passes the gate of the synthesizer's dumps during the transfer
// (CRemoteSynthImpl::PendingRefusal): whatever else the synthesizer sends meanwhile (another program's receive-all, a
// dump key pressed on its panel) is refused as when no transfer of ours runs.

#include <cstddef>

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

// The current sounds the size bytes at offset of the image reach into.
CurrentSoundSet CurrentSoundsAt(std::size_t offset, std::size_t size);

struct SAskedDumps {
  ImageBankSet banks = 0;
  CurrentSoundSet current = 0;
};
// A receive of the whole image (Receive All, the connection).
inline constexpr SAskedDumps kEveryDump{kAllImageBanks, kAllCurrent};

// What the editor's command (CRemoteSynthImpl::ExecCommand, with its arguments: p the mode, b the bank, c the number,
// flags 1 the current sound, 2 the stored ones, 4 a write) asks the synthesizer to send: what it receives, and what a
// write makes the synthesizer answer with. Nothing for a command that only sends.
SAskedDumps DumpsAskedBy(int command, int p, int b, int c, int flags);

}  // namespace Z6200

#pragma once
// What the synthesizer sends without the plug-in asking: a program the user wrote on its panel and sent with its dump
// key, and the dumps another program on the port receives when it receives all (every peer of the port hears them).
// Each returns once the plug-in has dealt with them: a change on the synthesizer's panel follows them. By default the
// tempo of the current program, which the host hears of; else a value of the global data, which no chunk carries and
// the host does not hear of: the synthesizer then says that a user effect bank changed, and the plug-in's request for
// it, which it makes once it has read all that came before, ends the wait.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/product/HeldHostCalls.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace unasked {

using Z6200::sim::CSimSynth;

// The change that follows: in program play, or of the global data (the pan of its first row, set to value).
enum class EChange { kProgramTempo, kGlobal };

// Bounded only as a guard: the plug-in deals with its input in order, and the change comes last.
inline bool DealtWith(CVstTestHost& host, CSimSynth& synth, const std::function<void()>& send,
                      EChange change = EChange::kProgramTempo, int value = 70) {
  // What earlier calls queued on the plug-in's message thread has run, and what that queued in turn.
  AwaitPluginThread(host);
  const int before = host.CountCalls(audioMasterUpdateDisplay);
  const std::size_t requests = synth.Requests().size();
  // A tempo other than the one the last call set, so that the program changes each time.
  static int turn = 0;
  send();
  if (change == EChange::kGlobal) {
    synth.Send(Z6200::sim::ParamChange(0, 6, 0x401, value));
    synth.Send(Z6200::sim::Notify(0, 1, 0));
  } else {
    synth.Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345 + (turn++ & 1)));
  }
  const auto dealtWith = [&] {
    if (change != EChange::kGlobal) return host.CountCalls(audioMasterUpdateDisplay) > before;
    const std::vector<Z6200::sim::Bytes> all = synth.Requests();
    for (std::size_t i = requests; i < all.size(); ++i)
      if (all[i].size() > 5 && all[i][4] == Z6200::kFnDumpReq && all[i][5] == Z6200::kTypeUserGEBank) return true;
    return false;
  };
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!dealtWith() && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!dealtWith()) return false;
  // What the plug-in queued on its message thread meanwhile has run.
  AwaitPluginThread(host);
  return true;
}

// Program number of the image bank (eBankID), as its dump key sends it, pressed times in a row.
inline bool ProgramDumped(CVstTestHost& host, CSimSynth& synth, int bank, int number, int times = 1) {
  return DealtWith(host, synth, [&] {
    const Z6200::CHUNK_PROG& program = synth.Image().programs[Z6200::ImageSlotOfBank(bank)][number];
    for (int i = 0; i < times; ++i)
      synth.Send(Z6200::sim::Dump(0, Z6200::kTypeProg, Z6200::WireProgBank(bank), 0, static_cast<std::uint8_t>(number),
                                  0, program.raw, Z6200::kProgSize));
  });
}

// The global data, every program bank (the board's bank as its own kind), every combination bank and the first kit
// bank, one after the other as the answers to another program's receive-all.
inline bool AllReceivedByAnotherProgram(CVstTestHost& host, CSimSynth& synth) {
  return DealtWith(host, synth, [&] {
    Z6200::CHUNK_REMOTESYNTH& image = synth.Image();
    synth.Send(Z6200::sim::Dump(0, Z6200::kTypeGlobal, 0, 0, 0, 0x10, image.global, Z6200::kGlobalSize));
    for (int bank : {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23}) {
      const std::uint8_t type = bank == Z6200::eBankIF ? Z6200::kTypeTesselProgBank : Z6200::kTypeProgBank;
      synth.Send(Z6200::sim::Dump(0, type, Z6200::WireProgBank(bank), 0, 0, 0,
                                  image.programs[Z6200::ImageSlotOfBank(bank)][0].raw, sizeof image.programs[0]));
    }
    for (int bank = 0; bank < Z6200::kCombiBankCount; ++bank)
      synth.Send(Z6200::sim::Dump(0, Z6200::kTypeCombiBank, Z6200::WireCombiBank(bank), 0, 0, 0, image.combis[bank][0],
                                  sizeof image.combis[0]));
    synth.Send(Z6200::sim::Dump(0, Z6200::kTypeDrumkitBank, Z6200::WireKitBank(0), 0, 0, 0, image.drumKits[0],
                                32 * Z6200::kDrumKitSize));
  });
}

// The whole of another program's receive-all, in its order: the global data, every program bank, the current program,
// every combination bank, the current combination, the first song's timbre set and control data, the current song's
// timbre set and every drum-kit bank. The global change follows it.
inline bool WholeReceiveByAnotherProgram(CVstTestHost& host, CSimSynth& synth, int globalValue = 70) {
  return DealtWith(
      host, synth,
      [&] {
        using namespace Z6200;
        CHUNK_REMOTESYNTH& image = synth.Image();
        synth.Send(sim::Dump(0, kTypeGlobal, 0, 0, 0, 0x10, image.global, kGlobalSize));
        for (int bank : {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23}) {
          const std::uint8_t type = bank == eBankIF ? kTypeTesselProgBank : kTypeProgBank;
          synth.Send(sim::Dump(0, type, WireProgBank(bank), 0, 0, 0, image.programs[ImageSlotOfBank(bank)][0].raw,
                               sizeof image.programs[0]));
        }
        synth.Send(sim::CurrentDump(0, kTypeProg, 0, image.currentProgram.raw, kProgSize));
        for (int bank = 0; bank < kCombiBankCount; ++bank)
          synth.Send(sim::Dump(0, kTypeCombiBank, WireCombiBank(bank), 0, 0, 0, image.combis[bank][0],
                               sizeof image.combis[0]));
        synth.Send(sim::CurrentDump(0, kTypeCombi, 0, image.currentCombi, kCombiSize));
        const std::uint8_t control[8] = {0, 1, 0, 0, 0x2E, 0xE0, 0, 0};
        synth.Send(sim::Dump(0, kTypeSongTimbre, 0, 0, 0, 0x10, image.songs[0].timbreSet, kCombiSize));
        synth.Send(sim::Dump(0, kTypeSongControl, 0, 0, 0, 0x10, control, sizeof control));
        synth.Send(sim::CurrentDump(0, kTypeSongTimbre, 0x10, image.currentSongTimbre, kCombiSize));
        for (int kitBank = 0; kitBank < 8; ++kitBank)
          synth.Send(sim::Dump(0, kTypeDrumkitBank, WireKitBank(kitBank), 0, 0, 0,
                               image.drumKits[kitBank == 0 ? 0 : 32 + (kitBank - 1) * 16],
                               (kitBank == 0 ? 32 : 16) * kDrumKitSize));
      },
      EChange::kGlobal, globalValue);
}

}  // namespace unasked

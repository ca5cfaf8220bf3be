#pragma once
// What the synthesizer sends without the plug-in asking: a program the user wrote on its panel and sent with its dump
// key, and the dumps another program on the port receives when it receives all (every peer of the port hears them).
// Each returns once the plug-in has dealt with them: a change on the synthesizer's panel follows them, and the host
// hears of that one.

#include <chrono>
#include <functional>
#include <thread>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace unasked {

using Z6200::sim::CSimSynth;

// Bounded only as a guard: the plug-in deals with its input in order, and the change comes last.
inline bool DealtWith(CVstTestHost& host, CSimSynth& synth, const std::function<void()>& send) {
  // What earlier calls queued on the plug-in's message thread has run, and what that queued in turn.
  host.Text(effGetProgramName);
  host.Text(effGetProgramName);
  const int before = host.CountCalls(audioMasterUpdateDisplay);
  send();
  synth.Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (host.CountCalls(audioMasterUpdateDisplay) == before && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return host.CountCalls(audioMasterUpdateDisplay) > before;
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

}  // namespace unasked

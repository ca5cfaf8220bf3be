#pragma once
// The host's calls made on another of its threads while the plug-in's thread is held (a transfer, a question): what
// it reads besides its chunks, a save, a restore and a save again. Each returns at once, or the caller's bounded wait
// ends with the release it gives, which ends the hold.

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "plugin/VstInterface.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/platform/PolledWait.h"

struct SHostReads {
  intptr_t program = -1;
  std::string programName, indexedName, paramName, paramDisplay;
  bool operator==(const SHostReads&) const = default;
};

inline SHostReads ReadHost(CVstTestHost& host) {
  SHostReads reads;
  reads.program = host.Dispatch(effGetProgram);
  reads.programName = host.Text(effGetProgramName);
  reads.indexedName = host.Text(effGetProgramNameIndexed, 5);
  reads.paramName = host.Text(effGetParamName, 0);
  reads.paramDisplay = host.Text(effGetParamDisplay, 0);
  return reads;
}

struct SHeldHostCalls {
  SHostReads reads;
  std::vector<uint8_t> saved, savedAfterRestore;
  intptr_t restored = 0;
};

// True once every call has returned within waitFor's bound; else release() ends the hold so that they return.
inline bool CallWhileHeld(CVstTestHost& host, const std::vector<uint8_t>& restore, SHeldHostCalls& calls,
                          const std::function<bool(const std::function<bool()>&)>& waitFor,
                          const std::function<void()>& release) {
  auto made = std::async(std::launch::async, [&] {
    calls.reads = ReadHost(host);
    calls.saved = host.GetChunk(false);
    calls.restored = host.SetChunk(restore, false);
    calls.savedAfterRestore = host.GetChunk(false);
  });
  const bool returned = waitFor([&] { return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!returned) release();
  // Released, the hold ends (a transfer by the link's time-outs, a question by its answer or the close), and the calls
  // return then at the latest; their thread reads the caller's locals, so it is waited for to its end.
  made.wait();
  return returned;
}

// Until the plug-in's thread has run everything the host gave it before, the calls it kept included, and what those
// left queued in turn. An editor call runs there in its order and is never answered beside a transfer; without a
// display no nested run of that thread takes it sooner. So it returns once the connection has ended (its receive-all,
// or its time-outs when the synthesizer is silent) and once a transfer a kept restore started has ended, bounded as
// they are by the link's time-outs.
inline void AwaitPluginThread(CVstTestHost& host) {
  ERect* rect = nullptr;
  host.Dispatch(effEditGetRect, 0, 0, &rect);
  host.Dispatch(effEditGetRect, 0, 0, &rect);
}

// Whether the connection of an instance that opened with nothing received has ended: until then its chunk is made of
// the image as the connection began, which holds nothing to save, and its reads may be answered from that image too.
inline bool ConnectionEnded(CVstTestHost& host) { return !host.GetChunk(false).empty(); }

// Until the connection of an instance that opened with nothing received has ended (see ConnectionEnded): the host's
// calls meanwhile are answered from the image as it began, whether or not the plug-in's thread runs a nested loop.
// Bounded only as a guard against a connection that hangs.
// Until read(host) holds, bounded only as a guard against a hang.
inline bool AwaitHostReads(CVstTestHost& host, const std::function<bool(CVstTestHost&)>& read,
                           std::chrono::seconds bound) {
  return PollUntil([&] { return read(host); }, bound);
}

inline bool AwaitConnectionEnded(CVstTestHost& host, std::chrono::seconds bound = std::chrono::minutes(5)) {
  return AwaitHostReads(host, ConnectionEnded, bound);
}

// Whether the host reads the simulated synthesizer's names (it names each sound "Combination b-nnn" or "Program
// b-nnn"): a connection's receive-all has ended, while it runs the host's reads are answered from the image as it
// began. A restore kept meanwhile is done next, and a host call that waits for the plug-in's thread comes after it.
inline bool ReadsSynthesizersNames(CVstTestHost& host) {
  const std::string name = host.Text(effGetProgramName);
  return name.rfind("Combination ", 0) == 0 || name.rfind("Program ", 0) == 0;
}

// Until the connection's receive-all has ended (see ReadsSynthesizersNames), bounded only as a guard against a hang.
inline bool AwaitSynthesizersNames(CVstTestHost& host, std::chrono::seconds bound = std::chrono::minutes(5)) {
  return AwaitHostReads(host, ReadsSynthesizersNames, bound);
}

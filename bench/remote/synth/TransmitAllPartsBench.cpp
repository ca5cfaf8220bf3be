// Transmit All over a waiting project that holds data in part of its banks, beside Transmit All of the same image
// whole, against the simulated synthesizer through the real transport, each case in a process of its own. The link's
// pauses are asked for but not slept (a test hook): the wall time is the editor's and the simulated synthesizer's own
// work, and the pauses asked for are reported beside it, so that the time on the instrument's link is about the wall
// time plus those pauses. Counters: messages and bytes sent to the synthesizer, the pauses asked for in seconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/product/EachCaseAlone.h"
#include "tests/remote/synth/PartlyHeldProjects.h"

namespace {

using namespace Z6200;
using namespace Z6200::test;

void TransmitAllOf(benchmark::State& state, const SPartlyHeldCase* which, bool projectWaits) {
  PartlyHeldRig rig;
  if (!rig.Connected()) {
    state.SkipWithError("the simulated synthesizer did not answer");
    return;
  }
  STransferCost total;
  for (auto _ : state) {
    rig.GiveTheSynthesizerItsOwnRecords();
    rig.LoadProject(*which);
    const auto start = std::chrono::steady_clock::now();
    const STransferCost cost = rig.TransmitAll(projectWaits);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (cost.status != 0) {
      state.SkipWithError("Transmit All failed");
      return;
    }
    total.messages += cost.messages;
    total.bytes += cost.bytes;
    total.pausedMs += cost.pausedMs;
  }
  const double runs = double(state.iterations());
  state.counters["messages"] = double(total.messages) / runs;
  state.counters["bytes"] = double(total.bytes) / runs;
  state.counters["paused_s"] = double(total.pausedMs) / runs / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  for (const SPartlyHeldCase& which : kPartlyHeldCases) {
    std::string name = which.name;
    for (char& c : name)
      if (c == ' ') c = '_';
    for (const bool projectWaits : {true, false})
      benchmark::RegisterBenchmark(("BM_TransmitAll/" + name + (projectWaits ? "/project" : "/whole")).c_str(),
                                   TransmitAllOf, &which, projectWaits)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
  }
  return product_bench::RunEachCaseAlone(argc, argv);
}

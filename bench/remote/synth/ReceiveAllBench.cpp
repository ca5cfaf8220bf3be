// A full receive-all against the simulated synthesizer through the real transport, with the hardware's pauses
// shortened to nothing: what is left is the editor's own work (requests, sessions, parsing, unpacking, handlers)
// plus the simulated synthesizer's packing on the same machine. Reported per megabyte of sound data: the wall time,
// the CPU time of the main thread (the editor's transfer logic and sessions) and of the whole process (an upper
// bound that includes the simulated synthesizer), beside a memcpy of the same amount as the baseline of the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/model/RatioReporter.h"
#include "model/RemoteImage.h"
#include "remote/synth/RemoteSynthBulk.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace {

using namespace Z6200;

// The sound data a receive-all of the initial image moves: global data, 13 program banks, the current program,
// 14 combination banks, the current combination, the one song with its control data, the current song, all drum
// kits and 16 formant motions.
constexpr double kReceivedBytes = kGlobalSize + 13.0 * kSoundsPerBank * kProgSize + kProgSize +
                                  14.0 * kSoundsPerBank * kCombiSize + kCombiSize + kCombiSize + 5840 + kCombiSize +
                                  double(kDrumKitCount) * kDrumKitSize +
                                  double(kFormantMotionCount) * kFormantMotionSize;
constexpr double kMegabyte = 1024.0 * 1024.0;

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_MemcpyReceivedBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<std::size_t>(kReceivedBytes), 0x55), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(double(state.iterations()) * kReceivedBytes));
}
BENCHMARK(BM_MemcpyReceivedBytes)->Unit(benchmark::kMillisecond);

void BM_ReceiveAllFromSimulatedSynth(benchmark::State& state) {
  test::RemoteSynthBench bench;
  bench.m_sims.Add();
  CRemoteSynthImpl& synth = bench.Make();
  for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
    bench.SetSetup(id, 0);
  if (!synth.Connect(false, false)) {
    state.SkipWithError("the simulated synthesizer did not answer");
    return;
  }
  CRemoteSynthBulk bulk(synth);
  double mainCpu = 0, processCpu = 0, wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    int position = 0;
    if (bulk.HandleReceiveAll("Receiving...", &position) < 0) {
      state.SkipWithError("the receive failed");
      break;
    }
    mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
    processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double megabytes = kReceivedBytes / kMegabyte;
  const double runs = double(state.iterations());
  state.counters["main_cpu_ms_per_MB"] = 1e3 * mainCpu / runs / megabytes;
  state.counters["process_cpu_ms_per_MB"] = 1e3 * processCpu / runs / megabytes;
  state.counters["wall_ms_per_MB"] = 1e3 * wall / runs / megabytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(runs * kReceivedBytes));
}
BENCHMARK(BM_ReceiveAllFromSimulatedSynth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return j7bench::RunWithRatiosTo(argc, argv, "BM_MemcpyReceivedBytes", "receive-all");
}

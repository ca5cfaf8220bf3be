// The shipped J7Editor.so offline (nothing serves the development MIDI backend, no display), as a
// host sees it: instantiation until the plug-in answers (its connection attempt has ended) with the
// peak memory one instance adds and the resident memory it leaves, the resident memory per instance
// with one and with four in the process, and the bank chunk of a whole image both ways, with its
// size: fresh, unchanged since the last save, and after one edit. Each case runs in a process of its
// own (EachCaseAlone.h), so instantiation and the first restore are what a host's first one costs.
// Read the CPU column: the machine may be shared.

#include "EachCaseAlone.h"
#include "ProductBenchSupport.h"
#include "tests/product/WholeImageChunk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace product_bench;

// Open, with a whole image of data loaded (an image that holds only initial data gives no bank chunk).
std::unique_ptr<CVstTestHost> OpenWithData() {
  auto host = OpenReady();
  if (host && host->SetChunk(WholeImageChunk(0x5A), false) != 1) return nullptr;
  return host;
}

// The resident memory each of state.range(0) instances adds, the first one loading the plug-in
// (run one argument per process, --benchmark_filter, for figures untouched by earlier runs). The
// single-instance lock is per lock folder: each instance gets one of its own.
void BM_ResidentPerInstance(benchmark::State& state) {
  Setting();
  const int count = int(state.range(0));
  long perInstance = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    std::vector<std::unique_ptr<CVstTestHost>> hosts = OpenInstances(count);
    if (hosts.empty()) {
      state.SkipWithError("an instance did not open");
      break;
    }
    perInstance = (StatusKb("VmRSS:") - before) / count;
    state.PauseTiming();
    hosts.clear();
    state.ResumeTiming();
  }
  state.counters["rss_kB_per_instance"] = double(perInstance);
}
BENCHMARK(BM_ResidentPerInstance)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first instance of the process, then (again:1) one more after it was closed.
void BM_InstantiateToReady(benchmark::State& state) {
  Setting();
  if (state.range(0) != 0 && !OpenReady()) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  long peak = 0;
  long resident = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    auto host = OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    peak = std::max(peak, StatusKb("VmHWM:") - before);
    resident = StatusKb("VmRSS:") - before;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["peak_kB_per_instance"] = double(peak);
  state.counters["rss_kB_per_instance"] = double(resident);
}
BENCHMARK(BM_InstantiateToReady)
    ->ArgName("again")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first chunk of an instance: every block is compressed.
void BM_GetChunkWholeImage(benchmark::State& state) {
  Setting();
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = OpenWithData();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    state.ResumeTiming();
    size = host->GetChunk(false).size();
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkWholeImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A chunk again with nothing changed since the last one.
void BM_GetChunkUnchanged(benchmark::State& state) {
  Setting();
  auto host = OpenWithData();
  if (!host) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  std::size_t size = host->GetChunk(false).size();
  for (auto _ : state) size = host->GetChunk(false).size();
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkUnchanged)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A chunk after one edit since the last one: an automated parameter of the current sound, or a
// preset (the current sound) loaded by the host.
void BM_GetChunkAfterOneEdit(benchmark::State& state) {
  Setting();
  auto host = OpenWithData();
  if (!host) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  const bool preset = state.range(0) != 0;
  std::vector<uint8_t> sound = host->GetChunk(true);
  host->GetChunk(false);
  AEffect* effect = host->Effect();
  int round = 0;
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    if (preset) {
      if (sound.size() > 16) sound[sound.size() / 2] ^= 1;
      host->SetChunk(sound, true);
    } else if (effect->numParams > 0) {
      effect->setParameter(effect, 0, (round % 2) ? 0.25f : 0.75f);
    }
    state.ResumeTiming();
    size = host->GetChunk(false).size();
  }
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkAfterOneEdit)
    ->ArgName("preset")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A whole image restored into a fresh instance, the first restore of the process, then (again:1) the same
// chunk once more. The chunk is made in a child process, so that its image leaves nothing in this one's heap.
void BM_SetChunkWholeImage(benchmark::State& state) {
  Setting();
  const std::vector<uint8_t> chunk = MadeInAChildProcess([] { return WholeImageChunk(0x5A); });
  auto host = OpenReady();
  if (!host || chunk.empty()) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  if (state.range(0) != 0 && host->SetChunk(chunk, false) != 1) {
    state.SkipWithError("the chunk did not load");
    return;
  }
  long peak = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    if (host->SetChunk(chunk, false) != 1) {
      state.SkipWithError("the chunk did not load");
      return;
    }
    peak = std::max(peak, StatusKb("VmHWM:") - before);
  }
  state.counters["chunk_bytes"] = double(chunk.size());
  state.counters["peak_kB_added"] = double(peak);
}
BENCHMARK(BM_SetChunkWholeImage)
    ->ArgName("again")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return product_bench::RunEachCaseAlone(argc, argv); }

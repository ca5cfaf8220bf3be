// A write of the current sound into a record and a new song on a recording transport: the editor's own work per
// command, the synthesizer answering at once. Both keep the image as they began for a host's save meanwhile (the
// global data and the current-state area copied as they begin, the record before it is written).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace {

using namespace Z6200;
using namespace Z6200::test;

// state.range(0): 1 when every bank holds data of its own (as after a receive-all), 0 for the initial records only.
void Command(benchmark::State& state, int command, int p, int b, int c, int flags) {
  RecordingTransport::Shared link;
  RemoteSynthBench bench;
  CRemoteSynthImpl& synth = bench.Make(std::make_unique<RecordingTransport>(link));
  CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
  std::memset(image.currentCombi + 16, 0x5A, kCombiSize - 16);
  if (state.range(0) != 0) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&image);
    for (int bank = 0; bank < kImageBankCount; ++bank) bytes[ImageBankSpan(bank).offset + 20] ^= 0x01;
  }
  for (auto _ : state) {
    if (!synth.ExecCommand(command, p, b, c, flags, nullptr)) {
      state.SkipWithError("the command failed");
      return;
    }
    link.calls.clear();
    bench.m_sink.m_events.clear();
  }
}

void BM_WriteCombination(benchmark::State& state) { Command(state, 5, 0, 13, 127, 0); }
void BM_WriteProgram(benchmark::State& state) { Command(state, 5, 3, 23, 0, 0); }
void BM_NewSong(benchmark::State& state) { Command(state, 13, 0, 0, 41, 2); }

BENCHMARK(BM_WriteCombination)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_WriteProgram)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NewSong)->ArgName("held")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();

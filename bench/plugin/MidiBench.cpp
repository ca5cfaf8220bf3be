// What the host's audio thread spends on MIDI and silence: a fifo push and pop, and
// processReplacing without a stream at the common block sizes.

#include "plugin/CMidiFifo.h"
#include "plugin/Z62Vst.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FifoPushPop(benchmark::State& state) {
  CMidiFifo fifo(1024);
  tagMidiData out{};
  for (auto _ : state) {
    fifo.Push(0x90, 60, 100, 0);
    fifo.Pop(&out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FifoPushPop);

// A block's worth of host events into the fifo, then drained as the worker would.
void BM_FifoBlockOf64(benchmark::State& state) {
  CMidiFifo fifo(1024);
  tagMidiData out{};
  for (auto _ : state) {
    for (uint32_t i = 0; i < 64; ++i) fifo.Push(0x90, uint8_t(i), 100, i);
    while (fifo.Pop(&out)) benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_FifoBlockOf64);

intptr_t HostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

void BM_SilenceWithoutStream(benchmark::State& state) {
  // The shipped parts offline: no option-board stream, so the outputs are silent.
  AEffect* effect = Z62VstPluginMain(&HostCallback, kJ7EditorIdentity, Z62VstBuildParts());
  if (!effect) {
    state.SkipWithError("no instance");
    return;
  }
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0);  // started as a host starts it
  int32_t frames = int32_t(state.range(0));
  std::vector<std::vector<float>> buffers(6, std::vector<float>(size_t(frames)));
  std::vector<float*> outputs;
  for (auto& buffer : buffers) outputs.push_back(buffer.data());
  for (auto _ : state) {
    effect->processReplacing(effect, nullptr, outputs.data(), frames);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
}
BENCHMARK(BM_SilenceWithoutStream)->Arg(64)->Arg(512)->Arg(8192);

}  // namespace

BENCHMARK_MAIN();

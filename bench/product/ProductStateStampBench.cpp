// The shipped J7Editor.so as a host meets what it is told of its saved state: every save and restore notes what the
// host holds, and every notice that may have changed it is judged against that. The cases a host repeats: a preset
// (the current program, the current combination) loaded through a chunk, a program change (effSetProgram) offline and
// connected to the simulated synthesizer, the host's automation, the bank chunk again with nothing changed, and an
// instance made until it answers. Each case runs in a process of its own (EachCaseAlone.h); read the CPU column, every
// thread's.

#include "EachCaseAlone.h"
#include "ProductBenchSupport.h"
#include "tests/product/WholeImageChunk.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace product_bench;
using namespace Z6200;

// Offline, a whole image of data restored, in the sound mode given; null when the plug-in did not take it.
std::unique_ptr<CVstTestHost> OpenWithData(std::uint8_t mode = 0) {
  Setting();
  auto host = OpenReady();
  if (host && host->SetChunk(WholeImageChunk(0x5A, mode), false) != 1) return nullptr;
  return host;
}

// The simulated synthesizer with sounds of its own serves the development MIDI backend, pauses off.
class ServedSetting {
public:
  ServedSetting() : m_folder(MakePrivateSetting("j7-bench-stamp", "midi.sock")) {
    if (m_folder.empty()) return;
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    m_server = std::make_unique<sim::CSimSynthServer>(m_folder + "/midi.sock");
    sim::FillSounds(m_server->Synth().Image());
  }
  ~ServedSetting() {
    m_server.reset();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ready() const { return m_server != nullptr; }

private:
  std::string m_folder;
  std::unique_ptr<sim::CSimSynthServer> m_server;
};

// Connected, the connection's receive-all ended (OpenReady waits for it); null when the synthesizer's sounds did
// not arrive.
std::unique_ptr<CVstTestHost> OpenConnected() {
  static ServedSetting setting;
  if (!setting.Ready()) return nullptr;
  auto host = OpenReady();
  if (!host || host->Text(effGetProgramName).rfind("Combination ", 0) != 0) return nullptr;
  return host;
}

// The current sound's preset chunk loaded again and again, one byte of it changed each time: a host's preset load.
// mode: the restored image's sound mode, 0 the combination (7,536 bytes), 2 the program (4,252 bytes).
void BM_PresetLoad(benchmark::State& state) {
  auto host = OpenWithData(static_cast<std::uint8_t>(state.range(0)));
  std::vector<uint8_t> preset = host ? host->GetChunk(true) : std::vector<uint8_t>();
  if (preset.size() <= 16) {
    state.SkipWithError("the plug-in gave no preset");
    return;
  }
  for (auto _ : state) {
    preset[preset.size() / 2] ^= 1;
    if (host->SetChunk(preset, true) != 1) {
      state.SkipWithError("the preset did not load");
      return;
    }
  }
  state.SetLabel(state.range(0) == 2 ? "program" : "combination");
  state.counters["chunk_bytes"] = double(preset.size());
}
BENCHMARK(BM_PresetLoad)->ArgName("mode")->Arg(0)->Arg(2)->MeasureProcessCPUTime()->Iterations(50);

// The host selects another program (two in turn) and asks for the current one, which returns once the selection's
// notices have been judged on the plug-in's message thread. Offline on a whole image, or connected.
void BM_HostProgramChange(benchmark::State& state) {
  const bool connected = state.range(0) != 0;
  auto host = connected ? OpenConnected() : OpenWithData();
  if (!host) {
    state.SkipWithError(connected ? "the plug-in did not connect" : "the plug-in did not open");
    return;
  }
  int program = 0;
  for (auto _ : state) {
    program = program == 1 ? 2 : 1;
    host->Dispatch(effSetProgram, 0, program);
    if (host->Dispatch(effGetProgram) != program) {
      state.SkipWithError("the program was not selected");
      return;
    }
  }
  state.SetLabel(connected ? "connected" : "offline");
}
BENCHMARK(BM_HostProgramChange)->ArgName("connected")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Iterations(50);

// The host's automation: one parameter set to another value, then a call that reads it, which takes the value into
// the model first, as a host's next call after an automation point does. Offline on a whole image.
void BM_HostAutomation(benchmark::State& state) {
  auto host = OpenWithData();
  if (!host) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  AEffect* effect = host->Effect();
  float value = 0;
  for (auto _ : state) {
    value = value < 0.5f ? 1.0f : 0.0f;
    effect->setParameter(effect, 8, value);
    host->Text(effGetParamDisplay, 8);
  }
}
BENCHMARK(BM_HostAutomation)->MeasureProcessCPUTime()->Iterations(200);

// The bank chunk again with nothing changed since the last one (auto-save, undo snapshots).
void BM_GetChunkUnchangedBank(benchmark::State& state) {
  auto host = OpenWithData();
  if (!host || host->GetChunk(false).empty()) {
    state.SkipWithError("the plug-in gave no chunk");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) size = host->GetChunk(false).size();
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkUnchangedBank)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The first instance of the process, loaded and opened until it answers (its connection attempt ended, offline).
void BM_InstantiateToReady(benchmark::State& state) {
  Setting();
  for (auto _ : state) {
    auto host = OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateToReady)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return product_bench::RunEachCaseAlone(argc, argv); }

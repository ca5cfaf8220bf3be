// The shipped J7Editor.so against the simulated synthesizer with the link's pauses as the instrument needs them:
// a host reopening its project with the synthesizer on, as the restore (setChunk) right after the connection's
// receive-all has ended. With a project identical to the synthesizer's data, and with one combination bank
// changed on the synthesizer meanwhile; and a preset loaded into a running instance after an edit. The counters say
// how many dumps the restore sent, and how long the host's call took (host_call_ms): it returns once the restore's
// send has begun, and the time measured runs on to the send's end. A program of its own: the plug-in keeps the MIDI
// backend it found first, and the pauses are the shipped ones.

#include "ProductBenchSupport.h"
#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/product/RestoreEnd.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ShippedPauses {
public:
  ShippedPauses() {
    m_folder = product_bench::MakePrivateSetting("j7-bench-restore", "midi.sock");
    if (m_folder.empty()) return;
    unsetenv("J7_LINK_PAUSE_PERCENT");
    m_server = std::make_unique<Z6200::sim::CSimSynthServer>(m_folder + "/midi.sock");
    Z6200::sim::FillSounds(m_server->Synth().Image());
  }
  ~ShippedPauses() {
    m_server.reset();
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  bool Ready() const { return m_server != nullptr; }
  Z6200::sim::CSimSynth& Synth() { return m_server->Synth(); }
  // The project a host saved after a connection: the synthesizer's data.
  const std::vector<uint8_t>& Project() {
    if (m_project.empty()) {
      auto host = product_bench::OpenReady();
      if (host) m_project = host->GetChunk(false);
    }
    return m_project;
  }
  std::size_t Dumps() {
    std::size_t count = 0;
    for (const Z6200::sim::Bytes& m : Synth().Requests())
      if (m.size() > 5 && (m[4] == Z6200::kFnDump || m[4] == Z6200::kFnCurDump)) ++count;
    return count;
  }

private:
  std::string m_folder;
  std::unique_ptr<Z6200::sim::CSimSynthServer> m_server;
  std::vector<uint8_t> m_project;
};

ShippedPauses& Synth() {
  static ShippedPauses synth;
  return synth;
}

// state.range(0): 0 the project is the synthesizer's data, 1 one combination bank of the synthesizer changed.
void BM_SetChunkConnected(benchmark::State& state) {
  if (!Synth().Ready() || Synth().Project().empty()) {
    state.SkipWithError("no simulated synthesizer or no project");
    return;
  }
  const std::vector<uint8_t>& project = Synth().Project();
  std::uint8_t* const record = Synth().Synth().Image().combis[3][5];
  std::vector<std::uint8_t> kept(record, record + 16);
  std::size_t dumps = 0;
  double hostCallMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1) std::memcpy(record, "Edited elsewhere", 16);
    // Opened until the first answer, which waits for the connection's receive-all.
    auto host = product_bench::OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    const std::size_t before = Synth().Dumps();
    state.ResumeTiming();
    const auto called = std::chrono::steady_clock::now();
    const intptr_t loaded = host->SetChunk(project, false);
    const auto returned = std::chrono::steady_clock::now();
    AwaitRestoreEnd(*host);
    state.PauseTiming();
    hostCallMs = std::chrono::duration<double, std::milli>(returned - called).count();
    dumps = Synth().Dumps() - before;
    host.reset();
    std::memcpy(record, kept.data(), kept.size());
    if (loaded != 1) state.SkipWithError("the project did not load");
    state.ResumeTiming();
  }
  state.counters["dumps_sent"] = double(dumps);
  state.counters["host_call_ms"] = hostCallMs;
}
BENCHMARK(BM_SetChunkConnected)->ArgName("bank_changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Times the host's restore of its project into a running instance after what before did there (false: it failed), and
// counts the dumps the restore sent.
void TimeRestoreAfter(benchmark::State& state, const std::function<bool(CVstTestHost&)>& before) {
  if (!Synth().Ready() || Synth().Project().empty()) {
    state.SkipWithError("no simulated synthesizer or no project");
    return;
  }
  const std::vector<uint8_t>& project = Synth().Project();
  std::size_t dumps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = product_bench::OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    bool loaded = before(*host);
    const std::size_t sentBefore = Synth().Dumps();
    state.ResumeTiming();
    loaded = host->SetChunk(project, false) == 1 && loaded;
    AwaitRestoreEnd(*host);
    state.PauseTiming();
    dumps = Synth().Dumps() - sentBefore;
    host.reset();
    if (!loaded) state.SkipWithError("the project did not load");
    state.ResumeTiming();
  }
  state.counters["dumps_sent"] = double(dumps);
}

// A preset loaded into a running instance after an edit: the host sets one value (parameter 0), then restores the
// project it saved, which the synthesizer holds but for that value: only the current sounds differ.
void BM_SetChunkAfterAnEdit(benchmark::State& state) {
  TimeRestoreAfter(state, [](CVstTestHost& host) {
    AEffect* e = host.Effect();
    e->setParameter(e, 0, 0.2f);
    return true;
  });
}
BENCHMARK(BM_SetChunkAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(1);

// A knob turned on the synthesizer's panel (its value reaches the plug-in), then the project restored: the first
// restore after it sends the whole project (a Write on the panel may have gone anywhere); state.range(0) 1 times the
// restore after that one, which finds what the synthesizer acknowledged of the first.
void BM_RestoreAfterAKnob(benchmark::State& state) {
  const auto restoresBefore = state.range(0);
  TimeRestoreAfter(state, [restoresBefore](CVstTestHost& host) {
    const int displays = host.CountCalls(audioMasterUpdateDisplay);
    Synth().Synth().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
    for (int waited = 0; host.CountCalls(audioMasterUpdateDisplay) == displays && waited < 10000; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bool loaded = true;
    for (int64_t restore = 0; restore < restoresBefore; ++restore) {
      loaded = host.SetChunk(Synth().Project(), false) == 1 && loaded;
      AwaitRestoreEnd(host);
    }
    return loaded;
  });
}
BENCHMARK(BM_RestoreAfterAKnob)
    ->ArgName("restores_before")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

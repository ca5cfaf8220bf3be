// The shipped J7Editor.so against the simulated synthesizer on the development MIDI backend, as a
// host sees it: a chunk request while the connection's receive-all waits for a reply (it must not
// wait for it), a close while the synthesizer has stopped answering in the middle of that
// receive-all (bounded however long the link would wait), and the first chunk once a receive-all
// has ended. A program of its own: the plug-in keeps the MIDI backend it found first, and the
// offline benchmarks find nobody on theirs.

#include "ProductBenchSupport.h"
#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace {

namespace fs = std::filesystem;

// A private configuration and lock folder, a setup that receives every bank when connecting, and the simulated
// synthesizer on the socket, with every instance's receive-all held at its first bank request until the
// benchmark lets it go on.
class HeldReceiveAll {
public:
  HeldReceiveAll() {
    m_folder = product_bench::MakePrivateSetting("j7-bench-link", "midi.sock");
    if (m_folder.empty()) return;
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    m_server = std::make_unique<Z6200::sim::CSimSynthServer>(m_folder + "/midi.sock");
    Z6200::sim::FillSounds(m_server->Synth().Image());
    m_server->Synth().OnRequest([this](const Z6200::sim::Bytes& m) {
      if (m.size() != 10 || m[4] != Z6200::kFnDumpReq || m[5] == Z6200::kTypeGlobal) return;
      std::unique_lock held(m_lock);
      if (m_asked) return;
      m_asked = true;
      m_changed.notify_all();
      m_changed.wait_for(held, std::chrono::minutes(2), [this] { return m_released; });
    });
  }
  ~HeldReceiveAll() {
    Release();
    if (m_server) m_server->Synth().OnRequest(nullptr);
    m_server.reset();
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  bool Ready() const { return m_server != nullptr; }
  Z6200::sim::CSimSynth& Synth() { return m_server->Synth(); }
  // Waits (bounded) until an instance's receive-all asks for its first bank.
  bool WaitAsked() {
    std::unique_lock held(m_lock);
    return m_changed.wait_for(held, std::chrono::minutes(2), [this] { return m_asked; });
  }
  void Release() {
    std::lock_guard held(m_lock);
    m_released = true;
    m_changed.notify_all();
  }
  void Rearm() {
    std::lock_guard held(m_lock);
    m_asked = false;
    m_released = false;
  }

private:
  std::string m_folder;
  std::unique_ptr<Z6200::sim::CSimSynthServer> m_server;
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_asked = false;
  bool m_released = false;
};

HeldReceiveAll& Synth() {
  static HeldReceiveAll synth;
  return synth;
}

// The plug-in measured: this build's, or another build's named by J7_BENCH_EDITOR_SO (to set two builds side by side).
const char* EditorSo() {
  const char* other = std::getenv("J7_BENCH_EDITOR_SO");
  return other && *other ? other : J7_EDITOR_SO;
}

// Loaded and opened, with its receive-all waiting for the first bank's reply.
std::unique_ptr<CVstTestHost> OpenReceiving() {
  Synth().Rearm();
  auto host = std::make_unique<CVstTestHost>();
  if (!host->Load(EditorSo()) || host->Open() == nullptr || !Synth().WaitAsked()) return nullptr;
  return host;
}

void BM_GetChunkDuringReceiveAll(benchmark::State& state) {
  if (!Synth().Ready()) {
    state.SkipWithError("no simulated synthesizer");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = OpenReceiving();
    if (!host) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    state.ResumeTiming();
    size = host->GetChunk(false).size();
    state.PauseTiming();
    Synth().Release();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkDuringReceiveAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first chunk once a receive-all has ended (the first save of a project after connecting): every block of the
// received image is compressed. Timed once the connection and what it posted to the plug-in's message thread have
// run (AwaitPluginThread).
void BM_FirstGetChunkAfterReceiveAll(benchmark::State& state) {
  if (!Synth().Ready()) {
    state.SkipWithError("no simulated synthesizer");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = OpenReceiving();
    if (!host) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    Synth().Release();
    // The synthesizer's names are the plug-in's once its sounds were received.
    AwaitPluginThread(*host);
    if (host->Text(effGetProgramName).rfind("Combination ", 0) != 0) {
      state.SkipWithError("the receive-all did not end with the synthesizer's sounds");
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
BENCHMARK(BM_FirstGetChunkAfterReceiveAll)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The resident memory a host's reads add while the receive-all waits for the synthesizer's reply (no display), per
// thousand reads: a host thread asks the program's name and a parameter's text state.range(0) thousand times, each
// answered at once from what the instance holds. A read answered so leaves nothing behind for after the transfer.
void BM_ResidentPerThousandReadsDuringReceiveAll(benchmark::State& state) {
  if (!Synth().Ready()) {
    state.SkipWithError("no simulated synthesizer");
    return;
  }
  const long reads = state.range(0) * 1000;
  double grownKb = 0;
  char text[256];
  const auto read = [&](CVstTestHost& host, long i) {
    AEffect* e = host.Effect();
    text[0] = 0;
    if (i % 2 == 0)
      e->dispatcher(e, effGetProgramName, 0, 0, text, 0.0f);
    else
      e->dispatcher(e, effGetParamDisplay, int32_t(i % 16), 0, text, 0.0f);
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto host = OpenReceiving();
    if (!host) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    // The first answers' own allocations are not counted.
    for (long i = 0; i < 1000; ++i) read(*host, i);
    const long before = product_bench::StatusKb("VmRSS:");
    state.ResumeTiming();
    for (long i = 0; i < reads; ++i) read(*host, i);
    state.PauseTiming();
    grownKb = double(product_bench::StatusKb("VmRSS:") - before);
    Synth().Release();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["rss_kB_per_1000_reads"] = grownKb * 1000.0 / double(reads);
  state.counters["reads"] = double(reads);
}
BENCHMARK(BM_ResidentPerThousandReadsDuringReceiveAll)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CloseDuringSilentSynthesizer(benchmark::State& state) {
  if (!Synth().Ready()) {
    state.SkipWithError("no simulated synthesizer");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto host = OpenReceiving();
    if (!host) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    // From here on the synthesizer answers nothing: the held request's reply never leaves.
    Synth().Synth().SetSilent(true);
    Synth().Release();
    state.ResumeTiming();
    host.reset();
    state.PauseTiming();
    Synth().Synth().SetSilent(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CloseDuringSilentSynthesizer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

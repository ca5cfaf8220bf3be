// The shipped J7Editor.so offline (nothing serves the development MIDI backend, no display), as a
// host sees it: instantiation until the plug-in answers (its connection attempt has ended), the
// peak memory one instance adds, and the bank chunk of a whole image both ways, with its size.
// Then with the simulated synthesizer on that socket: a chunk request while the connection's
// receive-all waits for a reply (it must not wait for it), and a close while the synthesizer has
// stopped answering in the middle of that receive-all (bounded however long the link would wait).

#include "platform/services/HfcPreferences.h"
#include "remote/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private configuration and lock folder, a socket nobody serves, and a setup whose bank chunk
// holds every bank: the whole image.
class OfflineSetting {
public:
  OfflineSetting() {
    std::string pattern = (fs::temp_directory_path() / "j7-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_folder = pattern;
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    m_socket = m_folder + "/nobody.sock";
    setenv("J7_MIDI_SOCKET", m_socket.c_str(), 1);
    // The simulated synthesizer of the later benchmarks needs none of the instrument's pauses.
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    unsetenv("DISPLAY");
    CHfcPreferences preferences;
    if (preferences.Open("J7 Editor")) {
      preferences.WriteInteger("Filter.AllSw", 1);
      preferences.Synchronize();
      preferences.Close();
    }
  }
  ~OfflineSetting() {
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  const std::string& Socket() const { return m_socket; }

private:
  std::string m_folder;
  std::string m_socket;
};

OfflineSetting& Setting() {
  static OfflineSetting setting;
  return setting;
}

// A kB figure of /proc/self/status ("VmHWM:", "VmRSS:").
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = field;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// Resets the peak resident size to the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Open: loaded and opened until the first answer, which waits for the connection attempt.
std::unique_ptr<CVstTestHost> OpenReady() {
  auto host = std::make_unique<CVstTestHost>();
  if (!host->Load(J7_EDITOR_SO) || host->Open() == nullptr) return nullptr;
  host->Dispatch(effGetProgram);
  return host;
}

void BM_InstantiateToReady(benchmark::State& state) {
  Setting();
  long peak = 0;
  for (auto _ : state) {
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    auto host = OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    peak = std::max(peak, StatusKb("VmHWM:") - before);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["peak_kB_per_instance"] = double(peak);
}
BENCHMARK(BM_InstantiateToReady)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetChunkWholeImage(benchmark::State& state) {
  Setting();
  auto host = OpenReady();
  if (!host) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  std::size_t size = 0;
  for (auto _ : state) size = host->GetChunk(false).size();
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkWholeImage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SetChunkWholeImage(benchmark::State& state) {
  Setting();
  auto host = OpenReady();
  if (!host) {
    state.SkipWithError("the plug-in did not open");
    return;
  }
  const std::vector<uint8_t> chunk = host->GetChunk(false);
  for (auto _ : state) {
    if (host->SetChunk(chunk, false) != 1) {
      state.SkipWithError("the chunk did not load");
      return;
    }
  }
  state.counters["chunk_bytes"] = double(chunk.size());
}
BENCHMARK(BM_SetChunkWholeImage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The simulated synthesizer on the benchmarks' socket, with every instance's receive-all held at its first bank
// request until the benchmark lets it go on.
class HeldReceiveAll {
public:
  HeldReceiveAll() : m_server(Setting().Socket()) {
    Z6200::sim::FillSounds(m_server.Synth().Image());
    m_server.Synth().OnRequest([this](const Z6200::sim::Bytes& m) {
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
    m_server.Synth().OnRequest(nullptr);
  }
  Z6200::sim::CSimSynth& Synth() { return m_server.Synth(); }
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
  Z6200::sim::CSimSynthServer m_server;
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_asked = false;
  bool m_released = false;
};

// Loaded and opened; its connection runs on the plug-in's thread.
std::unique_ptr<CVstTestHost> OpenConnecting() {
  auto host = std::make_unique<CVstTestHost>();
  if (!host->Load(J7_EDITOR_SO) || host->Open() == nullptr) return nullptr;
  return host;
}

void BM_GetChunkDuringReceiveAll(benchmark::State& state) {
  Setting();
  HeldReceiveAll synth;
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    synth.Rearm();
    auto host = OpenConnecting();
    if (!host || !synth.WaitAsked()) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    state.ResumeTiming();
    size = host->GetChunk(false).size();
    state.PauseTiming();
    synth.Release();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkDuringReceiveAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CloseDuringSilentSynthesizer(benchmark::State& state) {
  Setting();
  HeldReceiveAll synth;
  for (auto _ : state) {
    state.PauseTiming();
    synth.Rearm();
    auto host = OpenConnecting();
    if (!host || !synth.WaitAsked()) {
      state.SkipWithError("the receive-all did not begin");
      return;
    }
    // From here on the synthesizer answers nothing: the held request's reply never leaves.
    synth.Synth().SetSilent(true);
    synth.Release();
    state.ResumeTiming();
    host.reset();
    state.PauseTiming();
    synth.Synth().SetSilent(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CloseDuringSilentSynthesizer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

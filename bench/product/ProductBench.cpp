// The shipped J7Editor.so offline (nothing serves the development MIDI backend, no display), as a
// host sees it: instantiation until the plug-in answers (its connection attempt has ended), the
// peak memory one instance adds, and the bank chunk of a whole image both ways, with its size.

#include "platform/services/HfcPreferences.h"
#include "tests/plugin/host/VstTestHost.h"

#include <benchmark/benchmark.h>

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
    setenv("J7_MIDI_SOCKET", (m_folder + "/nobody.sock").c_str(), 1);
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

private:
  std::string m_folder;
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

}  // namespace

BENCHMARK_MAIN();

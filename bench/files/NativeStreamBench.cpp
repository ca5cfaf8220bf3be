// Writing the 23 MB all-data stream, to memory and to a file through the atomic save, and reading it back from
// memory, beside a plain memory copy of the same size in the same run.
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "model/RemoteImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
constexpr std::size_t kAllDataSize = 23477366;
const Z6200::ePCMSET kSet = static_cast<Z6200::ePCMSET>(1);

Z6200::CHUNK_REMOTESYNTH& image() {
  static std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> chunk = [] {
    auto c = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
    auto* bytes = reinterpret_cast<unsigned char*>(c.get());
    for (std::size_t i = 0; i < sizeof(Z6200::CHUNK_REMOTESYNTH); ++i)
      bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 11);
    return c;
  }();
  return *chunk;
}

Z6200::PERSISTPARAMS allData() {
  Z6200::PERSISTPARAMS params{};
  params.type = Z6200::kFTypeAllData;
  params.pChunk = &image();
  return params;
}

std::map<std::string, double> gSeconds;  // per iteration

template <typename Body>
void measure(benchmark::State& state, const char* name, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kAllDataSize));
  if (state.iterations() > 0) gSeconds[name] = seconds / static_cast<double>(state.iterations());
}

void BM_MemoryCopy(benchmark::State& state) {
  std::vector<char> out(kAllDataSize);
  const char* source = reinterpret_cast<const char*>(&image());
  measure(state, "memcpy", [&] {
    std::memcpy(out.data(), source, sizeof(Z6200::CHUNK_REMOTESYNTH));
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_SaveAllDataToMemory(benchmark::State& state) {
  // The stream writes over a buffer of the final size, which it hands back after each save, so no iteration
  // pays for growing it.
  std::string out(kAllDataSize, '\0');
  const Z6200::PERSISTPARAMS params = allData();
  measure(state, "save to memory", [&] {
    std::ostringstream stream(std::move(out));
    if (!Z6200::PersistSaveStream(stream, 0, &params, kSet)) state.SkipWithError("save failed");
    out = std::move(stream).str();
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_SaveAllDataToFile(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("j7-bench-" + std::to_string(::getpid()) + ".J7all")).string();
  const Z6200::PERSISTPARAMS params = allData();
  measure(state, "save to file", [&] {
    if (!Z6200::PersistSaveStream(path.c_str(), 0, &params, kSet)) state.SkipWithError("save failed");
  });
  std::filesystem::remove(path);
}

// Over identical data: every block is read, compared and found unchanged, the reader's common case for a host
// chunk restored into the state it came from.
void BM_LoadAllDataFromMemory(benchmark::State& state) {
  Z6200::PERSISTPARAMS params = allData();
  std::ostringstream saved;
  if (!Z6200::PersistSaveStream(saved, 0, &params, kSet)) {
    state.SkipWithError("save failed");
    return;
  }
  const std::string stream = std::move(saved).str();
  measure(state, "load from memory", [&] {
    std::istringstream in(stream);
    CDirtyFlagSet dirty;
    if (!Z6200::PersistLoadStream(in, 0, &params, dirty, kSet, nullptr)) state.SkipWithError("load failed");
  });
}

BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllDataFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAllDataToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAllDataToFile)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gSeconds.count("memcpy") && gSeconds["memcpy"] > 0)
    for (const auto& [name, seconds] : gSeconds)
      if (name != "memcpy") std::printf("%s: %.2f x the time of memcpy\n", name.c_str(), seconds / gSeconds["memcpy"]);
  return 0;
}

// The shipped J7Editor.so offline, the bank chunk's compression as a host meets it: the chunk after one block of
// the image changed since the last one (a byte inside a combination bank, restored through setChunk before each
// chunk), and the first chunk after a restore, on the image received from the simulated synthesizer and on the
// full initial image. The first chunk runs in a process of its own, where the first use of everything counts.
// Beside them the preset chunk a host loads on a program change (the current combination or program) into an
// instance restored from a whole image, each load timed on its own.
//
// Run without arguments: the program runs itself once per case and run, and prints each case's median CPU time.
// J7_BENCH_RUNS sets the runs per case (3; 1 with arguments).

#include "ProductBenchSupport.h"
#include "files/ImageSlices.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace product_bench;
using namespace Z6200;

std::unique_ptr<CHUNK_REMOTESYNTH> MakeImage(bool full) {
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  if (!full) {
    sim::FillSounds(*image);
    return image;
  }
  InitAllChunk(image.get(), {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG,
                             INITCHUNK_TESSELOSC, INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  for (auto& bank : image->programs)
    for (CHUNK_PROG& program : bank) program.raw[100] = 0x5A;
  for (auto& bank : image->combis)
    for (auto& combi : bank) combi[100] = 0x5A;
  return image;
}

// The bank chunk of every bank of image, as the plug-in writes it.
std::vector<uint8_t> ChunkOf(CHUNK_REMOTESYNTH& image) {
  PERSISTPARAMS params{};
  params.type = kFTypeBankChunk;
  params.pChunk = &image;
  params.filter = {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xBF, 0xFF, 0x80, 0x90, 0x10, 1, 0};
  std::ostringstream stream(std::ios::binary);
  if (!PersistSaveStream(stream, 0, &params, ePCMSET(1))) return {};
  const std::string bytes = stream.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

const char* ImageName(const benchmark::State& state) { return state.range(0) != 0 ? "full" : "received"; }

// Each round restores the image with one byte of combination bank 3 changed (the bank's other records and every
// other block as they were), then takes the chunk: one block is compressed.
void BM_GetChunkAfterOneBlockChanged(benchmark::State& state) {
  Setting();
  auto image = MakeImage(state.range(0) != 0);
  auto host = OpenReady();
  if (!host || host->SetChunk(ChunkOf(*image), false) != 1) {
    state.SkipWithError("the plug-in did not take the image");
    return;
  }
  host->GetChunk(false);
  unsigned char* byte = Slices::Bytes(image.get()) + Slices::CombiBank(3) + 5 * kCombiSize + 200;
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *byte ^= 1;
    if (host->SetChunk(ChunkOf(*image), false) != 1) {
      state.SkipWithError("the changed image did not load");
      return;
    }
    state.ResumeTiming();
    size = host->GetChunk(false).size();
  }
  state.SetLabel(ImageName(state));
  state.counters["chunk_bytes"] = double(size);
}
BENCHMARK(BM_GetChunkAfterOneBlockChanged)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first chunk of an instance that a host restored from a project: every block's data came with the chunk.
void BM_FirstGetChunkAfterRestore(benchmark::State& state) {
  Setting();
  double seconds = 0;
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto image = MakeImage(state.range(0) != 0);
    const std::vector<uint8_t> chunk = ChunkOf(*image);
    auto host = OpenReady();
    if (!host || host->SetChunk(chunk, false) != 1) {
      state.SkipWithError("the plug-in did not take the image");
      return;
    }
    state.ResumeTiming();
    const double start = CpuSeconds();
    size = host->GetChunk(false).size();
    seconds = CpuSeconds() - start;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.SetLabel(ImageName(state));
  state.counters["chunk_bytes"] = double(size);
  if (const char* result = std::getenv("J7_BENCH_RESULT")) std::ofstream(result) << seconds << "\n";
}
BENCHMARK(BM_FirstGetChunkAfterRestore)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The current sound's preset chunk, set again and again into an instance restored from a whole image, one byte of
// the sound changed each time: a host's program change through chunks. The sound mode (0 combination, 2 program)
// is the restored image's. Each load's CPU time is reported, every thread's.
void BM_PresetSetChunkAfterRestore(benchmark::State& state) {
  Setting();
  auto image = MakeImage(true);
  image->mode = static_cast<std::uint8_t>(state.range(0));
  auto host = OpenReady();
  if (!host || host->SetChunk(ChunkOf(*image), false) != 1) {
    state.SkipWithError("the plug-in did not take the image");
    return;
  }
  image.reset();
  std::vector<uint8_t> sound = host->GetChunk(true);
  if (sound.size() <= 16) {
    state.SkipWithError("the plug-in gave no preset");
    return;
  }
  std::vector<double> loads;
  for (auto _ : state) {
    sound[sound.size() / 2] ^= 1;
    const double start = CpuSeconds();
    const intptr_t loaded = host->SetChunk(sound, true);
    loads.push_back(CpuSeconds() - start);
    if (loaded != 1) {
      state.SkipWithError("the preset did not load");
      return;
    }
  }
  state.SetLabel(state.range(0) == 2 ? "program" : "combination");
  state.counters["chunk_bytes"] = double(sound.size());
  if (const char* result = std::getenv("J7_BENCH_RESULT")) {
    std::ofstream out(result);
    for (double seconds : loads) out << seconds << "\n";
  }
}
BENCHMARK(BM_PresetSetChunkAfterRestore)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Runs the cases matching filter in a child process; the CPU seconds its case reported (each figure it wrote, in
// order), none when it reports none, or false when it failed.
bool RunChild(const std::string& filter, int argc, char** argv, std::vector<double>& reported) {
  char result[] = "/tmp/j7-bench-chunk-XXXXXX";
  const int fd = mkstemp(result);
  if (fd < 0) return -1;
  close(fd);
  const pid_t child = fork();
  if (child == 0) {
    setenv("J7_BENCH_CHILD", "1", 1);
    setenv("J7_BENCH_RESULT", result, 1);
    std::vector<std::string> args = {"/proc/self/exe", "--benchmark_filter=" + filter};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    execv("/proc/self/exe", pointers.data());
    _exit(127);
  }
  int status = 0;
  const bool ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream figures(result);
  for (double seconds = 0; figures >> seconds;) reported.push_back(seconds);
  unlink(result);
  return ok;
}

// The case's figures of every run, each run in a fresh process (0 for a run that reported none); empty when a run
// failed.
std::vector<double> RunFresh(const std::string& filter, int runs, int argc, char** argv) {
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    const std::size_t before = seconds.size();
    if (!RunChild(filter, argc, argv, seconds)) return {};
    if (seconds.size() == before) seconds.push_back(0);
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds;
}

int RunEachInItsOwnProcess(int argc, char** argv) {
  const char* runsText = std::getenv("J7_BENCH_RUNS");
  // A run with arguments of its own (the smoke test's) runs each case once unless told otherwise.
  const int runs = std::max(1, runsText ? std::atoi(runsText) : argc > 1 ? 1 : 3);
  int failed = 0;
  std::vector<double> ignored;
  if (!RunChild("^BM_GetChunkAfterOneBlockChanged/", argc, argv, ignored)) ++failed;
  for (const char* image : {"0", "1"}) {
    const std::vector<double> seconds =
        RunFresh(std::string("^BM_FirstGetChunkAfterRestore/full:") + image + "/", runs, argc, argv);
    if (seconds.size() != std::size_t(runs)) {
      ++failed;
      continue;
    }
    std::printf("first getChunk after a restore, %s image: %.1f ms CPU (median of %d fresh processes)\n",
                *image == '1' ? "full" : "received", seconds[seconds.size() / 2] * 1e3, runs);
  }
  for (const char* mode : {"0", "2"}) {
    const std::vector<double> seconds =
        RunFresh(std::string("^BM_PresetSetChunkAfterRestore/mode:") + mode + "/", runs, argc, argv);
    if (seconds.empty()) {
      ++failed;
      continue;
    }
    std::printf(
        "preset setChunk after a restore, %s: %.2f ms CPU per load (median of %zu loads in %d fresh "
        "processes; %.2f-%.2f ms)\n",
        *mode == '2' ? "program" : "combination", seconds[seconds.size() / 2] * 1e3, seconds.size(), runs,
        seconds.front() * 1e3, seconds.back() * 1e3);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("J7_BENCH_CHILD") == nullptr) return RunEachInItsOwnProcess(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

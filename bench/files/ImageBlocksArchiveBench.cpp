// The archive coder beside zlib at level 6 on the blocks a bank chunk of every bank compresses: of the image
// received from the simulated synthesizer (named sounds, zeros elsewhere: what a receive-all leaves) and of the
// full initial image (the initial sounds, one byte of each marked), each block as the chunk cuts it. A save
// compresses them once in a process, so each case compresses them once, in a process of its own (the first use
// of the coder's tables and of the result buffers counts), run several times for the median.
//
// Run without arguments: the program runs itself once per case and run, and prints each coder's median CPU time
// and the ratio to zlib. J7_BENCH_RUNS sets the runs per case (3; 1 with arguments).

#include "files/BankFilter.h"
#include "files/CVeldArchiver.h"
#include "files/ImageSlices.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace Z6200;

struct Block {
  std::size_t offset;
  std::size_t size;
};

// The blocks of the bank chunk with the filter of a setup that saves every bank, in the writer's order.
std::vector<Block> ChunkBlocks() {
  const FXBFILTERINFO f = {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xBF, 0xFF, 0x80, 0x90, 0x10, 1, 0};
  std::vector<Block> blocks;
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (CombiBankSelected(f, bank)) blocks.push_back({Slices::CombiBank(bank), f.combiCount * kCombiSize});
  blocks.push_back({Slices::kSongs, f.songCount * kSongSize});
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (ProgramSlotSelected(f, slot)) blocks.push_back({Slices::ProgramSlot(slot), f.progCount * kProgSize});
  blocks.push_back({Slices::kDrumKits, f.drumKitCount * kDrumKitSize});
  blocks.push_back({Slices::kFormantMotions, f.formantMotionCount * kFormantMotionSize});
  return blocks;
}

std::unique_ptr<CHUNK_REMOTESYNTH> ReceivedImage() {
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  sim::FillSounds(*image);
  return image;
}

std::unique_ptr<CHUNK_REMOTESYNTH> FullImage() {
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  InitAllChunk(image.get(), {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG,
                             INITCHUNK_TESSELOSC, INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  for (auto& bank : image->programs)
    for (CHUNK_PROG& program : bank) program.raw[100] = 0x5A;
  for (auto& bank : image->combis)
    for (auto& combi : bank) combi[100] = 0x5A;
  return image;
}

std::size_t CompressVeld(const unsigned char* bytes, const Block& block) {
  std::size_t length = 0;
  std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(bytes + block.offset, block.size, length));
  benchmark::DoNotOptimize(archive.get());
  return length;
}

std::size_t CompressZlib(const unsigned char* bytes, const Block& block) {
  uLongf length = compressBound(block.size);
  std::unique_ptr<unsigned char[]> out(new unsigned char[length]);
  compress2(out.get(), &length, bytes + block.offset, block.size, 6);
  benchmark::DoNotOptimize(out.get());
  return length;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every block once; the CPU seconds go to the file the parent named, for its summary.
template <typename Compress>
void CompressBlocks(benchmark::State& state, std::unique_ptr<CHUNK_REMOTESYNTH> (*make)(), Compress compress) {
  const std::unique_ptr<CHUNK_REMOTESYNTH> image = make();
  const std::vector<Block> blocks = ChunkBlocks();
  const unsigned char* bytes = Slices::Bytes(image.get());
  std::size_t input = 0;
  std::size_t output = 0;
  double seconds = 0;
  for (auto _ : state) {
    input = output = 0;
    const double start = CpuSeconds();
    for (const Block& block : blocks) {
      input += block.size;
      output += compress(bytes, block);
    }
    seconds = CpuSeconds() - start;
  }
  state.counters["blocks"] = double(blocks.size());
  state.counters["input_bytes"] = double(input);
  state.counters["output_bytes"] = double(output);
  if (const char* result = std::getenv("J7_BENCH_RESULT")) std::ofstream(result) << seconds << "\n";
}

void BM_ArchiveReceivedImage(benchmark::State& state) { CompressBlocks(state, ReceivedImage, CompressVeld); }
void BM_ZlibReceivedImage(benchmark::State& state) { CompressBlocks(state, ReceivedImage, CompressZlib); }
void BM_ArchiveFullImage(benchmark::State& state) { CompressBlocks(state, FullImage, CompressVeld); }
void BM_ZlibFullImage(benchmark::State& state) { CompressBlocks(state, FullImage, CompressZlib); }
BENCHMARK(BM_ArchiveReceivedImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZlibReceivedImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArchiveFullImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZlibFullImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs one case in a child process; its CPU seconds, or a negative figure when it failed.
double RunCase(const char* self, const std::string& name, int argc, char** argv) {
  char result[] = "/tmp/j7-bench-blocks-XXXXXX";
  const int fd = mkstemp(result);
  if (fd < 0) return -1;
  close(fd);
  const pid_t child = fork();
  if (child == 0) {
    setenv("J7_BENCH_CHILD", "1", 1);
    setenv("J7_BENCH_RESULT", result, 1);
    std::vector<std::string> args = {self, "--benchmark_filter=^" + name + "/"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    execv(self, pointers.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    unlink(result);
    return -1;
  }
  double seconds = -1;
  std::ifstream(result) >> seconds;
  unlink(result);
  return seconds;
}

int Summarise(const char* self, int argc, char** argv) {
  const char* runsText = std::getenv("J7_BENCH_RUNS");
  // A run with arguments of its own (the smoke test's) runs each case once unless told otherwise.
  const int runs = std::max(1, runsText ? std::atoi(runsText) : argc > 1 ? 1 : 3);
  auto median = [&](const std::string& name) {
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
      const double s = RunCase(self, name, argc, argv);
      if (s < 0) return -1.0;
      seconds.push_back(s);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  };
  int failed = 0;
  for (const char* image : {"ReceivedImage", "FullImage"}) {
    const double ours = median(std::string("BM_Archive") + image);
    const double zlib = median(std::string("BM_Zlib") + image);
    if (ours <= 0 || zlib <= 0) {
      std::printf("%s: a case failed\n", image);
      ++failed;
      continue;
    }
    std::printf(
        "%-14s archive %7.1f ms CPU, zlib level 6 %7.1f ms CPU (medians of %d fresh processes): %.2f x zlib's "
        "speed\n",
        image, ours * 1e3, zlib * 1e3, runs, zlib / ours);
  }
  return failed == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("J7_BENCH_CHILD") == nullptr) return Summarise("/proc/self/exe", argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

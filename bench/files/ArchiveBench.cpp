// Throughput and size of the archive coder on a program bank as the bank chunk stores it, beside zlib at its
// default level on the same data in the same run.
#include "files/CVeldArchiver.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

constexpr std::size_t kProgramSize = 4208;
constexpr int kProgramsPerBank = 128;

// A program bank: 128 programs of 4,208 bytes that share one layout. Parameters are mostly zero or small;
// programs are variations of a few voicings with their own names, as in a real bank.
const Bytes& bankChunk() {
  // Built once, on the first call, from a fixed seed, so every coder gets the same bytes and sizes
  // can be compared from run to run.
  static const Bytes bank = [] {
    std::mt19937 rng(7);
    // Of 100 draws about 50 give zero outright, 30 a value below 16, 15 a value below 128 and 5
    // any byte.
    auto parameter = [&rng]() -> unsigned char {
      const unsigned pick = rng() % 100;
      if (pick < 50) return 0;
      if (pick < 80) return static_cast<unsigned char>(rng() % 16);
      if (pick < 95) return static_cast<unsigned char>(rng() % 128);
      return static_cast<unsigned char>(rng());
    };
    std::vector<Bytes> voicings(6, Bytes(kProgramSize));
    // The first block is bytes 64 to 575; its copies start at 576, 1088 and 1600 and end at 2111.
    // About one byte in eight is drawn anew, so the copies give long but broken matches.
    for (Bytes& v : voicings) {
      for (auto& b : v) b = parameter();
      // Four oscillator blocks of one shape.
      for (std::size_t osc = 1; osc < 4; ++osc)
        for (std::size_t i = 0; i < 512; ++i) v[64 + osc * 512 + i] = (rng() % 8 == 0) ? parameter() : v[64 + i];
    }
    static const char* const kNames[] = {"Grand Piano", "Warm Pad",      "Analog Bass", "Brass Section",
                                         "Glass Bells", "Drawbar Organ", "Vox Choir",   "Synth Lead"};
    Bytes out;
    out.reserve(kProgramSize * kProgramsPerBank);
    for (int p = 0; p < kProgramsPerBank; ++p) {
      Bytes program = voicings[rng() % voicings.size()];
      // Edits start at byte 24 to spare the name field. Offsets may repeat, so a program differs
      // from its voicing in at most 300 bytes after the name.
      for (int edits = 0; edits < 300; ++edits) program[24 + rng() % (kProgramSize - 24)] = parameter();
      // 16 characters of padded name, 3 digits and 5 spaces make 24, plus the terminator, which
      // the copy below leaves out. A name longer than 16 characters or a number above 999 would
      // push the field out of shape.
      char name[25];
      std::snprintf(name, sizeof name, "%-16s%03d     ", kNames[rng() % 8], p);
      std::memcpy(program.data(), name, 24);
      out.insert(out.end(), program.begin(), program.end());
    }
    return out;
  }();
  return bank;
}

// A stretch of a data image as a fresh synthesizer holds it: mostly blank, zeros in runs of every length
// between a few parameter values. Runs of one byte make the coder's match tree a deep chain.
const Bytes& blankStretch() {
  static const Bytes stretch = [] {
    std::mt19937 rng(11);
    Bytes out;
    // The size is checked only before a pair of runs is added, so the stretch can pass 4 MiB
    // (4,194,304 bytes) by up to 703 bytes.
    while (out.size() < (4u << 20)) {
      out.insert(out.end(), 1 + rng() % 700, 0);
      out.insert(out.end(), 1 + rng() % 4, static_cast<unsigned char>(1 + rng() % 127));
    }
    return out;
  }();
  return stretch;
}

// Bytes per second and compressed size of each coder, for the closing comparison.
struct Result {
  double bytesPerSecond = 0;
  std::size_t compressedSize = 0;
};
// Filled by measure() and read by printComparison() under the same names. The library may call a
// benchmark several times while it looks for an iteration count; each call overwrites the entry,
// so the last one stands.
std::map<std::string, Result> gResults;

template <typename Body>
void measure(benchmark::State& state, const std::string& name, std::size_t compressedSize, Body body,
             const Bytes& input = bankChunk()) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["ratio"] = static_cast<double>(compressedSize) / static_cast<double>(input.size());
  if (seconds > 0) gResults[name] = {static_cast<double>(state.iterations() * input.size()) / seconds, compressedSize};
}

// The coder returns a new array and sets length; the pointer frees the array once its bytes are
// copied into the result.
Bytes veldArchive() {
  const Bytes& bank = bankChunk();
  std::size_t length = 0;
  std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(bank.data(), bank.size(), length));
  return Bytes(archive.get(), archive.get() + length);
}

Bytes zlibStream() {
  const Bytes& bank = bankChunk();
  // compressBound gives the worst-case size, so the stream fits even if the data does not shrink.
  // compress2 takes length as the room available and sets it to the bytes written, which the
  // resize then keeps.
  uLongf length = compressBound(bank.size());
  Bytes out(length);
  compress2(out.data(), &length, bank.data(), bank.size(), Z_DEFAULT_COMPRESSION);
  out.resize(length);
  return out;
}

void BM_ArchiveCompress(benchmark::State& state) {
  const Bytes& bank = bankChunk();
  // The archive made here only supplies the size. It is an argument, so it is finished before
  // measure() starts its clock.
  measure(state, "archive compress", veldArchive().size(), [&] {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(bank.data(), bank.size(), length));
    benchmark::DoNotOptimize(archive.get());
  });
}

void BM_ArchiveCompressBlankStretch(benchmark::State& state) {
  const Bytes& data = blankStretch();
  std::size_t size = 0;
  // One compression ahead of the timed loop, for the size alone.
  const std::unique_ptr<unsigned char[]> once(CVeldArchiver::compressData(data.data(), data.size(), size));
  measure(
      state, "archive compress blank", size,
      [&] {
        std::size_t length = 0;
        std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(data.data(), data.size(), length));
        benchmark::DoNotOptimize(archive.get());
      },
      data);
}

void BM_ArchiveExtract(benchmark::State& state) {
  const Bytes archive = veldArchive();
  // Allocated once and reused, so the loop times the extraction without an output allocation here.
  // The check inside compares the length returned, not the bytes.
  Bytes out(bankChunk().size());
  measure(state, "archive extract", archive.size(), [&] {
    if (CVeldArchiver::extractData(archive.data(), archive.size(), out.data(), out.size()) != out.size())
      state.SkipWithError("extract failed");
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_ZlibCompress(benchmark::State& state) {
  const Bytes& bank = bankChunk();
  Bytes out(compressBound(bank.size()));
  measure(state, "zlib compress", zlibStream().size(), [&] {
    // Set again on every pass: the call before left the stream's size in it, which would otherwise
    // be taken as the buffer's room.
    uLongf length = out.size();
    compress2(out.data(), &length, bank.data(), bank.size(), Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Bytes stream = zlibStream();
  Bytes out(bankChunk().size());
  measure(state, "zlib uncompress", stream.size(), [&] {
    uLongf length = out.size();
    if (uncompress(out.data(), &length, stream.data(), stream.size()) != Z_OK) state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(out.data());
  });
}

BENCHMARK(BM_ArchiveCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveCompressBlankStretch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveExtract)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void printComparison() {
  // Prints nothing when either side has no result, as when a benchmark filter left one out, and so
  // never divides by a missing speed. With 50e6 and 25e6 bytes per second it prints 50.0, 25.0 and
  // 2.00 x zlib.
  auto speed = [](const char* ours, const char* theirs) {
    const auto a = gResults.find(ours);
    const auto b = gResults.find(theirs);
    if (a == gResults.end() || b == gResults.end() || b->second.bytesPerSecond <= 0) return;
    std::printf("%-18s %8.1f MB/s vs zlib %8.1f MB/s: %.2f x zlib\n", ours, a->second.bytesPerSecond / 1e6,
                b->second.bytesPerSecond / 1e6, a->second.bytesPerSecond / b->second.bytesPerSecond);
  };
  // The sizes come from fresh compressions, not from gResults, so this line is printed whichever
  // benchmarks ran.
  const std::size_t size = bankChunk().size();
  std::printf("\nbank chunk of %zu bytes: archive %zu bytes (%.3f), zlib level 6 %zu bytes (%.3f)\n", size,
              veldArchive().size(), static_cast<double>(veldArchive().size()) / static_cast<double>(size),
              zlibStream().size(), static_cast<double>(zlibStream().size()) / static_cast<double>(size));
  // The names must match those passed to measure(), or the line silently disappears. The blank
  // stretch has no zlib run beside it and is left out.
  speed("archive compress", "zlib compress");
  speed("archive extract", "zlib uncompress");
}
}  // namespace

// Written out in place of BENCHMARK_MAIN so that the comparison can follow the runs, which fill
// gResults.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printComparison();
  return 0;
}

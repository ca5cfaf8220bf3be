// The resident memory a transfer leaves in the process after a host saved during it: the save completes the copy of
// the image as the transfer began (23 MB) and makes a chunk of it, both let go at the transfer's end. A program of
// its own, so that nothing before the measure has shaped the heap.
//   rss_kept_first_kB:   what the process holds more after the first such transfer than before it,
//   rss_kept_second_kB:  the same for a second one, after the first,
//   rss_copy_kB:         how much more it held while the copy stood.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "files/PersistParams.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "platform/CHfcCriticalSection.h"
#include "platform/LargeBlock.h"
#include "remote/synth/CompleteImage.h"

namespace {

using namespace Z6200;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// A transfer during which the host saves the bank chunk: the whole copy made and a chunk of it. The resident size
// while the copy stands.
long TransferWithSave(CCompleteImage& complete, const CHUNK_REMOTESYNTH& image, CHfcCriticalSection& lock,
                      std::size_t* chunkBytes) {
  complete.Begin(image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);
  std::ostringstream out(std::ios::binary);
  bool saved = false;
  complete.Save(out, kFTypeBankChunk, 0, 0, ePCMSET(1), &saved);
  const long during = ResidentKb();
  complete.End();
  *chunkBytes = out.str().size();
  return during;
}

void BM_ResidentAfterTransferWithSave(benchmark::State& state) {
  auto image = MakeLargeBlock<CHUNK_REMOTESYNTH>();
  InitAllChunk(image.get(), {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG,
                             INITCHUNK_TESSELOSC, INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  // Data in every bank of programs, as a received image holds.
  for (auto& bank : image->programs)
    for (CHUNK_PROG& program : bank) program.raw[100] = 0x5A;
  CHfcCriticalSection lock;
  CCompleteImage complete;
  long first = 0, second = 0, copy = 0;
  std::size_t chunkBytes = 0;
  for (auto _ : state) {
    const long before = ResidentKb();
    copy = TransferWithSave(complete, *image, lock, &chunkBytes) - before;
    const long after = ResidentKb();
    TransferWithSave(complete, *image, lock, &chunkBytes);
    first = after - before;
    second = ResidentKb() - after;
  }
  state.counters["rss_kept_first_kB"] = double(first);
  state.counters["rss_kept_second_kB"] = double(second);
  state.counters["rss_copy_kB"] = double(copy);
  state.counters["chunk_bytes"] = double(chunkBytes);
}
BENCHMARK(BM_ResidentAfterTransferWithSave)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// What knowing the records the editor only received from the synthesizer costs, over an image whose every record holds
// data and was received: Transmit All's question over a waiting project (which plans the transfer: the records with
// data, less those still as received) beside the records with data alone; and a section's write of one byte, the
// path of every edit a host or the editor makes.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/model/RatioReporter.h"
#include "model/ImageBanks.h"
#include "tests/remote/synth/PartlyHeldProjects.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace {

using namespace Z6200;

// An instance offline whose every record differs from the initial one and came from the synthesizer, a project
// waiting.
class CReceivedImage {
public:
  CReceivedImage() : m_synth(m_bench.Make()) {
    {
      CCriticalSectionGuard guard(&m_synth.GetModelLock());
      for (const test::SImageRecord& record : test::ImageRecords())
        reinterpret_cast<std::uint8_t*>(m_synth.GetRawChunk())[record.offset + test::kOwnByte] ^= 0x10;
    }
    m_synth.OnBanksReceived(kAllImageBanks);
    m_synth.SetRecallPending(true);
  }
  CRemoteSynthImpl& Synth() { return m_synth; }

private:
  test::RemoteSynthBench m_bench;
  CRemoteSynthImpl& m_synth;
};

void BM_HeldRecords(benchmark::State& state) {
  CReceivedImage image;
  for (auto _ : state) benchmark::DoNotOptimize(image.Synth().HeldRecords());
}
BENCHMARK(BM_HeldRecords)->Unit(benchmark::kMillisecond);

void BM_TransmitAllQuestionOverWaitingProject(benchmark::State& state) {
  CReceivedImage image;
  for (auto _ : state) benchmark::DoNotOptimize(image.Synth().DescribeTransmitAll(255));
}
BENCHMARK(BM_TransmitAllQuestionOverWaitingProject)->Unit(benchmark::kMillisecond);

void BM_SectionWrite(benchmark::State& state) {
  CReceivedImage image;
  CRemoteSynthImpl& synth = image.Synth();
  std::uint8_t value = 0;
  for (auto _ : state) {
    CCriticalSectionGuard guard(&synth.GetModelLock());
    std::uint8_t* byte = &synth.GetRawChunk()->combis[7][64][100];
    *byte = ++value;
    synth.OnSectionRangeWritten(byte, 1);
  }
}
BENCHMARK(BM_SectionWrite)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return j7bench::RunWithRatiosTo(argc, argv, "BM_HeldRecords", "question"); }

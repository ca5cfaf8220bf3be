// Section get/put and row preparation over a program-sized table, against a baseline that reads,
// clamps and writes the same bytes inline. Every section call takes the model lock, finds the row
// by id and prepares a copy of it, as the pages and the MIDI read thread do.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/model/RatioReporter.h"
#include "model/SectionImplBase.h"

namespace {

using namespace Z6200;

constexpr unsigned kImageSize = 4208;  // one program
constexpr unsigned kRows = 1024;

// A transport that drops every message, and no dispatcher: the measured cost is the section's own.
class CQuietMIDI : public ISectionMIDI {
public:
  std::uint32_t SendParamChange(unsigned char, int, int) override { return 0; }
};

class CBenchHost : public IHostProxy {
public:
  IAsyncDispatch* GetDisp() override { return nullptr; }
  unsigned GetPMID() override { return 0; }
  ISectionMIDI* GetRemoteMidi() override { return &m_midi; }
  CHfcCriticalSection& GetModelLock() override { return m_lock; }

private:
  CQuietMIDI m_midi;
  CHfcCriticalSection m_lock;
};

const TABLEDESC& Table() {
  static const std::vector<PARAMDESC> rows = [] {
    std::vector<PARAMDESC> r;
    for (unsigned i = 0; i < kRows; ++i) {
      r.push_back({"Param", "", int(i), 5, 2, int(i * 4 % kImageSize), 0, 6, 10, 0, 0, 0, 0, "0~100\t%.0f,v", nullptr,
                   nullptr, nullptr});
    }
    return r;
  }();
  static const TABLEDESC table{rows.data(), kRows};
  return table;
}

class CBenchSection : public CSectionImplBaseT<CBenchSection, ISection> {
public:
  CBenchSection(IHostProxy* host, std::uint8_t* data, const std::uint8_t* init) {
    Bind(host, Table(), 2, 0, data, kImageSize, init);
  }
};

struct SFixture {
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kImageSize, 0x21);
  std::vector<std::uint8_t> init = std::vector<std::uint8_t>(kImageSize, 0x11);
  CBenchHost host;
  CBenchSection section{&host, image.data(), init.data()};
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

int IdOf(unsigned i) { return int((i * 389) % kRows); }

// Baseline: the same field read, clamped to 0..100 and written back plus one, inline.
void BM_Baseline_InlineClampedField(benchmark::State& state) {
  std::uint8_t* image = Fixture().image.data();
  unsigned i = 0;
  for (auto _ : state) {
    std::uint8_t* p = image + unsigned(IdOf(i++)) * 4 % kImageSize;
    const int value = *p & 0x7F;
    const int clamped = value < 0 ? 0 : value > 100 ? 100 : value;
    *p = std::uint8_t((*p & 0x80) | ((clamped + 1 > 100 ? 100 : clamped + 1) & 0x7F));
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_Baseline_InlineClampedField);

void BM_GetParamI_PutParamIEx(benchmark::State& state) {
  ISection& section = Fixture().section;
  const unsigned flags = unsigned(state.range(0));
  unsigned i = 0;
  for (auto _ : state) {
    const int id = IdOf(i++);
    benchmark::DoNotOptimize(section.PutParamIEx(id, section.GetParamI(id) + 1, flags, eChgSourceEditor));
  }
}
BENCHMARK(BM_GetParamI_PutParamIEx)->Arg(0)->Arg(kPutSend);

// Row preparation alone: lookup, copy and the value from the init image.
void BM_PrepareParamDesc(benchmark::State& state) {
  ISection& section = Fixture().section;
  PARAMDESC desc{};
  unsigned i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(section.GetParamDesc(IdOf(i++), &desc));
    benchmark::DoNotOptimize(desc.value);
  }
}
BENCHMARK(BM_PrepareParamDesc);

}  // namespace

int main(int argc, char** argv) {
  return j7bench::RunWithRatiosTo(argc, argv, "BM_Baseline_InlineClampedField", "operation");
}

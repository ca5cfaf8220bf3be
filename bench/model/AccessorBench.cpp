// Get/put throughput of each accessor kind over a program-sized image, against a baseline that reads
// and writes the same bytes with hand-written inline code. The ratio to the baseline is printed last.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorExBank.h"
#include "model/AccessorMapped.h"
#include "model/AccessorStr.h"
#include "model/ExBank.h"
#include "bench/model/RatioReporter.h"

namespace {

using namespace Z6200;

constexpr unsigned kImageSize = 4208;  // one program
constexpr unsigned kFields = 1024;

std::vector<uint8_t>& Image() {
  static std::vector<uint8_t> image(kImageSize, 0x5A);
  return image;
}

unsigned OffsetOf(unsigned i) { return (i * 37) % (kImageSize - 8); }

// Baseline: the 16-bit big-endian field bits 2-13, read and written inline.
void BM_Baseline_InlineField(benchmark::State& state) {
  uint8_t* image = Image().data();
  unsigned i = 0;
  for (auto _ : state) {
    uint8_t* p = image + OffsetOf(i++ % kFields);
    const unsigned container = unsigned(p[0]) << 8 | p[1];
    const unsigned value = (container & 0x3FFC) >> 2;
    const unsigned next = (container & ~0x3FFCu) | (((value + 1) << 2) & 0x3FFC);
    p[0] = uint8_t(next >> 8);
    p[1] = uint8_t(next);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_Baseline_InlineField);

// Read, then write the value plus one, through the interface as the sections do.
void RunGetPut(benchmark::State& state, const IAccessorI& accessor) {
  uint8_t* image = Image().data();
  unsigned i = 0;
  for (auto _ : state) {
    const unsigned offset = OffsetOf(i++ % kFields);
    const int value = accessor.Get(image, offset);
    benchmark::DoNotOptimize(accessor.Put(image, offset, value + 1));
  }
}

template <class T>
void BM_BitField(benchmark::State& state) {
  const T accessor(0, 2, 13);
  RunGetPut(state, accessor);
}
BENCHMARK(BM_BitField<CAccessorUBF16>)->Name("BM_BitField_UBF16");
BENCHMARK(BM_BitField<CAccessorSBF16L>)->Name("BM_BitField_SBF16L");
BENCHMARK(BM_BitField<CAccessorSBF24L>)->Name("BM_BitField_SBF24L");
BENCHMARK(BM_BitField<CAccessorUBF32SF4>)->Name("BM_BitField_UBF32SF4");

void BM_Special_TAdjPCM(benchmark::State& state) {
  const CAccessorUBF8TAdjPCM accessor(0, 0, 7);
  RunGetPut(state, accessor);
}
BENCHMARK(BM_Special_TAdjPCM);

void BM_Special_BNKPGM(benchmark::State& state) {
  const CAccessorBNKPGM accessor(0, 0, 0);
  RunGetPut(state, accessor);
}
BENCHMARK(BM_Special_BNKPGM);

// An enumeration of 129 lines (a note list), the longest kind the tables use often.
void BM_Mapped_NoteList(benchmark::State& state) {
  std::vector<int> values = {-1};
  for (int v = 0; v <= 127; ++v) values.push_back(v);
  const CAccessorMapped<CAccessorSBF8> accessor(0, 0, 7, values);
  RunGetPut(state, accessor);
}
BENCHMARK(BM_Mapped_NoteList);

// A sample number in the 4,000-entry RAM drum-sample bank: a linear search per read.
void BM_ExBank_SampleNumber(benchmark::State& state) {
  CExBankList list;
  list.AddExBank(2, "RamM", "RAM Mono", 4000);
  CExBank* bank = list.GetExBankFromExId(2);
  for (int n = 0; n < 4000; ++n) bank->AddSampleEntry(n, 1, false, "RAM Sample");
  CAcccessorU16ExBankSampleNum accessor(0, 0, 11);
  accessor.InitBankList(&list);
  accessor.SetBankIndex(2);
  RunGetPut(state, accessor);
}
BENCHMARK(BM_ExBank_SampleNumber);

void BM_Text_Name24(benchmark::State& state) {
  const CAccessorStr<24> accessor;
  uint8_t* image = Image().data();
  unsigned i = 0;
  for (auto _ : state) {
    const unsigned offset = OffsetOf(i++ % kFields) % (kImageSize - 24);
    const std::string pair = accessor.Get(image, offset);
    benchmark::DoNotOptimize(accessor.Put(image, offset, pair.c_str()));
  }
}
BENCHMARK(BM_Text_Name24);

}  // namespace

int main(int argc, char** argv) {
  return j7bench::RunWithRatiosTo(argc, argv, "BM_Baseline_InlineField", "get and put");
}

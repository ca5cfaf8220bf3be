// The plug-in's start-up cost of building and binding every section over a data image, against
// copying the image once; and a page refresh's cost of one description pass over a combination
// and all its children, against copying the same number of bare rows.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/model/RatioReporter.h"
#include "model/ExBank.h"
#include "model/tables/InitImages.h"
#include "sections/CombiEditSection.h"
#include "sections/CombiPlaySection.h"
#include "sections/DrumKitSection.h"
#include "sections/FormantMotionSection.h"
#include "sections/GlobalSection.h"
#include "sections/MultiSection.h"
#include "sections/ProgEditSection.h"
#include "sections/ProgPlaySection.h"
#include "sections/RTCSection.h"

namespace {

using namespace Z6200;

// The whole image in bytes: MakeImage allocates this much and BM_CopyImage copies it, so the
// baseline moves about 23.5 million bytes per iteration.
constexpr unsigned kImageSize = 23477197;
// A byte offset into the image, where MakeImage lays the initial program.
constexpr unsigned kCurrentProgram = 23457980;

// A transport that drops every message, and a dispatcher that drops every event: the measured
// cost is the sections' own.
class CQuietMIDI : public ISectionMIDI {
public:
  std::uint32_t SendParamChange(unsigned char, int, int) override { return 0; }
  // Both board queries answer yes, so code that asks for an optional board takes the path with the
  // board present.
  int HasOPBTessel() override { return 1; }
  bool HasOPBFireWire() override { return true; }
};

class CQuietDispatch : public IAsyncDispatch {
public:
  // Reports failure and leaves the timer id unwritten, so a caller may use the id only after a
  // true result.
  bool CreateTimer(IAsyncDispatchHandler*, long*) override { return false; }
  bool SetTimerPeriod(long, long) override { return false; }
  bool DestroyTimer(long) override { return false; }
  void NotifyEvent(IAsyncDispatchHandler*, long, long, bool) override {}
};

// The getters lend out the host's own members, so the host must outlive every section bound to it.
class CBenchHost : public IHostProxy {
public:
  IAsyncDispatch* GetDisp() override { return &m_dispatch; }
  unsigned GetPMID() override { return 0; }
  ISectionMIDI* GetRemoteMidi() override { return &m_midi; }
  CHfcCriticalSection& GetModelLock() override { return m_lock; }

private:
  CQuietMIDI m_midi;
  CQuietDispatch m_dispatch;
  CHfcCriticalSection m_lock;
};

// The vector starts as zeros and only four blocks are laid over it: global data at offset 0, then
// a program, a combination and a timbre set at their own offsets. Every other record stays zero
// bytes. Each block's length comes from its source array, so offset plus length must stay within
// kImageSize.
std::vector<std::uint8_t> MakeImage() {
  std::vector<std::uint8_t> image(kImageSize);
  std::memcpy(image.data(), INITCHUNK_GLOBAL, sizeof INITCHUNK_GLOBAL);
  std::memcpy(image.data() + kCurrentProgram, INITCHUNK_PROG, sizeof INITCHUNK_PROG);
  std::memcpy(image.data() + CCombiPlaySectionImpl::kCombinationOffset, INITCHUNK_COMBI, sizeof INITCHUNK_COMBI);
  std::memcpy(image.data() + CMultiSectionImpl::kTimbreSetOffset, INITCHUNK_SEQTIMBRE, sizeof INITCHUNK_SEQTIMBRE);
  return image;
}

// Every section of the sound modes and the global side, bound in the owner's order.
struct SAllSections {
  CRTCSectionImpl rtc;
  CGlobalSectionImpl global;
  CDrumKitSectionImpl drumKit;
  CFormantMotionSectionImpl formantMotion;
  CProgPlaySectionImpl progPlay;
  CProgEditSectionImpl progEdit;
  CCombiPlaySectionImpl combiPlay;
  CCombiEditSectionImpl combiEdit;
  CMultiSectionImpl multi;

  // Hands the sections the addresses of their siblings, so the struct must stay where it is once
  // bound. All nine objects are already constructed here, which is why rtc can be given sections
  // whose own Init comes later.
  void Bind(IHostProxy* host, std::uint8_t* image, CExBankList* banks) {
    rtc.Init(host, &progPlay, &progEdit, &combiPlay, &combiEdit, &multi, &global);
    global.Init(host, &rtc, nullptr, &progPlay, &progEdit, &combiPlay, &combiEdit, &multi, image);
    // The drum kit and formant motion sections get a pointer to their own region, at a byte offset
    // from the image's start; the others that take the image get its beginning.
    drumKit.Init(host, image + 27452, &global, banks);
    formantMotion.Init(host, image + 1874108, &global);
    progPlay.Init(host, &rtc, &progEdit, image);
    progEdit.Init(host, &rtc, &progPlay, image, banks);
    combiPlay.Init(host, &rtc, &combiEdit, image, &progPlay, &progEdit);
    combiEdit.Init(host, &rtc, image);
    multi.Init(host, &rtc, image, &global, &progPlay, &progEdit);
    // Runs after the last Init, so that a section which reaches for a sibling here finds it bound.
    // Moving one of these calls up among the Inits would break that.
    progPlay.OnReinitialized(nullptr);
    progEdit.OnReinitialized(nullptr);
    combiPlay.OnReinitialized(nullptr);
    combiEdit.OnReinitialized(nullptr);
    multi.OnReinitialized(nullptr);
  }
};

// The baseline for building the sections. Both buffers are allocated and filled before the loop,
// so the time holds the copy and not the first touch of fresh pages.
void BM_CopyImage(benchmark::State& state) {
  const std::vector<std::uint8_t> source = MakeImage();
  std::vector<std::uint8_t> target(kImageSize);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kImageSize);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond);

// Image, host and bank list are made once and shared by all iterations, so whatever binding writes
// into the image is still there for the next one. The timed part is allocation, construction, Bind
// and, as the pointer leaves scope, destruction of all nine sections.
void BM_BuildAllSections(benchmark::State& state) {
  std::vector<std::uint8_t> image = MakeImage();
  CBenchHost host;
  CExBankList banks;
  for (auto _ : state) {
    auto sections = std::make_unique<SAllSections>();
    sections->Bind(&host, image.data(), &banks);
    benchmark::DoNotOptimize(sections.get());
  }
}
BENCHMARK(BM_BuildAllSections)->Unit(benchmark::kMillisecond);

// Every section a combination page may ask: the play section and its 40 children.
std::vector<ISection*> CombinationSections(CCombiPlaySectionImpl& combi) {
  // Nine entries here (the play section, five insert, two master and one total effect) and two for
  // each of the 16 timbres below make 9 + 32 = 41. The pointers are borrowed from the combination
  // section.
  std::vector<ISection*> all = {&combi,          combi.GetIFX1(), combi.GetIFX2(), combi.GetIFX3(), combi.GetIFX4(),
                                combi.GetIFX5(), combi.GetMFX1(), combi.GetMFX2(), combi.GetTFX()};
  for (int n = 0; n < 16; ++n) {
    all.push_back(&combi.Timbre(n));
    all.push_back(&combi.ToneAdjust(n));
  }
  return all;
}

// The order of the members matters: they are destroyed in reverse, so the sections go first, while
// the image, host and bank list they were bound to still exist.
struct SCombination {
  std::vector<std::uint8_t> image = MakeImage();
  CBenchHost host;
  CExBankList banks;
  SAllSections sections;
  SCombination() { sections.Bind(&host, image.data(), &banks); }
};

void BM_CopyCombinationRows(benchmark::State& state) {
  SCombination c;
  unsigned rows = 0;
  // Counts the rows of the same 41 sections that BM_PrepareCombination walks, so both benchmarks
  // handle the same number of descriptions and their ratio is a cost per row.
  for (ISection* s : CombinationSections(c.sections.combiPlay)) rows += s->GetParamCount();
  std::vector<PARAMDESC> source(rows);
  std::vector<PARAMDESC> target(rows);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), rows * sizeof(PARAMDESC));
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_CopyCombinationRows)->Unit(benchmark::kMicrosecond);

void BM_PrepareCombination(benchmark::State& state) {
  SCombination c;
  const std::vector<ISection*> all = CombinationSections(c.sections.combiPlay);
  // One description is reused for every row, so the pass measures filling rows in and not storing
  // them.
  PARAMDESC desc{};
  for (auto _ : state) {
    for (ISection* s : all) {
      // Asked again on every pass, so the cost of the count is part of the measured time.
      const unsigned count = s->GetParamCount();
      for (unsigned i = 0; i < count; ++i) benchmark::DoNotOptimize(s->GetParamDescByIndex(i, &desc));
    }
  }
}
BENCHMARK(BM_PrepareCombination)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Each pair names a benchmark and then its baseline. The names are those BENCHMARK takes from
  // the functions, so renaming a function means changing its string here too.
  return j7bench::RunWithRatios(
      argc, argv, "run",
      {{"BM_BuildAllSections", "BM_CopyImage"}, {"BM_PrepareCombination", "BM_CopyCombinationRows"}});
}

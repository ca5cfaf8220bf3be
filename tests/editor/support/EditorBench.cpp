#include "EditorBench.h"

#include <cstring>

#include <gtest/gtest.h>

#include "model/ParamDesc.h"
#include "model/Section.h"

namespace Z6200::test {

namespace {

constexpr std::size_t kExtControlSets = 12;  // byte offset of the sets in the global data
constexpr std::size_t kExtControlSetSize = 120;
constexpr unsigned kProgCategoryByte = 3266;
constexpr unsigned kCombiCategoryByte = 5608;

// Writes a name padded with blanks over size bytes.
void PutName(std::uint8_t* at, const char* name, std::size_t size = kNameSize) {
  std::memset(at, ' ', size);
  std::memcpy(at, name, std::min(size, std::strlen(name)));
}

// Names a category of the global data, at the place the global section reads it from.
void PutGlobalName(CHUNK_REMOTESYNTH& image, ISection& global, int id, const char* name) {
  PARAMDESC here{}, next{};
  ASSERT_TRUE(global.GetParamDesc(id, &here));
  ASSERT_TRUE(global.GetParamDesc(id + 1, &next));
  PutName(image.global + here.offset, name, static_cast<std::size_t>(next.offset - here.offset));
}

void Seed(CHUNK_REMOTESYNTH& image, ISection& global, ISection& programEdit) {
  using S = EditorSeeds;
  CHUNK_PROG& piano = image.programs[ImageSlotOfBank(0)][42];
  PutName(piano.raw, S::kProgIA042);
  piano.raw[kProgCategoryByte] = S::kProgIA042Category;
  PARAMDESC knob{};
  ASSERT_TRUE(programEdit.GetParamDesc(13 + 2, &knob));  // a stored program shares the edit buffer's layout
  piano.raw[knob.offset] = S::kProgIA042Knob2;
  PutName(image.programs[ImageSlotOfBank(17)][127].raw, S::kProgUA127);
  std::uint8_t* combi = image.combis[1][5];
  PutName(combi, S::kCombiIB005);
  combi[kCombiCategoryByte] = S::kCombiIB005Category;
  PutName(image.drumKits[3], S::kDrumKit3);
  PutName(image.global + kExtControlSets + 2 * kExtControlSetSize, S::kExtCtl2);
  PutName(image.formantMotions[4], S::kFormantMotion4);
  PutGlobalName(image, global, static_cast<int>(0x90000007u), S::kProgCategory7);
  PutGlobalName(image, global, static_cast<int>(0x90000020u + 8 * 7 + 2), S::kProgSubCategory7_2);
}

}  // namespace

EditorBench::EditorBench(sim::CSimSynth::Setup setup) {
  m_sim = &m_bench.m_sims.Add(std::move(setup));
  m_bench.m_realBulk = true;
  CRemoteSynthImpl& synth = m_bench.Make();
  // Only the receive-all fills the image: no transfers of their own after connecting.
  for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
    m_bench.SetSetup(id, 0);
  EXPECT_TRUE(synth.Connect(false, false));
  // The synthesizer holds the editor's initial image with the seeds on top.
  m_sim->Image() = *synth.GetRawChunk();
  Seed(m_sim->Image(), *synth.GetGlobal(), *synth.GetEditBuffer(3));
  unsigned long status = 0;
  EXPECT_TRUE(synth.ExecCommand(2, 0, 0, 0, 0, &status)) << "receive-all status " << std::hex << status;
  // Tests start in program mode.
  synth.PutMode(eMode(2));
  Pump();
}

EditorBench::~EditorBench() { m_screen.reset(); }

const sim::Bytes& EditorBench::OutputMarker() {
  static const sim::Bytes marker{0xBF, 119, 77};
  return marker;
}

void EditorBench::SettleOutput() {
  const std::size_t from = m_sim->Traffic().size();
  EXPECT_TRUE(Synth().MIDIOut(OutputMarker().data(), 3));
  EXPECT_TRUE(m_sim->WaitTraffic(OutputMarker(), from)) << "the marker never arrived";
  Settle();
}

EditorScreen& EditorBench::Screen() {
  if (!m_screen) m_screen = std::make_unique<EditorScreen>(Loop(), 640, 480);
  return *m_screen;
}

}  // namespace Z6200::test

// Tessel programs in the program oscillator section (control descriptions by wave and modulation
// type, the control memory, the dependent rows), and the program edit section's forwarding.

#include "ProgEditFixture.h"

namespace Z6200 {
namespace {

using test::ProgEditFixture;
using test::SParamChange;

constexpr int kWave = 0x2600;
constexpr int kMod = 0x2601;
constexpr int kCtl1 = 0x2603;
constexpr int kCtl2 = 0x2604;
// This id belongs to a local row: it can be read and written like the others, but writing it
// stores into control 2 and sends nothing under the id itself.
constexpr int kVTRXSelect = std::int32_t(0xFC000000u);

class ProgEditTesselTest : public ProgEditFixture {
protected:
  // The program is turned into a Tessel one before Bind, so the section binds to Tessel data from
  // the start. The trace parameters are reset last, which gives each test the same remembered
  // controls whatever ran before it.
  void SetUp() override {
    ProgEditFixture::SetUp();
    MakeTesselProgram();
    Bind();
    OscSection().ResetTesselTraceParams();
  }
  int Val(int id) { return OscSection().GetParamI(id); }
};

TEST_F(ProgEditTesselTest, ControlsFollowWaveAndModulationAndAreRemembered) {
  OscSection().PutParamI(kWave, 0);
  OscSection().PutParamI(kMod, 3);  // Saw / VPM
  // The description is fetched after both wave and modulation are set, because its range depends
  // on the pair: here 1 to 32, whereas Noise gives the same row a maximum of 127.
  const PARAMDESC vpm = Desc(kCtl2);
  EXPECT_EQ(vpm.minValue, 1);
  EXPECT_EQ(vpm.maxValue, 32);
  EXPECT_EQ(vpm.atype, 3);
  EXPECT_EQ(vpm.offset, 140) << "offset kept from the control's own row";
  EXPECT_EQ(Val(kCtl2), 1) << "the construction memory of Saw/VPM";
  OscSection().PutParamI(kCtl1, 40);
  OscSection().PutParamI(kCtl2, 17);

  // Noise has no choice of modulation, so the row collapses to the single value 0 and is locked.
  // The controls switch to Noise's own memory, 0 and 64, and the 40 and 17 set under Saw/VPM must
  // survive elsewhere for the return below.
  OscSection().PutParamI(kWave, 5);  // Noise
  EXPECT_EQ(Val(kMod), 0);
  EXPECT_EQ(Flags(kMod), kParamFlagsLocked);
  EXPECT_EQ(Desc(kMod).maxValue, Desc(kMod).minValue);
  EXPECT_EQ(Val(kCtl1), 0);
  EXPECT_EQ(Val(kCtl2), 64);
  EXPECT_EQ(Desc(kCtl2).maxValue, 127);
  OscSection().PutParamI(kCtl2, 100);

  OscSection().PutParamI(kWave, 0);  // back to Saw: VPM and its controls come back
  EXPECT_EQ(Val(kMod), 3);
  EXPECT_EQ(Val(kCtl1), 40);
  EXPECT_EQ(Val(kCtl2), 17);
  OscSection().PutParamI(kWave, 5);
  EXPECT_EQ(Val(kCtl2), 100);

  // A new program starts the memories again from its own values.
  OscSection().PutParamI(kWave, 0);
  // A null info means a new program rather than a mode change, so the 100 remembered for Noise is
  // dropped and the next switch to Noise finds 64 again.
  OscSection().OnReinitialized(nullptr);
  OscSection().PutParamI(kWave, 5);
  EXPECT_EQ(Val(kCtl2), 64);
  // A mode change keeps them.
  OscSection().PutParamI(kCtl2, 90);
  // Going back to Saw before the mode change leaves the 90 only in the Noise memory, not in the
  // program's control row. Reading 90 afterwards therefore proves that the memory itself was kept.
  OscSection().PutParamI(kWave, 0);
  SModeChangeInfo info{3, 2};
  OscSection().OnReinitialized(&info);
  OscSection().PutParamI(kWave, 5);
  EXPECT_EQ(Val(kCtl2), 90);
}

TEST_F(ProgEditTesselTest, WaveChangeSendsModulationAndControls) {
  OscSection().PutParamI(kWave, 0);
  OscSection().PutParamI(kMod, 2);
  // Clearing here leaves only what the single wave change sends. The check asks that each of the
  // four ids appears with section 3 and leaves order, values and further messages open.
  m_host.m_midi.ClearSent();
  OscSection().PutParamI(kWave, 1);
  const auto sent = m_host.m_midi.ParamChanges();
  for (int id : {kWave, kMod, kCtl1, kCtl2}) {
    EXPECT_TRUE(
        std::any_of(sent.begin(), sent.end(), [id](const SParamChange& p) { return p.id == id && p.section == 3; }))
        << std::hex << id;
  }
}

TEST_F(ProgEditTesselTest, VTRXShowsItsWaveSelectInPlaceOfTheControls) {
  EXPECT_EQ(Flags(kVTRXSelect), kParamFlagHidden);
  OscSection().PutParamI(kWave, 6);
  // Control 1 must be exactly locked and hidden, while control 2 is tested for the hidden bit
  // alone, since it still holds the value that the select row edits.
  EXPECT_EQ(Flags(kCtl1), kParamFlagsLocked | kParamFlagHidden);
  EXPECT_EQ(Flags(kCtl2) & kParamFlagHidden, kParamFlagHidden);
  EXPECT_EQ(Flags(kVTRXSelect), 0u);
  OscSection().PutParamI(kVTRXSelect, 33);
  EXPECT_EQ(Val(kCtl2), 33);
  // The log is not cleared in this test, so the check covers the wave change as well as the write
  // to the select row.
  const auto sent = m_host.m_midi.ParamChanges();
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const SParamChange& p) { return p.id == kVTRXSelect; }))
      << "the local row is never sent";
}

TEST_F(ProgEditTesselTest, StepRowsFollowTheSequencer) {
  OscSection().PutParamI(0x3A00, 1);
  OscSection().PutParamI(0x3B00, 2);
  // The length row holds the number of steps less one. The value 2 means three steps, 0x3B02 to
  // 0x3B04, so 0x3B05 is the first locked row; 15 opens all sixteen, up to 0x3B11.
  OscSection().PutParamI(0x3A01, 2);  // three steps
  EXPECT_EQ(Flags(0x3B04), 0u);
  EXPECT_EQ(Flags(0x3B05), kParamFlagsLocked);
  OscSection().PutParamI(0x3A01, 15);
  for (int id = 0x3B02; id <= 0x3B11; ++id) EXPECT_EQ(Flags(id), 0u) << std::hex << id;
  EXPECT_EQ(Desc(0x3B02).maxValue, Desc(0x3C02).maxValue);

  // The step range follows the lane's destination: 1 and 5 give -24 to 24, while destination 2
  // above shares its maximum with the lane at 0x3C02.
  for (int destination : {1, 5}) {
    OscSection().PutParamI(0x3B00, destination);
    for (int id = 0x3B02; id <= 0x3B11; ++id) {
      EXPECT_EQ(Desc(id).minValue, -24);
      EXPECT_EQ(Desc(id).maxValue, 24);
    }
  }
  OscSection().PutParamI(0x3B00, 0);
  EXPECT_EQ(Flags(0x3B02), kParamFlagsLocked) << "a lane without destination";
  // Two levels of locking apply. Destination 0 locks the lane's step rows, and switching 0x3A00
  // off also locks the row that chooses the destination.
  OscSection().PutParamI(0x3A00, 0);
  EXPECT_EQ(Flags(0x3B00), kParamFlagsLocked);
}

TEST_F(ProgEditTesselTest, VirtualPatchDestinationsDependOnTheBoard) {
  for (const auto& [board, maximum] : {std::pair{2, 41}, std::pair{1, 14}, std::pair{0, 14}}) {
    // The board type is changed behind the section's back, with no event or reinitialisation, so
    // the maximum has to be worked out each time a description is asked for.
    m_host.m_midi.m_tessel = board;
    for (int id = 0x3201; id <= 0x3901; id += 0x100) EXPECT_EQ(Desc(id).maxValue, maximum) << board;
  }
}

TEST_F(ProgEditTesselTest, DependentRows) {
  struct SCase {
    int control, value, row;
    std::uint32_t flags;
  };
  // The cases run in order on one program, and each control keeps its value for the cases after
  // it. The last two show that one value can lock one dependent row, 0x3E07, and leave its
  // neighbour 0x3E06 open.
  const SCase cases[] = {
      {0x2400, 1, 0x2401, kParamFlagsLocked},
      {0x2400, 0, 0x2401, 0},
      {kWave, 7, 0x2602, 0},
      {kWave, 2, 0x2602, kParamFlagsLocked},
      {0x2900, 0, 0x2901, kParamFlagsLocked},
      {0x2C00, 2, 0x2C03, 0},
      {0x2C00, 1, 0x2C03, kParamFlagsLocked},
      {0x3E05, 0, 0x3E07, kParamFlagsLocked},
      {0x3E05, 0, 0x3E06, 0},
  };
  for (const SCase& c : cases) {
    OscSection().PutParamIEx(c.control, c.value, kPutForce | kPutNotify, eChgSourceEditor);
    EXPECT_EQ(Flags(c.row), c.flags) << std::hex << c.control << "=" << std::dec << c.value << " row " << std::hex
                                     << c.row;
  }
}

TEST_F(ProgEditTesselTest, ToneAdjustValuesOfFormantControl2AreOffset) {
  m_toneAdjust.Set(0x100 + 24, 0x26);  // slider 8 targets control 2
  for (const auto& [wave, expected] : {std::pair{1, 10}, std::pair{4, 74}}) {
    OscSection().PutParamI(kWave, wave);
    // The wave change may itself reach the tone-adjust block, so the log is emptied after it and
    // only the put caused by the control 2 edit is judged.
    m_toneAdjust.ClearPuts();
    OscSection().PutParamI(kCtl2, 10);
    ASSERT_FALSE(m_toneAdjust.Puts().empty()) << wave;
    // The slider's value row is 0x119, right after its assignment at 0x118. With wave 4 the value
    // is put 64 higher, so 10 becomes 74; wave 1 passes 10 through.
    EXPECT_EQ(m_toneAdjust.Puts().back(), (test::SPut{0x119, expected, kPutForce, 0})) << wave;
  }
}

// ---- the program edit shell ----

using ProgEditSectionTest = ProgEditFixture;

TEST_F(ProgEditSectionTest, ShellHandsOutTheOscillatorSection) {
  Bind();
  ISection* found = nullptr;
  // Ids from quite different ranges, even the shell's own single listed id 0xFFFF0000, resolve to
  // the oscillator section, so the shell keeps no rows for itself.
  for (int id : {0, 0x302, std::int32_t(0xFFFF0000u), 0x7FFF}) {
    ASSERT_TRUE(m_edit.FindSectionByPID(id, &found));
    EXPECT_EQ(found, &m_edit.Osc());
  }
  EXPECT_EQ(m_edit.GetOSC(), &m_edit.Osc());
  EXPECT_EQ(m_edit.GetParamCount(), 1u);
  EXPECT_EQ(m_edit.GetParamIDByIndex(0), std::int32_t(0xFFFF0000u));
  EXPECT_EQ(m_edit.RawSize(), 3256u);
  PARAMDESC desc{};
  EXPECT_TRUE(m_edit.GetParamDesc(0x302, &desc));
  EXPECT_EQ(desc.data, Osc());
}

// A put on the shell stores the value and sends it once, but posts its event for the shell only.
// The same row put on the child also runs the child's rules, which post a property change for 0x6.
TEST_F(ProgEditSectionTest, PutOnShellNotifiesOnlyTheShell) {
  Bind();
  m_edit.PutParamI(0x2, 1);
  EXPECT_EQ(m_edit.Osc().GetParamI(0x2), 1);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{3, 0x2, 1}}));
  EXPECT_EQ(Events(&m_edit, kSectionEventParamChanged), (std::vector<long>{0x2}));
  EXPECT_TRUE(m_host.m_dispatch.PostedFor(&m_edit.Osc()).empty()) << "the child's rules do not run";

  m_host.m_dispatch.Clear();
  m_edit.Osc().PutParamI(0x2, 0);
  EXPECT_TRUE(Has(Events(&m_edit.Osc(), kSectionEventPropsChanged), 0x6));
}

// A change from the remote side takes the fuller path: both sections are notified and the child's
// rules run. Nothing is sent, since that would echo the change back to its sender.
TEST_F(ProgEditSectionTest, ReceivedChangeIsNotifiedOnBoth) {
  Bind();
  m_edit.OnRcvMIDIParam(0x2, 1, eChgSourceRemote);
  EXPECT_EQ(m_edit.GetParamI(0x2), 1);
  EXPECT_EQ(Events(&m_edit, kSectionEventParamChanged), (std::vector<long>{0x2}));
  EXPECT_EQ(Events(&m_edit.Osc(), kSectionEventParamChanged), (std::vector<long>{0x2}));
  EXPECT_TRUE(Has(Events(&m_edit.Osc(), kSectionEventPropsChanged), 0x6));
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

TEST_F(ProgEditSectionTest, RawPutReinitialisesAndSwitchesTable) {
  Bind();
  // The program becomes a Tessel one after Bind, so the section is still on the ordinary table
  // here. RawPut must make it switch, which shows in the raw size of 416, and must announce the
  // reinitialisation on shell and child alike.
  MakeTesselProgram();
  m_host.m_dispatch.Clear();
  m_edit.RawPut(Program(), 0, 1);
  EXPECT_EQ(m_edit.Osc().RawSize(), 416u);
  EXPECT_TRUE(Has(Events(&m_edit, kSectionEventReinitialized), 0));
  EXPECT_TRUE(Has(Events(&m_edit.Osc(), kSectionEventReinitialized), 0));
}

}  // namespace
}  // namespace Z6200

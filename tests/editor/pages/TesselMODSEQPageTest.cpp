// The Tessel modulation-sequence page on a Tessel program from the simulated synthesizer: its
// parameter ids, controls and bindings, and the enabled states and step ranges that the model's
// descriptions give the controls.

#include <list>
#include <string>

#include "BindingAudit.h"
#include "TesselPageFixture.h"
#include "editor/pages/tessel/TesselProgMODSEQLayer.h"

namespace Z6200::test {
namespace {

using Page = TesselProgMODSEQLayer;

// The tests share one path: Open lays a program under the page, Edit hands a value to the page as
// a control would while FromSynth sends it from the other side, and both run Idle before the test
// reads the controls again. The three sequences repeat the same block of ids 0x100 apart, which
// lets the tests loop over them by index.
class TesselMODSEQPage : public TesselPageFixture {
protected:
  // The sequencer on, all 16 steps, key sync on and every sequence with a destination.
  Page& Open(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x3A00, 1}, {0x3A01, 15}, {0x3A04, 1}, {0x3B00, 2}, {0x3C00, 3}, {0x3D00, 4}};
    // Entries in changes replace the defaults of the same id, and ids not listed above are added.
    for (const auto& [id, value] : changes) values[id] = value;
    return OpenTessel<Page>(values);
  }
  // Sequence and step both count from 0: sequence 2, step 15 gives 0x3B02 + 0x200 + 0xF = 0x3D11.
  int StepId(int sequence, int step) { return 0x3B02 + 0x100 * sequence + step; }
};

TEST_F(TesselMODSEQPage, ParameterIdsByKindSequenceAndStep) {
  // The id mapping needs no program, so the page is built directly and never opened on the bench.
  Page page(&Bench().Synth());
  struct Case {
    int kind, sequence, step, id;
  };
  // Kinds 0 to 5 listed here ignore sequence and step, kinds 6 and 7 add 0x100 per sequence, and
  // kind 8 adds the step as well: {8, 1, 3} gives 0x3B02 + 0x100 + 3 = 0x3C05. A kind outside the
  // known ones gives -1.
  const Case cases[] = {
      {0, 2, 9, 0x3A00}, {1, 0, 0, 0x3A01}, {3, 2, 5, 0x3A03}, {4, 1, 1, 0x3A04},  {5, 0, 0, 0x3A05},
      {6, 1, 7, 0x3C00}, {7, 2, 0, 0x3D01}, {8, 0, 0, 0x3B02}, {8, 2, 15, 0x3D11}, {8, 1, 3, 0x3C05},
      {9, 0, 0, -1},     {-1, 0, 0, -1},    {100, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(page.GetParamId(c.kind, c.sequence, c.step), c.id) << c.kind << " " << c.sequence << " " << c.step;
}

TEST_F(TesselMODSEQPage, ControlsSitInTheirBoxesAndTheStepsFollowTheirDestination) {
  Page& page = Open();
  ExpectPlaces({{0x3A00, 16, 50},
                {0x3A01, 96, 68},
                {0x3A02, 96, 86},
                {0x3A04, 96, 104},
                {0x3A03, 96, 122},
                {0x3A05, 96, 140},
                {0x3B00, 295, 50},
                {0x3B01, 295, 68},
                {0x3D00, 695, 50},
                {0x3D01, 695, 68}});
  // Each sequence's 16 bars one under the other, bound to the 16 ids after its destination's
  // motion.
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 16; ++i) {
      CHfcControl* bar = Control(StepId(s, i));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->GetControlRect().left, 295 + 200 * s);
      EXPECT_EQ(bar->GetControlRect().top, 96 + 18 * i);
      // Kind 6 is the destination's id and the motion follows it, so step 0 lies 2 above: for s =
      // 1 and i = 3, 0x3C00 + 2 + 3 = 0x3C05.
      EXPECT_EQ(page.GetParameterIdByControl(bar).paramId, page.GetParamId(6, s, 0) + 2 + i);
    }
  EXPECT_EQ(page.GetContainerCount(), 5);
  BindingAudit audit;
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselMODSEQPage, EditsReachTheProgramAndTheSynthesizer) {
  Open();
  struct Case {
    int id, value;
  };
  for (const Case& c : {Case{0x3A02, 2}, Case{0x3B01, 1}, Case{0x3C07, -40}, Case{0x3D11, 63}, Case{0x3A05, 4}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    // Marking inside the loop limits the comparison below to this one edit, and a value sent twice
    // would fail it too.
    Bench().Mark();
    Edit(c.id, c.value);
    EXPECT_EQ(Value(c.id), c.value);
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.value});
  }
}

TEST_F(TesselMODSEQPage, TheSequencerSwitchLastStepAndDestinationsTurnStepsOnAndOff) {
  Open();
  const auto sequences = [&](bool enabled) {
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(Enabled(0x3B00 + 0x100 * s), enabled) << s;
      EXPECT_EQ(Enabled(0x3B01 + 0x100 * s), enabled) << s;
      for (int i = 0; i < 16; ++i) EXPECT_EQ(Enabled(StepId(s, i)), enabled) << s << " " << i;
    }
  };
  sequences(true);
  Edit(0x3A00, 0);
  sequences(false);
  // The common settings stay enabled with the sequencer off; without the switch itself nobody
  // could turn it on again from the page.
  for (int id : {0x3A00, 0x3A01, 0x3A02, 0x3A03, 0x3A04, 0x3A05}) EXPECT_TRUE(Enabled(id)) << std::hex << id;
  Edit(0x3A00, 1);
  sequences(true);

  // Last step 7 (shown 8): SEQ2's steps 0 to 7 stay on.
  Edit(0x3A01, 7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Enabled(StepId(1, i)), i <= 7) << i;
  FromSynth(0x3A01, 15);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Enabled(StepId(1, i))) << i;

  // A sequence without a destination has no steps; the others keep theirs.
  Edit(0x3C00, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FALSE(Enabled(StepId(1, i))) << i;
    EXPECT_TRUE(Enabled(StepId(0, i))) << i;
  }
  // The destination list must outlive its steps, since choosing a destination there is the way to
  // get them back.
  EXPECT_TRUE(Enabled(0x3C00));
}

TEST_F(TesselMODSEQPage, KeySyncOffTurnsRunModeOffAndPitchDestinationsNarrowTheSteps) {
  Open();
  EXPECT_TRUE(Enabled(0x3A03));
  Edit(0x3A04, 0);
  EXPECT_FALSE(Enabled(0x3A03));
  // Value 2 enables the run mode just as the initial 1 does, so a test for exactly 1 would be
  // wrong.
  Edit(0x3A04, 2);
  EXPECT_TRUE(Enabled(0x3A03));

  struct Case {
    int destination, min, max;
    bool enabled;
  };
  // The cases run on one page in this order, so the range has to widen again from 24 to 63 after
  // destination 1 and narrow once more for 5.
  for (const Case& c :
       {Case{1, -24, 24, true}, Case{2, -63, 63, true}, Case{5, -24, 24, true}, Case{0, -63, 63, false}}) {
    SCOPED_TRACE(c.destination);
    Edit(0x3B00, c.destination);
    for (int i : {0, 15}) {
      CHfcControl* bar = Control(StepId(0, i));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->IsEnabled(), c.enabled);
      // With destination 0 the bars are disabled and their range is left unchecked, so that row's
      // min and max are not compared.
      if (!c.enabled) continue;
      EXPECT_EQ(bar->GetMinIntValue(), c.min);
      EXPECT_EQ(bar->GetMaxIntValue(), c.max);
    }
    // SEQ2 keeps the full range.
    EXPECT_EQ(Control(StepId(1, 0))->GetMinIntValue(), -63);
  }
}

}  // namespace
}  // namespace Z6200::test

// The current program's tone-adjust block: absolute assignments written into the program by the
// switches and sliders, the controls initialised from a loaded program, the oscillator edits that
// come back into the block, and the order and pauses of the values sent after a load.

#include <string>

#include "ProgEditFixture.h"
#include "model/tables/Tables.h"
#include "sections/ProgToneAdjustSection.h"

namespace Z6200 {
namespace {

using test::CFakePlaySection;
using test::ProgEditFixture;
using test::SParamChange;

constexpr int kPCMTarget = 0xC01;  // the absolute target of assignment 45
constexpr int kAssignPCM = 45;

class ProgToneAdjustSectionTest : public ProgEditFixture {
protected:
  // The block is added as a child under 0x100 to 0x1FF before the edit section is bound, so
  // oscillator edits can find their way back to it. It is bound last, as it takes the edit section
  // as its target.
  void BindWithToneAdjust() {
    m_progPlay.AddChild(0x100, 0x1FF, &m_ta);
    m_edit.Init(&m_host, nullptr, &m_progPlay, m_image.data(), &m_list);
    m_ta.Init(&m_host, TABLEDESC_PROGPLAY, eModeProgPlay, 0, Program(), 4208, INITCHUNK_PROG, &m_edit);
    // Pauses are written to a log instead of being waited for, so the tests run at full speed and
    // can check their number and length.
    m_ta.SetPause([this](std::chrono::milliseconds ms) { m_log.push_back("pause " + std::to_string(ms.count())); });
    for (int sub = 0; sub < 40; ++sub) {
      // Eight switches take three rows each, assignment first, then on/off and value; eight
      // sliders follow with two rows each. All assignments are set to 0, so none left by the
      // initial program interferes.
      const bool assignment = sub < 24 ? sub % 3 == 0 : sub % 2 == 0;
      if (assignment) m_ta.PutParamIEx(0x100 + sub, 0, kPutForce, eChgSourceEditor);
    }
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
  }
  // This overload would hide the base class's Program(), which returns the program bytes, so the
  // using line below brings that one back.
  int Program(int id) { return m_edit.Osc().GetParamI(id); }
  using ProgEditFixture::Program;

  CFakePlaySection m_progPlay;
  CProgToneAdjustSectionImpl m_ta;
  std::vector<std::string> m_log;
};

TEST_F(ProgToneAdjustSectionTest, SwitchWritesItsValueWhileOnAndTheSavedValueWhenOff) {
  BindWithToneAdjust();
  m_edit.Osc().PutParamI(kPCMTarget, 12);
  m_ta.PutParamI(0x100, kAssignPCM);  // switch 0: reset captures 12, switch off
  EXPECT_EQ(m_ta.GetParamI(0x101), 0);
  EXPECT_EQ(CToneAdjustUtil::sm_asProgSwitchValueBuffer[0], 12);

  // While the switch is off, 30 is only stored. Turning it on writes 30 over the captured 12, and
  // turning it off restores the 12 from the buffer.
  m_ta.PutParamI(0x102, 30);
  EXPECT_EQ(Program(kPCMTarget), 12) << "an off switch leaves the program";
  m_host.m_midi.ClearSent();
  m_ta.PutParamI(0x101, 1);
  EXPECT_EQ(Program(kPCMTarget), 30);
  for (const SParamChange& p : m_host.m_midi.ParamChanges()) EXPECT_NE(p.id, kPCMTarget) << "never sent";
  m_ta.PutParamI(0x101, 0);
  EXPECT_EQ(Program(kPCMTarget), 12);
}

TEST_F(ProgToneAdjustSectionTest, SliderWritesTheProgramAndOscillatorEditsComeBack) {
  BindWithToneAdjust();
  m_ta.PutParamI(0x118, kAssignPCM);  // slider 0
  m_ta.PutParamI(0x119, 44);
  EXPECT_EQ(Program(kPCMTarget), 44);
  m_edit.Osc().PutParamI(kPCMTarget, 7);
  EXPECT_EQ(m_ta.GetParamI(0x119), 7);
}

TEST_F(ProgToneAdjustSectionTest, InitialisingNeverWritesTheProgram) {
  BindWithToneAdjust();
  m_edit.Osc().PutParamI(kPCMTarget, 21);
  // Rows 0x103 to 0x105 are assignment, state and value of switch 1. They are forced in silently,
  // as a loaded program would bring them, so nothing is captured until InitToneAdjust, which turns
  // the switch off and saves the program's 21.
  m_ta.PutParamIEx(0x103, kAssignPCM, kPutForce, eChgSourceEditor);
  m_ta.PutParamIEx(0x104, 1, kPutForce, eChgSourceEditor);
  m_ta.PutParamIEx(0x105, 60, kPutForce, eChgSourceEditor);
  m_host.m_dispatch.Clear();
  m_ta.InitToneAdjust();
  EXPECT_EQ(m_ta.GetParamI(0x104), 0);
  EXPECT_EQ(m_ta.GetParamI(0x105), 60) << "values untouched";
  EXPECT_EQ(CToneAdjustUtil::sm_asProgSwitchValueBuffer[1], 21);
  EXPECT_EQ(Program(kPCMTarget), 21);
  EXPECT_TRUE(Events(&m_edit.Osc(), kSectionEventParamChanged).empty());
}

TEST_F(ProgToneAdjustSectionTest, PCMMultisampleControlsAreSentLastAfterPauses) {
  BindWithToneAdjust();
  m_ta.PutParamIEx(0x118, 40, kPutForce, eChgSourceEditor);  // slider 0: [OSC1] MS/DKit Select
  m_ta.PutParamIEx(0x109, 43, kPutForce, eChgSourceEditor);  // switch 3: [OSC1] MS/DKit Max #
  m_ta.PutParamIEx(0x100, 42, kPutForce, eChgSourceEditor);  // switches 0 and 5: Min #
  m_ta.PutParamIEx(0x10F, 42, kPutForce, eChgSourceEditor);
  m_ta.SendToneAdjustValues();
  const auto sent = m_host.m_midi.ParamChanges();
  // One value is sent for each of the 16 controls: the on/off row of a switch and the value row of
  // a slider. Thus switch 3 appears as 0x10A, switch 5 as 0x110 and slider 0 as 0x119.
  ASSERT_EQ(sent.size(), 16u);
  std::vector<int> order;
  for (const SParamChange& p : sent) {
    EXPECT_EQ(p.section, 2u);
    order.push_back(p.id);
  }
  // Held back: switch 3 (43), switch 5 (42), slider 0 (40), in that order, after 13 others.
  EXPECT_EQ(std::vector<int>(order.end() - 3, order.end()), (std::vector<int>{0x10A, 0x110, 0x119}));
  EXPECT_NE(std::find(order.begin(), order.end() - 3, 0x101), order.end() - 3) << "the earlier Min # goes first";
  // There is one pause for each held-back control. Switch 0 shares assignment 42 with switch 5,
  // but only the later of the two is held back, so there are three pauses and not four.
  EXPECT_EQ(m_log, (std::vector<std::string>{"pause 200", "pause 200", "pause 200"}));
}

TEST_F(ProgToneAdjustSectionTest, TesselProgramSendsEverythingAtOnce) {
  MakeTesselProgram();
  BindWithToneAdjust();
  m_ta.PutParamIEx(0x118, 40, kPutForce, eChgSourceEditor);
  m_ta.SendToneAdjustValues();
  const auto sent = m_host.m_midi.ParamChanges();
  ASSERT_EQ(sent.size(), 16u);
  EXPECT_EQ(sent.front().id, 0x101);
  // With a Tessel program, assignment 40 is not held back. The values go out in row order, from
  // switch 0 at 0x101 to the last slider's value row, 0x101 + 38 = 0x127, without a pause.
  EXPECT_EQ(sent.back().id, 0x101 + 38);
  EXPECT_TRUE(m_log.empty());
}

TEST_F(ProgToneAdjustSectionTest, TesselFormantControlTakesTheOffsetBack) {
  MakeTesselProgram();
  BindWithToneAdjust();
  m_edit.Osc().PutParamI(0x2600, 4);  // Formant
  m_ta.PutParamI(0x118, 0x26);        // slider 0: oscillator 1 control 2
  // With wave 4 the slider's value lies 64 above the control's, so 80 is written as 16. An edit of
  // the control adds the same 64 on its way back to the slider.
  m_ta.PutParamI(0x119, 80);
  EXPECT_EQ(Program(0x2604), 16);
}

}  // namespace
}  // namespace Z6200

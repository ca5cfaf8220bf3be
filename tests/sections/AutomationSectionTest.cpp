// The automation section forwards by the synthesizer's mode at the moment of the call: continuous
// controls to the real-time controls, switches to the current sound's effect switches.

#include <gtest/gtest.h>

#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "sections/AutomationSection.h"
#include "sections/RTCSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::CFakeSoundSection;
using test::SPut;

// Three recording fakes stand in for the program, combination and multi sections, while the
// real-time controls are the real class. A switch can therefore be checked by the puts a fake
// received, and a knob by the MIDI bytes the host collected.
class AutomationSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_rtc.Init(&m_host, &m_prog, nullptr, &m_combi, nullptr, &m_multi, nullptr);
    m_automation.Init(&m_host, &m_rtc, &m_prog, &m_combi, &m_multi);
  }

  CFakeSectionHost m_host;
  CFakeSoundSection m_prog, m_combi, m_multi;
  CRTCSectionImpl m_rtc;
  CAutomationSectionImpl m_automation;
};

TEST_F(AutomationSectionTest, SwitchesFollowTheRemoteMode) {
  struct Case {
    int mode;
    CFakeSoundSection* section;
    int mfx1;  // target of 0xA000000D
    int ifx3;  // target of 0xA000000A
    int tfx;   // target of 0xA000000F
  };
  // Modes 2 and 3 share the program section and its ids. Mode 1 is absent because it has no switch
  // targets; the next test covers it.
  const Case cases[] = {
      {2, &m_prog, 0x2202, 0x1C07, 0x2501},
      {3, &m_prog, 0x2202, 0x1C07, 0x2501},
      {0, &m_combi, 0x5002, 0x4A07, 0x5301},
      {4, &m_multi, 0x8902, 0x8307, 0x8C01},
  };
  for (const Case& c : cases) {
    m_host.m_remoteMode = c.mode;
    // The program section serves two rows, so without this the mode 3 row would also see the puts
    // of mode 2.
    c.section->ClearPuts();
    EXPECT_EQ(m_automation.PutParamI(int(0xA000000Du), 1), 1);
    m_automation.PutParamI(int(0xA000000Au), 1);
    m_automation.PutParamI(int(0xA000000Fu), 0);
    EXPECT_EQ(c.section->Puts(), (std::vector<SPut>{{c.mfx1, 1, 0xFF, 0}, {c.ifx3, 1, 0xFF, 0}, {c.tfx, 0, 0xFF, 0}}))
        << "mode " << c.mode;
    EXPECT_EQ(m_automation.GetParamI(int(0xA000000Du)), 1);
  }
}

TEST_F(AutomationSectionTest, CombinationEditHasNoSwitchesButKeepsControls) {
  m_host.m_remoteMode = 1;
  // The combination holds a 1 at the MFX1 target, so a read that wrongly fell through to it would
  // return 1, not 0.
  m_combi.Set(0x5002, 1);
  EXPECT_EQ(m_automation.GetParamI(int(0xA000000Du)), 0);
  EXPECT_EQ(m_automation.GetParamS(int(0xA000000Du)).c_str(), std::string("error"));
  EXPECT_EQ(m_automation.PutParamI(int(0xA000000Du), 1), 0);
  EXPECT_TRUE(m_combi.Puts().empty());

  EXPECT_EQ(m_automation.PutParamI(int(0xA0000001u), 100), 100);  // knob A2
  EXPECT_EQ(m_rtc.GetParamI(0x8002), 100);
  EXPECT_EQ(m_automation.GetParamI(int(0xA0000001u)), 100);
  // One control change goes out: status 0xB0 is a control change on the first channel, followed by
  // controller 71 and the value.
  ASSERT_EQ(m_host.m_midi.ShortMsgs().size(), 1u);
  EXPECT_EQ(m_host.m_midi.ShortMsgs()[0].bytes, (std::vector<std::uint8_t>{0xB0, 71, 100}));
}

// Valid ids run from 0xA0000000 to 0xA000000F; the two used here lie one below and one above.
TEST_F(AutomationSectionTest, IdsOutsideTheSixteenReachNothing) {
  m_host.m_remoteMode = 2;
  m_prog.Set(0x11, 2);
  EXPECT_EQ(m_automation.PutParamI(int(0x9FFFFFFFu), 1), 0);  // would be the panel mode
  EXPECT_EQ(m_automation.PutParamI(int(0xA0000010u), 1), 0);
  EXPECT_EQ(m_automation.GetParamI(int(0x9FFFFFFFu)), 0);
  EXPECT_TRUE(m_prog.Puts().empty());
  EXPECT_TRUE(m_host.m_midi.ShortMsgs().empty());
}

TEST_F(AutomationSectionTest, TextsOfRowsOutsideTheRangeComeFromTheTable) {
  // Compared at full length, not through c_str(), so the result must be exactly two NUL
  // characters.
  EXPECT_EQ(m_automation.GetParamS(int(0xA0000010u)), std::string(2, '\0'));
  EXPECT_EQ(m_automation.GetParamCount(), 16u);
  PARAMDESC desc{};
  // Row 8 is IFX1, which agrees with 0xA000000A being IFX3 in the first test.
  ASSERT_TRUE(m_automation.GetParamDesc(int(0xA0000008u), &desc));
  EXPECT_STREQ(desc.name, "IFX1 On/Off");
}

}  // namespace
}  // namespace Z6200

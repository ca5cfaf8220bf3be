// The front panel under the user's hands: wheels reach the simulated synthesizer on the channel of
// the sound mode, All Sound Off silences every channel, the number steps over refused banks and
// empty songs with its pauses, typed tempo and numbers land as typed, knobs write their offset
// values and automate in a recording host, and a press above the keyboard ends an audition.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ClippedLabels.h"
#include "MainWindowBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/controls/XERTCSlider.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlWheel.h"
#include "gui/window/CHfcMouse.h"
#include "model/ParamDesc.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

class FrontPanel : public MainWindowBench {};

constexpr int kPress = int(0x80000000u);

TEST_F(FrontPanel, WheelsSendOnTheChannelOfTheSoundModeAndTheReleasedPitchWheelSendsTheCentre) {
  // The current track of the multi setup plays on channel 5.
  PutMode(4);
  ISoundSection* multi = bench.Synth().GetEditBuffer(4);
  ASSERT_NE(multi, nullptr);
  const int track = multi->GetParamI(0x5900);
  ISection* trackSection = nullptr;
  ASSERT_TRUE(multi->FindSectionByPID(0x2304 + 256 * track, &trackSection));
  trackSection->PutParamI(0x2304 + 256 * track, 5);
  const int global = bench.Synth().GetGlobalChannel() & 0x0F;

  struct Case {
    int mode, wheel, value;
    std::vector<int> sent;  // channel added to the status
    int channel;
  } cases[] = {
      {2, 0, 1270, {0xE0, 0x7F, 0x7F}, global},
      {2, 0, 0, {0xE0, 0x00, 0x00}, global},
      {2, 0, 640, {0xE0, 0x00, 0x40}, global},  // the wheel's rest: the centre, not 8256
      {0, 1, 635, {0xB0, 2, 0}, global},
      {0, 1, 0, {0xB0, 2, 127}, global},
      {0, 1, 1270, {0xB0, 1, 127}, global},
      {4, 0, 640, {0xE0, 0x00, 0x40}, 5},
      {4, 1, 1270, {0xB0, 1, 127}, 5},
      // Global mode plays on the channel of the sound mode last current (multi here).
      {6, 0, 1270, {0xE0, 0x7F, 0x7F}, 5},
  };
  for (const Case& c : cases) {
    if (bench.Synth().GetMode() != c.mode) PutMode(c.mode);
    CHfcControl* wheel = Main().GetWheel(c.wheel);
    Main().OnHfcCtrlIntValueChanged(wheel, c.value);
    std::vector<int> expected = c.sent;
    expected[0] += c.channel;
    EXPECT_EQ(ChannelTraffic(), std::vector<std::vector<int>>{expected}) << c.mode << "/" << c.wheel << "/" << c.value;
    EXPECT_EQ(wheel->GetIntValue(), c.value);
  }
  // Between the ends and the rest the bend rises steadily.
  int previous = -1;
  for (int v = 0; v <= BackgroundLayer::kWheelMax; ++v) {
    const auto m = BackgroundLayer::MakeWheelMessage(0, v, BackgroundLayer::kWheelMax, 0);
    const int bend = m[1] | m[2] << 7;
    ASSERT_GT(bend, previous) << v;
    previous = bend;
  }
}

TEST_F(FrontPanel, LogoMenuRunsAllSoundOffOnEveryChannelOrPostsTheAboutPage) {
  menus.QueueChoice(0);
  Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdLogo), 0, 0, 0);
  ASSERT_EQ(menus.GetShown().size(), 1u);
  EXPECT_EQ(menus.GetShown()[0].texts, (std::vector<std::string>{"All Sound Off", "About " + Main().GetProductName()}));
  std::vector<std::vector<int>> expected;
  for (int channel = 0; channel < 16; ++channel) {
    expected.push_back({0xB0 + channel, 120, 0});
    expected.push_back({0xB0 + channel, 123, 0});
  }
  EXPECT_EQ(ChannelTraffic(), expected);

  menus.QueueChoice(1);
  Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdLogo), 0, 0, 0);
  XECommand command;
  ASSERT_TRUE(Main().PeekCommand(command));
  EXPECT_EQ(command, (XECommand{XECommand::kAbout, 0, 0, 0}));
  EXPECT_TRUE(ChannelTraffic().empty());
}

TEST_F(FrontPanel, StepsOverRefusedBanksAndEmptySongsWithTheirPauses) {
  struct Case {
    int mode;
    SOUNDINDEX from;
    bool up;
    SOUNDINDEX to;
  };
  const int combiBanks = XEUtils::GetBankCount(&bench.Synth(), 0);
  ASSERT_GT(combiBanks, 1);
  const Case cases[] = {
      {2, {0, 5}, true, {0, 6}},
      {2, {0, 5}, false, {0, 4}},
      // Program banks above 23 are refused: down from bank 0 lands on the last program bank, and
      // up from its top wraps to bank 0.
      {2, {0, 0}, false, {23, 127}},
      {2, {23, 127}, true, {0, 0}},
      {2, {3, 127}, true, {4, 0}},
      // Every bank value is accepted in combination mode: the search stops at 255, the last bank.
      {0, {0, 0}, false, {std::uint8_t(combiBanks - 1), 127}},
      {0, {std::uint8_t(combiBanks - 1), 127}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    if (bench.Synth().GetMode() != c.mode) PutMode(c.mode);
    bench.Synth().PutCurSound(c.from);
    Idle();
    clock.slept = 0;
    const int number = c.up ? Main().ProgramNumberInc() : Main().ProgramNumberDec();
    Idle();
    EXPECT_EQ(number, c.to.number) << c.mode << " " << int(c.from.bank) << ":" << int(c.from.number);
    EXPECT_EQ(bench.Synth().GetCurSound(), c.to) << c.mode << " " << int(c.from.bank) << ":" << int(c.from.number);
    EXPECT_EQ(clock.slept, 50u);
  }

  // Songs 3 and 10 hold data, the others are empty.
  PutMode(4);
  bench.Synth().ClearMultiEmptyStat(-1);
  bench.Synth().SetMultiEmptyStat(3);
  bench.Synth().SetMultiEmptyStat(10);
  bench.Synth().PutCurSound({0, 3});
  Idle();
  EXPECT_EQ(Main().ProgramNumberInc(), 10);
  Idle();
  EXPECT_EQ(bench.Synth().GetCurSound().number, 10);
  EXPECT_EQ(Main().ProgramNumberDec(), 3);
  Idle();
  // Below the lowest song the search runs out at 255.
  EXPECT_EQ(Main().ProgramNumberDec(), 255);

  // The pauses: an arrow press steps (50) and waits 50 more; an arrow key in the number field
  // waits 100 after the step; a hold of the arrow steps again without the extra wait.
  PutMode(2);
  bench.Synth().PutCurSound({0, 10});
  Idle();
  struct Pause {
    int id;
    int how;  // 0 press, 1 arrow key in the number field, 2 hold
    int number;
    unsigned slept;
  } pauses[] = {{BackgroundLayer::kIdArrowUp, 0, 11, 100},
                {BackgroundLayer::kIdArrowDown, 0, 10, 100},
                {BackgroundLayer::kIdProgNumber, 1, 11, 150},
                {BackgroundLayer::kIdArrowUp, 2, 12, 50}};
  for (const Pause& p : pauses) {
    clock.slept = 0;
    CHfcControl* control = Control(p.id);
    if (p.how == 0) {
      EXPECT_FALSE(Main().OnHfcCtrlMouseLButtonDown(control, 0, 0, 0));
    } else if (p.how == 1) {
      EXPECT_TRUE(Main().OnHfcCtrlKeyDown(control, 30, 0, 0));
    } else {
      Main().OnHfcCtrlMouseLButtonLongDown(control, 0, 0, 0);
    }
    Idle();
    EXPECT_EQ(bench.Synth().GetCurSound().number, p.number) << p.id << "/" << p.how;
    EXPECT_EQ(clock.slept, p.slept) << p.id << "/" << p.how;
  }
  EXPECT_EQ(Control(BackgroundLayer::kIdProgNumber)->GetIntValue(), 12);
}

TEST_F(FrontPanel, TypedTempoAndNumberLandAsTyped) {
  struct Tempo {
    const char* text;
    int tempo;
  } tempos[] = {{"120.5", 12050}, {"120.50", 12050}, {"120.05", 12005}, {"120.567", 12056},
                {"90", 9000},     {"abc", 4000},     {"400", 30000}};
  CHfcControl* field = Control(BackgroundLayer::kIdTempo);
  for (const Tempo& t : tempos) {
    Main().OnHfcCtrlPtrValueChanged(field, const_cast<char*>(t.text));
    Idle();
    EXPECT_EQ(XEUtils::GetTempo(&bench.Synth()), t.tempo) << t.text;
  }

  bench.Synth().PutCurSound({2, 0});
  Idle();
  struct Number {
    const char* text;
    int number;
  } numbers[] = {{"42", 42}, {"200", 127}, {"7x", 7}};
  CHfcControl* number = Control(BackgroundLayer::kIdProgNumber);
  for (const Number& n : numbers) {
    clock.slept = 0;
    Main().OnHfcCtrlPtrValueChanged(number, const_cast<char*>(n.text));
    Idle();
    EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{2, std::uint8_t(n.number)})) << n.text;
    EXPECT_EQ(clock.slept, 100u) << n.text;
  }
}

TEST_F(FrontPanel, KnobsWriteTheirRangeAndAutomateOnlyInTheAutomatingGroups) {
  ISection* rtc = bench.Synth().GetRealtimeControl();
  ASSERT_NE(rtc, nullptr);
  struct Case {
    int mode, group;
    bool automates;
  } cases[] = {{2, 2, true}, {2, 3, true}, {0, 2, false}, {0, 3, true}, {2, 0, false}};
  for (const Case& c : cases) {
    if (bench.Synth().GetMode() != c.mode) PutMode(c.mode);
    bench.Synth().PutCurSound({0, 42});  // its knob 3 is assigned
    Idle();
    rtc->PutParamI(0x8000, c.group);
    Idle();
    ASSERT_EQ(rtc->GetParamI(0x8000), c.group);
    RecordedHostCalls().clear();
    const int knob = 2;
    PARAMDESC desc{};
    // Not every group assigns knob 3; where it has a parameter the knob writes from its minimum on.
    const bool described = rtc->GetParamDesc(0x8011 + knob, &desc);
    EXPECT_TRUE(described || c.group == 3) << c.mode << "/" << c.group;
    CHfcControl* control = Control(BackgroundLayer::kIdRealTimeKnob + knob, 0);
    ASSERT_NE(control, nullptr);
    Main().OnHfcCtrlBeginEdit(control);
    Main().OnHfcCtrlIntValueChanged(control, 100);
    Main().OnHfcCtrlEndEdit(control);
    if (described) {
      EXPECT_EQ(rtc->GetParamI(0x8011 + knob), 100 + desc.minValue) << c.mode << "/" << c.group;
    }
    const std::vector<HostCall>& calls = RecordedHostCalls();
    ASSERT_EQ(calls.size(), c.automates ? 3u : 2u) << c.mode << "/" << c.group;
    EXPECT_EQ(calls.front(), (HostCall{audioMasterBeginEdit, knob, 0.0f}));
    EXPECT_EQ(calls.back(), (HostCall{audioMasterEndEdit, knob, 0.0f}));
    if (c.automates) {
      EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
      EXPECT_EQ(calls[1].index, knob);
      EXPECT_GE(calls[1].value, 0.0f);
      EXPECT_LE(calls[1].value, 1.0f);
    }
  }
}

TEST_F(FrontPanel, SwitchesActOnTheirOwnKindOfPress) {
  ISection* rtc = bench.Synth().GetRealtimeControl();
  // Knob-group switch i writes i - 1 in program modes above the first two, i elsewhere.
  struct Group {
    int mode, index, written;
  } groups[] = {{2, 3, 2}, {2, 1, 1}, {0, 3, 3}, {3, 6, 5}};
  for (const Group& g : groups) {
    if (bench.Synth().GetMode() != g.mode) PutMode(g.mode);
    Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdRTKnobSelect + g.index, g.index), 0, 0, 0);
    EXPECT_EQ(rtc->GetParamI(0x8000), g.written) << g.mode << "/" << g.index;
    EXPECT_EQ(Control(BackgroundLayer::kIdRTKnobSelect + g.index, g.index)->GetIntValue(), 1);
  }

  // Scene switches: only the press of one that is off, never a lit one's or a release.
  PutMode(0);
  CHfcControl* scene = Control(BackgroundLayer::kIdSceneSwitch + 5, 5);
  ASSERT_NE(scene, nullptr);
  scene->SetIntValue(0, false);
  Main().OnHfcCtrlIntValueChanged(scene, 0);  // a release
  EXPECT_EQ(scene->GetIntValue(), 0);
  Main().OnHfcCtrlIntValueChanged(scene, kPress);
  EXPECT_EQ(scene->GetIntValue(), 1);
  Main().OnHfcCtrlIntValueChanged(Control(BackgroundLayer::kIdSceneSwitch + 2, 2), kPress | 1);  // lit: ignored
  EXPECT_EQ(scene->GetIntValue(), 1);

  // The drum switch flips on any press and writes the edit buffer of the sound mode.
  CHfcControl* drum = Control(BackgroundLayer::kIdDrumSwitch);
  const int before = drum->GetIntValue();
  Main().OnHfcCtrlIntValueChanged(drum, before);  // a release: nothing
  EXPECT_EQ(drum->GetIntValue(), before);
  Main().OnHfcCtrlIntValueChanged(drum, kPress | before);
  EXPECT_EQ(drum->GetIntValue(), before ? 0 : 1);
  EXPECT_EQ(bench.Synth().GetEditBuffer(0)->GetParamI(0x200A), before ? 0 : 1);
}

TEST_F(FrontPanel, APressAboveTheKeyboardStripEndsTheAudition) {
  struct Case {
    int y;
    bool ends;
  } cases[] = {{527, true}, {528, false}, {10, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(bench.Synth().BeginAudition(AUDCTX(2)));
    ASSERT_TRUE(bench.Synth().GetAuditionState());
    // At the left edge, clear of every control.
    Main().PreMouseLButtonDown(CHfcMouse::sm_pInstance, 2, c.y, 0);
    EXPECT_EQ(bench.Synth().GetAuditionState(), !c.ends) << c.y;
    if (bench.Synth().GetAuditionState()) bench.Synth().EndAudition(false);
    Idle();
  }
}

TEST_F(FrontPanel, TheBrowseSwitchIsDeadOnGlobalAndTheBankMenuSelectsBanks) {
  PutMode(6);
  CHfcControl* browse = Control(BackgroundLayer::kIdBrowseSwitch);
  EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(browse, 0, 0, 0));
  EXPECT_EQ(browse->GetIntValue(), 0);

  PutMode(2);
  bench.Synth().PutCurSound({0, 9});
  Idle();
  menus.QueueChoice(4);
  CHfcControl* bank = Control(BackgroundLayer::kIdBank);
  EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(bank, 0, 0, 0));
  Idle();
  EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{4, 9}));
  ASSERT_EQ(menus.GetShown().size(), 1u);
  EXPECT_TRUE(menus.GetShown()[0].checked[0]);
  // A second press while the first is pending is swallowed.
  EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(bank, 0, 0, 0));
  EXPECT_EQ(menus.GetShown().size(), 1u);
  clock.now += 101;
  Idle();
  EXPECT_EQ(bank->GetIntValue(), 0);
}

TEST_F(FrontPanel, WhileTheSongRunsModeUtilityBrowseAndSoundChangesDoNothing) {
  PutMode(4);
  bench.Synth().ClearMultiEmptyStat(-1);
  for (int song : {0, 1, 2}) bench.Synth().SetMultiEmptyStat(song);
  bench.Synth().PutCurSound({0, 1});
  Idle();
  bench.Sim().SendShort(0xFA, 0, 0, 1);  // the synthesizer's sequencer starts
  for (int tries = 0; tries < 5000 && !bench.Synth().GetSongRunning(); ++tries) {
    bench.Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bench.Synth().GetSongRunning());
  Idle();

  EXPECT_FALSE(Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdModeSwitch + 2, 2), 0, 0, 0));
  EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdUtilitySwitch), 0, 0, 0));
  EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdBrowseSwitch), 0, 0, 0));
  EXPECT_EQ(Control(BackgroundLayer::kIdBrowseSwitch)->GetIntValue(), 0);
  Main().ProgramNumberInc();
  Main().OnHfcCtrlIntValueChanged(Control(BackgroundLayer::kIdProgNumber), 2);
  Idle();
  EXPECT_TRUE(menus.GetShown().empty()) << "no utility menu";
  EXPECT_EQ(bench.Synth().GetMode(), 4);
  EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{0, 1}));

  bench.Sim().SendShort(0xFC, 0, 0, 1);  // and stops
  for (int tries = 0; tries < 5000 && bench.Synth().GetSongRunning(); ++tries) {
    bench.Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Idle();
  Main().ProgramNumberInc();
  Idle();
  EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{0, 2}));
}

}  // namespace
}  // namespace Z6200::test

namespace Z6200::test {
namespace {

// Every label of every page and sub-page of the four main strips shows its whole text, but one: the drum kit's
// mixer sets its lists 80 pixels after the row names, and "Bus (IFX/Output) Select" needs 96 even set closer.
TEST_F(FrontPanel, NoLabelOfAnyPageIsCut) {
  const std::string kNoRoom = "Bus (IFX/Output) Select";
  std::vector<std::string> clipped;
  auto audit = [&](const std::string& where, CTabPageLayer* page) {
    if (!page) return;
    for (const std::string& text : ClippedLabels(*page))
      if (text != kNoRoom) clipped.push_back(where + ": " + text);
  };
  for (int strip = 0; strip < 4; ++strip) {
    CTabControl* tabs = Main().GetMainTab(strip);
    if (!tabs) continue;
    for (int p = 0; p < tabs->GetTabPageCount(); ++p) {
      CTabPageLayer* page = tabs->GetTabPageLayer(p);
      const std::string where = std::to_string(strip) + "/" + std::to_string(p);
      audit(where, page);
      if (CTabControl* sub = page ? page->GetSubTabControl() : nullptr)
        for (int s = 0; s < sub->GetTabPageCount(); ++s)
          audit(where + "/" + std::to_string(s), sub->GetTabPageLayer(s));
    }
  }
  EXPECT_EQ(clipped, std::vector<std::string>());
}

}  // namespace
}  // namespace Z6200::test

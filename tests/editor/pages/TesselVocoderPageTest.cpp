// The Tessel vocoder page on a Tessel program from the simulated synthesizer: its parameter ids,
// groups and bindings, the formant hold values that are only shown, and the modulator's controls
// that the model turns off.

#include <list>
#include <string>

#include "BindingAudit.h"
#include "TesselPageFixture.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/tessel/TesselProgVocorderLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcCtrlCharEditText.h"

namespace Z6200::test {
namespace {

using Page = TesselProgVocorderLayer;

class TesselVocoderPage : public TesselPageFixture {
protected:
  // The defaults switch 0x3E00 on, set the modulator choice 0x3E05 to 0 and give the fourth hold
  // value a number that is easy to recognise.
  Page& Open(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x3E00, 1}, {0x3E05, 0}, {0x4009, 1234}};
    // Assignment lets a case replace a default, which insert would leave as it was.
    for (const auto& [id, value] : changes) values[id] = value;
    return OpenTessel<Page>(values);
  }
  // Every control's enabled state, to see what a change leaves alone.
  std::map<int, bool> EnabledStates() {
    // Controls with a negative id are left out: they can share an id, and the map would keep one
    // state for all of them.
    std::vector<CHfcControl*> controls;
    Bench().Page().GetControlVec(controls);
    std::map<int, bool> states;
    for (CHfcControl* control : controls)
      if (control->GetControlId() >= 0) states[control->GetControlId()] = control->IsEnabled();
    return states;
  }
};

TEST_F(TesselVocoderPage, ParameterIdsByKindAndChannel) {
  // The page is made but never opened, as the id mapping needs neither a window nor a received
  // program.
  Page page(&Bench().Synth());
  struct Case {
    int kind, channel, id;
  };
  // Kinds 23 to 25 depend on the channel, which counts from 0: pan is 0x3F00 + 2 * channel, level
  // 0x3F01 + 2 * channel, and hold value 0x4006 + channel, so channel 3 gives 0x4009. Kinds 2, 13
  // and 22 are given a channel other than 0 to show that it makes no difference. A kind without a
  // parameter gives -1.
  const Case cases[] = {
      {0, 0, 0x2304},   {2, 5, 0x3E00},  {3, 0, -1},       {9, 0, 0x3E07},   {13, 9, 0x4000},
      {17, 0, 0x4002},  {22, 3, 0x3E0C}, {23, 0, 0x3F00},  {23, 15, 0x3F1E}, {24, 4, 0x3F09},
      {24, 15, 0x3F1F}, {25, 3, 0x4009}, {25, 15, 0x4015}, {26, 0, -1},      {-1, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(page.GetParamId(c.kind, c.channel), c.id) << c.kind << " " << c.channel;
}

TEST_F(TesselVocoderPage, GroupsStackUnderTheTitleBarsAndEveryBindingResolves) {
  Page& page = Open();
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  // With a height of 0 the sums below could not show that the title bars are counted in.
  ASSERT_GT(h, 0);
  // Eleven groups, then one per channel from the fixed line 240 on.
  ASSERT_EQ(page.GetContainerCount(), 10 + 16);
  const XEControlContainer* hold = page.GetContainerByIndex(8);
  EXPECT_EQ(hold->y, 2 * h + 150);
  EXPECT_EQ(page.GetContainerByIndex(9)->y, 240);
  const XEControlContainer* fifth = page.GetContainerByIndex(10 + 4);
  EXPECT_EQ(fifth->x, 206);
  EXPECT_EQ(fifth->y, 240 + h);
  EXPECT_EQ(fifth->height, 152 - h);
  // Channel 5's knobs in its box, bound to its pan and level.
  for (int id : {0x3F08, 0x3F09}) {
    CHfcControl* knob = Control(id);
    ASSERT_NE(knob, nullptr);
    EXPECT_NE(std::find(fifth->controls.begin(), fifth->controls.end(), knob), fifth->controls.end());
    EXPECT_EQ(page.GetParameterIdByControl(knob).paramId, id);
  }
  // Every label belongs to its group: all controls are in one.
  std::vector<CHfcControl*> controls;
  page.GetControlVec(controls);
  std::size_t members = 0;
  // The memberships of all groups are added up, so a control left out of its group makes the sum
  // too small.
  for (int i = 0; i < page.GetContainerCount(); ++i) members += page.GetContainerByIndex(i)->controls.size();
  EXPECT_EQ(members, controls.size());
  ExpectPlaces({{0x2304, 96, 7 + h + 5},
                {0x2305, 297, 7 + h + 5},
                {0x3E02, 96, 2 * h + 100},
                {0x3E03, 96, 2 * h + 115},
                {0x3E04, 96, 2 * h + 130},
                {0x3E07, 295, 2 * h + 85}});

  // No own ids are given, so an id from 0x10000 on passes only as a label whose partner is on the
  // page.
  BindingAudit audit;
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselVocoderPage, EditsReachTheProgramAndTheSynthesizer) {
  Open();
  struct Case {
    int id, value;
  };
  // The cases include a negative value and the first and last kinds of channel id: 0x3F1E is the
  // pan of channel 16, 0x3F09 the level of channel 5.
  for (const Case& c : {Case{0x3E03, 2}, Case{0x4000, -2}, Case{0x3F1E, 10}, Case{0x3F09, 99}, Case{0x2305, 1}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    Bench().Mark();
    Edit(c.id, c.value);
    EXPECT_EQ(Value(c.id), c.value);
    // Exactly one message is expected, so an edit that is sent twice fails too.
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.value});
  }
}

TEST_F(TesselVocoderPage, TheFormantHoldValuesAreShownButNeverWritten) {
  Open();
  auto* fourth = dynamic_cast<CHfcCtrlCharEditText*>(Control(0x4009));
  ASSERT_NE(fourth, nullptr);
  // With no listener the field has nobody to report an edit to.
  EXPECT_EQ(fourth->m_pListener, nullptr);
  const auto shown = [&] { return std::string(static_cast<const char*>(fourth->GetPtrValue())); };
  // The number is padded with zeros to five digits.
  EXPECT_EQ(shown(), "01234");
  FromSynth(0x4009, 2000);
  EXPECT_EQ(shown(), "02000");

  int x = 0, y = 0;
  PageBench::CentreOf(fourth, &x, &y);
  Bench().Mark();
  // A drag upwards and then two quick clicks on the same spot try the ways in which a field could
  // be edited by mouse.
  Bench().Drag(x, y, x, y - 40);
  Bench().Press(x, y);
  Bench().Release(x, y);
  Bench().Press(x, y);
  Bench().Release(x, y);
  Bench().Idle();
  // The whole list must be empty, so a write to some other parameter would be noticed as well.
  EXPECT_TRUE(Bench().ReceivedSinceMark().empty());
  EXPECT_EQ(Value(0x4009), 2000);
  EXPECT_EQ(shown(), "02000");
}

TEST_F(TesselVocoderPage, TheModulatorPicksWhichOfItsControlsApplyAndTheSwitchNone) {
  Open();
  // 0x3E05 at 0 enables 0x3E06 alone. At 1 it enables 0x3E07 and 0x3E08 instead.
  const auto modulator = [&](bool source, bool formant, bool playMode) {
    EXPECT_EQ(Enabled(0x3E06), source);
    EXPECT_EQ(Enabled(0x3E07), formant);
    EXPECT_EQ(Enabled(0x3E08), playMode);
  };
  modulator(true, false, false);
  Edit(0x3E05, 1);  // formant motion
  modulator(false, true, true);
  Edit(0x3E05, 0);
  modulator(true, false, false);
  // The states are taken just before the switch 0x3E00 goes off, and the whole map is compared, so
  // a control that greys out with the switch is caught wherever it is on the page.
  const std::map<int, bool> before = EnabledStates();
  Edit(0x3E00, 0);
  EXPECT_EQ(EnabledStates(), before);
}

}  // namespace
}  // namespace Z6200::test

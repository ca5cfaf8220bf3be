// The play pages' form sub-pages on the page bench, against a program received from the simulated
// synthesizer: the play mixer, tone adjust, Plexa RTC and drum-track forms and their bindings; the
// tone-adjust slots following their assignments and carrying two-state targets; the mixer's
// oscillator rows; the drum track's "DKit" bus.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/window/CHfcWindow.h"
#include "model/ParamDesc.h"
#include "model/RemoteImage.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

constexpr eMode kPlay = eMode(2);

// Tests that open several pages do so on one bench, one after another, so each page is hidden
// before the next is opened. No test deletes a page: Open() hands it to the bench through Adopt().
class PlaySubPage : public ::testing::Test {
protected:
  // A sub-page built as the play pages build theirs: target mode 2, its form, "Background_SubTab".
  template <typename Page>
  Page& Open(Page* page, int formId, std::map<int, int> program = {}) {
    // The mode is entered and the program received before the page is created, so the controls are
    // first filled from the values under test. The map pairs parameter ids with values: {{0x0, 1}}
    // prepares a program whose oscillator mode is 1.
    Bench().EnterMode(2);
    Bench().PrepareProgram(program);
    page->SetTargetMode(kPlay);
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing form is
    // recorded as a failure and Create() is skipped.
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(formId);
    EXPECT_NE(form, nullptr);
    if (form) {
      EXPECT_TRUE(page->Create(*form, &Bench().Window(), "Background_SubTab"));
    }
    Bench().Window().AddLayer(page, false);
    page->Move(PageBench::kPageX, PageBench::kPageY + 160, false);
    Bench().Adopt(page);
    return *page;
  }
  // A program of the Tessel bank selected: the oscillator mode parameter itself only takes the PCM
  // modes.
  void MakeTesselProgram() {
    Bench().Synth().PutCurSound(SOUNDINDEX{eBankIF, 0});
    Bench().ReceiveCurrentProgram();
    Bench().Idle();
  }
  static std::string Text(CHfcControl* control) {
    auto* label = dynamic_cast<XEStaticText*>(control);
    const void* text = label ? label->GetPtrValue() : nullptr;
    return text ? static_cast<const char*>(text) : "<none>";
  }
  // Keeps the order of arrival and any repeats, so comparing with a one-element vector proves that
  // exactly one write of this id arrived since the last Mark(), and an empty vector that none did.
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : Bench().ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }
  PageBench& Bench() {
    if (!bench) bench = std::make_unique<PageBench>();
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

TEST_F(PlaySubPage, EachFormBuildsItsItemsAndEveryBindingResolvesInProgramPlay) {
  struct Case {
    int formId, items;
    CTabPageLayer* page;
    int probeId, x, y;  // one control and its place on the sub-page
  };
  Bench();
  // The pages are all constructed here but opened one by one in the loop. Two probe ids are
  // computed from a block base: 0x118 + 2 * 7 is 0x126, and 0x1340 + 8 * 7 + 7 is 0x137F.
  const Case cases[] = {
      {1032, 85, new CProgPlayMixerTabPageLayer(&Bench().Synth(), "Background_SubTab"), 0x706, 470, 209},
      {1033, 87, new CProgToneAdjustTabPageLayer(&Bench().Synth(), "Background_SubTab"), 0x118 + 2 * 7, 420, 190},
      {1034, 179, new CTabPageLayer(&Bench().Synth(), "Background_SubTab"), 0x1340 + 8 * 7 + 7, 747, 192},
      {1035, 77, new CProgBasicDrumTrackTabPageLayer(&Bench().Synth(), ""), 0x1A14, 678, 190},
  };
  const BindingAudit audit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formId);
    CTabPageLayer& page = Open(c.page, c.formId);
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(c.formId);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, c.items);
    EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
    EXPECT_EQ(audit.CheckForm(page, *form), std::vector<std::string>{});
    CHfcControl* probe = page.GetControlById(c.probeId, 0);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetControlRect().left, c.x);
    EXPECT_EQ(probe->GetControlRect().top, c.y);
    page.Hide(false);
  }
}

// --- Tone adjust ---------------------------------------------------------------------------------

class ToneAdjust : public PlaySubPage {
protected:
  CProgToneAdjustTabPageLayer& Open(std::map<int, int> program = {}) {
    return PlaySubPage::Open(new CProgToneAdjustTabPageLayer(&Bench().Synth(), "Background_SubTab"),
                             CProgToneAdjustTabPageLayer::kFormId, program);
  }
  void Put(CTabPageLayer& page, int id, int value) {
    page.PutParamValue(kPlay, id, value);
    Bench().Idle();
  }
  // The slots' value controls, by value id.
  static std::map<int, CHfcControl*> ValueControls(CTabPageLayer& page) {
    std::map<int, CHfcControl*> controls;
    // Slots come in two shapes. The first eight take three ids each, assignment, switch and value,
    // from 0x100, so their values are 0x102, 0x105 and on to 0x117. The next eight take two,
    // assignment and value, from 0x118, giving 0x119 to 0x127.
    for (int id = 0x102; id <= 0x117; id += 3) controls[id] = page.GetControlById(id, 0);
    for (int id = 0x119; id <= 0x127; id += 2) controls[id] = page.GetControlById(id, 0);
    return controls;
  }
};

TEST_F(ToneAdjust, ASwitchOnATwoStateTargetCarriesItsStateIntoTheReadOnlyValue) {
  CProgToneAdjustTabPageLayer& page = Open();
  Put(page, 0x100, 31);  // an on/off target
  PARAMDESC desc{};
  ASSERT_TRUE(page.GetParamDesc(&desc, kPlay, 0x102));
  EXPECT_NE(desc.flags & kParamFlagsLocked, 0u) << "the value of a two-state slot is read-only";
  // The last state is on, which matters for the plain write after the loop: that write asks for 0,
  // so a value still at 1 shows it had no effect.
  for (int on : {1, 0, 1}) {
    SCOPED_TRACE(on);
    Bench().Mark();
    // Only the switch 0x101 is changed, through the page's control handler. The value 0x102 has to
    // follow by the page's own doing and reach the synthesizer once.
    page.OnHfcCtrlIntValueChanged(page.GetControlById(0x101, 0), on);
    Bench().Idle();
    EXPECT_EQ(page.GetParamValue(kPlay, 0x102), on);
    EXPECT_EQ(ReceivedValues(0x102), std::vector<int>{on});
  }
  // A plain write cannot reach it.
  page.PutParamValue(kPlay, 0x102, 0);
  EXPECT_EQ(page.GetParamValue(kPlay, 0x102), 1);

  // A slot whose target is not two-state keeps its value when switched.
  Put(page, 0x103, 1);
  Put(page, 0x105, 5);
  Bench().Mark();
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x104, 0), 1);
  Bench().Idle();
  EXPECT_EQ(page.GetParamValue(kPlay, 0x105), 5);
  EXPECT_EQ(ReceivedValues(0x105), std::vector<int>{});
}

TEST_F(ToneAdjust, AnAssignChangeRebuildsOnlyItsSlotAndTheTypeTextShowsTheKind) {
  CProgToneAdjustTabPageLayer& page = Open();
  // This slot has its assignment at 0x11E and its value at 0x11F. Its type text is 0x26E00 plus
  // the assignment's offset from 0x100, here 0x1E, which gives 0x26E1E.
  Put(page, 0x118 + 2 * 3, 0);
  std::map<int, CHfcControl*> before = ValueControls(page);
  EXPECT_EQ(Text(page.GetControlById(0x26E00 + 24 + 2 * 3, 0)), "------");

  Put(page, 0x118 + 2 * 3, 25);  // a listed value: the slider's value becomes a list
  std::map<int, CHfcControl*> after = ValueControls(page);
  // Control pointers serve as identity: of the sixteen value controls only 0x11F may be a
  // different object after the assignment changed, and the other fifteen must be the very same
  // objects.
  for (const auto& [id, control] : before) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    ASSERT_NE(after[id], nullptr);
    if (id == 0x119 + 2 * 3) {
      EXPECT_NE(after[id], control);
      EXPECT_NE(dynamic_cast<XEDropdownList*>(after[id]), nullptr);
      EXPECT_EQ(after[id]->GetControlRect().left, 591);
      EXPECT_EQ(after[id]->GetControlRect().top, 64 + 18 * 3);
    } else {
      EXPECT_EQ(after[id], control);
    }
  }
  EXPECT_EQ(Text(page.GetControlById(0x26E00 + 24 + 2 * 3, 0)), "Abs");
  Put(page, 0x100 + 3 * 2, 1);
  EXPECT_EQ(Text(page.GetControlById(0x26E00 + 3 * 2, 0)), "Rel");

  // A change outside the block refreshes bound controls only.
  before = ValueControls(page);
  // 0x200 lies outside the tone-adjust ids 0x100 to 0x127. The section handler is called directly,
  // and all sixteen value controls must survive it.
  ISection* section = page.GetParamSection(kPlay, 0x200);
  ASSERT_NE(section, nullptr);
  page.OnSectionParamChanged(section, 0x200);
  Bench().Idle();
  EXPECT_EQ(ValueControls(page), before);
}

TEST_F(ToneAdjust, TheTypeTextsFollowTheTesselClassificationForATesselProgram) {
  struct Case {
    int oscMode, assign;
    const char* kind;
  };
  // PCM programs first: once a Tessel program is selected the bench stays in its bank.
  const Case cases[] = {{0, 23, "Rel"}, {0, 40, "Abs"}, {3, 23, "------"}, {3, 40, "Abs"}, {3, 26, "Rel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oscMode << " " << c.assign);
    // Mode 3 is reached by selecting a program of the Tessel bank, so the prepared program holds 0
    // for those cases. The ASSERT on GetOscMode() confirms the switch before any text is judged.
    CProgToneAdjustTabPageLayer& page = Open({{0x0, c.oscMode == 3 ? 0 : c.oscMode}});
    if (c.oscMode == 3) MakeTesselProgram();
    ASSERT_EQ(page.GetOscMode(0), c.oscMode);
    Put(page, 0x118, c.assign);
    page.InitAllControls();
    EXPECT_EQ(Text(page.GetControlById(0x26E18, 0)), c.kind);
    page.Hide(false);
  }
}

// --- Play mixer ----------------------------------------------------------------------------------

TEST_F(PlaySubPage, TheMixerRowsFollowTheOscillatorModeAndATesselRowStaysHiddenAfterAShow) {
  struct Case {
    int oscMode;
    const char* osc1;
    bool osc2Shown, osc2Enabled, osc2ControlsShown;
  };
  // Only mode 1 enables the second row. Modes 0 and 2 leave it visible but disabled, and mode 3
  // hides it together with its controls, which is why the enabled state is not checked there.
  const Case cases[] = {
      {0, "OSC 1", true, false, true},
      {1, "OSC 1", true, true, true},
      {2, "OSC 1", true, false, true},
      {3, "TESSEL", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oscMode);
    // For the Tessel case the page opens on a program in mode 1, where the second row is visible
    // and enabled, so its hiding must come from the program change that follows.
    auto& page = Open(new CProgPlayMixerTabPageLayer(&Bench().Synth(), "Background_SubTab"),
                      CProgPlayMixerTabPageLayer::kFormId, {{0x0, c.oscMode == 3 ? 1 : c.oscMode}});
    if (c.oscMode == 3) MakeTesselProgram();
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass ? "after a second show" : "first show");
      CHfcControl* osc2 = page.GetControlById(CProgPlayMixerTabPageLayer::kOsc2LabelId, 0);
      ASSERT_NE(osc2, nullptr);
      EXPECT_EQ(Text(page.GetControlById(CProgPlayMixerTabPageLayer::kOsc1TextId, 0)), c.osc1);
      EXPECT_EQ(osc2->IsShown(), c.osc2Shown);
      if (c.osc2Shown) {
        EXPECT_EQ(osc2->IsEnabled(), c.osc2Enabled);
      }
      for (int id : CProgPlayMixerTabPageLayer::kOsc2Ids) {
        CHfcControl* control = page.GetControlById(id, 0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->IsShown(), c.osc2ControlsShown) << std::hex << id;
      }
      page.Hide(false);
      page.Show(false);
      Bench().Idle();
    }
    page.Hide(false);
  }
}

TEST_F(PlaySubPage, TheMixerFollowsAnOscillatorModeEditedElsewhere) {
  auto& page = Open(new CProgPlayMixerTabPageLayer(&Bench().Synth(), "Background_SubTab"),
                    CProgPlayMixerTabPageLayer::kFormId, {{0x0, 1}});
  // This pointer is used across both mode changes, so the test also relies on the page updating
  // the row in place and not rebuilding it.
  CHfcControl* osc2 = page.GetControlById(CProgPlayMixerTabPageLayer::kOsc2LabelId, 0);
  ASSERT_NE(osc2, nullptr);
  EXPECT_TRUE(osc2->IsEnabled());
  // The program edit section is not the mixer's own mode: it hears it through its extra sink.
  Bench().SendFromSynth(3, 0x0, 0);
  Bench().Idle();
  EXPECT_FALSE(osc2->IsEnabled());
  EXPECT_TRUE(page.GetControlById(0x18, 0)->IsShown()) << "a single oscillator leaves the OSC2 row visible";
  page.PutParamValue(eMode(3), 0x0, 1);
  Bench().Idle();
  EXPECT_TRUE(osc2->IsEnabled());
}

// --- Drum track ----------------------------------------------------------------------------------

TEST_F(PlaySubPage, DKitIsOfferedOnlyWhileTheDrumTrackProgramIsADrumProgram) {
  // The current program is a drum program; the one after it is not.
  auto& page = Open(new CProgBasicDrumTrackTabPageLayer(&Bench().Synth(), ""), CProgBasicDrumTrackTabPageLayer::kFormId,
                    {{0x0, 2}});
  const SOUNDINDEX current = Bench().Synth().GetCurSound();
  // Programs are numbered in one sequence of 128 per bank, which is the form 0x1A00 is written in
  // below: bank 1, number 5 is 133. Adding one at number 127 therefore moves to number 0 of the
  // next bank, and the division and remainder by 128 split the sum again.
  const int drums = current.bank * 128 + current.number;
  const int other = drums + 1;
  ASSERT_EQ(Bench().Synth().GetProgramMode(current.bank, current.number), 2);
  ASSERT_NE(Bench().Synth().GetProgramMode(other / 128, other % 128), 2);

  auto* list = dynamic_cast<XEDropdownList*>(page.GetControlById(CProgBasicDrumTrackTabPageLayer::kBusSelectId, 0));
  ASSERT_NE(list, nullptr);
  page.SetRedrawFlag(true);
  Bench().Idle();
  // The pointers are compared, not the flags: the list reads the page's own array, so flags the
  // page changes in place are seen by the list at once.
  ASSERT_EQ(list->GetEnableParameterList(), page.GetBusSelectEnableList()) << "handed over on the first refresh";
  EXPECT_EQ(list->GetEnableParameterCount(), 14);

  auto entries = [&] { return std::vector<bool>(list->GetEnableParameterList(), list->GetEnableParameterList() + 14); };
  std::vector<bool> all(14, true), noKit(14, true);
  noKit[0] = false;
  struct Step {
    int id, value;
    eMode mode;
    std::vector<bool> expected;
  };
  // The drum track first points at the neighbour, so entry 0 goes off, then back at the current
  // program. The last two steps leave 0x1A00 alone and change the mode of the current program
  // itself, from 2 to 0 and back, which must switch the same entry.
  const Step steps[] = {
      {0x1A00, other, kPlay, noKit},
      {0x1A00, drums, kPlay, all},
      {0x0, 0, eMode(3), noKit},  // the current program stops being a drum program
      {0x0, 2, eMode(3), all},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.id << " " << std::dec << s.value);
    page.PutParamValue(s.mode, s.id, s.value);
    Bench().Idle();
    EXPECT_EQ(entries(), s.expected);
  }
}

}  // namespace
}  // namespace Z6200::test

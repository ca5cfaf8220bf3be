// The Tessel pitch page on the page bench, against a Tessel program received from the simulated
// synthesizer: its controls and bindings, its edits, and OSC1's names and list states by wave and
// modulation type, right after creation and after each change.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/tessel/TesselProgPitchLayer.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using Page = TesselProgPitchLayer;

// The label hands out its text as an untyped pointer, hence the cast. A missing label reads as
// "(none)", which differs from the page's own "---", so a comparison fails with a clear text
// instead of a crash.
std::string Text(XEStaticText* label) {
  return label ? static_cast<const char*>(label->GetPtrValue()) : "(none)";
}

// Each test goes through Open and then talks to the page directly, calling Idle itself where it
// needs the replay. A test that wants a fresh start resets bench, and the next call of Bench
// builds a new one.
class TesselPitchPage : public ::testing::Test {
protected:
  // The program is in place before the page is constructed, so the page's first state already
  // comes from these values.
  Page& Open(std::map<int, int> values = {}) {
    Bench().EnterMode(3);
    Bench().PrepareTesselProgram(values);
    return Bench().Open(new Page(&Bench().Synth()));
  }
  CHfcControl* Control(Page& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control;
  }
  // Order and repeats are kept, so comparing with a one-element vector also proves that the value
  // was sent once.
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : Bench().ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }
  // The setup counts only for the call that creates the bench; later calls return the existing one
  // and ignore the argument.
  PageBench& Bench(sim::CSimSynth::Setup setup = {}) {
    if (!bench) bench = std::make_unique<PageBench>(std::set<std::string>{}, true, setup);
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

TEST_F(TesselPitchPage, ControlsSitInTheirGroupsAndEveryBindingResolves) {
  Page& page = Open();
  struct Place {
    int id, x, y, w;  // w 0: not checked
  };
  // The vibrato bar's narrower width picks the five-digit skin of the same frame.
  const Place places[] = {
      {0x2600, 76, 32, 0},   {0x2601, 76, 50, 0},   {0x2602, 226, 32, 0},   {0x2603, 226, 76, 96},
      {0x2604, 226, 94, 96}, {0x2700, 403, 32, 0},  {0x2703, 553, 50, 96},  {0x2802, 700, 68, 96},
      {0x2500, 126, 144, 96}, {0x2503, 126, 180, 96}, {0x2502, 296, 162, 96}, {0x2505, 126, 256, 96},
      {0x2506, 126, 274, 0},
  };
  for (const Place& p : places) {
    CHfcControl* control = Control(page, p.id);
    // Control has already recorded the failure, so the loop goes on to check the remaining places.
    if (!control) continue;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
    if (p.w) {
      EXPECT_EQ(control->GetControlRect().right - control->GetControlRect().left, p.w) << std::hex << p.id;
    }
  }
  // The VTRX wave selector shares control 2's spot.
  ASSERT_NE(page.GetVTRXSelector(), nullptr);
  EXPECT_EQ(page.GetVTRXSelector()->GetControlRect().left, 226);
  EXPECT_EQ(page.GetVTRXSelector()->GetControlRect().top, 94);
  EXPECT_EQ(page.GetParameterIdByControl(page.GetVTRXSelector()).paramId, Page::kVTRXWaveId);
  // Virtual patch rows 1-8: source, destination, intensity, 18 pixels apart.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Row 1 lies at 137 + 25 = 162 and row 8 at 162 + 18 * 7 = 288.
    const int y = 137 + 25 + 18 * (n - 1);
    // Each row owns a block of 0x100 ids, with source, destination and intensity at offsets 0, 1
    // and 2: row 8 uses 0x3900 to 0x3902.
    const int base = 0x3200 + 0x100 * (n - 1);
    const int xs[3] = {404 + 22, 537 + 22, 670 + 22};
    for (int k = 0; k < 3; ++k) {
      CHfcControl* control = Control(page, base + k);
      if (!control) continue;
      EXPECT_EQ(control->GetControlRect().left, xs[k]);
      EXPECT_EQ(control->GetControlRect().top, y);
      EXPECT_EQ(page.GetParameterIdByControl(control).paramId, base + k);
    }
  }
  EXPECT_EQ(BindingAudit{}.Check(page), std::vector<std::string>{});
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselPitchPage, EditsReachTheProgramAndTheSynthesizer) {
  // Both parameters start at 0, so the edits to 4 and 12 are real changes.
  Page& page = Open({{0x2600, 0}, {0x2702, 0}});
  Bench().Mark();
  page.OnHfcCtrlIntValueChanged(Control(page, 0x2600), 4);
  page.OnHfcCtrlIntValueChanged(Control(page, 0x2702), 12);
  Bench().Idle();
  EXPECT_EQ(page.GetParamValue(eMode(3), 0x2600), 4);
  EXPECT_EQ(page.GetParamValue(eMode(3), 0x2702), 12);
  EXPECT_EQ(ReceivedValues(0x2600), std::vector<int>{4});
  EXPECT_EQ(ReceivedValues(0x2702), std::vector<int>{12});
}

// What the page should show for one wave and modulation type. ExpectOsc leaves vtrxShown to its
// callers, because that state settles only with the idle replay.
struct OscCase {
  int wave, modType;
  const char* control1;
  const char* control2;
  bool control1Shown, modListEnabled, audioInEnabled, vtrxShown;
};

// Other tests pick rows by index, so the order matters: row 2 is wave 3 and row 3 is wave 2. The
// modulation list is enabled for waves 0 to 3, the audio input list for wave 7 alone, and the VTRX
// selector shows for wave 6 alone.
const OscCase kOscCases[] = {
    {0, 0, "Waveform Modulation", "LFO1 Modulation Intensity", true, true, false, false},
    {1, 1, "Cross Modulation Depth", "LFO1 Modulation Intensity", true, true, false, false},
    {3, 2, "Unison Detune", "Unison Phase", true, true, false, false},
    {2, 3, "VPM Depth", "VPM Harmonics", true, true, false, false},
    {4, 0, "Formant Width", "Formant Offset", true, false, false, false},
    {5, 0, "Resonance", "LPF/HPF Mix", true, false, false, false},
    {6, 0, "---", "Wave Select", false, false, false, true},
    {7, 0, "Gain", "Balance", true, false, true, false},
};

// A failed ASSERT returns from this helper only; the calling test carries on with its next
// statement.
void ExpectOsc(Page& page, const OscCase& c) {
  EXPECT_EQ(Text(page.GetCtrl1NameLabel()), c.control1);
  EXPECT_EQ(Text(page.GetCtrl2NameLabel()), c.control2);
  ASSERT_NE(page.GetCtrl1NameLabel(), nullptr);
  EXPECT_EQ(page.GetCtrl1NameLabel()->IsShown(), c.control1Shown);
  ASSERT_NE(page.GetOSCModList(), nullptr);
  EXPECT_EQ(page.GetOSCModList()->IsEnabled(), c.modListEnabled);
  ASSERT_NE(page.GetAudioInList(), nullptr);
  EXPECT_EQ(page.GetAudioInList()->IsEnabled(), c.audioInEnabled);
}

TEST_F(TesselPitchPage, NamesAndListStatesAreRightFromCreation) {
  for (const OscCase& c : kOscCases) {
    SCOPED_TRACE(testing::Message() << c.wave << " " << c.modType);
    // A new bench and page for each case make the names come from creation, not from a change on a
    // page that was already open.
    bench.reset();
    Page& page = Open({{0x2600, c.wave}, {0x2601, c.modType}});
    ExpectOsc(page, c);
    EXPECT_EQ(page.GetVTRXSelector()->IsShown(), c.vtrxShown);
    EXPECT_EQ(page.GetControlById(Page::kControl2Id, 0)->IsShown(), !c.vtrxShown);
  }
}

TEST_F(TesselPitchPage, AWaveOrModulationChangeRenamesTheControlsAtOnce) {
  Page& page = Open({{0x2600, 3}, {0x2601, 2}});
  ExpectOsc(page, kOscCases[2]);
  // The modulation type alone: the names follow before the idle replay.
  page.OnHfcCtrlIntValueChanged(Control(page, 0x2601), 3);
  EXPECT_EQ(Text(page.GetCtrl1NameLabel()), "VPM Depth");
  EXPECT_EQ(Text(page.GetCtrl2NameLabel()), "VPM Harmonics");
  // Wave 6 hides the control 1 name and wave 7 follows it, so the name also has to come back.
  for (const OscCase& c : {kOscCases[4], kOscCases[6], kOscCases[7], kOscCases[5]}) {
    SCOPED_TRACE(c.wave);
    page.OnHfcCtrlIntValueChanged(Control(page, 0x2600), c.wave);
    // The first check proves that the edit itself renames the controls, the second that the replay
    // does not undo it.
    ExpectOsc(page, c);
    Bench().Idle();
    ExpectOsc(page, c);
    // Which of control 2 and the VTRX selector shows is the section's flags, after the replay;
    // the "Control 1" caption stays.
    EXPECT_EQ(page.GetVTRXSelector()->IsShown(), c.vtrxShown);
    EXPECT_EQ(page.GetControlById(Page::kControl2Id, 0)->IsShown(), !c.vtrxShown);
  }
  // A wave written by other means renames them too.
  page.PutParamValue(eMode(3), 0x2600, 0);
  Bench().Idle();
  EXPECT_EQ(Text(page.GetCtrl2NameLabel()), "LFO1 Modulation Intensity");
  EXPECT_TRUE(page.GetOSCModList()->IsEnabled());
}

TEST_F(TesselPitchPage, NamesOutsideTheTablesReadAsDashes) {
  struct Case {
    int wave, modType;
    const char* control1;
  };
  // Waves -1 and 8 lie just outside the range 0 to 7, and types 4 and -1 just outside 0 to 3. Wave
  // 4 keeps its name even with type 9, because its name does not depend on the type.
  const Case cases[] = {{-1, 0, "---"}, {8, 0, "---"}, {0, 4, "---"}, {2, -1, "---"}, {4, 9, "Formant Width"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Page::GetCtrl1Label(c.wave, c.modType), c.control1) << c.wave << " " << c.modType;
    // Only agreement is checked here: the second name must be dashes exactly when the first one
    // is.
    EXPECT_EQ(Page::GetCtrl2Label(c.wave, c.modType) == "---", std::string(c.control1) == "---");
  }
}

TEST_F(TesselPitchPage, TheDestinationRangeFollowsTheTesselBoard) {
  for (const auto& [extension, top] : std::vector<std::pair<std::uint8_t, int>>{{0x10, 14}, {0x11, 41}}) {
    SCOPED_TRACE(top);
    bench.reset();
    sim::CSimSynth::Setup setup;
    setup.extension = extension;
    // This call must come before Open, whose own call of Bench would otherwise create the bench
    // with the default setup.
    Bench(setup);
    Page& page = Open();
    PARAMDESC desc{};
    // 0x3501 is the destination of patch row 4: 0x3200 + 0x100 * 3, plus 1. Its upper limit is
    // read from the parameter's description, not from the control.
    ASSERT_TRUE(page.GetParamDesc(&desc, eMode(3), 0x3501));
    EXPECT_EQ(desc.maxValue, top);
  }
}

}  // namespace
}  // namespace Z6200::test

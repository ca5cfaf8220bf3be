// The combination and multi play pages on the page bench, against the simulated synthesizer's
// current combination and multi setup: the track rows and boxes with their bindings and forms, the
// MIDI lights by channel and mode, track selection and the multi setup's current track, track shift,
// the jumps from the boxes to the edit pages, and the Plexa sub-page bases (GE names, the group
// pop-ups, switch toggles and typed values with their repairs, the scene sub-page's remap).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"
#include "editor/pages/combimulti/CPlexaRTCModeTabPageLayers.h"
#include "editor/pages/combimulti/CombiPlayLayer.h"
#include "editor/pages/combimulti/MultiPlayLayer.h"
#include "editor/pages/combimulti/PlayPageParts.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEEditTabSelector.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "sections/PlexaGE.h"

namespace Z6200::test {
namespace {

// Stands in for the main window: records the jumps the page asks for.
class JumpRecorder : public XELayerBase, public IXEEditTabSelector {
public:
  // The defaulted equality lets a test compare a whole list of jumps, so a missing, extra or
  // reordered jump shows as a mismatch.
  struct Jump {
    int mode, page, sub;
    bool operator==(const Jump&) const = default;
  };
  void SelectEditTabPage(eMode mode, int page, int sub) override { jumps.push_back({mode, page, sub}); }
  std::vector<Jump> jumps;
};

// The bench is a member, so each test starts with its own, and it outlives the locals of the test
// body. A page handed to the bench must therefore not keep a pointer to such a local when the body
// ends.
class CombiMultiPages : public ::testing::Test {
protected:
  // A value written into the editor's edit buffer of the mode and sent to the synthesizer.
  void Put(int mode, int id, int value) { PutInEditBuffer(bench, mode, id, value); }

  // The track numbers (1-16) whose lights were lit by the note.
  std::vector<int> Flashed(CombiMultiLayerBase& page, unsigned char status) {
    // Clearing the lights first keeps a flash left from an earlier call out of the result. The
    // status byte is a note-on with the channel counted from zero in its low four bits, so 0x92
    // plays on channel 3.
    for (CMMPCtrlFlash* light : page.GetMIDIIndicators()) light->SetIntValue(0, false);
    page.OnMidiIn(status, 60, 100);
    std::vector<int> lit;
    for (std::size_t i = 0; i < page.GetMIDIIndicators().size(); ++i)
      if (page.GetMIDIIndicators()[i]->GetRemainingTime() > 0) lit.push_back(static_cast<int>(i) + 1);
    return lit;
  }
  // Writes the channel parameter of all sixteen tracks, which lies at offset 4 of blocks 0x100
  // apart. With base 0x2400, track 4 (t = 3) is written at 0x2704. Call it after entering the mode
  // whose base is passed.
  void SetChannels(int mode, int base) {
    // Tracks 1-16 on channels 1, 2, 3, 16(global, combination only), 3, 1, ...
    const int channels[16] = {0, 1, 2, 16, 2, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // The value 16 exists for a combination only, so a multi setup gets 15 in its place. Track 4
    // then sits on channel 16 there, which the multi part of the lights test relies on.
    for (int t = 0; t < 16; ++t) Put(mode, base + 0x100 * t + 4, mode == 4 && channels[t] == 16 ? 15 : channels[t]);
  }

  PageBench bench;
};

TEST_F(CombiMultiPages, PerTrackIdsAndTrackCountsFollowTheTargetMode) {
  struct Case {
    int mode, tracks, base0, base15;
  };
  // Bases are 0x100 apart, so track index 15 lies 0xF00 above index 0: 0x2400 becomes 0x3300.
  // Modes 0 and 1 share one layout, and mode 2 stands for a mode without tracks, where both the
  // count and the bases must be zero.
  const Case cases[] = {{0, 16, 0x2400, 0x3300}, {1, 16, 0x2400, 0x3300}, {4, 16, 0x2300, 0x3200}, {2, 0, 0, 0}};
  for (const Case& c : cases) {
    CombiMultiLayerBase page(&bench.Synth(), eMode(c.mode), false);
    EXPECT_EQ(page.GetNumTracks(), c.tracks) << c.mode;
    EXPECT_EQ(page.GetBaseId(0), c.base0) << c.mode;
    EXPECT_EQ(page.GetBaseId(15), c.base15) << c.mode;
  }
}

TEST_F(CombiMultiPages, PlayPagesBuildTheirRowsBoxesAndSubPagesAndBindEverything) {
  bench.EnterMode(0);
  CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
  ASSERT_EQ(combi.GetContainerCount(), 18);
  ASSERT_EQ(combi.GetMIDIIndicators().size(), 16u);
  // Rows fill two columns of eight, downwards first. Index 10 falls in the second column at x = 8
  // + 270 = 278 and y = 6 + 15 * 2 = 36.
  for (int t = 0; t < 16; ++t) {
    XEControlContainer* row = combi.GetContainerByIndex(t);
    EXPECT_EQ(row->x, 8 + 270 * (t / 8));
    EXPECT_EQ(row->y, 6 + 15 * (t % 8));
    EXPECT_FALSE(row->framed);
    EXPECT_EQ(row->controls.size(), 4u);
    EXPECT_EQ(combi.GetParameterIdByControlId(0x2401 + 0x100 * t, 0).paramId, 0x2401 + 0x100 * t);
  }
  // The boxes must follow the sixteen rows, because other tests here fetch them by position, 16
  // for the Plexa box and 17 for the effect box.
  EXPECT_EQ(combi.GetContainerByIndex(16)->index, PlayPage::kPlexaBox);
  EXPECT_EQ(combi.GetContainerByIndex(17)->index, PlayPage::kEffectBox);
  // The box controls show their parameters and never hear the user.
  for (int id : {0x1000, 0x1C00, 0x4A00, 0x4A05, 0x5001, 0x5301}) {
    CHfcControl* control = combi.GetControlById(id, 0);
    ASSERT_NE(control, nullptr) << std::hex << id;
    EXPECT_EQ(control->m_pListener, nullptr) << std::hex << id;
  }
  EXPECT_NE(combi.GetControlById(0x2B705 + 4, 0), nullptr);
  EXPECT_NE(combi.GetControlById(0x2BD03, 0), nullptr);
  // The audit returns one string per complaint, so comparing with an empty list prints the
  // offending bindings when the check fails.
  BindingAudit audit;
  EXPECT_EQ(audit.Check(combi), std::vector<std::string>());
  CTabControl* strip = combi.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  for (int i = 0; i < strip->GetTabPageCount(); ++i) {
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    EXPECT_EQ(sub->GetTargetMode(), eMode(0));
    EXPECT_EQ(audit.Check(*sub), std::vector<std::string>()) << i;
  }
  std::list<MenuItemInfo> menu;
  combi.GetMenuItemInfoList(menu);
  ASSERT_EQ(menu.size(), 16u);
  EXPECT_EQ(menu.front().text, "Write Combination...");
  combi.Hide(false);

  // No switch to mode 4 comes before this page, so the checks below cover how it is built and
  // bound, not how it reacts to a playing multi setup.
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  ASSERT_EQ(multi.GetContainerCount(), 18);
  EXPECT_TRUE(multi.GetContainerByIndex(3)->framed);
  EXPECT_EQ(multi.GetTrackShiftContainers(0).size(), 8u);
  EXPECT_EQ(multi.GetTrackShiftContainers(1).size(), 8u);
  // A shift group holds eight consecutive track containers, so entry 2 of group 1 is container 8 +
  // 2 = 10.
  EXPECT_EQ(multi.GetTrackShiftContainers(1)[2], multi.GetContainerByIndex(10));
  EXPECT_EQ(audit.Check(multi), std::vector<std::string>());
  for (int i = 0; i < multi.GetSubTabControl()->GetTabPageCount(); ++i)
    EXPECT_EQ(audit.Check(*multi.GetSubTabControl()->GetTabPageLayer(i)), std::vector<std::string>()) << i;
  menu.clear();
  multi.GetMenuItemInfoList(menu);
  ASSERT_EQ(menu.size(), 15u);
  EXPECT_EQ(menu.back().text, "Transmit 1 SEQ");
}

TEST_F(CombiMultiPages, ParamIdsOfBothPagesIncludingLabelsAndOutOfRangeTypes) {
  CombiPlayLayer combi(&bench.Synth());
  MultiPlayLayer multi(&bench.Synth());
  struct Case {
    int type, index, combiId, multiId;
  };
  // For type 0 the index is the track, so index 3 gives 0x2400 + 0x300 = 0x2700 in a combination
  // and 0x2600 in a multi setup. The last two rows lie just outside the known types, 11 above and
  // -1 below, and must give -1.
  const Case cases[] = {
      {0, 3, 0x2700, 0x2600}, {1, 15, 0x3301, 0x3201},  {2, 0, 0x2402, 0x2302},    {3, 4, 0x4A04, 0x8304},
      {4, 1, 0x5001, 0x8901}, {5, 7, 0x5300, 0x8C00},   {6, 2, 0x4A07, 0x8307},    {7, 1, 0x5003, 0x8903},
      {8, 3, 0x5301, 0x8C01}, {9, 4, 0x2B709, 0x2F009}, {10, 0, 0x2BD03, 0x2F603}, {10, 2, 0x2BD03, 0x2F605},
      {11, 0, -1, -1},        {-1, 0, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.type, c.index), c.combiId) << c.type << " " << c.index;
    EXPECT_EQ(multi.GetParamId(c.type, c.index), c.multiId) << c.type << " " << c.index;
  }
  // A label carries its switch's id plus the label offset.
  EXPECT_EQ(combi.GetParamId(9, 2), combi.GetParamId(6, 2) + 0x26D00);
  // Worked through: type 7, index 1 is 0x8903 in a multi setup, and adding 0x26D00 gives 0x2F603,
  // the label id in the table above.
  EXPECT_EQ(multi.GetParamId(10, 0), multi.GetParamId(7, 1) + 0x26D00);
}

TEST_F(CombiMultiPages, LightsFlashByChannelOnlyOnAShownPageOfAPlayingCombinationOrMultiSetup) {
  bench.EnterMode(0);
  SetChannels(0, 0x2400);
  CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
  // Channel 3: timbres on channel 3 and the one on the global channel.
  EXPECT_EQ(Flashed(combi, 0x92), (std::vector<int>{3, 4, 5}));
  // Tracks 1 and 6 hold channel value 0. Track 4, set to the global channel, lights here as it did
  // for channel 3.
  EXPECT_EQ(Flashed(combi, 0x90), (std::vector<int>{1, 4, 6}));
  EXPECT_EQ(combi.GetMIDIIndicators()[0]->GetRemainingTime(), 249);
  bench.EnterMode(1);  // combination edit flashes as combination play
  EXPECT_EQ(Flashed(combi, 0x92), (std::vector<int>{3, 4, 5}));
  combi.Hide(false);
  EXPECT_EQ(Flashed(combi, 0x92), std::vector<int>());
  // The page is shown again before the mode changes, so the empty result that follows can only
  // come from the mode and not from the page being hidden.
  combi.Show(false);
  bench.EnterMode(2);
  EXPECT_EQ(Flashed(combi, 0x92), std::vector<int>());
  combi.Hide(false);

  bench.EnterMode(4);
  SetChannels(4, 0x2300);
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  // A multi track has no global channel: only the tracks on channel 3.
  EXPECT_EQ(Flashed(multi, 0x92), (std::vector<int>{3, 5}));
  // Track 4 was stored as 15 for the multi setup, which is channel 16 on the wire. The next check
  // does the same for track 16, stored as 14 and heard on channel 15.
  EXPECT_EQ(Flashed(multi, 0x9F), (std::vector<int>{4}));
  EXPECT_EQ(Flashed(multi, 0x9E), (std::vector<int>{16}));
  bench.EnterMode(6);
  EXPECT_EQ(Flashed(multi, 0x92), std::vector<int>());
}

TEST_F(CombiMultiPages, AnIndicatorPressSelectsItsTrackAndTheMultiSetupsCurrentTrackRoundTrips) {
  bench.EnterMode(0);
  CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
  bench.Mark();
  combi.OnHfcCtrlMouseLButtonDown(combi.GetMIDIIndicators()[9], 1, 1, 0);
  EXPECT_EQ(combi.GetActiveContainerIndex(), 9);
  // Selecting a track in a combination stays on the page. The current-track parameter 0x5900 must
  // not be sent, in contrast to the multi page below.
  for (const auto& change : bench.ReceivedSinceMark()) EXPECT_NE(change.id, 0x5900);
  // Any other control selects nothing.
  combi.OnHfcCtrlMouseLButtonDown(combi.GetControlById(0x2401, 0), 1, 1, 0);
  EXPECT_EQ(combi.GetActiveContainerIndex(), 9);
  combi.Hide(false);

  bench.EnterMode(4);
  // This page is hidden but stays alive beside the second one, so the test can see that a
  // selection made on one multi page also reaches another that is not on screen.
  MultiPlayLayer& hidden = bench.Open(new MultiPlayLayer(&bench.Synth()));
  hidden.Hide(false);
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  bench.Mark();
  multi.OnHfcCtrlMouseLButtonDown(multi.GetMIDIIndicators()[10], 1, 1, 0);
  EXPECT_EQ(multi.GetActiveContainerIndex(), 10);
  bool sent = false;
  // Other changes may arrive along with the press, so it is enough that one of them carries the
  // new track index 10.
  for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x5900 && change.value == 10;
  EXPECT_TRUE(sent);
  EXPECT_EQ(multi.GetParamValue(eMode(4), 0x5900), 10);
  EXPECT_EQ(hidden.GetActiveContainerIndex(), 10);

  // The synthesizer's own change moves the highlight of every multi page, hidden ones too.
  bench.SendFromSynth(4, 0x5900, 5);
  EXPECT_EQ(multi.GetActiveContainerIndex(), 5);
  EXPECT_EQ(hidden.GetActiveContainerIndex(), 5);
}

TEST_F(CombiMultiPages, TrackShiftShowsOneGroupAndHidesTheOther) {
  bench.EnterMode(4);
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  // True only if all eight containers are shown. The inner check also demands that the lights of
  // tracks 8g to 8g + 7 agree with them, so a container shown without its lights fails at once.
  auto groupShown = [&](int g) {
    bool containers = true, lights = true;
    for (XEControlContainer* c : multi.GetTrackShiftContainers(g)) containers &= c->shown;
    for (int t = 8 * g; t < 8 * g + 8; ++t) lights &= multi.GetMIDIIndicators()[t]->IsShown();
    EXPECT_EQ(containers, lights) << g;
    return containers;
  };
  // Not the opposite of groupShown: a half-shown group is false in both, so a shift that reaches
  // only some of the containers cannot pass.
  auto groupHidden = [&](int g) {
    bool hidden = true;
    for (XEControlContainer* c : multi.GetTrackShiftContainers(g)) hidden &= !c->shown;
    return hidden;
  };
  multi.TrackShift(1);
  EXPECT_TRUE(groupShown(1));
  EXPECT_TRUE(groupHidden(0));
  EXPECT_TRUE(multi.GetRedrawFlag());
  multi.TrackShift(0);
  EXPECT_TRUE(groupShown(0));
  EXPECT_TRUE(groupHidden(1));
  // An index that names no group hides both, since neither of them matches it.
  multi.TrackShift(2);
  EXPECT_TRUE(groupHidden(0));
  EXPECT_TRUE(groupHidden(1));
}

TEST_F(CombiMultiPages, EffectBoxBandsLeadToTheirPagesAndSubPages) {
  struct Case {
    int dy, page, sub;
  };
  // Most rows come in pairs around a band's edge. Offset 68 still leads to page 8, sub-page 6, 69
  // to 72 lead to page 8, sub-page 0, and 73 is the first to lead to page 9, sub-page 1.
  const Case cases[] = {{0, 8, 2},  {13, 8, 2}, {14, 8, 3}, {68, 8, 6}, {69, 8, 0},  {72, 8, 0},  {73, 9, 1},
                        {80, 9, 1}, {87, 9, 2}, {98, 9, 2}, {99, 9, 0}, {104, 9, 0}, {105, 9, 3}, {121, 9, 3}};
  for (const Case& c : cases) {
    // Starting from -1, which is no expected page or sub-page, makes an output that was left unset
    // show up as a failure.
    int page = -1, sub = -1;
    PlayPage::EffectBoxTarget(c.dy, &page, &sub);
    EXPECT_EQ(page, c.page) << c.dy;
    EXPECT_EQ(sub, c.sub) << c.dy;
  }
}

TEST_F(CombiMultiPages, APressOnABoxJumpsOnlyInThePagesOwnMode) {
  bench.EnterMode(0);
  CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
  JumpRecorder main;
  CTabControl strip;
  // The page is given only the strip, so the strip is placed under the recorder to give the page's
  // jump requests a way to reach it.
  main.CHfcWindowLayer::AddControl(static_cast<IHfcLayerControl*>(&strip), false);
  combi.SetOwnerTabControl(&strip);
  XEControlContainer* fx = combi.GetContainerByIndex(17);
  XEControlContainer* plexa = combi.GetContainerByIndex(16);
  combi.OnHfcMouseLButtonDown(nullptr, fx->x + 60, fx->y + 80, 0);         // MFX1 row
  combi.OnHfcMouseLButtonDown(nullptr, fx->x + fx->width, fx->y + 70, 0);  // right edge: still the box
  combi.OnHfcMouseLButtonDown(nullptr, plexa->x + 2, plexa->y + 2, 0);
  combi.OnHfcMouseLButtonDown(nullptr, 10, 10, 0);  // a track container
  combi.OnHfcMouseLButtonDown(nullptr, 5, 300, 0);  // no container
  // Five presses give three jumps, because the track container and the empty spot lead nowhere.
  // The recorded mode is 1, combination edit, although the page belongs to mode 0. Offset 80 in
  // the effect box gives page 9, sub-page 1, and offset 70 gives page 8, sub-page 0.
  EXPECT_EQ(main.jumps, (std::vector<JumpRecorder::Jump>{{1, 9, 1}, {1, 8, 0}, {1, 7, 0}}));
  main.jumps.clear();
  bench.EnterMode(1);  // combination edit: the boxes do nothing
  combi.OnHfcMouseLButtonDown(nullptr, fx->x + 60, fx->y + 80, 0);
  EXPECT_TRUE(main.jumps.empty());
  // The strip is a local of this test while the page was handed to the bench, so the link is cut
  // before the strip goes away.
  combi.SetOwnerTabControl(nullptr);
  combi.Hide(false);

  bench.EnterMode(4);
  MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
  multi.SetOwnerTabControl(&strip);
  fx = multi.GetContainerByIndex(17);
  multi.OnHfcMouseLButtonDown(nullptr, fx->x + 60, fx->y + 110, 0);
  EXPECT_EQ(main.jumps, (std::vector<JumpRecorder::Jump>{{4, 9, 3}}));
  multi.SetOwnerTabControl(nullptr);
  // The recorder is declared before the strip and so is destroyed after it. Taking the strip out
  // first keeps the recorder from holding a pointer to a dead control.
  main.CHfcWindowLayer::RemoveControl(static_cast<IHfcLayerControl*>(&strip), false);
}

// --- Plexa sub-page bases --------------------------------------------------------------------------

// A small form of Plexa controls on the combination's common block: the eight group pop-ups, three
// assign pop-ups, a dynamic-MIDI switch and a text field on another.
std::vector<UI_FORMINFO> PlexaForm() {
  std::vector<UI_FORMINFO> items;
  // The test on the first two letters gives the switch image to "push" alone; "popupmenu" also
  // starts with p but differs in the second letter.
  auto add = [&](const char* cls, int id, int x, int y, int w) {
    items.push_back(
        UI_FORMINFO{cls, "", cls[0] == 'p' && cls[1] == 'u' ? "Switch_ON_L" : "", 1027, id, x, y, w, 13, 0, nullptr});
  };
  items.push_back(UI_FORMINFO{"bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200, 0, nullptr});
  for (int g = 0; g < 8; ++g) add("popupmenu", 0x0D76 + g, 20, 28 + 18 * g, 96);
  add("popupmenu", 0x0D7E, 220, 28, 154);
  add("popupmenu", 0x0D81, 220, 46, 154);
  add("popupmenu", 0x0D7F, 220, 100, 154);
  add("push", 0x0D36, 220, 64, 13);
  add("edittext", 0x0D56, 220, 82, 40);
  return items;
}

TEST_F(CombiMultiPages, PlexaPagesNameTheGEParametersGreyPEAndRepairAfterEveryEdit) {
  bench.EnterMode(0);
  // These values are in place before any page exists, so the page must pick them up when it is
  // created. A group's type lies at 0x0D76 plus the group and its first assign at 0x0D7E plus the
  // group, which makes 0x0D79 and 0x0D81 both belong to group 3.
  Put(0, 0x1000, 5);  // module A's GE
  Put(0, 0x0D79, 1);  // group 3: PE with the time signature
  Put(0, 0x0D81, 0);
  Put(0, 0x0D76, 4);  // group 0: Trigger
  Put(0, 0x0D77, 0);  // group 1: off
  Put(0, 0x0D7E, 1);
  Put(0, 0x0D36, 0);
  // The two switches start in opposite states, so turning on 0x0D36 later has something to clear
  // here.
  Put(0, 0x0D56, 1);
  std::vector<UI_FORMINFO> items = PlexaForm();
  // The form takes a raw pointer to the items, so the vector has to stay alive and unchanged in
  // size while the form is in use.
  UI_FORMINFO form{"Layer", "", "", 1031, -1, 0, 0, 559, 230, static_cast<int>(items.size()), items.data()};

  // With -1 as the last constructor argument the page builds no name labels, and updating them
  // must then cope with an empty list.
  auto* none = new CCombiPlexaTabPageLayer(&bench.Synth(), "", -1);
  none->SetTargetMode(eMode(0));
  ASSERT_TRUE(none->Create(form, &bench.Window(), "Background_SubTab_Large"));
  bench.Adopt(none);
  EXPECT_TRUE(none->GetGEParamLabels().empty());
  none->UpdateGEParamLabel();
  none->Hide(false);

  auto* page = new CCombiPlexaTabPageLayer(&bench.Synth(), "", 0);
  page->SetTargetMode(eMode(0));
  ASSERT_TRUE(page->Create(form, &bench.Window(), "Background_SubTab_Large"));
  bench.Adopt(page);
  ASSERT_EQ(page->GetGEParamLabels().size(), 32u);
  const auto set = ePCMSET(CPCMVersionHolder::m_version.load());
  // The labels stand in two columns of sixteen. Label 17 is the second of the right column, at x =
  // 28 + 391 = 419 and y = 40 + 17 = 57. The expected names are asked of PlexaGE for the loaded
  // set instead of being written out here.
  for (int i = 0; i < 32; ++i) {
    XEStaticText* label = page->GetGEParamLabels()[i];
    EXPECT_EQ(label->GetControlRect().left, 28 + 391 * (i / 16)) << i;
    EXPECT_EQ(label->GetControlRect().top, 40 + 17 * (i % 16)) << i;
    std::string name;
    PlexaGE::GetGEParameterName(set, 5, i, name);
    EXPECT_EQ(std::string(static_cast<const char*>(label->GetPtrValue())), name) << i;
  }
  Put(0, 0x1000, 700);
  // The update is called by hand, so this proves that it reads the current GE number again, not
  // that the write alone triggers it.
  page->UpdateGEParamLabel();
  std::string name;
  PlexaGE::GetGEParameterName(set, 700, 0, name);
  EXPECT_EQ(std::string(static_cast<const char*>(page->GetGEParamLabels()[0]->GetPtrValue())), name);

  // "PE" is greyed in every group but the one holding it.
  for (int g = 0; g < 8; ++g) {
    // Entry 1 is PE, which one group at a time may hold; it stays enabled in group 3 so that its
    // own choice remains selectable. Entry 4, Trigger, is the contrast: group 0 holds it, yet it
    // stays enabled everywhere.
    EXPECT_EQ(page->GetGroupEnableFlags(g)[1], g == 3) << g;
    EXPECT_TRUE(page->GetGroupEnableFlags(g)[4]) << g;
  }
  // The item texts depend on the type of the group that the pop-up belongs to, so the three
  // pop-ups below, for a Trigger group, a PE group and a group that is off, must list different
  // things.
  auto* trigger = static_cast<XEDropdownList*>(page->GetControlById(0x0D7E, 0));
  std::string text;
  ASSERT_TRUE(trigger->GetItemText(text, 0));
  EXPECT_EQ(text, "Quantize Triggers");
  ASSERT_TRUE(trigger->GetItemText(text, 1));
  EXPECT_EQ(text, "Quantize Window");
  auto* pe = static_cast<XEDropdownList*>(page->GetControlById(0x0D81, 0));
  ASSERT_TRUE(pe->GetItemText(text, 0));
  EXPECT_EQ(text, "Time Signature");
  // Group 1 is off: its type has no assigns.
  auto* off = static_cast<XEDropdownList*>(page->GetControlById(0x0D7F, 0));
  ASSERT_TRUE(off->GetItemText(text, 0));
  EXPECT_EQ(text, "-----");

  // Press toggles, release writes nothing; switching one dynamic-MIDI switch on clears the fifth
  // group's.
  CHfcControl* sw = page->GetControlById(0x0D36, 0);
  ASSERT_NE(sw, nullptr);
  bench.Mark();
  // The top bit marks a press and the low bit carries the switch's present state. 0x80000000 turns
  // an off switch on, 0x80000001 turns an on switch off, and a plain 1 without the top bit is the
  // release.
  page->OnHfcCtrlIntValueChanged(sw, static_cast<int>(0x80000000u));
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D36), 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D56), 0);
  page->OnHfcCtrlIntValueChanged(sw, 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D36), 1);
  page->OnHfcCtrlIntValueChanged(sw, static_cast<int>(0x80000001u));
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D36), 0);
  // A typed value gets the same repair: the fifth group's switch clears the first group's.
  Put(0, 0x0D36, 1);
  PARAMDESC desc{};
  ASSERT_TRUE(page->GetParamDesc(&desc, eMode(0), 0x0D56));
  // The text for "on" comes from the parameter's own converter, so the typed string is one the
  // page can turn back into 1 whatever wording is in use. It is kept in a named string because the
  // page receives a pointer into it.
  std::string on = desc.converter ? std::string(desc.converter->Format(1).c_str()) : "1";
  page->OnHfcCtrlPtrValueChanged(page->GetControlById(0x0D56, 0), on.data());
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D56), 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x0D36), 0);
  // A choice in a pop-up is written as it stands (the edit buffer then reads the sound back).
  bench.Mark();
  page->OnHfcCtrlIntValueChanged(page->GetControlById(0x0D7E, 0), 2);
  bool chosen = false;
  for (const auto& change : bench.ReceivedSinceMark()) chosen |= change.id == 0x0D7E && change.value == 2;
  EXPECT_TRUE(chosen);
}

TEST_F(CombiMultiPages, TheSceneSubPageFollowsModuleSelectToModuleBAndBack) {
  bench.EnterMode(0);
  Put(0, 0x0D05, 0);
  // Written before the page exists and while module select is still 0, so the value can appear on
  // the page only once the controls have moved to the 0x1700 block.
  Put(0, 0x1700 + 0x40, 77);  // module B, scene 1, slider 1
  const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(1091);
  ASSERT_NE(form, nullptr);
  auto* page = new CCombiPlexaRTCTabPageLayer(&bench.Synth(), "Background_SubTab");
  page->SetTargetMode(eMode(0));
  ASSERT_TRUE(page->Create(*form, &bench.Window(), "Background_SubTab"));
  bench.Adopt(page);
  // Counts the ids of a 128-entry block that have a control and whose control is bound to that
  // same id. A control that was renumbered but kept its old binding is not counted.
  auto boundBlock = [&](int base) {
    int count = 0;
    for (int i = 0; i < 128; ++i) {
      CHfcControl* control = page->GetControlById(base + i, 0);
      if (control && page->GetParameterIdByControl(control).paramId == base + i) ++count;
    }
    return count;
  };
  EXPECT_EQ(boundBlock(0x0F00), 128);
  // An id in module B's block counts as a scene parameter even while the page shows the 0x0F00
  // block; module select itself does not.
  EXPECT_TRUE(page->IsSceneParam(0x1742));
  EXPECT_FALSE(page->IsSceneParam(0x0D05));

  Put(0, 0x0D05, 2);  // "B"
  EXPECT_EQ(page->GetSceneOwner(), 2);
  EXPECT_EQ(boundBlock(0x1700), 128);
  // Zero here shows that the same controls were moved to the other block, with none left behind on
  // the old ids.
  EXPECT_EQ(boundBlock(0x0F00), 0);
  EXPECT_EQ(page->GetControlById(0x1740, 0)->GetIntValue(), 77);

  Put(0, 0x0D05, 0);
  EXPECT_EQ(boundBlock(0x0F00), 128);
  EXPECT_EQ(boundBlock(0x1700), 0);
  // A refresh re-binds in place.
  page->SetRedrawFlag(true);
  // The idle pass serves the redraw request set just before, and the full count afterwards shows
  // that the refresh lost no binding.
  bench.Idle();
  EXPECT_EQ(boundBlock(0x0F00), 128);
}

}  // namespace
}  // namespace Z6200::test

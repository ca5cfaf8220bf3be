// The combination and multi common and EQ pages on the page bench, against the simulated
// synthesizer's current combination and multi setup: layout, ids and bindings in both modes, edits
// reaching the synthesizer, the multi setup's current track (framing EQ columns, never a common
// panel), track selection by a light, track shift and the page menus with and without the
// drum-pattern name entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "ClippedLabels.h"
#include "CombiMultiBenchValues.h"
#include "CombiMultiZonePageSupport.h"
#include "PageBench.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "model/StringConverter.h"

namespace Z6200::test {
namespace {

using Common = CombiMultiCommonLayer;

// Google Test builds a new fixture for each test, so edits, open pages and the current mode of one
// test don't carry over to the next. The bench owns the synthesizer object whose address the pages
// are given, and as a fixture member it outlives the references the tests hold to their pages.
class CommonAndEQPages : public ::testing::Test {
protected:
  PageBench bench;
};

// GetParamId is asked on pages that were only constructed, never opened, so the mapping has to
// work without a bench mode or any built controls.
TEST_F(CommonAndEQPages, CommonParamIdsFollowTheTableOfEachMode) {
  CombiCommonLayer combi(&bench.Synth());
  MultiCommonLayer multi(&bench.Synth());
  struct Case {
    int type, pad, slot, combiId, multiId;
  };
  // Pads lie 0x100 apart and a pad's slots 2 apart, note before velocity: pad 7, slot 7 of the
  // combination is 0x300 + 7 * 0x100 + 7 * 2 = 0xA0E for the note and 0xA0F for the velocity, and
  // pad 3's channel is 0x600 + 0x10. The multi ids listed lie 0x100 lower, except the switch and
  // slider ones, which lie 0x103 lower (0x10A against 0x7). -1 stands for no parameter: the input
  // channel in a combination, and a type below or past the enumeration in both modes.
  const Case cases[] = {
      {Common::kPadVelocity, 7, 7, 0xA0F, 0x90F},
      {Common::kPadNote, 7, 7, 0xA0E, 0x90E},
      {Common::kPadChannel, 3, 0, 0x610, 0x510},
      {Common::kPadNote, 0, 0, 0x300, 0x200},
      {Common::kPadMode, 0, 0, 0x200, 0x100},
      {Common::kPatternBank, 0, 0, 0x2000, 0x1F00},
      {Common::kShift, 0, 0, 0x2009, 0x1F09},
      {Common::kMIDIInputCh, 0, 0, -1, 0x1F0C},
      {Common::kMIDIOutputCh, 0, 0, 0x200B, 0x1F0B},
      {Common::kTriggerMode, 0, 0, 0x2002, 0x1F02},
      {Common::kSync, 0, 0, 0x2004, 0x1F04},
      {Common::kLatchMode, 0, 0, 0x2003, 0x1F03},
      {Common::kVelocityTop, 0, 0, 0x2008, 0x1F08},
      {Common::kSW1, 0, 0, 0x10A, 0x7},
      {Common::kSW1Assign, 0, 0, 0x108, 0x5},
      {Common::kSW2Mode, 0, 0, 0x10D, 0xA},
      {Common::kSlider5Assign, 0, 0, 0x10E, 0xB},
      {Common::kSlider5Assign + 3, 0, 0, 0x111, 0xE},
      {Common::kTypeCount, 0, 0, -1, -1},
      {-1, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.type, c.pad, c.slot), c.combiId) << c.type;
    EXPECT_EQ(multi.GetParamId(c.type, c.pad, c.slot), c.multiId) << c.type;
  }
}

// Expected positions are computed from the sizes of the page's own artwork, so the test follows a
// change of those images but fails when a fixed offset in the layout moves.
TEST_F(CommonAndEQPages, CommonPagesLayOutAndBindEveryControlAndOnlyTheMultiHasAnInputChannel) {
  const int W = SoundPage::ImageWidth(SoundPage::kTitleBarImage), H = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const int B = SoundPage::ImageWidth(SoundPage::kBodyImage);
  // All the boxes below are derived from W, so an image without a width would make the comparisons
  // meaningless; the test stops here instead.
  ASSERT_GT(W, 0);
  BindingAudit audit;
  // Mode 0 is the combination and mode 4 the multi. The bench enters the mode before the page of
  // that mode is opened.
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    bench.EnterMode(mode);
    // The two page classes are siblings, so the conditional operator needs both branches cast to
    // their shared base to have one type.
    Common& page = mode == 0 ? static_cast<Common&>(bench.Open(new CombiCommonLayer(&bench.Synth())))
                             : static_cast<Common&>(bench.Open(new MultiCommonLayer(&bench.Synth())));
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());
    ASSERT_EQ(page.GetContainerCount(), 19);
    struct Box {
      int index, x, y, w, h;
    };
    // A sample of the 19 containers, chosen by index. The bottom strips 9 and 18 have to meet: 6 +
    // (W - 695) = W - 689, where the second begins, and it ends at W + 6. The last pad column, 17,
    // ends at the same edge: W - 689 + 87 * 7 + 86 = W + 6. A change to one width therefore needs
    // its neighbour changed too.
    const Box boxes[] = {{0, 6, 5, W / 2 - 2, H},
                         {1, 6, H + 5, B / 4, 163},
                         {3, B / 4 + 7, H + 79, B / 4 - 2, 89},
                         {6, W / 2 + B / 4 + 8, H + 5, B / 4 - 1, 163},
                         {9, 6, H + 348, W - 695, 25},
                         {17, W - 689 + 87 * 7, H + 191, 86, 156},
                         {18, W - 689, H + 348, 695, 25}};
    for (const Box& b : boxes) {
      XEControlContainer* c = page.GetContainerByIndex(b.index);
      EXPECT_EQ((std::vector<int>{c->x, c->y, c->width, c->height}), (std::vector<int>{b.x, b.y, b.w, b.h})) << b.index;
    }
    for (int i = 0; i < page.GetContainerCount(); ++i) EXPECT_EQ(page.GetContainerByIndex(i)->framed, mode == 4) << i;

    // Pad 8's last velocity field, bound to its parameter, in the last pad column.
    const int velocity = mode == 0 ? 0xA0F : 0x90F;
    CHfcControl* field = page.GetControlById(velocity, 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(page.GetParameterIdByControlId(velocity, 0).paramId, velocity);
    // The factory sets a field's text 2 pixels into its frame.
    EXPECT_EQ(field->GetControlRect().left, W - 689 + 87 * 7 + 43 + 2);
    // Slot rows are 17 pixels high under a 21 pixel head, so the eighth row starts 21 + 17 * 7 =
    // 140 below the column's top, and the text inset adds 2.
    EXPECT_EQ(field->GetControlRect().top, H + 191 + 21 + 17 * 7 + 2);

    // The output channel keeps its row whether the input row is there or not.
    CHfcControl* output = page.GetControlById(mode == 0 ? 0x200B : 0x1F0B, 0);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetControlRect().top, H + 5 + 87);
    // The labels come back as a set, so a count is 0 or 1 however often a text is drawn; the
    // checks below are about presence, not repetition.
    const std::set<std::string> labels = LabelTexts(page);
    EXPECT_EQ(labels.count("MIDI Input Ch"), mode == 4 ? 1u : 0u);
    EXPECT_EQ(page.GetControlById(0x1F0C, 0) != nullptr, mode == 4);
    for (const char* text : {"Slider5", "Slider8", "Note1 Note/Velocity", "Note8 Note/Velocity", "MIDI Output Ch",
                             "Realtime Control Slider Assign", "SW2 Assign", "8"})
      EXPECT_EQ(labels.count(text), 1u) << text;
    page.Hide(false);
  }
}

// Each case opens a page of its mode, hands it a change the way a control reports one, and then
// checks both ends: the value the page reads back and the message the synthesizer got.
TEST_F(CommonAndEQPages, EditsOnTheCommonPagesReachTheImageAndTheSynthesizer) {
  struct Case {
    int mode, id;
    bool typed;  // the value's text typed into the field, else the value chosen
    int value;
  };
  // The typed cases are pad notes and velocities; 0x70E, for instance, is 0x300 + 4 * 0x100 + 7 *
  // 2, the last note of pad index 4. The others are choices that arrive as plain integers.
  const Case cases[] = {{0, 0x200, false, 1},  {0, 0x70E, true, 64},  {0, 0xA0F, true, 100}, {4, 0x100, false, 1},
                        {4, 0x1F00, false, 1}, {4, 0x1F0C, false, 1}, {4, 0x90F, true, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    bench.EnterMode(c.mode);
    Common& page = c.mode == 0 ? static_cast<Common&>(bench.Open(new CombiCommonLayer(&bench.Synth())))
                               : static_cast<Common&>(bench.Open(new MultiCommonLayer(&bench.Synth())));
    CHfcControl* control = page.GetControlById(c.id, 0);
    ASSERT_NE(control, nullptr);
    // The mark is set after the page is open, so whatever opening it sent can't satisfy the check
    // on received messages.
    bench.Mark();
    if (c.typed) {
      PARAMDESC desc{};
      ASSERT_TRUE(page.GetParamDesc(&desc, eMode(c.mode), c.id));
      // A typed field reports text, not a number, so the value is first written as the parameter's
      // own converter would show it, and in decimal where the parameter has none.
      std::string text = desc.converter ? desc.converter->Format(c.value) : std::to_string(c.value);
      page.OnHfcCtrlPtrValueChanged(control, text.data());
    } else {
      page.OnHfcCtrlIntValueChanged(control, c.value);
    }
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(eMode(c.mode), c.id), c.value);
    // A pad note travels one below the value its description counts from.
    EXPECT_TRUE(ReceivedAnySinceMark(bench, c.id));
    page.Hide(false);
  }
}

TEST_F(CommonAndEQPages, TheMultiSetupsCurrentTrackFramesAnEQColumnButNoCommonPanel) {
  bench.EnterMode(4);
  MultiCommonLayer& common = bench.Open(new MultiCommonLayer(&bench.Synth()));
  // The common page's index is remembered rather than assumed, since the test only requires that
  // track changes leave it alone.
  const int before = common.GetActiveContainerIndex();
  MultiEQLayer& eq = bench.Open(new MultiEQLayer(&bench.Synth()));
  MultiKeyVelZoneLayer& zones = bench.Open(new MultiKeyVelZoneLayer(&bench.Synth()));
  // Two different tracks are sent, so an index that already stood at one of them can't pass by
  // chance. All three pages are open at once and hear the same message.
  for (int track : {5, 12}) {
    bench.SendFromSynth(4, 0x5900, track);
    EXPECT_EQ(eq.GetActiveContainerIndex(), track);
    EXPECT_EQ(zones.GetActiveContainerIndex(), track);
    EXPECT_EQ(common.GetActiveContainerIndex(), before);
  }
  // The common page still hears the multi setup: its controls follow the synthesizer.
  bench.SendFromSynth(4, 0x1F09, 12);
  bench.Idle();
  EXPECT_EQ(common.GetParamValue(eMode(4), 0x1F09), 12);
  EXPECT_EQ(common.GetActiveContainerIndex(), before);
}

TEST_F(CommonAndEQPages, EQParamIdsByIndexAndTrack) {
  CombiEQLayer combi(&bench.Synth());
  MultiEQLayer multi(&bench.Synth());
  struct Case {
    int index, track, combiId, multiId;
  };
  // A track adds 0x100, so the combination's index 0 goes from 0x242C on track 0 to 0x332C on
  // track 15, and the multi id is 0x100 below. The index isn't the order of the ids: indexes 1 and
  // 2 map to 0x2E and 0x2D, and 3 to 0x32, so an id can't be computed as first id plus index. An
  // index outside 0 to 6 gives -1.
  const Case cases[] = {{0, 15, 0x332C, 0x322C}, {1, 15, 0x332E, 0x322E}, {2, 15, 0x332D, 0x322D},
                        {3, 15, 0x3332, 0x3232}, {4, 15, 0x332F, 0x322F}, {5, 15, 0x3331, 0x3231},
                        {6, 15, 0x3330, 0x3230}, {0, 0, 0x242C, 0x232C},  {7, 0, -1, -1},
                        {-1, 3, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(combi.GetParamId(c.index, c.track), c.combiId) << c.index << " " << c.track;
    EXPECT_EQ(multi.GetParamId(c.index, c.track), c.multiId) << c.index << " " << c.track;
  }
}

TEST_F(CommonAndEQPages, EQColumnsLayOutBindAndHoldTheirControls) {
  BindingAudit audit;
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    bench.EnterMode(mode);
    CombiMultiEQLayer& page = mode == 0 ? static_cast<CombiMultiEQLayer&>(bench.Open(new CombiEQLayer(&bench.Synth())))
                                        : static_cast<CombiMultiEQLayer&>(bench.Open(new MultiEQLayer(&bench.Synth())));
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());
    ASSERT_EQ(page.GetContainerCount(), 16);
    ASSERT_EQ(page.GetMIDIIndicators().size(), 16u);
    // The light is centred in the 48 pixel column, but it is 13 pixels wide in a combination and
    // 16 in a multi. Integer division gives an offset of 17 for the first and 16 for the second.
    const int lightX = mode == 0 ? (48 - 13) / 2 : (48 - 16) / 2;
    for (int t = 0; t < 16; ++t) {
      XEControlContainer* column = page.GetContainerByIndex(t);
      EXPECT_EQ(column->x, 6 + 50 * t);
      EXPECT_EQ(column->y, 5);
      EXPECT_EQ(column->framed, mode == 4);
      // 16 columns of 48 end at 804; a column reaches below its last knob.
      EXPECT_EQ(column->width, 48);
      EXPECT_EQ(column->y + column->height, 392);
      // The shift groups hold eight tracks each and must contain the very same container objects:
      // track index 9 is entry 1 of group 1.
      EXPECT_EQ(page.GetTrackShiftContainers(t / 8)[t % 8], column);
      CMMPCtrlFlash* light = page.GetMIDIIndicators()[t];
      EXPECT_EQ(light->GetControlRect().left, column->x + lightX);
      EXPECT_EQ(light->GetControlRect().top, column->y + 5);
      // The light, eight labels, two switches, four knobs and the frequency field.
      EXPECT_EQ(column->controls.size(), 16u);
      // The seven indexes are the two switches, the four knobs and the frequency field, each
      // reachable by its id and bound to that same id. None may reach below the bottom of its
      // column.
      for (int index = 0; index < 7; ++index) {
        const int id = page.GetParamId(index, t);
        CHfcControl* control = page.GetControlById(id, 0);
        ASSERT_NE(control, nullptr) << std::hex << id;
        EXPECT_EQ(page.GetParameterIdByControlId(id, 0).paramId, id);
        EXPECT_LE(control->GetControlRect().bottom, column->y + column->height) << std::hex << id;
      }
    }
    // Index 4 is the frequency field. On track index 2 the column starts at 6 + 50 * 2 = 106; 4
    // pixels of margin and the 2 pixel text inset put the field at 112.
    CHfcControl* frequency = page.GetControlById(page.GetParamId(4, 2), 0);
    EXPECT_EQ(frequency->GetControlRect().left, 6 + 100 + 4 + 2);
    EXPECT_EQ(frequency->GetControlRect().top, 5 + 246 + 2);
    const std::set<std::string> labels = LabelTexts(page);
    for (const char* text : {"Auto Load", "Prog EQ", "Bypass", "Input Trim", "High Gain", "Mid Freq", "Low Gain"})
      EXPECT_EQ(labels.count(text), 1u) << text;
    page.Hide(false);
  }
}

// The columns' labels are 46 pixels wide; "Auto Load", "Input Trim" and "High Gain" are set closer to fit.
TEST_F(CommonAndEQPages, EveryLabelOfTheEQColumnsShowsItsWholeText) {
  bench.EnterMode(0);
  CombiEQLayer& page = bench.Open(new CombiEQLayer(&bench.Synth()));
  EXPECT_EQ(ClippedLabels(page), std::vector<std::string>());
}

// The same click on a light means different things: in both modes it moves the page's active
// column, but only in a multi does it also write the current track, 0x5900, to the synthesizer.
TEST_F(CommonAndEQPages, EQEditsReachTheSynthesizerAndALightPicksTheMultiSetupsCurrentTrack) {
  bench.EnterMode(0);
  CombiEQLayer& combi = bench.Open(new CombiEQLayer(&bench.Synth()));
  bench.Mark();
  combi.OnHfcCtrlIntValueChanged(combi.GetControlById(0x3331, 0), 20);  // track 16's mid gain
  // Light index 11 belongs to the twelfth track; the value sent for the multi below is this
  // zero-based index too.
  combi.OnHfcCtrlMouseLButtonDown(combi.GetMIDIIndicators()[11], 1, 1, 0);
  bench.Idle();
  EXPECT_TRUE(ReceivedSinceMark(bench, 0x3331, 20));
  EXPECT_EQ(combi.GetActiveContainerIndex(), 11);
  EXPECT_FALSE(ReceivedAnySinceMark(bench, 0x5900));
  combi.Hide(false);

  bench.EnterMode(4);
  MultiEQLayer& multi = bench.Open(new MultiEQLayer(&bench.Synth()));
  // A new mark keeps the combination's messages out of the checks on the multi.
  bench.Mark();
  multi.OnHfcCtrlIntValueChanged(multi.GetControlById(0x232C, 0), 1);
  multi.OnHfcCtrlMouseLButtonDown(multi.GetMIDIIndicators()[11], 1, 1, 0);
  bench.Idle();
  EXPECT_TRUE(ReceivedSinceMark(bench, 0x232C, 1));
  EXPECT_TRUE(ReceivedSinceMark(bench, 0x5900, 11));
  EXPECT_EQ(multi.GetActiveContainerIndex(), 11);
  EXPECT_TRUE(multi.GetContainerByIndex(11)->framed);
}

TEST_F(CommonAndEQPages, TrackShiftHidesTracksOneToEightAndShowsNineToSixteen) {
  bench.EnterMode(4);
  MultiEQLayer& page = bench.Open(new MultiEQLayer(&bench.Synth()));
  // A track counts as shown only when its container and all seven controls are shown, because the
  // controls carry a shown state of their own beside the container's.
  auto shown = [&](int track) {
    bool all = page.GetContainerByIndex(track)->shown;
    for (int index = 0; index < 7; ++index) all &= page.GetControlById(page.GetParamId(index, track), 0)->IsShown();
    return all;
  };
  // This isn't the negation of the test above: everything, the light included, has to be off, so a
  // track left half hidden fails both.
  auto hidden = [&](int track) {
    bool none = !page.GetContainerByIndex(track)->shown && !page.GetMIDIIndicators()[track]->IsShown();
    for (int index = 0; index < 7; ++index) none &= !page.GetControlById(page.GetParamId(index, track), 0)->IsShown();
    return none;
  };
  // Shifting to the second group and back checks both directions, so controls hidden by the first
  // call must come back with the second.
  page.TrackShift(1);
  for (int t = 0; t < 8; ++t) EXPECT_TRUE(hidden(t)) << t;
  for (int t = 8; t < 16; ++t) EXPECT_TRUE(shown(t)) << t;
  page.TrackShift(0);
  for (int t = 0; t < 8; ++t) EXPECT_TRUE(shown(t)) << t;
  for (int t = 8; t < 16; ++t) EXPECT_TRUE(hidden(t)) << t;
}

// Menus: the list, its length and its last entry, with a synthesizer that keeps drum-pattern names
// and one that does not.
TEST_F(CommonAndEQPages, MenusEndWithTheDrumPatternNameEntriesOnlyWhereTheSynthesizerKeepsThem) {
  // The version has to be in the setup before the second bench is built from it.
  sim::CSimSynth::Setup keepsNames;
  const std::uint8_t version[4] = {2, 1, 0, 0};
  std::copy(std::begin(version), std::end(version), keepsNames.version);
  PageBench named({}, true, keepsNames);
  // The comparison rests on the two synthesizers giving opposite answers, so that is settled
  // before any menu is read.
  ASSERT_FALSE(bench.Synth().IsEnableSyncDrumPatternNames());
  ASSERT_TRUE(named.Synth().IsEnableSyncDrumPatternNames());
  const int sync = MenuItemInfo::kMenuItemInfo_SyncUserDrumName.id;
  const int last = MenuItemInfo::kMenuItemInfo_Transmit1Combi.id,
            lastMulti = MenuItemInfo::kMenuItemInfo_Transmit1Multi.id;
  const int arp = MenuItemInfo::kMenuItemInfo_CopyArpeggiator.id;
  struct Case {
    const char* name;
    std::list<MenuItemInfo> plain, withNames;
    std::size_t size;
    int first, second, lastId;
    bool drumNames;
  };
  CombiCommonLayer combiCommon(&bench.Synth()), namedCombiCommon(&named.Synth());
  MultiCommonLayer multiCommon(&bench.Synth()), namedMultiCommon(&named.Synth());
  CombiEQLayer combiEQ(&bench.Synth()), namedCombiEQ(&named.Synth());
  MultiEQLayer multiEQ(&bench.Synth()), namedMultiEQ(&named.Synth());
  CombiKeyVelZoneLayer combiZone(&bench.Synth()), namedCombiZone(&named.Synth());
  MultiKeyVelZoneLayer multiZone(&bench.Synth()), namedMultiZone(&named.Synth());
  const int writeCombi = MenuItemInfo::kMenuItemInfo_WriteCombination.id;
  const int writeMulti = MenuItemInfo::kMenuItemInfo_WriteMulti.id;
  const int fromCombi = MenuItemInfo::kMenuItemInfo_CopyFromCombination.id;
  const int separator = MenuItemInfo::kMenuItemInfo_Separator.id;
  // The combination pages open with their write entry followed by the arpeggiator copy, or by a
  // separator on the zone page, which has no such copy. The multi pages have the copy from a
  // combination in second place, so their third entry is checked after the loop. Only the two
  // common pages gain entries.
  const Case cases[] = {
      {"combination common", MenuOf(combiCommon), MenuOf(namedCombiCommon), 17, writeCombi, arp, last, true},
      {"multi common", MenuOf(multiCommon), MenuOf(namedMultiCommon), 16, writeMulti, fromCombi, lastMulti, true},
      {"combination EQ", MenuOf(combiEQ), MenuOf(namedCombiEQ), 17, writeCombi, arp, last, false},
      {"multi EQ", MenuOf(multiEQ), MenuOf(namedMultiEQ), 16, writeMulti, fromCombi, lastMulti, false},
      {"combination zones", MenuOf(combiZone), MenuOf(namedCombiZone), 16, writeCombi, separator, last, false},
      {"multi zones", MenuOf(multiZone), MenuOf(namedMultiZone), 15, writeMulti, fromCombi, lastMulti, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sizes are asserted, not just expected, because reading the front or back of an empty
    // list, or stepping past its end, is undefined.
    ASSERT_EQ(c.plain.size(), c.size);
    EXPECT_EQ(c.plain.front().id, c.first);
    EXPECT_EQ(std::next(c.plain.begin())->id, c.second);
    EXPECT_EQ(c.plain.back().id, c.lastId);
    // The gain is two entries, a separator and the name entry: the combination common menu grows
    // from 17 to 19, while the EQ menu stays at 17 and keeps its last entry.
    ASSERT_EQ(c.withNames.size(), c.size + (c.drumNames ? 2 : 0));
    EXPECT_EQ(c.withNames.back().id, c.drumNames ? sync : c.lastId);
    if (c.drumNames) {
      EXPECT_EQ(std::prev(c.withNames.end(), 2)->id, separator);
    }
  }
  // The multi pages that copy the arpeggiator offer it after the copy from a combination.
  EXPECT_EQ(std::next(MenuOf(multiCommon).begin(), 2)->id, arp);
  EXPECT_EQ(std::next(MenuOf(multiEQ).begin(), 2)->id, arp);
  EXPECT_EQ(std::next(MenuOf(multiZone).begin(), 2)->id, separator);
}

}  // namespace
}  // namespace Z6200::test

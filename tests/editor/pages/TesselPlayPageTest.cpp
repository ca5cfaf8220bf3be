// The Tessel program play page on the page bench, against a Tessel program received from the
// simulated synthesizer: its panels and bindings, the filter-type pictures and filter graphs by
// routing and link, the envelope graphs, the effect box, the press map, and that a multi-state
// picture never writes a value.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindingAudit.h"
#include "PageBench.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"
#include "editor/pages/tessel/TesselProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {
namespace {

using Page = TesselProgPlayLayer;
// The section byte this file puts into each parameter change it sends with SendFromSynth.
constexpr std::uint8_t kProgramEdit = 3;

// Each case fills a program on the simulated synthesizer, opens the page on it, and then compares
// the page's state with the values it put in.
class TesselPlayPage : public ::testing::Test {
protected:
  // The values are put in while mode 3 is entered, because PrepareProgram encodes them through the
  // edit buffer of that mode. Mode 2 comes after that, before the page is created, so the page
  // starts from a program that is already complete. Ids left out of `values` keep what the initial
  // Tessel program holds.
  Page& Open(std::map<int, int> values = {}) {
    bench.EnterMode(3);
    bench.PrepareTesselProgram(values);
    bench.EnterMode(2);
    return bench.Open(new Page(&bench.Synth()));
  }
  // A missing control is reported with its id in hex, but null is still returned, so a caller that
  // wants to go on must test the result.
  CHfcControl* Control(Page& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control;
  }
  // Reads point 0 of a filter graph. In the cases below value2 is twice the cutoff and value1 is
  // 127 plus the second parameter of the filter.
  tagFilterValue GraphValue(Page& page, int id) {
    tagFilterValue value;
    auto* graph = dynamic_cast<CXBCtrlFilterGraph*>(page.GetControlById(id, 0));
    EXPECT_NE(graph, nullptr);
    if (graph) {
      EXPECT_TRUE(graph->GetFilterValue(&value, 0));
    }
    return value;
  }
  // The values received for one id since the last Mark, in order of arrival. ReceivedSinceMark
  // lets pending traffic finish first, so an empty result means that nothing was sent for this id,
  // not that it is still under way.
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : bench.ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }

  PageBench bench;
};

TEST_F(TesselPlayPage, PanelsStandInPressOrderAndEveryBindingResolves) {
  Page& page = Open();
  // Logo, three basic panels, two OSC, mixer, filter, amp, three EGs, two LFOs, three MSEQs,
  // vocoder, EQ, then the Plexa GE and effect boxes.
  ASSERT_EQ(page.GetContainerCount(), 21);
  // The index of a container is its position less one, so the logo at position 0 has -1. A panel
  // put in or taken out shifts all the indexes after it.
  const int indexes[21] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (int i = 0; i < 21; ++i) EXPECT_EQ(page.GetContainerByIndex(i)->index, indexes[i]) << i;
  // The second OSC, LFO and MSEQ panels follow their images' widths (56 and 45) plus 2.
  EXPECT_EQ(page.GetContainerByIndex(5)->x, 81 + 58);
  // Position 13 is the second LFO: 297 + 56 + 2 = 355.
  EXPECT_EQ(page.GetContainerByIndex(13)->x, 297 + 58);
  // The third MSEQ lies two steps of 45 + 2 to the right of the first, so x is 415 + 94 = 509.
  EXPECT_EQ(page.GetContainerByIndex(16)->x, 415 + 2 * 47);
  EXPECT_EQ(page.GetContainerByIndex(20)->x, 675);
  // Titles and small graphs are also the panel's own.
  const XEControlContainer* filter = page.GetFilterPanel();
  // This has to be an ASSERT, since the next line reads through the pointer.
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->controls.size(), 3u);
  EXPECT_EQ(page.GetContainerByIndex(9)->controls.size(), 2u);

  struct Place {
    int id, x, y;
  };
  // One sample control from several panels, with the left and top edge of its rectangle. 0x3F01 +
  // 30 is the level of vocoder channel 16, as the ids go up by two per channel.
  for (const Place& p : {Place{0x2400, 13, 45}, Place{0x2700, 144, 23}, Place{0x2802, 226, 49}, Place{0x2900, 307, 11},
                         Place{0x3C02 + 15, 465, 82}, Place{0x3F01 + 30, 564, 82}, Place{0x1605, 638, 50},
                         Place{0x1400, 564, 111}, Place{0x2501, 678, 113}}) {
    CHfcControl* control = Control(page, p.id);
    if (!control) continue;
    EXPECT_EQ(control->GetControlRect().left, p.x) << std::hex << p.id;
    EXPECT_EQ(control->GetControlRect().top, p.y) << std::hex << p.id;
  }
  // These five ids are above 0x10000 but below the label offset 0x26D00 (158976), so the audit
  // takes them for neither parameters nor labels. Without this list each would come back as a
  // fault.
  BindingAudit audit{{80220, 80221, 80222, 80223, 80239}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 16u);
  // Kind 9 gives the label ids of the insert effects: 0x28907 is 0x26D00 + 0x1C07, the label of
  // the third one. The kind after it has no id and gives -1.
  EXPECT_EQ(page.GetParamId(9, 2), 0x28907);
  EXPECT_EQ(page.GetParamId(10, 0), -1);
}

// What one value of the routing parameter 0x2900 must lead to: the place of filter A's picture
// (ax, ay) and filter B's (bx, by), whether B's picture is shown, and whether B's graph is
// enabled.
struct RoutingCase {
  int routing;
  int ax, ay, bx, by;
  bool bShown, graphB;
};
// Offsets from the filter panel's corner (261, 6).
const RoutingCase kRoutings[] = {
    {0, 58, 12, 58, 12, false, false},
    {1, 49, 12, 68, 12, true, true},
    {2, 58, 8, 58, 16, true, true},
    {3, 58, 8, 58, 16, true, true},
};

// Compares both type pictures and filter B's graph with one row. For routing 1, picture A must
// stand at 261 + 49 = 310 and picture B at 261 + 68 = 329, both at y 6 + 12 = 18. With routing 0
// both have the same place, and B's picture is hidden.
void ExpectRouting(Page& page, const RoutingCase& c) {
  CHfcControl* a = page.GetControlById(0x2902, 0);
  CHfcControl* b = page.GetControlById(0x2903, 0);
  // A failure here ends this helper but not the case that called it, so the callers set a trace
  // with the routing.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetControlRect().left, 261 + c.ax);
  EXPECT_EQ(a->GetControlRect().top, 6 + c.ay);
  EXPECT_TRUE(a->IsShown());
  EXPECT_EQ(b->GetControlRect().left, 261 + c.bx);
  EXPECT_EQ(b->GetControlRect().top, 6 + c.by);
  EXPECT_EQ(b->IsShown(), c.bShown);
  EXPECT_EQ(page.GetControlById(Page::kFilterBGraphId, 0)->IsEnabled(), c.graphB);
}

TEST_F(TesselPlayPage, TheRoutingPlacesTheTypePicturesAndTurnsFilterBsGraphOnOrOff) {
  for (const RoutingCase& c : kRoutings) {
    SCOPED_TRACE(c.routing);
    // A new page is opened for each routing, so this covers the state a page builds when it opens.
    // The next case covers changes on a page that is already open.
    Page& page = Open({{0x2900, c.routing}});
    ExpectRouting(page, c);
  }
}

TEST_F(TesselPlayPage, ARoutingChangeIsFollowedAtOnce) {
  Page& page = Open({{0x2900, 0}});
  // Each routing differs from the one before it, so each message is a real change. The order also
  // takes filter B's picture from shown to hidden (3 to 0) and back again (0 to 2).
  for (int routing : {1, 3, 0, 2}) {
    SCOPED_TRACE(routing);
    bench.SendFromSynth(kProgramEdit, 0x2900, routing);
    bench.Idle();
    // The rows of kRoutings stand in the order of their routing value, so the value serves as the
    // index.
    ExpectRouting(page, kRoutings[routing]);
  }
}

TEST_F(TesselPlayPage, FilterBsGraphShowsFilterAsValuesWhileLinked) {
  // 0x2901 is the link. Filter A has 40 and 10, filter B has 90 and 50, so no number can be taken
  // for one of the other filter. Linked, both graphs give 2 * 40 = 80 and 127 + 10 = 137.
  Page& page = Open({{0x2900, 1}, {0x2901, 1}, {0x2A00, 40}, {0x2A01, 10}, {0x2B00, 90}, {0x2B01, 50}});
  EXPECT_EQ(GraphValue(page, Page::kFilterAGraphId).value2, 80);
  EXPECT_EQ(GraphValue(page, Page::kFilterAGraphId).value1, 137);
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value2, 80);
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value1, 137);
  bench.SendFromSynth(kProgramEdit, 0x2A00, 60);
  bench.Idle();
  EXPECT_EQ(GraphValue(page, Page::kFilterAGraphId).value2, 120);
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value2, 120);
  // Unlinked: filter B's own values, and filter A's cutoff no longer reaches it.
  bench.SendFromSynth(kProgramEdit, 0x2901, 0);
  bench.Idle();
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value2, 180);
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value1, 177);
  bench.SendFromSynth(kProgramEdit, 0x2A00, 20);
  bench.Idle();
  EXPECT_EQ(GraphValue(page, Page::kFilterAGraphId).value2, 40);
  EXPECT_EQ(GraphValue(page, Page::kFilterBGraphId).value2, 180);
}

TEST_F(TesselPlayPage, EnvelopeGraphsTakeFivePointsFromTheirEGs) {
  // Times and levels are doubled for the graph. From 0, 30, 127 and 50 come a rise time of 0, a
  // second time of 2 * 30 = 60, a held level of 2 * 127 = 254 and a last time of 2 * 50 = 100. The
  // fourth point has the held level and the fixed time 198.
  Page& page = Open({{0x2D00, 0}, {0x2D01, 30}, {0x2D02, 127}, {0x2D03, 50}, {0x2F00, 64}, {0x2F02, 0}});
  auto points = [&](int id) {
    std::vector<std::pair<int, int>> out;
    auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(page.GetControlById(id, 0));
    EXPECT_NE(graph, nullptr);
    // With no graph the loop does not run and the list stays empty, after the failure above has
    // been reported.
    for (int p = 0; graph && p < 5; ++p) {
      tagEnvelopeValue value;
      EXPECT_TRUE(graph->GetEnvelopeValue(&value, p));
      out.emplace_back(value.level, value.time);
    }
    return out;
  };
  using Points = std::vector<std::pair<int, int>>;
  EXPECT_EQ(points(80222), (Points{{0, 0}, {254, 0}, {254, 60}, {254, 198}, {0, 100}}));
  // The second graph reads another EG: 0x2F00 = 64 gives the time 128, and 0x2F02 = 0 brings the
  // held level in the fourth point down to 0.
  EXPECT_EQ(points(80239)[1], std::make_pair(254, 128));
  EXPECT_EQ(points(80239)[3], std::make_pair(0, 198));
  // An envelope change received later is followed at once.
  bench.SendFromSynth(kProgramEdit, 0x2D03, 10);
  bench.Idle();
  EXPECT_EQ(points(80222)[4], std::make_pair(0, 20));
}

TEST_F(TesselPlayPage, APressOnAPictureOfManyStatesWritesNothing) {
  Page& page = Open({{0x2600, 2}, {0x2902, 40}, {0x3000, 1}, {0x3E00, 0}});
  for (int id : {0x2600, 0x2700, 0x2900, 0x2902, 0x2903, 0x3000, 0x3100}) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    // Some of these ids are not set by Open, so the value to compare with is read from the program
    // instead of being written here.
    const int before = page.GetParamValue(eMode(3), id);
    bench.Mark();
    // What a switch press reports: its value with bit 31 set.
    page.OnHfcCtrlIntValueChanged(Control(page, id), static_cast<int>(0x80000000u | unsigned(before)));
    bench.Idle();
    // The three checks look at the program, the synthesizer and the picture in turn, since a stray
    // write could show up in one of them alone.
    EXPECT_EQ(page.GetParamValue(eMode(3), id), before);
    EXPECT_TRUE(ReceivedValues(id).empty());
    EXPECT_EQ(Control(page, id)->GetIntValue(), before);
  }
  // A two-state switch still writes.
  bench.Mark();
  // The press reports the present value 0 with bit 31 set, and the page writes the other state, 1.
  page.OnHfcCtrlIntValueChanged(Control(page, 0x3E00), static_cast<int>(0x80000000u));
  bench.Idle();
  EXPECT_EQ(page.GetParamValue(eMode(3), 0x3E00), 1);
  EXPECT_EQ(ReceivedValues(0x3E00), std::vector<int>{1});
}

// PressTarget is called without a page object, so no page is opened. For panel 19 the answer also
// depends on d.
TEST_F(TesselPlayPage, PressesMapToEditPagesByPanelAndEffectRow) {
  struct Case {
    int panel, d, page, subPage;
  };
  // The d values stand on both sides of the limits: 68 and 69, 72 and 73, 98 and 99, 104 and 105.
  // Panel 2 with d 5 gives the same page as the logo, and an unknown panel such as 42 also ends on
  // page 1.
  const Case cases[] = {
      {-1, 0, 1, 0},  {2, 5, 1, 0},   {3, 0, 2, 0},   {5, 0, 2, 0},    {17, 0, 3, 0},   {12, 0, 4, 0},   {15, 0, 5, 0},
      {16, 0, 6, 0},  {18, 0, 7, 0},  {19, 0, 8, 2},  {19, 68, 8, 6},  {19, 69, 8, 0},  {19, 72, 8, 0},  {19, 73, 9, 1},
      {19, 87, 9, 2}, {19, 98, 9, 2}, {19, 99, 9, 0}, {19, 104, 9, 0}, {19, 105, 9, 3}, {19, 121, 9, 3}, {42, 0, 1, 0},
  };
  for (const Case& c : cases) {
    const Page::Target target = Page::PressTarget(c.panel, c.d);
    EXPECT_EQ(target.page, c.page) << c.panel << " " << c.d;
    EXPECT_EQ(target.subPage, c.subPage) << c.panel << " " << c.d;
  }
}

TEST_F(TesselPlayPage, AnIFXLabelHidesWithItsOnOffSwitchAndTheMFXLabelsStay) {
  // Double-size first effects: the second insert and master effects' switches are hidden.
  Page& page = Open();
  // The effects change after the page is open, so the labels have to follow a change and not just
  // start out right.
  page.PutParamValue(eMode(2), 0x1C00, 160);
  page.PutParamValue(eMode(2), 0x2200, 160);
  bench.Idle();
  std::vector<std::pair<std::string, bool>> labels;
  // The controls are walked by position because the MFX labels have the id -1 and cannot be looked
  // up by it.
  for (int i = 0; i < page.GetControlCount(); ++i) {
    auto* label = dynamic_cast<XEStaticText*>(page.GetControl(i));
    if (!label) continue;
    const std::string text = static_cast<const char*>(label->GetPtrValue());
    // rfind with position 0 tests the start of the text, and the length of 4 keeps out longer
    // texts that begin the same way.
    if (text.size() == 4 && (text.rfind("IFX", 0) == 0 || text.rfind("MFX", 0) == 0)) {
      labels.emplace_back(text, label->IsShown());
      const int id = label->GetControlId();
      // The digit picks the label id: IFX3 gives 0x28905 + 2 = 0x28907, which is 0x26D00 plus the
      // switch id 0x1C07. An MFX label has no such partner.
      EXPECT_EQ(id, text[0] == 'I' ? 0x28905 + (text[3] - '1') : -1) << text;
    }
  }
  using Labels = std::vector<std::pair<std::string, bool>>;
  // The comparison includes the order in which the page holds its labels. MFX2 stays shown
  // although its switch 0x2203 is hidden.
  EXPECT_EQ(labels, (Labels{{"IFX1", true},
                            {"IFX2", false},
                            {"IFX3", true},
                            {"IFX4", true},
                            {"IFX5", true},
                            {"MFX1", true},
                            {"MFX2", true}}));
  EXPECT_FALSE(page.GetControlById(0x1C06, 0)->IsShown());
  EXPECT_FALSE(page.GetControlById(0x2203, 0)->IsShown());
  // Back to a narrow effect: the label shows again with its switch.
  page.PutParamValue(eMode(2), 0x1C00, 1);
  bench.Idle();
  EXPECT_TRUE(page.GetControlById(0x1C06, 0)->IsShown());
  EXPECT_TRUE(page.GetControlById(0x28906, 0)->IsShown());
}

TEST_F(TesselPlayPage, TheMixerShowsTesselAndToneAdjustIsReinitialisedOnlyWhenShown) {
  Page& page = Open();
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  // The count is settled first, since the lines below take pages 0 to 2 without testing them.
  ASSERT_EQ(strip->GetTabPageCount(), 3);
  auto* mixer = dynamic_cast<CProgPlayMixerTabPageLayer*>(strip->GetTabPageLayer(0));
  ASSERT_NE(mixer, nullptr);
  auto* osc1 = dynamic_cast<XEStaticText*>(mixer->GetControlById(CProgPlayMixerTabPageLayer::kOsc1TextId, 0));
  ASSERT_NE(osc1, nullptr);
  EXPECT_STREQ(static_cast<const char*>(osc1->GetPtrValue()), "TESSEL");
  CTabPageLayer* tone = page.GetToneAdjustSubPage();
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(strip->GetTabPageLayer(1), tone);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(strip->GetTabPageLayer(n)->GetTargetMode(), eMode(2));
  EXPECT_FALSE(tone->IsShown());
  bench.ReceiveCurrentProgram();
  bench.Idle();
  EXPECT_FALSE(tone->IsShown()) << "a hidden tone-adjust page stays hidden";
  // The same program is received once more, this time with the tone-adjust page in front, where it
  // has to be still shown afterwards.
  page.SetActiveSublevelTabIndex(1, true);
  bench.Idle();
  ASSERT_EQ(strip->GetActiveIndex(), 1);
  bench.ReceiveCurrentProgram();
  bench.Idle();
  EXPECT_TRUE(tone->IsShown());
}

}  // namespace
}  // namespace Z6200::test

// The Tessel filter and amp page on a Tessel program from the simulated synthesizer: its controls
// and bindings, the routing's hold on filter B and its picture, the link between the filters and
// graph B's lock, and the conversions between the graph points and the filters' parameters.

#include <list>
#include <string>

#include "BindingAudit.h"
#include "TesselPageFixture.h"
#include "editor/base/ResourceManager.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"
#include "gui/CHfcBmp.h"

namespace Z6200::test {
namespace {

using Page = TesselProgFilterAmpLayer;

class TesselFilterAmpPage : public TesselPageFixture {
protected:
  // Serial routing, the link off, and the two filters apart.
  Page& Open(std::map<int, int> changes = {}) {
    std::map<int, int> values{{0x2900, 1},  {0x2901, 0},  {0x2A00, 40}, {0x2A01, 10},
                              {0x2B00, 90}, {0x2B01, 70}, {0x2902, 20}, {0x2903, 1}};
    for (const auto& [id, value] : changes) values[id] = value;
    return OpenTessel<Page>(values);
  }
  CXBCtrlFilterGraph* Graph(int index) { return static_cast<Page&>(Bench().Page()).GetFilterGraph(index); }
  // The graph's point as {value1, value2}.
  std::pair<int, int> Point(int index) {
    tagFilterValue value{};
    CXBCtrlFilterGraph* graph = Graph(index);
    EXPECT_TRUE(graph && graph->GetFilterValue(&value, 0));
    return {value.value1, value.value2};
  }
  std::pair<int, int> Expected(int cutoff, int resonance) { return {resonance + 127, cutoff * 2}; }
  bool Locked() { return Graph(1) && Graph(1)->m_bDisplayOnly; }
};

TEST_F(TesselFilterAmpPage, ControlsSitInTheirGroupsAndEveryBindingResolves) {
  Page& page = Open();
  EXPECT_EQ(page.GetContainerCount(), 10);
  // Bars, lists, knob and check boxes at their group's corner plus their offset; a graph reaches
  // 2 pixels beyond its picture for its focus frame.
  ExpectPlaces({{0x2902, 141, 57},  {0x2A00, 116, 109}, {0x2A04, 116, 181}, {0x2903, 352, 50},  {0x2901, 252, 86},
                {0x2B00, 352, 109}, {0x2B04, 352, 181}, {0x2900, 548, 50},  {0x10002, 645, 83}, {0x10003, 645, 141},
                {0x2C04, 116, 249}, {0x2C07, 116, 267}, {0x2C06, 116, 285}, {0x2C05, 116, 303}, {0x2C00, 352, 249},
                {0x2C01, 352, 267}, {0x2C02, 352, 285}, {0x2C03, 352, 303}, {0x1601, 489, 231}, {0x1600, 589, 249},
                {0x1603, 589, 295}, {0x1604, 589, 331}, {0x1602, 693, 331}, {0x1605, 589, 367}});
  BindingAudit audit{{Page::kGraphIds[0], Page::kGraphIds[1]}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  for (int id : {0x1600, 0x1601, 0x1602, 0x1603, 0x1604, 0x1605})
    EXPECT_EQ(page.GetParameterIdByControl(Control(id)).section, page.GetParamSection(eMode(2), id)) << std::hex << id;
  for (int id : Page::kGraphIds) EXPECT_FALSE(page.GetParameterIdByControl(Control(id)).Counts());
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 18u);
}

TEST_F(TesselFilterAmpPage, EditsReachTheProgramAndTheSynthesizer) {
  Open();
  struct Case {
    int id, value, mode;
  };
  for (const Case& c : {Case{0x2902, 64, 3}, Case{0x2C04, 100, 3}, Case{0x2A02, -20, 3}, Case{0x1603, 12, 2}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    Bench().Mark();
    Edit(c.id, c.value);
    EXPECT_EQ(Value(c.id, c.mode), c.value);
    EXPECT_EQ(ReceivedValues(c.id), std::vector<int>{c.value});
  }
}

TEST_F(TesselFilterAmpPage, TheRoutingTurnsFilterBOnOrOffAndPicksItsPictureFrame) {
  Open({{0x2900, 0}});
  CHfcBmp* strip = ResourceManager::LoadImageFromCache(Page::kRoutingImage);
  ASSERT_NE(strip, nullptr);
  const int frameHeight = strip->m_height / Page::kRoutingFrames;
  // Points of the picture clear of graph A, which overlaps its right edge.
  const int xs[] = {10, 40, 70, 100}, ys[] = {frameHeight / 4, frameHeight / 2, frameHeight * 3 / 4};
  const auto shows = [&](int frame) {
    int differ = 0;
    for (int x : xs)
      for (int y : ys) {
        const std::uint32_t screen =
            Bench().Pixel(PageBench::kPageX + Page::kRoutingX + x, PageBench::kPageY + Page::kRoutingY + y);
        differ += (screen & 0xFFFFFF) != (strip->GetPixel(x, frame * frameHeight + y) & 0xFFFFFF);
      }
    return differ == 0;
  };
  EXPECT_FALSE(Enabled(0x2903));
  EXPECT_FALSE(Enabled(Page::kGraphIds[1]));
  EXPECT_TRUE(shows(0));
  for (int routing : {1, 2, 3, 0, 3}) {
    SCOPED_TRACE(routing);
    Edit(0x2900, routing);
    EXPECT_EQ(Enabled(0x2903), routing != 0);
    EXPECT_EQ(Enabled(Page::kGraphIds[1]), routing != 0);
    EXPECT_TRUE(Enabled(Page::kGraphIds[0]));
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(shows(frame), frame == routing) << frame;
  }
  // From the synthesizer's panel too.
  FromSynth(0x2900, 0);
  EXPECT_FALSE(Enabled(0x2903));
  EXPECT_TRUE(shows(0));
}

TEST_F(TesselFilterAmpPage, TheLinkMakesGraphBFollowFilterAAndLocksIt) {
  Open();
  const auto rowsEnabled = [&](bool enabled) {
    for (int id : Page::kFilterBRowIds) EXPECT_EQ(Enabled(id), enabled) << std::hex << id;
  };
  rowsEnabled(true);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Point(1), Expected(90, 70));

  Edit(Page::kLinkId, 1);
  EXPECT_EQ(Value(Page::kLinkId), 1);
  rowsEnabled(false);
  EXPECT_TRUE(Locked());
  EXPECT_EQ(Point(0), Expected(40, 10));
  EXPECT_EQ(Point(1), Expected(40, 10));
  // Filter A's edits move both points.
  Edit(0x2A00, 100);
  EXPECT_EQ(Point(0), Expected(100, 10));
  EXPECT_EQ(Point(1), Expected(100, 10));

  Edit(Page::kLinkId, 0);
  rowsEnabled(true);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Point(0), Expected(100, 10));
  EXPECT_EQ(Point(1), Expected(90, 70));
}

TEST_F(TesselFilterAmpPage, GraphBsLockFollowsALinkChangedWhileTheRoutingWasSingle) {
  struct Case {
    int linkBefore, linkInSingle;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.linkInSingle);
    Open({{0x2901, c.linkBefore}});
    EXPECT_EQ(Locked(), c.linkBefore == 1);
    // The link cannot be edited while Single: a program received with routing Single and the
    // other link takes its place, then Serial is chosen.
    Edit(0x2900, 0);
    PrepareTessel({{0x2900, 0}, {0x2901, c.linkInSingle}, {0x2A00, 40}, {0x2A01, 10}, {0x2B00, 90}, {0x2B01, 70}});
    Bench().Idle();
    ASSERT_EQ(Value(Page::kLinkId), c.linkInSingle);
    EXPECT_FALSE(Enabled(Page::kGraphIds[1]));
    Edit(0x2900, 1);
    EXPECT_TRUE(Enabled(Page::kGraphIds[1]));
    EXPECT_EQ(Locked(), c.linkInSingle == 1);
    EXPECT_EQ(Point(1), c.linkInSingle ? Expected(40, 10) : Expected(90, 70));
    for (int id : Page::kFilterBRowIds) EXPECT_EQ(Enabled(id), c.linkInSingle == 0) << std::hex << id;
  }
}

TEST_F(TesselFilterAmpPage, AGraphDragWritesCutoffAndResonanceAndPinsThePointAtTheFloor) {
  Page& page = Open();
  struct Drag {
    int graph, value1, value2;
    int cutoff, resonance, shown1;
  };
  const Drag drags[] = {
      {0, 190, 200, 100, 63, 190},
      {0, 100, 61, 30, 0, 127},  // below the floor: resonance 0, the point pinned; odd value2 halves down
      {1, 254, 254, 127, 127, 254},
      {1, 127, 0, 0, 0, 127},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(testing::Message() << d.graph << " " << d.value1 << " " << d.value2);
    Bench().Mark();
    tagFilterValue value;
    value.index = 0;
    value.value1 = d.value1;
    value.value2 = d.value2;
    page.OnHfcCtrlPtrValueChanged(Graph(d.graph), &value);
    EXPECT_EQ(value.value1, d.shown1);
    EXPECT_EQ(Value(Page::kCutoffIds[d.graph]), d.cutoff);
    EXPECT_EQ(Value(Page::kResonanceIds[d.graph]), d.resonance);
    EXPECT_EQ(ReceivedValues(Page::kCutoffIds[d.graph]), std::vector<int>{d.cutoff});
    EXPECT_EQ(ReceivedValues(Page::kResonanceIds[d.graph]), std::vector<int>{d.resonance});
    Bench().Idle();
    EXPECT_EQ(Point(d.graph), std::make_pair(d.shown1, d.value2));
  }
}

TEST_F(TesselFilterAmpPage, ParameterValuesPlaceThePointsFromTheFarCornerToTheFloor) {
  Open();
  FromSynth(0x2A00, 127);
  FromSynth(0x2A01, 127);
  EXPECT_EQ(Point(0), std::make_pair(254, 254));
  FromSynth(0x2B00, 0);
  FromSynth(0x2B01, 0);
  EXPECT_EQ(Point(1), std::make_pair(127, 0));
  // A new program shows at once, types included.
  PrepareTessel({{0x2900, 2}, {0x2A00, 5}, {0x2A01, 6}, {0x2902, 64}, {0x2903, 3}});
  Bench().Idle();
  EXPECT_EQ(Point(0), Expected(5, 6));
  EXPECT_EQ(Graph(0)->GetFilterType(), 64);
  EXPECT_EQ(Graph(1)->GetFilterType(), 3);
}

}  // namespace
}  // namespace Z6200::test

// The envelope graph: point geometry, picking, the drag gesture, read-only form and the zone fill.

#include <array>
#include <sstream>

#include "gui/controls/ControlFixtures.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"

namespace {

using Graph = Clocked<CXBCtrlEnvelopeGraph>;

// Records envelope reports as "env index level time".
class EnvelopeJournal : public ControlJournal {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const tagEnvelopeValue*>(p);
    std::ostringstream line;
    line << "env " << v->index << ' ' << v->level << ' ' << v->time;
    Add(line.str());
  }
};

class EnvelopeGraph : public ControlFixture {
protected:
  // The pitch-envelope shape: 6 points on a 140 x 60 area at (20, 10), point size 11, range 0..198.
  std::unique_ptr<Graph> Make(int zoneMode = 0) {
    auto graph = std::make_unique<Graph>();
    tagXBCtrlEnvelopeGraphParam param;
    param.x = 20;
    param.y = 10;
    param.width = 140;
    param.height = 60;
    param.pointCount = 6;
    param.pointSize = 11;
    param.maxValue = 198;
    param.zoneMode = zoneMode;
    param.zoneColor = 0xFF00FF00u;
    param.lineColor = 0xFF0000FFu;
    param.pointFillColor = 0xFFFF0000u;
    param.pointFrameColor = 0xFFFF0000u;
    param.enableTable = enable.data();
    EXPECT_TRUE(graph->Create(&param, 7, 8));
    graph->m_pListener = &listener;
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  void SetAll(Graph& graph, int level, int time) { graph.SetEnvelopeAllValue(tagEnvelopeValue{0, level, time}, true); }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }
  // Control-relative position of a point (the control starts 2 px left of and above the area).
  tagHfcPoint At(Graph& graph, int index) {
    const tagHfcPoint p = graph.GetPointPosition(index);
    return tagHfcPoint{p.x + 2, p.y + 2};
  }

  std::array<uint8_t, 6> enable{0, 1, 1, 1, 1, 0};
  EnvelopeJournal listener;
};

TEST_F(EnvelopeGraph, CreationChecksItsRecord) {
  Graph graph;
  tagXBCtrlEnvelopeGraphParam param;
  EXPECT_FALSE(graph.Create(nullptr, 1, 2));
  param.pointCount = 1;
  EXPECT_FALSE(graph.Create(&param, 1, 2));
  param.pointCount = 4;
  param.height = 0;
  EXPECT_FALSE(graph.Create(&param, 1, 2));
  param.height = 50;
  param.x = 10;
  param.y = 20;
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  // The control reaches 2 px left of and above the area and 4 px beyond it.
  const tagHfcRect& rect = graph.GetControlRect();
  EXPECT_EQ(rect.left, 8);
  EXPECT_EQ(rect.top, 18);
  EXPECT_EQ(rect.right, 10 + 250 + 4);
  EXPECT_EQ(rect.bottom, 20 + 50 + 4);
  EXPECT_TRUE(graph.IsEnabled());
}

TEST_F(EnvelopeGraph, PointsFollowTheirTimesAndLevels) {
  auto graph = Make();
  EXPECT_EQ(graph->GetSegmentWidth(), 25);  // (140 - 11) / 5
  SetAll(*graph, 0, 198);
  const int xs[] = {5, 30, 55, 80, 105, 130};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(graph->GetPointPosition(i).x, xs[i]) << i;
  EXPECT_EQ(graph->GetPointPosition(0).y, 60 - 11 + 5);  // level 0 at the bottom
  graph->SetEnvelopeValue(tagEnvelopeValue{2, 198, 0}, true);
  EXPECT_EQ(graph->GetPointPosition(2).x, graph->GetPointPosition(1).x);  // time 0 sits on its predecessor
  EXPECT_EQ(graph->GetPointPosition(2).y, 5);                             // the maximum at the top
  EXPECT_EQ(graph->GetPointPosition(3).x, 55);                            // later points shift with it

  graph->SetEnvelopeValue(tagEnvelopeValue{6, 1, 1}, true);  // out of range: ignored
  graph->SetEnvelopeValue(tagEnvelopeValue{-1, 1, 1}, true);
  tagEnvelopeValue value;
  EXPECT_FALSE(graph->GetEnvelopeValue(&value, 6));
  ASSERT_TRUE(graph->GetEnvelopeValue(&value, 2));
  EXPECT_EQ(value.index, 2);
  EXPECT_EQ(value.level, 198);
  EXPECT_EQ(value.time, 0);
}

TEST_F(EnvelopeGraph, PickingHonoursTheEnableTableAndPrefersLaterPoints) {
  auto graph = Make();
  SetAll(*graph, 100, 198);
  // Point 0 is not enabled: a press on it picks nothing and starts no drag.
  const tagHfcPoint p0 = At(*graph, 0);
  EXPECT_FALSE(graph->OnHfcMouseLButtonDown(Mouse(), p0.x, p0.y, 0));
  EXPECT_EQ(graph->GetActivePoint(), CXBCtrlEnvelopeGraph::kNoPoint);
  EXPECT_FALSE(graph->HasMouseCapture());
  // Points 2 and 3 on top of each other (time 0): the later one wins.
  graph->SetEnvelopeValue(tagEnvelopeValue{3, 100, 0}, false);
  const tagHfcPoint p3 = At(*graph, 3);
  EXPECT_EQ(graph->GetPointNumberFromPosition(p3), 3);
  // The hit box is open: r = s + 3 = 8 each side of the point.
  const tagHfcPoint p1 = graph->GetPointPosition(1);
  EXPECT_EQ(graph->GetPointNumberFromPosition(tagHfcPoint{p1.x + 8, p1.y}), 1);
  EXPECT_EQ(graph->GetPointNumberFromPosition(tagHfcPoint{p1.x + 9, p1.y}), CXBCtrlEnvelopeGraph::kNoPoint);
  EXPECT_EQ(graph->GetPointNumberFromPosition(tagHfcPoint{p1.x - 8, p1.y}), CXBCtrlEnvelopeGraph::kNoPoint);
}

TEST_F(EnvelopeGraph, DragReportsChangesOnlyAndEndsOnce) {
  auto graph = Make();
  SetAll(*graph, 100, 100);
  const tagHfcPoint p = At(*graph, 1);
  ASSERT_TRUE(graph->OnHfcMouseLButtonDown(Mouse(), p.x, p.y, 0));
  EXPECT_TRUE(graph->HasMouseCapture());
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down " + std::to_string(p.x) + "," + std::to_string(p.y),
                                                      "begin", "env 1 100 100"}));
  listener.lines.clear();
  // Shift drags half a step per pixel of accumulator: two pixels right is one resolution unit...
  graph->OnHfcMouseMove(Mouse(), p.x + 2, p.y, kHfcModShift);
  // ...which is not yet a whole step; but the first step compares the level with M + s - level.
  ASSERT_EQ(listener.lines.size(), 1u);
  EXPECT_EQ(listener.lines[0], "env 1 100 100");
  listener.lines.clear();
  graph->OnHfcMouseMove(Mouse(), p.x + 2, p.y, kHfcModShift);  // no movement: nothing
  EXPECT_TRUE(listener.lines.empty());
  graph->OnHfcMouseMove(Mouse(), p.x + 42, p.y, kHfcModShift);  // 40 px x 0.5 = 20 units = 2 steps
  EXPECT_EQ(listener.lines, std::vector<std::string>{"env 1 100 102"});
  listener.lines.clear();
  graph->OnHfcMouseMove(Mouse(), p.x + 42, p.y + 40, kHfcModShift);  // down lowers the level
  EXPECT_EQ(listener.lines, std::vector<std::string>{"env 1 98 102"});
  listener.lines.clear();
  // The page has not written anything back: the release reports the stored value and ends.
  graph->OnHfcMouseLButtonUp(Mouse(), p.x, p.y, 0);
  EXPECT_FALSE(graph->HasMouseCapture());
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"env 1 100 100", "end"}));
  EXPECT_EQ(graph->GetActivePoint(), CXBCtrlEnvelopeGraph::kNoPoint);
}

TEST_F(EnvelopeGraph, DragIsClampedToTheRange) {
  auto graph = Make();
  SetAll(*graph, 190, 190);
  const tagHfcPoint p = At(*graph, 2);
  ASSERT_TRUE(graph->OnHfcMouseLButtonDown(Mouse(), p.x, p.y, 0));
  listener.lines.clear();
  graph->OnHfcMouseMove(Mouse(), p.x + 400, p.y - 400, kHfcModShift);
  EXPECT_EQ(listener.lines.back(), "env 2 198 198");
  graph->OnHfcMouseMove(Mouse(), p.x - 4000, p.y + 4000, kHfcModShift);
  EXPECT_EQ(listener.lines.back(), "env 2 0 0");
}

TEST_F(EnvelopeGraph, ReadOnlyFormIgnoresTheMouseButDraws) {
  auto graph = Make();
  SetAll(*graph, 100, 100);
  graph->SetReadOnly(true);
  const tagHfcPoint p = At(*graph, 1);
  EXPECT_FALSE(graph->OnHfcMouseLButtonDown(Mouse(), p.x, p.y, 0));
  EXPECT_TRUE(graph->OnHfcMouseMove(Mouse(), p.x + 5, p.y, 0));
  EXPECT_TRUE(listener.lines.empty());
  graph->Update(true, false);
  const tagHfcPoint q = graph->GetPointPosition(1);
  EXPECT_EQ(BackPixel(20 + q.x, 10 + q.y), 0xFFFF0000u);  // the point square
}

TEST_F(EnvelopeGraph, ZoneFillsTowardsTheBaseline) {
  // Bottom baseline: a flat envelope fills from the curve down to the area's bottom only.
  {
    auto graph = Make(0);
    SetAll(*graph, 99, 198);
    graph->Update(true, false);
    const int curveY = 10 + graph->GetPointPosition(1).y;
    const int x = 20 + graph->GetPointPosition(1).x + 10;  // inside the second segment, away from points
    EXPECT_EQ(BackPixel(x, curveY + 5), 0xFF00FF00u);
    EXPECT_EQ(BackPixel(x, 10 + 60 - 1), 0xFF00FF00u);
    EXPECT_NE(BackPixel(x, curveY - 5), 0xFF00FF00u);
  }
  // Middle baseline: a curve above the middle fills down to it, one below fills up to it.
  auto graph = Make(1);
  SetAll(*graph, 198, 198);
  graph->SetEnvelopeValue(tagEnvelopeValue{3, 0, 198}, false);
  graph->SetEnvelopeValue(tagEnvelopeValue{4, 0, 198}, false);
  graph->Update(true, false);
  const int middle = 10 + 30;
  const int high = 20 + graph->GetPointPosition(1).x + 10;  // segment 1 -> 2, level 198
  const int low = 20 + graph->GetPointPosition(3).x + 10;   // segment 3 -> 4, level 0
  EXPECT_EQ(BackPixel(high, middle - 3), 0xFF00FF00u);
  EXPECT_NE(BackPixel(high, middle + 3), 0xFF00FF00u);
  EXPECT_EQ(BackPixel(low, middle + 3), 0xFF00FF00u);
  EXPECT_NE(BackPixel(low, middle - 3), 0xFF00FF00u);
}

TEST_F(EnvelopeGraph, DestroyRestoresTheDefaults) {
  auto graph = Make();
  graph->Destroy();
  EXPECT_FALSE(graph->IsCreated());
  EXPECT_EQ(graph->GetParam().width, 250);
  EXPECT_EQ(graph->GetParam().dragResolution, 10.0f);
  EXPECT_EQ(graph->GetPointCount(), 0);
}

}  // namespace

// The envelope graph: creation limits, point positions from levels and times, handle hits (the
// later point wins), the press / drag / capture-loss reports, and the drawn polyline and handles.

#include "PointerScript.h"
#include "gui/controls/CHfcCtrlEnvelopeGraph.h"

namespace {

using Envelope = CHfcCtrlEnvelopeGraph;
using Value = Envelope::tagEnvelopeValue;

constexpr int kLeft = 20, kTop = 5;  // the graph's corner in the layer
constexpr uint32_t kLine = 0xFF0000FFu, kHandle = 0xFF00FF00u, kSelected = 0xFFFF0000u;

std::string Describe(const Value& v) {
  return std::to_string(v.index) + ":" + std::to_string(v.level) + "/" + std::to_string(v.time);
}

class EnvelopeGraph : public PointerScript {
protected:
  void SetUp() override {
    PointerScript::SetUp();
    owner.apply = true;
    param.x = kLeft;
    param.y = kTop;
    param.width = 170;
    param.height = 90;
    param.pointCount = 5;
    param.lineColor = kLine;
    param.fillColor = param.frameColor = kHandle;
    param.selectedFillColor = param.selectedFrameColor = kSelected;
  }
  // A 170 x 90 graph of five points at (20, 5) in the layer: handles of 5, a time step of 41.
  std::unique_ptr<Envelope> MakeGraph() {
    auto graph = std::make_unique<Envelope>();
    EXPECT_TRUE(graph->Create(&param, 3, 4));
    graph->m_pListener = &owner;
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  static void Set(Envelope& graph, int index, int level, int time) {
    const Value value{index, level, time};
    graph.SetEnvelopeValue(&value, false);
  }
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const Value& v : owner.records) out.push_back(Describe(v));
    return out;
  }
  tagHfcPoint Point(const Envelope& graph, int index) const { return graph.GetPoints()[static_cast<size_t>(index)]; }
  uint32_t GraphPixel(int x, int y) { return BackPixel(kLeft + x, kTop + y); }

  tagHfcCtrlEnvelopeGraphParam param;
  ApplyingOwner<Value> owner;
};

TEST_F(EnvelopeGraph, CreationNeedsASizeAndTwoPoints) {
  Envelope graph;
  EXPECT_FALSE(graph.Create(nullptr, 1, 2));
  struct Case {
    int width, height, points;
    bool created;
  };
  for (const Case c :
       {Case{0, 90, 5, false}, Case{170, -1, 5, false}, Case{170, 90, 1, false}, Case{170, 90, 2, true}}) {
    tagHfcCtrlEnvelopeGraphParam p = param;
    p.width = c.width;
    p.height = c.height;
    p.pointCount = c.points;
    EXPECT_EQ(graph.Create(&p, 1, 2), c.created) << c.width << " " << c.height << " " << c.points;
    EXPECT_EQ(graph.IsCreated(), c.created);
  }
  EXPECT_EQ(graph.GetMinIntValue(), 0);
  EXPECT_EQ(graph.GetMaxIntValue(), 127);
  EXPECT_TRUE(graph.IsEnabled());
  EXPECT_FALSE(graph.IsShown());
  EXPECT_EQ(graph.GetSubId(), 2);
  Value all[2];
  EXPECT_TRUE(graph.GetEnvelopeAllValue(all));
  EXPECT_EQ(Describe(all[1]), "0:0/0");
  graph.Destroy();
  EXPECT_FALSE(graph.GetEnvelopeAllValue(all));
  EXPECT_EQ(graph.GetParam().width, 250);
  EXPECT_EQ(graph.GetParam().pointCount, 0);
}

TEST_F(EnvelopeGraph, PointsAreSpacedByTimeInWholeSteps) {
  // 250 wide, handles of 5, five points, range 127: a time of 127 is a step of 245 / 4 = 61.
  Envelope graph;
  tagHfcCtrlEnvelopeGraphParam p;
  p.pointCount = 5;
  ASSERT_TRUE(graph.Create(&p, 1, 2));
  struct Case {
    int level, time, x, y;
  };
  const Case cases[] = {{127, 99, 2, 2}, {0, 127, 63, 97}, {64, 0, 63, 50}, {100, 64, 93, 23}, {1, 127, 154, 97}};
  for (int i = 0; i < 5; ++i) Set(graph, i, cases[i].level, cases[i].time);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Point(graph, i).x, cases[i].x) << i;
    EXPECT_EQ(Point(graph, i).y, cases[i].y) << i;
  }
  // One record for every point; an index out of range changes nothing.
  const Value flat{0, 127, 127};
  graph.SetEnvelopeAllValue(&flat, false);
  EXPECT_EQ(Point(graph, 4).x, 2 + 4 * 61);
  EXPECT_EQ(Point(graph, 4).y, 2);
  const Value stray{5, 0, 0};
  graph.SetEnvelopeValue(&stray, false);
  graph.SetEnvelopeValue(-1, &stray, false);
  Value got;
  EXPECT_FALSE(graph.GetEnvelopeValue(&got, 5));
  ASSERT_TRUE(graph.GetEnvelopeValue(&got, 4));
  EXPECT_EQ(Describe(got), "4:127/127");
  graph.SetEnvelopeValue(4, &stray, false);  // the argument's index, not the record's
  ASSERT_TRUE(graph.GetEnvelopeValue(&got, 4));
  EXPECT_EQ(Describe(got), "4:0/0");
}

TEST_F(EnvelopeGraph, AHandleAnswersAroundItsSquareAndTheLaterPointWins) {
  auto graph = MakeGraph();
  Set(*graph, 0, 127, 0);
  Set(*graph, 1, 127, 0);  // on point 0
  Set(*graph, 2, 64, 127);
  ASSERT_EQ(Point(*graph, 1).x, Point(*graph, 0).x);
  const tagHfcPoint p2 = Point(*graph, 2);
  struct Case {
    int dx, dy, index;
  };
  for (const Case c :
       {Case{0, 0, 2}, Case{-4, -4, 2}, Case{5, 5, 2}, Case{-5, 0, -2}, Case{6, 0, -2}, Case{0, 6, -2}}) {
    const tagHfcPoint at{p2.x + c.dx, p2.y + c.dy};
    EXPECT_EQ(graph->GetPointNumberFromPosition(&at), c.index) << c.dx << "," << c.dy;
  }
  const tagHfcPoint p0 = Point(*graph, 0);
  EXPECT_EQ(graph->GetPointNumberFromPosition(&p0), 1);
  // A press on no handle is not the graph's: the layer gets it.
  journal.clear();
  Click(kLeft + 100, kTop + 30);
  EXPECT_EQ(journal, (std::vector<std::string>{"layer move 120,35", "layer down 120,35"}));  // layer points
  EXPECT_EQ(graph->GetSelectedPoint(), Envelope::kNoPoint);
  EXPECT_TRUE(owner.records.empty());
}

TEST_F(EnvelopeGraph, ADragProposesLevelsAndTimesWithinTheRange) {
  auto graph = MakeGraph();
  Set(*graph, 0, 127, 0);  // (2, 2)
  Set(*graph, 1, 127, 0);  // on point 0
  graph->SetMouseDownCursorId(4);
  CHfcMouse::SetCursorById(0);
  const int arrow = system->GetCursor();
  Press(kLeft + 2, kTop + 2);
  EXPECT_TRUE(Holds(*graph));
  EXPECT_NE(system->GetCursor(), arrow);
  EXPECT_EQ(graph->GetSelectedPoint(), 1);
  MoveTo(kLeft + 22, kTop + 45);   // level 127 - 43 x 127 / 85, time 127 x 20 / 41
  MoveTo(kLeft + 200, kTop - 30);  // beyond the top and far right: the maximum
  MoveTo(kLeft - 10, kTop + 100);  // below and left of the previous point: the minimum
  MoveTo(kLeft + 22, kTop + 45);
  Release();
  EXPECT_FALSE(Holds(*graph));
  EXPECT_EQ(system->GetCursor(), arrow);
  EXPECT_EQ(graph->GetSelectedPoint(), Envelope::kNoPoint);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"1:127/0", "1:63/61", "1:127/127", "1:0/0", "1:63/61", "1:63/61"}));
  EXPECT_EQ(owner.lines,
            (std::vector<std::string>{"move 2,2", "down 2,2", "begin", "ptr", "move 22,45", "ptr", "move 200,-30",
                                      "ptr", "move -10,100", "ptr", "move 22,45", "ptr", "ptr", "end"}));
  // Moves now reach the graph as hover: not its business.
  EXPECT_FALSE(graph->OnHfcMouseMove(Mouse(), 30, 30, 0));
}

TEST_F(EnvelopeGraph, CommandClickAsksForTheDefaultValue) {
  auto graph = MakeGraph();
  owner.defaultValue = 42;
  Hold(XK_Control_L);
  Click(kLeft + 100, kTop + 30);
  EXPECT_EQ(graph->GetIntValue(), 42);
  owner.defaultValue.reset();
  graph->SetIntValue(7, false);
  Click(kLeft + 100, kTop + 30);
  EXPECT_EQ(graph->GetIntValue(), 7);
  Hold(XK_Control_L, false);
  EXPECT_EQ(std::count(owner.lines.begin(), owner.lines.end(), "default?"), 2);
  // A listener that takes the press keeps the graph out of it.
  owner.consumeMouse = true;
  Press(kLeft + 2, kTop + 87);
  EXPECT_FALSE(Holds(*graph));
  Release();
}

TEST_F(EnvelopeGraph, ThePolylineAndHandlesAreDrawnTheSelectedPointInItsColours) {
  auto graph = MakeGraph();
  Set(*graph, 1, 0, 127);  // all at level 0: a line along y = 87
  Set(*graph, 2, 0, 127);
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(20, 87), kLine);
  EXPECT_EQ(GraphPixel(60, 87), kLine);
  EXPECT_EQ(GraphPixel(20, 86), 0u);
  EXPECT_EQ(GraphPixel(43, 87), kHandle);  // point 1's handle over the line
  EXPECT_EQ(GraphPixel(41, 85), kHandle);
  EXPECT_EQ(GraphPixel(40, 85), 0u);
  Press(kLeft + 43, kTop + 87);
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(43, 87), kSelected);
  EXPECT_EQ(GraphPixel(2, 87), kHandle);
  Release();
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(43, 87), kHandle);
}

TEST_F(EnvelopeGraph, TheBackgroundIsDrawnUnderTheGraphAndRestoresItsAreaWhenHidden) {
  CHfcBmp back;
  ASSERT_TRUE(back.Create(200, 100));
  CHfcOffscreenContext paint(&back);
  paint.SetBrushColor(0xFF334455u);
  paint.FillRect(0, 0, 200, 100);
  param.backBmp = &back;
  auto graph = MakeGraph();
  Set(*graph, 0, 0, 0);
  layer->Fill(0xFFFFFFFFu);
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(100, 10), 0xFF334455u);
  EXPECT_EQ(GraphPixel(2, 87), kHandle);
  graph->Hide(false);
  graph->Update(false, false);
  EXPECT_EQ(GraphPixel(2, 87), 0xFF334455u);
  EXPECT_EQ(GraphPixel(-1, 87), 0xFFFFFFFFu);
}

TEST_F(EnvelopeGraph, RecordsThatLeaveNothingToDivideByDoNotStopTheGraph) {
  // A range of 0, handles as high as the graph, and fewer pixels than points: every division
  // by them counts as 0.
  param.maximum = 0;
  param.height = 5;
  param.width = 7;
  auto graph = MakeGraph();
  Set(*graph, 1, 3, 3);
  EXPECT_EQ(Point(*graph, 1).x, 2);
  EXPECT_EQ(Point(*graph, 1).y, 2);
  Press(kLeft + 2, kTop + 2);
  ASSERT_TRUE(Holds(*graph));
  MoveTo(kLeft + 6, kTop + 40);
  Release();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"4:0/0", "4:0/0", "4:0/0"}));
}

TEST_F(EnvelopeGraph, DestroyDuringADragEndsTheEdit) {
  auto graph = MakeGraph();
  Set(*graph, 2, 50, 60);
  const tagHfcPoint p2 = Point(*graph, 2);
  Press(kLeft + p2.x, kTop + p2.y);
  ASSERT_TRUE(Holds(*graph));
  graph->Destroy();
  EXPECT_FALSE(Holds(*graph));
  EXPECT_EQ(owner.lines.back(), "end");
  EXPECT_EQ(Describe(owner.records.back()), "2:50/60");
  EXPECT_EQ(graph->GetParam().width, 250);
  Release();
}

TEST_F(EnvelopeGraph, AMovedGraphDrawsWhereItIs) {
  auto graph = MakeGraph();
  Set(*graph, 0, 0, 0);
  graph->Move(kLeft + 10, kTop, false);
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(10 + 2, 87), kHandle);
  EXPECT_EQ(GraphPixel(2, 87), 0u);
}

}  // namespace

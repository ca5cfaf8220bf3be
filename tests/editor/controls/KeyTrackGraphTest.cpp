// The key-track graph: the five segments of the curve, the steep divisor table, the switched
// graphs' veil and the value setters' index checks.

#include "gui/controls/ControlFixtures.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"

namespace {

using Point = CXBCtrlKeyTrkGraph::Point;

// Graphs are drawn over two flat bitmaps of different greys, so one back buffer pixel tells curve
// from background. Make creates and shows a graph, Set fills its four points, and the tests then
// read segment ends or probe pixels.
class KeyTrackGraph : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(graphBmp.Create(128, 40));
    ASSERT_TRUE(keyBmp.Create(128, 40));
    Fill(graphBmp, 0xFF202020u);
    Fill(keyBmp, 0xFF404040u);
  }
  static void Fill(CHfcBmp& bmp, uint32_t argb) {
    uint8_t* pixels = bmp.LockPixels();
    // Rows advance by GetRowBytes, not width x 4, so padded rows are still filled correctly.
    for (int y = 0; y < bmp.m_height; ++y)
      for (int x = 0; x < bmp.m_width; ++x) *reinterpret_cast<uint32_t*>(pixels + y * bmp.GetRowBytes() + x * 4) = argb;
    bmp.UnlockPixels();
  }
  std::unique_ptr<CXBCtrlKeyTrkGraph> Make(int mode = 0, int id = 1) {
    auto graph = std::make_unique<CXBCtrlKeyTrkGraph>();
    tagXBCtrlKeyTrkGraphParam param;
    param.x = 4;
    param.y = 4;
    param.width = 128;
    param.height = 40;
    param.graphBmp = &graphBmp;
    param.keyBmp = &keyBmp;
    param.mode = mode;
    param.lineColor = 0xFF0000FFu;
    // EXPECT because a fatal ASSERT returns no value and would not compile in a function that
    // returns the graph.
    EXPECT_TRUE(graph->Create(&param, id, 0));
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  // Low break, centre, high break; intensities below, below centre, above centre, above.
  static void Set(CXBCtrlKeyTrkGraph& graph, int k0, int c, int k2, int i0, int i1, int i2, int i3, int extra = 0) {
    graph.SetKeyTrkValue(tagKeyTrkValue{0, k0, i0, extra}, false);
    graph.SetKeyTrkValue(tagKeyTrkValue{1, c, i1, extra}, false);
    graph.SetKeyTrkValue(tagKeyTrkValue{2, k2, i2, extra}, false);
    // The fourth point carries only the intensity above the high break, so its key is passed as 0.
    graph.SetKeyTrkValue(tagKeyTrkValue{3, 0, i3, extra}, false);
  }

  // Make hands out the addresses of these bitmaps; as fixture members they outlive the graphs
  // owned by the test bodies.
  CHfcBmp graphBmp, keyBmp;
};

// A row holds the mode, Set's seven values in order and the expected ends. Segments run from low
// to high keys: 0 below the low break, 1 up to the centre, 2 the centre itself, 3 up to the high
// break, 4 above it.
struct SegmentCase {
  const char* name;
  int mode, k0, c, k2, i0, i1, i2, i3;
  int segment;
  Point start, end;
};

TEST_F(KeyTrackGraph, SegmentsFollowTheIntensities) {
  // In mode 0 the amount grows by intensity / 60 per key away from the centre: (60 - 36) x 30 / 60
  // = 12 at the low break, and 36 x 60 / 60 more makes 48 at key 0. A clipped side stops where the
  // amount reaches 99: 127 - 60 = key 67. Mode 2 is steeper: 10 keys at -50 give -38, not -8.
  const SegmentCase cases[] = {
      {"below centre", 0, 36, 60, 96, 60, 30, 0, 0, 1, {36, 12}, {60, 0}},
      {"below the low break", 0, 36, 60, 96, 60, 30, 0, 0, 0, {0, 48}, {36, 12}},
      {"clipped low side", 0, 0, 127, 127, 0, 99, 0, 0, 1, {67, 99}, {127, 0}},
      {"centre point", 0, 36, 60, 96, 0, 0, 0, 0, 2, {60, 0}, {60, 0}},
      {"above centre", 0, 36, 60, 96, 0, 0, 30, 0, 3, {60, 0}, {96, 18}},
      {"clipped high side", 0, 0, 0, 127, 0, 0, 99, 0, 3, {0, 0}, {60, 99}},
      {"above the high break", 0, 36, 60, 96, 0, 0, 30, 60, 4, {96, 18}, {127, 49}},
      {"vertical step up", 0, 36, 60, 96, 0, 0, 100, 40, 3, {60, 0}, {60, 100}},
      {"steep table at -99", 2, 50, 60, 96, 0, -99, 0, 0, 1, {60 - (-99 * 2) / -99, -99}, {60, 0}},
      {"steep table otherwise", 2, 50, 60, 96, 0, -50, 0, 0, 1, {50, -38}, {60, 0}},
  };
  for (const SegmentCase& c : cases) {
    auto graph = Make(c.mode);
    Set(*graph, c.k0, c.c, c.k2, c.i0, c.i1, c.i2, c.i3);
    EXPECT_EQ(graph->GetSegmentStart(c.segment), c.start) << c.name;
    EXPECT_EQ(graph->GetSegmentEnd(c.segment), c.end) << c.name;
  }
}

TEST_F(KeyTrackGraph, AVerticalStepLeavesTheOuterSegmentUndrawn) {
  auto graph = Make();
  Set(*graph, 36, 60, 96, 0, 0, 100, 40);
  graph->Update(true, false);
  // The step rises from the centre key to the top row.
  const tagHfcPoint top = graph->ToScreen(Point{60, 99});
  // Probes two pixels below the top row, within the rising line rather than at its tip.
  EXPECT_EQ(BackPixel(top.x, top.y + 2), 0xFF0000FFu);
  // Nothing above the high break: the row of amount 0 right of it stays the background.
  const tagHfcPoint right = graph->ToScreen(Point{110, 0});
  EXPECT_EQ(BackPixel(right.x, right.y), 0xFF202020u);
}

TEST_F(KeyTrackGraph, SwitchedGraphsShowTheirCurveOnlyWithTheExtraValue) {
  for (const int id : {75011, 75013, 75000}) {
    for (const int extra : {0, 1}) {
      auto graph = Make(0, id);
      Set(*graph, 0, 60, 127, 0, 0, 30, 0, extra);
      graph->Update(true, false);
      // Id 75000 draws its curve whatever the extra value is; the other two need it to be 1.
      const bool curve = id == 75000 || extra == 1;
      // Left of the centre the curve runs flat along amount 0; the veil lightens the graph instead.
      const tagHfcPoint p = graph->ToScreen(Point{50, 0});
      if (curve)
        EXPECT_EQ(BackPixel(p.x, p.y), 0xFF0000FFu) << id << ' ' << extra;
      else
        EXPECT_GT(BackPixel(p.x, p.y) & 0xFFu, 0x60u) << id << ' ' << extra;
    }
  }
}

TEST_F(KeyTrackGraph, IndicesOutsideTheFourPointsChangeNothing) {
  auto graph = Make();
  Set(*graph, 36, 60, 96, 60, 30, 0, 0, 1);
  // The stray values differ from the stored ones, extra included (0 against 1), so a write that
  // got through would show in the checks below.
  graph->SetKeyTrkValue(tagKeyTrkValue{4, 1, 1, 0}, true);
  graph->SetKeyTrkValue(tagKeyTrkValue{-1, 1, 1, 0}, true);
  tagKeyTrkValue value;
  EXPECT_FALSE(graph->GetKeyTrkValue(&value, 4));
  EXPECT_FALSE(graph->GetKeyTrkValue(&value, -1));
  ASSERT_TRUE(graph->GetKeyTrkValue(&value, 2));
  EXPECT_EQ(value.key, 96);
  EXPECT_EQ(value.extra, 1);  // the graph's one extra value lives in point 0
  // This start is computed from points 0 and 1, so it also shows that their keys and the intensity
  // 30 are intact.
  EXPECT_EQ(graph->GetSegmentStart(1), (Point{36, 12}));
}

}  // namespace

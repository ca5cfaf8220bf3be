// The velocity-zone graph (zone layout, bars, tails, lanes, fading) and the X-Y setup graph
// (which picture cell the axis records select, the veil, the record getters).

#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/ControlFixtures.h"
#include "plugin/HfcEditorResources.h"

namespace {

// Shared ground for both graphs: a 300 x 250 page whose back buffer the tests read back. A test
// places a graph on it, sets records, then checks the computed layout through getters or the
// painted result through Pixel.
class GraphPages : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    page = AddShownLayer("page", 0, 0, 300, 250);
  }
  // A velocity-zone graph of the factory's shape: 4 values over 0..127, 60 x 175 at (10, 10).
  std::unique_ptr<CXBCtrlVeloZoneGraph> MakeZones(int id = 1) {
    auto graph = std::make_unique<CXBCtrlVeloZoneGraph>();
    tagXBCtrlVeloZoneGraphParam param;
    param.x = 10;
    param.y = 10;
    param.width = 60;
    param.height = 175;
    param.valueCount = 4;
    param.maxValue = 127;
    EXPECT_TRUE(graph->Create(&param, id, 0));
    // The page gets a raw pointer while the returned unique_ptr stays the owner, so a test must
    // hold the graph for as long as the page may use it.
    page->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  // Fields not set here keep the defaults of tagVeloZoneValue; the disabling test relies on that
  // for the collapse flag.
  static tagVeloZoneValue Zone(int index, int shown, int lower, int range = 0, int curve = 0, int mode = 0) {
    tagVeloZoneValue v;
    v.index = index;
    v.shown = shown;
    v.lowerBound = lower;
    v.crossfadeRange = range;
    v.crossfadeCurve = curve;
    v.mode = mode;
    v.graphTop = 127;
    v.graphBottom = 0;
    return v;
  }
  // Takes page coordinates, so callers add the graph's position: (10, 10) for the zone graph, (20,
  // 30) for the X-Y graph. The alpha is in the top byte, and 0 means nothing was painted there.
  uint32_t Pixel(int x, int y) { return page->GetBackBuffer()->GetBmp()->GetPixel(x, y); }

  RecordingLayer* page = nullptr;
};

TEST_F(GraphPages, FreshZonesAreHiddenAndOnlyTheLanesShow) {
  auto graph = MakeZones();
  graph->Update(true, false);
  for (int i = 0; i < 4; ++i) {
    const tagVeloZoneValue& zone = graph->GetZone(i);
    EXPECT_EQ(zone.barX, 6 + i * 12) << i;  // column width (54 - 4) / 4
    // Each lane lies on the row above its zone's bottom; every bottom is at the graph's foot.
    EXPECT_GE(zone.barBottom, graph->GetFieldHeight() - 2) << i;
    // Graph column 20 falls inside zone 1's bar (columns 18 to 25), so a hidden zone painted by
    // mistake would cover the lane here.
    EXPECT_EQ(Pixel(10 + 20, 10 + zone.barBottom - 1), 0xFFA00000u) << i;
  }
  for (int y = 10; y < 10 + 160; ++y) EXPECT_EQ(Pixel(10 + 6 + 3, y), 0u) << y;  // no bar
}

TEST_F(GraphPages, AShownZoneSpansFromTheTopDownToItsLowerBound) {
  auto graph = MakeZones();
  graph->SetVeloZoneValue(Zone(0, 1, 64), true);
  graph->Update(true, false);
  const tagVeloZoneValue& zone = graph->GetZone(0);
  EXPECT_EQ(zone.barTop, graph->VerticalScaler(127));
  // The bottom is exclusive: value 64 maps to row 87, so barBottom is 88 and the lane lies on row
  // 87.
  EXPECT_EQ(zone.barBottom, graph->VerticalScaler(64) + 1);
  EXPECT_EQ(graph->VerticalScaler(127), 6);  // (2 * 128 * 163 + 1) / 256 = 163
  EXPECT_EQ(graph->VerticalScaler(64), 87);  // 169 - (2 * 65 * 163 + 1) / 256
  // Row 40 is inside the zone's rows 6 to 87. The bar is 8 pixels wide, with one colour per pixel
  // column.
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(Pixel(10 + 6 + k, 10 + 40), CXBCtrlVeloZoneGraph::sm_normalLineColorArray[k]) << k;
  EXPECT_EQ(Pixel(10 + 6 + 3, 10 + 100), 0u);  // below the zone
}

TEST_F(GraphPages, AZoneAboveItsPredecessorCollapsesAndKeepsTheNextTop) {
  auto graph = MakeZones();
  graph->SetVeloZoneValue(Zone(0, 1, 64), false);
  graph->SetVeloZoneValue(Zone(1, 1, 100), false);  // above zone 0's lower bound
  graph->SetVeloZoneValue(Zone(2, 1, 20), false);
  graph->CalculateClientRect();
  // Value 100 maps to row 41, above the row 88 where zone 0 ends, so zone 1 would have a negative
  // height. Both its edges go to the field's foot instead.
  EXPECT_EQ(graph->GetZone(1).barTop, graph->GetFieldHeight());
  EXPECT_EQ(graph->GetZone(1).barBottom, graph->GetFieldHeight());
  // The collapsed zone must not move the running top: zone 2 starts at zone 0's end, row 88, and
  // ends at row 144.
  EXPECT_EQ(graph->GetZone(2).barTop, graph->GetZone(0).barBottom);
  EXPECT_EQ(graph->GetZone(2).barBottom, graph->VerticalScaler(20) + 1);
}

TEST_F(GraphPages, CrossfadeTailsTakeTheirShapeInTheNextColumn) {
  struct Case {
    const char* name;
    int range, curve;
    int middle, second, outer;  // fully covered tail rows above the lane in columns 3, 1 and 0
  };
  // A tail line runs from q0 - u rows above the zone's bottom row down to it, its two end rows half
  // covered: q0 = (163 * 2 * range | 1) / 256 = 25 for a range of 20. The straight curve tapers:
  // u = ((3 - k) * A + 1) / (3 * 256) is 16 in column 1 and 25 (nothing left) in column 0.
  const Case cases[] = {{"no crossfade", 0, 0, 0, 0, 0}, {"flat", 20, 2, 24, 24, 24}, {"straight", 20, 0, 24, 8, 0}};
  for (const Case& c : cases) {
    auto graph = MakeZones();
    graph->SetVeloZoneValue(Zone(0, 1, 64, c.range, c.curve), false);
    // Zone 1 starts at row 88, where zone 0 ends, so bar colours above that row in zone 1's column
    // can come only from zone 0's tail.
    graph->SetVeloZoneValue(Zone(1, 1, 30), false);
    graph->Update(true, false);
    // This is the lane's row, 97 on the page. Counting starts one row higher because the lane
    // covers the tail's last row.
    const int bottom = 10 + graph->GetZone(0).barBottom - 1;
    const int column = 10 + graph->GetZone(1).barX;
    // Counts upwards until the colour differs. The half-covered top row ends the count, which is
    // why 25 rows of reach give 24.
    auto height = [&](int k) {
      int h = 0;
      while (Pixel(column + k, bottom - 1 - h) == CXBCtrlVeloZoneGraph::sm_normalLineColorArray[k]) ++h;
      return h;
    };
    EXPECT_EQ(height(3), c.middle) << c.name;
    EXPECT_EQ(height(1), c.second) << c.name;
    EXPECT_EQ(height(0), c.outer) << c.name;
  }
}

TEST_F(GraphPages, TheFadingGraphShowsOnlyItsPictureUnlessItsModeIsOne) {
  CHfcBmp picture;
  ASSERT_TRUE(picture.Create(60, 175));
  for (const int mode : {0, 1}) {
    // The parameters are the same as for the other graphs; the control id alone selects the fading
    // behaviour.
    auto graph = MakeZones(CXBCtrlVeloZoneGraph::kFadingId);
    graph->SetVeloZoneValue(Zone(0, 1, 64, 0, 0, mode), true);
    graph->Update(true, false);
    const bool barDrawn = Pixel(10 + 6 + 3, 10 + 40) == CXBCtrlVeloZoneGraph::sm_normalLineColorArray[3];
    EXPECT_EQ(barDrawn, mode == 1) << mode;
  }
}

TEST_F(GraphPages, DisablingHidesTheLanesAndCollapsesCollapsibleZones) {
  auto graph = MakeZones();
  tagVeloZoneValue zone = Zone(1, 1, 30);
  graph->SetVeloZoneValue(Zone(0, 1, 64), false);
  graph->SetVeloZoneValue(zone, false);
  graph->EnableGraph(false);
  graph->CalculateClientRect();
  // A collapsed zone would have its top at the field height; this one keeps row 88.
  EXPECT_EQ(graph->GetZone(1).barTop, graph->VerticalScaler(64) + 1);  // collapse flag 0: stays
  graph->Update(true, false);
  EXPECT_EQ(Pixel(10 + 20, 10 + graph->GetZone(2).barBottom - 1), 0u);  // no lane
  graph->EnableGraph(true);
  EXPECT_EQ(graph->GetZone(1).enable, 1);
  // Out-of-range indices are ignored by the setters and refused by the getters.
  graph->SetVeloZoneValue(Zone(4, 1, 10), true);
  tagVeloZoneValue out;
  EXPECT_FALSE(graph->GetVeloZoneValue(&out, 4));
  ASSERT_TRUE(graph->GetVeloZoneValue(&out, 1));
  // The lower bound has survived disabling, enabling and the refused write to index 4, one past
  // the last zone.
  EXPECT_EQ(out.lowerBound, 30);
}

// --- X-Y setup graph ---------------------------------------------------------------------------------

class XYGraph : public GraphPages {
protected:
  void SetUp() override {
    GraphPages::SetUp();
    // These are assertions because Make loads its frame picture through the resource manager; if
    // either fails, the test body is not run.
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
  }
  // Graphs are locals of the test body, so they are gone before the image cache that holds their
  // frame picture is shut down.
  void TearDown() override {
    ResourceManager::Uninitialize();
    GraphPages::TearDown();
  }
  std::unique_ptr<CXBCtrlXYSetupGraph> Make() {
    auto graph = std::make_unique<CXBCtrlXYSetupGraph>();
    tagXBCtrlXYSetupGraphParam param;
    param.x = 20;
    param.y = 30;
    param.width = 77;
    param.height = 71;
    param.backBmp = ResourceManager::GetInstance()->LoadImage("Image_XY_BackFrame");
    EXPECT_TRUE(graph->Create(&param, 1, 0));
    page->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
};

TEST_F(XYGraph, TheRecordsSelectAStripAndACell) {
  // The first three fields and c0 go into record 0, while c1 is record 1's cell. In these cases
  // the equal switch gives cell 0 whatever the records hold, and directions 0 and 5 select no
  // picture.
  struct Case {
    int equal, direction, doubled, c0, c1;
    const char* name;
    int cell;
  };
  const Case cases[] = {
      {0, -1, 0, 0, 0, "Image_BackCombiMX", 0},
      {0, -1, 1, 2, 3, "Image_BackProgPXMX", 17},
      {1, -1, 1, 2, 3, "Image_BackProgEqualDouble", 0},
      {1, -1, 0, 2, 3, "Image_BackProgEqualSingle", 0},
      {0, 0, 0, 2, 0, nullptr, 0},
      {0, 1, 0, 2, 0, "Image_BackCombiPX", 2},
      {0, 2, 0, 3, 0, "Image_BackCombiMX", 3},
      {0, 3, 0, 4, 0, "Image_BackCombiPY", 4},
      {0, 4, 0, 1, 0, "Image_BackCombiMY", 1},
      {0, 5, 0, 1, 0, nullptr, 0},
      {1, 3, 0, 1, 0, "Image_BackCombiEqualAmount", 0},
  };
  auto graph = Make();
  for (const Case& c : cases) {
    // Both records are rewritten in full for each case, so one graph can serve them all without
    // values carried over.
    graph->SetXYSetupValue(tagXYSetupValue{0, c.equal, c.direction, c.c0, c.doubled}, false);
    graph->SetXYSetupValue(tagXYSetupValue{1, 0, 0, c.c1, 0}, false);
    const CXBCtrlXYSetupGraph::Picture picture = graph->SelectPicture();
    // A null name stands for no picture, and the cell is then left unchecked.
    if (!c.name) {
      EXPECT_EQ(picture.name, nullptr) << c.direction;
      continue;
    }
    ASSERT_NE(picture.name, nullptr) << c.name;
    EXPECT_STREQ(picture.name, c.name);
    EXPECT_EQ(picture.cell, c.cell) << c.name;
  }
}

TEST_F(XYGraph, DrawsTheSelectedCellInsideTheFrameAndVeilsWhenDisabled) {
  auto graph = Make();
  graph->SetXYSetupValue(tagXYSetupValue{0, 0, 1, 2, 0}, false);  // cell 2 of the PX strip
  graph->Update(true, false);
  CHfcBmp* strip = ResourceManager::GetInstance()->LoadImage("Image_BackCombiPX");
  ASSERT_NE(strip, nullptr);
  // Wherever the strip's cell is opaque, the graph shows exactly that pixel.
  int compared = 0;
  // The compared area is 46 x 46 pixels, starting 15 columns and 12 rows inside the graph.
  for (int y = 0; y < 71 - 25; ++y)
    for (int x = 0; x < 77 - 31; ++x) {
      // Cells are stacked vertically, 47 rows apart, so cell 2 starts at row 94 of the strip.
      const uint32_t source = strip->GetPixel(x, 47 * 2 + y);
      // Translucent pixels blend with the frame behind them and cannot be compared exactly.
      if ((source >> 24) != 0xFF) continue;
      ASSERT_EQ(Pixel(20 + 15 + x, 30 + 12 + y), source) << x << ',' << y;
      ++compared;
    }
  // Without this floor a fully transparent cell would pass with nothing compared.
  EXPECT_GT(compared, 100);
  const uint32_t before = Pixel(20 + 15 + 10, 30 + 12 + 10);
  graph->Disable(false);
  graph->Update(true, false);
  const uint32_t after = Pixel(20 + 15 + 10, 30 + 12 + 10);
  // The low byte is the blue channel, which a white veil raises unless it is already at 255.
  EXPECT_GT(after & 0xFFu, before & 0xFFu);  // lighter under the white veil
}

TEST_F(XYGraph, GettersCombineTheirRecordWithRecordZerosSwitches) {
  auto graph = Make();
  graph->SetXYSetupValue(tagXYSetupValue{0, 1, 2, 3, 1}, false);
  graph->SetXYSetupValue(tagXYSetupValue{1, 0, 4, 7, 0}, false);
  tagXYSetupValue out;
  // Record 1 was stored with equal 0, direction 4 and double switch 0, but reads back 1, 2 and 1
  // from record 0. Its index and cell are its own.
  ASSERT_TRUE(graph->GetXYSetupValue(&out, 1));
  EXPECT_EQ(out.index, 1);
  EXPECT_EQ(out.equal, 1);
  EXPECT_EQ(out.direction, 2);
  EXPECT_EQ(out.cell, 7);
  EXPECT_EQ(out.doubleSwitch, 1);
  EXPECT_FALSE(graph->GetXYSetupValue(&out, 2));
  graph->SetXYSetupValue(tagXYSetupValue{2, 0, 0, 9, 0}, false);  // ignored
  ASSERT_TRUE(graph->GetXYSetupValue(&out, 0));
  EXPECT_EQ(out.cell, 3);
}

}  // namespace

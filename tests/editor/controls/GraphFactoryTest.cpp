// The factory's graphs: for every operation the rectangle, the images and colours it chose, the
// value range, the initial values and the disabled fade; and every image it can ask for exists.

#include <memory>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlTG01FilterGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "GraphFactoryFixture.h"
#include "gui/artwork/EmbeddedArtwork.h"

namespace {

// Builds graphs through the control factory and reads back their rectangle, parameters and initial
// values, without drawing anything. The factory adds its origin (10, 20) to the position it is
// given, so (5, 6) becomes (15, 26) in the expected rectangles. Images are compared by pointer:
// the resource manager must hand the test the same bitmap it handed the factory. Each graph is
// owned by the test and is destroyed before the fixture shuts that manager down.
class GraphFactory : public GraphFactoryFixture {
protected:
  static void ExpectRect(const CHfcControl& control, int left, int top, int right, int bottom) {
    const tagHfcRect& r = control.GetControlRect();
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
  }
};

// Kinds 0 and 1 rest at level 99, half of their 198 range, while kinds 2 and 3 rest at 0. The
// enable table has one entry per point, so kind 3, with five points, has five entries.
TEST_F(GraphFactory, EnvelopeGraphsTakeTheirKindsShape) {
  struct Case {
    int kind, height, points, maximum, zoneMode, storedInt;
    const char* back;
    const char* label;
    std::vector<uint8_t> enable;
    int level;
  };
  const Case cases[] = {
      {0, 65, 6, 198, 1, 0, "Container_Graph_Large", "PointNameFilterAmpEg", {1, 1, 1, 1, 0, 1}, 99},
      {1, 65, 6, 198, 1, 0, "Container_Graph_Large", "PointNameFilterAmpEg", {1, 1, 1, 1, 0, 1}, 99},
      {2, 69, 6, 198, 0, 0, "Container_Graph_Unsigned_Large", "PointNameFilterAmpEg", {1, 1, 1, 1, 0, 1}, 0},
      {3, 69, 5, 254, 0, 1, "Container_Graph_Unsigned_Large", "PointNameTesselAmpEg", {1, 1, 1, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CXBCtrlEnvelopeGraph> graph(factory.CreateEnvelopeGraph(5, 6, c.kind, 77));
    ASSERT_TRUE(graph->IsCreated()) << c.kind;
    const tagXBCtrlEnvelopeGraphParam& p = graph->GetParam();
    // The rectangle is larger than the 140-wide graph: it starts 2 pixels before the position and
    // ends 4 past the far edge. For kind 0 that gives 13, 24 to 159, 95.
    ExpectRect(*graph, 15 - 2, 26 - 2, 15 + 140 + 4, 26 + c.height + 4);
    EXPECT_EQ(graph->GetPointCount(), c.points);
    EXPECT_EQ(graph->GetMaxIntValue(), c.maximum);
    EXPECT_EQ(p.zoneMode, c.zoneMode);
    EXPECT_EQ(p.storedInt, c.storedInt);
    EXPECT_EQ(p.backBmp, Image(c.back));
    EXPECT_EQ(p.labelBmp, Image(c.label));
    EXPECT_EQ(p.backSrcX, 2);
    EXPECT_EQ(p.pointSize, 11);
    EXPECT_EQ(p.zoneColor, 0x7E0000FFu);
    EXPECT_EQ(p.pointFillColor, 0xFF000099u);
    EXPECT_EQ(graph->GetControlId(), 77);
    EXPECT_EQ(graph->GetDisabledAlpha(), 0.35f);
    for (int i = 0; i < c.points; ++i) {
      EXPECT_EQ(p.enableTable[i], c.enable[static_cast<std::size_t>(i)]) << c.kind << ' ' << i;
      tagEnvelopeValue v;
      ASSERT_TRUE(graph->GetEnvelopeValue(&v, i));
      EXPECT_EQ(v.level, c.level);
      // Times start at 198 even for kind 3, whose maximum is 254. The one exception is the last
      // point of kind 0, which starts at 0.
      EXPECT_EQ(v.time, c.kind == 0 && i == 5 ? 0 : 198) << c.kind << ' ' << i;
    }
  }
  // An unknown kind still returns an object, which the caller must delete; the failure shows only
  // in IsCreated.
  std::unique_ptr<CXBCtrlEnvelopeGraph> bad(factory.CreateEnvelopeGraph(0, 0, 4, 1));
  EXPECT_FALSE(bad->IsCreated());
}

// The two fixed columns name points that must be disabled, and they repeat the same index where
// only one is checked. A zeroTime of -1 matches no point, so all times are then 198. Levels are 99
// for each kind, unlike the large graphs, where kinds 2 and 3 start at 0.
TEST_F(GraphFactory, SmallEnvelopeGraphsAreReadOnly) {
  const struct {
    int kind, height, fixed1, fixed2, zeroTime;
  } cases[] = {{0, 38, 3, 4, 4}, {1, 37, 4, 4, -1}, {2, 40, 4, 4, -1}, {3, 40, 3, 3, -1}};
  for (const auto& c : cases) {
    std::unique_ptr<CXBCtrlEnvelopeGraph> graph(factory.CreateMiniEnvelopeGraph(5, 6, c.kind, 9));
    ASSERT_TRUE(graph->IsCreated()) << c.kind;
    EXPECT_TRUE(graph->IsReadOnly());
    ExpectRect(*graph, 13, 24, 15 + 64 + 4, 26 + c.height + 4);
    const tagXBCtrlEnvelopeGraphParam& p = graph->GetParam();
    EXPECT_EQ(p.backBmp, &background);
    // The small graphs take their backdrop from the factory's background at the position passed
    // in, without the origin: 5 and 6, not 15 and 26. The large ones use their own container
    // image.
    EXPECT_EQ(p.backSrcX, 5);
    EXPECT_EQ(p.backSrcY, 6);
    EXPECT_EQ(p.labelBmp, nullptr);
    EXPECT_EQ(p.enableTable[c.fixed1], 0) << c.kind;
    EXPECT_EQ(p.enableTable[c.fixed2], 0) << c.kind;
    for (int i = 0; i < graph->GetPointCount(); ++i) {
      tagEnvelopeValue v;
      ASSERT_TRUE(graph->GetEnvelopeValue(&v, i));
      EXPECT_EQ(v.level, 99);
      EXPECT_EQ(v.time, i == c.zeroTime ? 0 : 198) << c.kind << ' ' << i;
    }
  }
}

// The large graphs have a frame, point labels and a translucent fill in the curve's own colour;
// the small ones have none of these and are display-only.
TEST_F(GraphFactory, FilterGraphsTakeTheirColoursRangesAndRestValues) {
  struct Case {
    const char* name;
    std::unique_ptr<CXBCtrlFilterGraph> graph;
    bool large;
    int maximum;
    uint32_t curve, fill, pointFill;
    int rest1, middle2;
  };
  // The cases own their graphs through unique_ptr, which cannot be copied. An initializer list
  // would copy its elements, so they are pushed one by one as temporaries.
  std::vector<Case> cases;
  cases.push_back({"pcm", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateTG01FilterGraph(5, 6, 0xFF0000FFu, 1)),
                   true, 198, 0xFF0000FFu, 0x100000FFu, 0xFF000099u, 99, 50});
  cases.push_back({"tessel a", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateTesselFilterAGraph(5, 6, 2)), true,
                   256, 0xFF0000FFu, 0x100000FFu, 0xFF000099u, 127, 64});
  cases.push_back({"tessel b", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateTesselFilterBGraph(5, 6, 3)), true,
                   256, 0xFF307F20u, 0x10307F20u, 0xFF101900u, 127, 64});
  cases.push_back({"mini pcm", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateMiniTG01FilterGraph(5, 6, 4)), false,
                   198, 0xFF0000FFu, 0, 0, 99, 50});
  cases.push_back({"mini a", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateMiniTesselFilterAGraph(5, 6, 5)), false,
                   256, 0xFF0000FFu, 0, 0, 127, 64});
  cases.push_back({"mini b", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateMiniTesselFilterBGraph(5, 6, 6)), false,
                   256, 0xFF0000FFu, 0, 0, 127, 64});
  cases.push_back({"mini base", std::unique_ptr<CXBCtrlFilterGraph>(factory.CreateMiniFilterGraph(5, 6, 7)), false, 198,
                   0xFFFFFFFFu, 0, 0, 99, 50});
  for (Case& c : cases) {
    CXBCtrlFilterGraph& graph = *c.graph;
    ASSERT_TRUE(graph.IsCreated()) << c.name;
    const tagXBCtrlFilterGraphParam& p = graph.GetParam();
    // Large graphs end at 15 + 62 + 4 = 81 and 26 + 39 + 4 = 69, small ones at 59 and 55.
    const int w = c.large ? 62 : 40, h = c.large ? 39 : 25;
    ExpectRect(graph, 13, 24, 15 + w + 4, 26 + h + 4);
    EXPECT_EQ(graph.GetMaxIntValue(), c.maximum) << c.name;
    EXPECT_EQ(p.curveColor, c.curve) << c.name;
    EXPECT_EQ(p.fillColor, c.fill) << c.name;
    EXPECT_EQ(p.pointFillColor, c.pointFill) << c.name;
    EXPECT_EQ(p.backBmp, &background);
    EXPECT_EQ(p.frameBmp, c.large ? Image("Container_Graph_Small") : nullptr) << c.name;
    EXPECT_EQ(p.pointBmp, c.large ? Image("PointNameFilter") : nullptr) << c.name;
    EXPECT_EQ(graph.m_bDisplayOnly, !c.large) << c.name;
    EXPECT_EQ(graph.GetDisabledAlpha(), 0.35f);
    tagFilterValue v;
    ASSERT_TRUE(graph.GetFilterValue(&v, 0));
    // The first value rests at 99 for a maximum of 198 but at 127 for 256, so it is not simply
    // half the maximum. The second value starts at 0.
    EXPECT_EQ(v.value1, c.rest1) << c.name;
    EXPECT_EQ(v.value2, 0) << c.name;
  }
  // These indexes depend on the push order above: 6 is the base-class graph and 3 the small PCM
  // one. Inserting or moving a case means renumbering them.
  EXPECT_EQ(cases[6].graph->GetParam().pointSize, 11);
  EXPECT_EQ(cases[6].graph->GetParam().srcX, 2);
  EXPECT_EQ(cases[3].graph->GetParam().srcX, 5);
}

TEST_F(GraphFactory, DisplayGraphsTakeTheirImagesAndSizes) {
  std::unique_ptr<CXBCtrlKeyTrkGraph> keys(factory.CreateKeyTrkGraph(1, 2, 2, 75011));
  ASSERT_NE(keys, nullptr);
  CHfcBmp* keyImage = Image("Image_KeyTrk");
  // The size is read from the image, so this check follows the artwork. The velocity zone and XY
  // graphs below are held to fixed sizes instead, 50 x 175 and 77 x 71.
  ExpectRect(*keys, 11, 22, 11 + keyImage->m_width, 22 + keyImage->m_height);
  EXPECT_EQ(keys->GetParam().keyBmp, Image("Image_KeyTrk_Key"));
  EXPECT_EQ(keys->GetParam().mode, 2);
  EXPECT_EQ(keys->GetMaxIntValue(), 255);
  EXPECT_EQ(keys->GetDisabledAlpha(), 0.35f);

  std::unique_ptr<CXBCtrlVeloZoneGraph> zones(factory.CreateVeloZoneGraph(1, 2, 3));
  ExpectRect(*zones, 11, 22, 61, 197);
  EXPECT_EQ(zones->GetParam().backBmp, Image("Image_VeloZone"));
  EXPECT_EQ(zones->GetMaxIntValue(), 127);

  std::unique_ptr<CXBCtrlXYSetupGraph> xy(factory.CreateXYSetupGraph(1, 2, 4));
  ExpectRect(*xy, 11, 22, 88, 93);
  EXPECT_EQ(xy->GetParam().backBmp, Image("Image_XY_BackFrame"));

  // Types 1 and 2 share one source image, and type 3 has none but still yields a graph with the
  // same rectangle. Only the width is passed in; the height is 90 in each case.
  const struct {
    int type;
    const char* sources;
  } routes[] = {{0, "FxSrc_Prog"}, {1, "FxSrc"}, {2, "FxSrc"}, {3, nullptr}};
  for (const auto& r : routes) {
    std::unique_ptr<CXBCtrlFxRoutingGraph> graph(factory.CreateFxRoutingGraph(30, 40, 500, r.type, 5));
    ExpectRect(*graph, 40, 60, 540, 150);
    EXPECT_EQ(graph->GetParam().sourceBmp, r.sources ? Image(r.sources) : nullptr) << r.type;
    EXPECT_EQ(graph->GetParam().backSrcX, 40);  // the layer position, origin included
    EXPECT_EQ(graph->GetParam().backSrcY, 60);
    EXPECT_EQ(graph->GetParam().backBmp, &background);
  }
}

// The pointer comparisons in the other tests would also hold between two null pointers, so
// existence is checked separately here. The list is kept by hand: a new image name in the factory
// has to be added to it.
TEST_F(GraphFactory, EveryImageTheGraphsAskForExists) {
  const char* const images[] = {"Image_KeyTrk",
                                "Image_KeyTrk_Key",
                                "Image_VeloZone",
                                "Image_XY_BackFrame",
                                "FxSrc_Prog",
                                "FxSrc",
                                "FxBusSelect",
                                "FxArrowG",
                                "FxArrowE",
                                "FxArrowB",
                                "Container_Graph_Large",
                                "Container_Graph_Unsigned_Large",
                                "Container_Graph_Small",
                                "PointNameFilterAmpEg",
                                "PointNameTesselAmpEg",
                                "PointNameFilter",
                                "Image_BackProgPXMX",
                                "Image_BackCombiMX",
                                "Image_BackCombiPX",
                                "Image_BackCombiPY",
                                "Image_BackCombiMY",
                                "Image_BackCombiEqualAmount",
                                "Image_BackProgEqualSingle",
                                "Image_BackProgEqualDouble"};
  // The lookup goes straight to the embedded artwork, bypassing the resource manager, and the name
  // in the message tells which image is absent.
  for (const char* name : images) EXPECT_NE(j7::artwork::FindImage(name).data, nullptr) << name;
}

}  // namespace

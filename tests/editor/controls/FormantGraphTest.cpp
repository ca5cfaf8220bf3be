// The formant graph: data size, the mapping of frames to curve points, level scaling, the curves
// appearing only after the first calculation, compare-before-copy, and the custom-control side.

#include <array>
#include <cstdint>

#include "ListControlsFixtures.h"
#include "editor/controls/CCustomFormantGraph.h"

namespace {

using Frames = std::array<uint8_t, CHfcCtrlFormantGraph::kFrameBytes>;
// The alpha byte is zero here, so a curve drawn with the colour exactly as given would be
// invisible. The drawing test therefore compares RGB alone and checks alpha separately.
constexpr uint32_t kAxis = 0xFF00FF00u, kCurve = 0x00FF0000u;  // the curve's own alpha is replaced

class FormantGraph : public ControlFixture {
protected:
  // Position and background bitmap keep the structure's defaults. A levelScale of 0 asks for the
  // automatic scale, height - 15 x stepY, because the last of the 16 bands is shifted by 15 steps.
  // The plot width loses 15 x stepX in the same way.
  tagHfcCtrlFormantGraphParam Param(int width, int height, int stepX, int stepY, int levelScale = 0) {
    tagHfcCtrlFormantGraphParam param;
    param.width = width;
    param.height = height;
    param.bandStepX = stepX;
    param.bandStepY = stepY;
    param.levelScale = levelScale;
    param.curveColor = kCurve;
    param.axisColor = kAxis;
    return param;
  }
  // Level of frame f, band b.
  static void SetLevel(Frames& frames, int f, int b, int level) {
    // Frames lie one after another, 16 bytes each with one byte per band, so frame 2, band 3 is
    // byte 35. The cast keeps the low eight bits, so levels must stay within 0 to 255.
    frames[static_cast<size_t>(f * 16 + b)] = uint8_t(level);
  }

  PairJournal listener;
};

// A size outside 0 to 750 is refused and the previous one stays; it is not clamped. The -1 case
// shows the difference, since clamping would give 0 where 750 is expected.
TEST_F(FormantGraph, DataSizeIsTakenOnlyWithinItsRoom) {
  CHfcCtrlFormantGraph graph;
  tagHfcCtrlFormantGraphParam param = Param(200, 100, 2, 2);
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  struct Case {
    int size, expected;
  } cases[] = {{750, 750}, {751, 750}, {-1, 750}, {0, 0}, {375, 375}, {INT32_MIN, 375}};
  // One graph serves all cases, so their order matters: INT32_MIN expects 375 only because the
  // case before it stored that size.
  for (const Case& c : cases) {
    graph.SetDataSize(c.size);
    EXPECT_EQ(graph.GetDataSize(), c.expected) << c.size;
  }
  EXPECT_FALSE(graph.Create(nullptr, 1, 2));
}

// Plot width is width - 15 x stepX and may be negative, while the point count follows it up to
// 750. For 2000 wide with step 10 the plot is 1850 and the points stop at 750; for 100 wide both
// are -50.
TEST_F(FormantGraph, CreationDerivesPlotAndLevelScale) {
  struct Case {
    int width, height, stepX, stepY, levelScale;
    int plot, points, scale;
  } cases[] = {
      {765, 200, 1, 10, 0, 750, 750, 50},  // automatic scale: 200 - 15 x 10
      {330, 100, 2, 2, 64, 300, 300, 64},
      {2000, 100, 10, 2, 0, 1850, 750, 70},  // the points never exceed their table
      {100, 100, 10, 2, 0, -50, -50, 70},    // no room: nothing to compute
  };
  for (const Case& c : cases) {
    CHfcCtrlFormantGraph graph;
    tagHfcCtrlFormantGraphParam param = Param(c.width, c.height, c.stepX, c.stepY, c.levelScale);
    ASSERT_TRUE(graph.Create(&param, 1, 2));
    EXPECT_EQ(graph.GetPlotWidth(), c.plot);
    EXPECT_EQ(graph.GetPointCount(), c.points);
    EXPECT_EQ(graph.GetLevelScale(), c.scale);
    EXPECT_EQ(graph.GetMinIntValue(), 0);
    EXPECT_EQ(graph.GetMaxIntValue(), 750);
    EXPECT_FALSE(graph.IsDirty());
    // Full levels everywhere: the computation stays inside its tables whatever the width.
    Frames frames;
    frames.fill(255);
    graph.SetDataSize(750);
    graph.SetPtrValue(frames.data(), false);
    graph.Calc(false);
    // A level of 255 reaches the full scale, so the height equals the scale itself. With a
    // negative point count Calc computes nothing and the height reads 0.
    EXPECT_EQ(graph.GetHeightAt(15, 0), c.points > 0 ? c.scale : 0);
  }
}

// Points are spread over the full 750 frames, not over the data size, so a shorter motion is not
// stretched to fill the plot.
TEST_F(FormantGraph, FramesMapAcrossThePlotAndShortMotionsFillTheLeftPart) {
  {
    CHfcCtrlFormantGraph graph;
    tagHfcCtrlFormantGraphParam param = Param(765, 200, 1, 10);  // plot 750, scale 50
    ASSERT_TRUE(graph.Create(&param, 1, 2));
    Frames frames;
    frames.fill(255);
    // All 750 frames hold 255, yet only 375 count. The zero heights from point 375 on therefore
    // come from the data size and not from empty frames.
    graph.SetDataSize(375);
    graph.SetPtrValue(frames.data(), false);
    graph.Calc(false);
    for (int b : {0, 7, 15}) {
      EXPECT_EQ(graph.GetHeightAt(b, 0), 50);
      EXPECT_EQ(graph.GetHeightAt(b, 374), 50);
      EXPECT_EQ(graph.GetHeightAt(b, 375), 0);  // the right half lies on the base line
      EXPECT_EQ(graph.GetHeightAt(b, 749), 0);
    }
  }
  CHfcCtrlFormantGraph graph;
  tagHfcCtrlFormantGraphParam param = Param(330, 100, 2, 2, 255);  // plot 300, level = pixels
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  Frames frames{};
  for (int f = 0; f < 750; ++f) SetLevel(frames, f, 3, f % 256);
  graph.SetDataSize(750);
  graph.SetPtrValue(frames.data(), false);
  graph.Calc(false);
  // Point j shows frame j x 750 / 300: frames 0, 2, 5, 7, 10, ...
  const int expected[] = {0, 2, 5, 7, 10, 12, 15};
  // The frame index is truncated: point 5 is 5 x 750 / 300 = 12.5 and reads frame 12. With a scale
  // of 255 the height is the level, which here equals the frame number.
  for (int j = 0; j < 7; ++j) EXPECT_EQ(graph.GetHeightAt(3, j), expected[j]) << j;
  EXPECT_EQ(graph.GetHeightAt(2, 4), 0);
}

// The same pixel is read before and after Calc. Setting frames alone, even with a redraw request,
// must leave only the base lines, because the curves come from heights that Calc produces.
TEST_F(FormantGraph, CurvesAppearOnlyAfterTheFirstCalculation) {
  CCustomFormantGraph graph;
  tagHfcCtrlFormantGraphParam param = Param(200, 100, 2, 2);  // plot 170, scale 70, base row 99
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  layer->AddControl(&graph, false);
  graph.Show(true);
  Frames frames{};
  for (int f = 0; f < 750; ++f) SetLevel(frames, f, 0, 255);
  graph.SetDataSize(750);
  graph.SetPtrValue(frames.data(), true);
  graph.Update(true, false);
  EXPECT_EQ(BackPixel(100, 99), kAxis);  // the front base line
  EXPECT_EQ(BackPixel(100, 29), 0u);     // no curve yet
  graph.Calc(true);
  EXPECT_TRUE(graph.IsDirty());
  graph.Update(false, false);
  // Row 29 is the base row 99 less the full scale of 70, where a constant level of 255 puts band
  // 0.
  const uint32_t curve = BackPixel(100, 29);  // band 0 at 99 - 70, fully opaque
  EXPECT_EQ(RgbOf(curve), RgbOf(kCurve));
  EXPECT_GE(AlphaOf(curve), 0xC0u);
  EXPECT_EQ(BackPixel(100, 99), kAxis);  // band 0's points lie above it
}

// A new graph holds zeroed frames, so passing zeros counts as unchanged. The second argument of
// SetPtrValue marks the graph dirty only if the data differ; with false the frames are still
// copied, but silently.
TEST_F(FormantGraph, UnchangedFramesAreNeitherCopiedNorRedrawn) {
  CHfcCtrlFormantGraph graph;
  tagHfcCtrlFormantGraphParam param = Param(330, 100, 2, 2, 255);
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  Frames frames{};
  EXPECT_FALSE(graph.NeedRedraw(frames.data()));
  graph.SetPtrValue(frames.data(), true);
  EXPECT_FALSE(graph.IsDirty());
  SetLevel(frames, 0, 0, 9);
  EXPECT_TRUE(graph.NeedRedraw(frames.data()));
  graph.SetPtrValue(frames.data(), false);
  EXPECT_FALSE(graph.IsDirty());
  EXPECT_FALSE(graph.NeedRedraw(frames.data()));  // copied
  EXPECT_EQ(graph.GetHeightAt(0, 0), 0);          // heights wait for Calc
  SetLevel(frames, 0, 0, 10);
  graph.SetPtrValue(frames.data(), true);
  EXPECT_TRUE(graph.IsDirty());
  // Calc treats frames past the data size as level 0, so the size has to be set before it for
  // frame 0 to show.
  graph.SetDataSize(750);
  graph.Calc(false);
  EXPECT_EQ(graph.GetHeightAt(0, 0), 10);
}

TEST_F(FormantGraph, CustomSideAnswersItsTypeAndKeepsItsOwnEnabledFlag) {
  CCustomControl plain;
  EXPECT_EQ(plain.GetControlType(), 0);
  EXPECT_EQ(plain.GetMaxValue(), 127);
  EXPECT_EQ(plain.GetMinValue(), 0);
  EXPECT_TRUE(plain.GetAutoBackOffset());
  CCustomFormantGraph graph;
  EXPECT_EQ(graph.GetControlType(), 17);
  tagHfcCtrlFormantGraphParam param = Param(200, 100, 2, 2);
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  // The custom-control side and the control side each have an enabled state. This value is taken
  // before SetEnabled so the test can prove that the call leaves the control's state alone.
  const bool controlEnabled = graph.IsEnabled();
  graph.SetEnabled(false);
  EXPECT_FALSE(graph.GetEnabled());
  EXPECT_EQ(graph.IsEnabled(), controlEnabled);
  graph.SetBackOffset(false, 3, 4);
  EXPECT_FALSE(graph.GetAutoBackOffset());
  EXPECT_EQ(graph.GetBackOffsetX(), 3);
}

// Three outcomes are told apart: without a background the plain graph leaves the layer as it is,
// while the custom one clears its rectangle to 0; with a background the bitmap is painted.
TEST_F(FormantGraph, EraseClearsOnlyWhereItHasSomethingToShow) {
  CHfcBmp back;
  FillBands(back, 50, 50, 50, {0xFF123456u});
  layer->Fill(0xFF777777u);
  tagHfcCtrlFormantGraphParam param = Param(50, 40, 1, 1);
  param.x = 10;
  param.y = 10;
  CHfcCtrlFormantGraph plain;
  ASSERT_TRUE(plain.Create(&param, 1, 2));
  plain.Erase(layer->GetBackBuffer());
  EXPECT_EQ(BackPixel(20, 20), 0xFF777777u);  // no background: nothing erased
  param.x = 100;
  CCustomFormantGraph custom;
  ASSERT_TRUE(custom.Create(&param, 1, 2));
  custom.Erase(layer->GetBackBuffer());
  EXPECT_EQ(BackPixel(110, 20), 0u);  // cleared
  param.backBmp = &back;
  // The plain graph is created again over the rectangle just cleared, so the background colour
  // found there can only come from this second Erase.
  ASSERT_TRUE(plain.Create(&param, 1, 2));
  plain.Erase(layer->GetBackBuffer());
  EXPECT_EQ(BackPixel(110, 20), 0xFF123456u);
}

// Without a listener a press is not consumed. With one, the result is the listener's answer and
// the coordinates arrive unchanged.
TEST_F(FormantGraph, MouseGoesToTheListenerOnly) {
  CHfcCtrlFormantGraph graph;
  tagHfcCtrlFormantGraphParam param = Param(200, 100, 2, 2);
  ASSERT_TRUE(graph.Create(&param, 1, 2));
  EXPECT_FALSE(graph.OnMouseLButtonDown(nullptr, 1, 2, 0));
  graph.m_pListener = &listener;
  listener.consumeMouse = true;
  EXPECT_TRUE(graph.OnMouseLButtonDown(nullptr, 1, 2, 0));
  EXPECT_TRUE(graph.OnMouseMove(nullptr, 3, 4, 0));
  EXPECT_TRUE(graph.OnMouseLButtonUp(nullptr, 5, 6, 0));
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down 1,2", "move 3,4", "up 5,6"}));
  EXPECT_FALSE(graph.OnHfcMouseLButtonDown(nullptr, 1, 2, 0));  // the control's own handler declines
}

}  // namespace

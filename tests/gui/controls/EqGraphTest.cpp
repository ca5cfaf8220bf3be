// The EQ graph: its axes, the summed response against an independent evaluation, the drawn curve
// (flat line, stop at half the sample rate, gaps off the axis), handles, and the press and drag
// proposals of frequency, gain and width.

#include <cmath>
#include <complex>

#include "PointerScript.h"
#include "gui/controls/CHfcCtrlEqGraph.h"

namespace {

using Report = tagHfcCtrlEqGraphReport;
using Value = tagHfcCtrlEqGraphValue;

constexpr int kLeft = 40, kTop = 20;  // the graph's corner in the layer
constexpr uint32_t kCurve = 0xFF7F7F7Fu;

// Each segment of the curve is stroked on its own with flat ends, so inner pixels get two half
// covers: the curve colour at three quarters of its alpha.
bool IsCurve(uint32_t pixel) { return (pixel & 0x00FFFFFFu) == (kCurve & 0x00FFFFFFu) && (pixel >> 24) >= 0xC0u; }

// Coefficients of a peaking band (the usual biquad design), normalised so that a0 = 1.
struct Biquad {
  double b0, b1, b2, a1, a2;
};
Biquad Peak(double freq, double gainDb, double q, double rate) {
  const double a = std::pow(10.0, gainDb / 40.0), w0 = 2.0 * M_PI * freq / rate;
  const double alpha = std::sin(w0) / (2.0 * q), a0 = 1.0 + alpha / a;
  return {(1.0 + alpha * a) / a0, -2.0 * std::cos(w0) / a0, (1.0 - alpha * a) / a0, -2.0 * std::cos(w0) / a0,
          (1.0 - alpha / a) / a0};
}
// 20 log10 |H(e^jw)| summed over the bands, in double precision.
double ResponseDb(const std::vector<Biquad>& bands, double freq, double rate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * freq / rate), z2 = z1 * z1;
  double sum = 0.0;
  for (const Biquad& b : bands)
    sum += 20.0 * std::log10(std::abs((b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2)));
  return sum;
}
// The axes of the default record over 120 x 60 pixels.
double FreqAt(double x) { return 16.0 * std::pow(24000.0 / 16.0, x / 120.0); }
double GainAt(double y) { return -18.0 + 36.0 * (60.0 - y) / 60.0; }

class EqGraph : public PointerScript {
protected:
  // The default record, 60 pixels high, at (40, 20) in the layer, shown, with the listener.
  std::unique_ptr<CHfcCtrlEqGraph> MakeGraph(int bands = 4) {
    auto graph = std::make_unique<CHfcCtrlEqGraph>();
    param.x = kLeft;
    param.y = kTop;
    param.height = 60;
    param.bandCount = bands;
    EXPECT_TRUE(graph->Create(&param, 3, 4));
    graph->m_pListener = &listener;
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  static void Apply(CHfcCtrlEqGraph& graph, int kind, int band, std::initializer_list<float> values) {
    Value value;
    value.kind = kind;
    value.band = band;
    std::copy(values.begin(), values.end(), value.values);
    graph.SetPtrValue(&value, false);
  }
  static void SetCoefficients(CHfcCtrlEqGraph& graph, int band, const Biquad& b) {
    Apply(graph, CHfcCtrlEqGraph::kCoefficients, band,
          {float(b.b0), float(b.b1), float(b.b2), float(b.a1), float(b.a2)});
  }
  void ExpectFreqAndGain(int band, double freq, double gain) {
    ASSERT_FALSE(listener.records.empty());
    const Report& r = listener.records.back();
    EXPECT_EQ(r.kind, CHfcCtrlEqGraph::kFreq);
    EXPECT_EQ(r.band, band);
    EXPECT_NEAR(r.a, freq, freq * 1e-5);
    EXPECT_NEAR(r.b, gain, 1e-4);
  }
  uint32_t GraphPixel(int x, int y) { return BackPixel(kLeft + x, kTop + y); }

  tagHfcCtrlEqGraphParam param = CHfcCtrlEqGraph::sm_mInitParam;
  RecordJournal<Report> listener;
};

TEST_F(EqGraph, TheAxesMapFrequencyAndGainToPixels) {
  auto graph = MakeGraph();
  struct Case {
    float value, position;
  };
  for (const Case c : {Case{16, 0}, Case{24000, 120}, Case{1000, 67.853f}, Case{15.9f, -1}, Case{24001, -1}})
    EXPECT_NEAR(graph->GetFreqPosition(c.value), c.position, 1e-3) << c.value;
  for (const Case c : {Case{0, 30}, Case{18, 0}, Case{-18, 60}, Case{9, 15}, Case{18.5f, -1}, Case{-19, -1}})
    EXPECT_NEAR(graph->GetGainPosition(c.value), c.position, 1e-4) << c.value;
  for (const float x : {0.0f, 30.0f, 67.5f, 120.0f})
    EXPECT_NEAR(graph->GetPositionFreq(x), FreqAt(x), FreqAt(x) * 1e-5);
  for (const float y : {0.0f, 12.0f, 60.0f, 70.0f}) EXPECT_NEAR(graph->GetPositionGain(y), GainAt(y), 1e-5);
  // Exponents of 0 and below give the floor frequency.
  param.minFreq = 0.5f;
  ASSERT_TRUE(graph->Create(&param, 3, 4));
  EXPECT_EQ(graph->GetPositionFreq(0.0f), 0.0001f);
}

TEST_F(EqGraph, TheResponseIsTheSumOfTheBandsInDecibels) {
  auto graph = MakeGraph(3);
  const double rate = 48000.0;
  const std::vector<Biquad> bands = {Peak(1000, 9, 1.4, rate), Peak(120, -6, 0.7, rate), Peak(8000, 4, 2.0, rate)};
  Apply(*graph, CHfcCtrlEqGraph::kSampleRate, 0, {float(rate)});
  for (int i = 0; i < 3; ++i) SetCoefficients(*graph, i, bands[static_cast<size_t>(i)]);
  EXPECT_EQ(graph->GetSampleRate(), 48000.0f);
  for (const double f : {20.0, 60.0, 120.0, 400.0, 1000.0, 2500.0, 8000.0, 15000.0, 23000.0}) {
    const double expected = ResponseDb(bands, f, rate);
    EXPECT_NEAR(graph->GetGain(float(f), false), expected, 0.01) << f;
    EXPECT_NEAR(graph->GetGain(float(f), true), std::clamp(expected, -18.0, 18.0), 0.01) << f;
  }
  // Beyond the axis, only the clamped form is limited.
  SetCoefficients(*graph, 0, Peak(1000, 30, 2.0, rate));
  EXPECT_GT(graph->GetGain(1000.0f, false), 29.0f);
  EXPECT_EQ(graph->GetGain(1000.0f, true), 18.0f);
}

TEST_F(EqGraph, FlatBandsDrawAStraightLineAtZeroThatStopsAtHalfTheSampleRate) {
  auto graph = MakeGraph();
  // The first column whose frequency reaches 22,050 Hz is not drawn.
  int stop = 0;
  while (FreqAt(stop) < 22050.0) ++stop;
  ASSERT_EQ(stop, 119);
  Redraw(*graph);
  for (int x = 1; x < stop - 1; ++x) {
    if (x >= 65 && x <= 69) continue;  // the handles, all at 1 kHz and 0 dB
    EXPECT_TRUE(IsCurve(GraphPixel(x, 30))) << x;
    EXPECT_EQ(GraphPixel(x, 29), 0u) << x;
    EXPECT_EQ(GraphPixel(x, 31), 0u) << x;
  }
  EXPECT_NE(GraphPixel(stop - 1, 30), 0u);
  EXPECT_EQ(GraphPixel(stop, 30), 0u);
  // At a higher rate the curve runs to the right edge.
  Apply(*graph, CHfcCtrlEqGraph::kSampleRate, 0, {96000.0f});
  Redraw(*graph);
  EXPECT_NE(GraphPixel(stop, 30), 0u);
  // The handles: 5 x 5, filled black and framed white, around (67, 30).
  EXPECT_EQ(GraphPixel(65, 28), 0xFFFFFFFFu);
  EXPECT_EQ(GraphPixel(69, 32), 0xFFFFFFFFu);
  EXPECT_EQ(GraphPixel(67, 30), 0xFF000000u);
  Apply(*graph, CHfcCtrlEqGraph::kSelect, 3, {});
  Redraw(*graph);
  EXPECT_EQ(GraphPixel(67, 30), 0xFFFF0000u);  // band 3's handle lies on top of the others
}

TEST_F(EqGraph, AGainOffTheAxisLeavesAGapAndLiftsItsHandleAboveTheTop) {
  auto graph = MakeGraph(1);
  SetCoefficients(*graph, 0, Peak(1000, 36, 0.5, 44100));
  Apply(*graph, CHfcCtrlEqGraph::kGain, 0, {30.0f});
  Apply(*graph, CHfcCtrlEqGraph::kFreq, 0, {100.0f});
  Redraw(*graph);
  int gapColumns = 0;
  for (int x = 1; x < 119; ++x) {
    const auto off = [&](int c) { return graph->GetGain(graph->GetPositionFreq(float(c)), false) > 18.0f; };
    // Inside the gap; at its edges the steep ends of the curve may touch a column.
    if (!off(x - 1) || !off(x) || !off(x + 1)) continue;
    ++gapColumns;
    for (int y = 0; y < 60; ++y) ASSERT_EQ(GraphPixel(x, y), 0u) << At(x, y);
  }
  EXPECT_GT(gapColumns, 10);
  // The handle at 100 Hz, its row at -1: its top three rows lie above the graph.
  const int hx = static_cast<int>(graph->GetFreqPosition(100.0f));
  EXPECT_EQ(GraphPixel(hx, -3), 0xFFFFFFFFu);
  EXPECT_EQ(GraphPixel(hx, -1), 0xFF000000u);
  EXPECT_EQ(GraphPixel(hx, 1), 0xFFFFFFFFu);
  EXPECT_NE(GraphPixel(hx, 2), 0xFFFFFFFFu);
}

TEST_F(EqGraph, APressWithinThreePixelsOfAHandleProposesTheFrequencyAndGainThere) {
  param.minBandGain = -12.0f;
  param.maxBandGain = 12.0f;
  auto graph = MakeGraph();
  Apply(*graph, CHfcCtrlEqGraph::kFreq, 1, {16.0f});
  Apply(*graph, CHfcCtrlEqGraph::kGain, 1, {18.0f});  // handle at (0, 0)
  struct Case {
    int x, y;
    int band;  // -1: none
  };
  for (const Case c :
       {Case{70, 33, 0}, Case{64, 27, 0}, Case{71, 30, -1}, Case{67, 34, -1}, Case{2, 3, 1}, Case{0, 0, 1}}) {
    SCOPED_TRACE(At(c.x, c.y));
    listener.records.clear();
    Press(kLeft + c.x, kTop + c.y);
    EXPECT_TRUE(Holds(*graph));  // a press beside every handle still captures
    if (c.band < 0) {
      EXPECT_TRUE(listener.records.empty());
    } else {
      ASSERT_EQ(listener.records.size(), 1u);
      // Limited to the band ranges: 20 Hz to 20 kHz, -12 to 12 dB.
      ExpectFreqAndGain(c.band, std::clamp(FreqAt(c.x), 20.0, 20000.0), std::clamp(GainAt(c.y), -12.0, 12.0));
    }
    EXPECT_EQ(graph->GetDraggedBand(), c.band);
    Release();
    EXPECT_EQ(graph->GetDraggedBand(), -1);
  }
  // The second click of a double click acts as a press.
  listener.records.clear();
  DoubleClick(kLeft + 67, kTop + 31);
  EXPECT_EQ(listener.records.size(), 2u);
  EXPECT_FALSE(Holds(*graph));
  EXPECT_EQ(graph->GetPositionBand(72.0f, 31.0f), 0);
  EXPECT_EQ(graph->GetPositionBand(4.0f, 4.0f), 1);
  EXPECT_EQ(graph->GetPositionBand(30.0f, 30.0f), -1);
}

TEST_F(EqGraph, DragsMoveTheProposalAndOptionDragsTheWidth) {
  auto graph = MakeGraph();
  Press(kLeft + 67, kTop + 30);
  ExpectFreqAndGain(0, FreqAt(67), 0.0);
  MoveTo(kLeft + 77, kTop + 24);
  ExpectFreqAndGain(0, FreqAt(77), GainAt(24));
  Hold(XK_Shift_L);
  MoveTo(kLeft + 87, kTop + 34);
  ExpectFreqAndGain(0, FreqAt(78), GainAt(25));
  Hold(XK_Alt_L);
  MoveTo(kLeft + 97, kTop + 34);  // a tenth, then a tenth again
  ASSERT_EQ(listener.records.back().kind, CHfcCtrlEqGraph::kWidth);
  EXPECT_NEAR(listener.records.back().a, 0.3 * 9.5 + 0.5 + 0.1, 1e-5);
  Hold(XK_Shift_L, false);
  MoveTo(kLeft + 107, kTop + 44);
  EXPECT_EQ(listener.records.back().band, 0);
  EXPECT_NEAR(listener.records.back().a, 0.3 * 9.5 + 0.5 + 1.1, 1e-5);
  Hold(XK_Alt_L, false);
  // The width moves left the frequency and gain where they were.
  MoveTo(kLeft + 110, kTop + 44);
  ExpectFreqAndGain(0, FreqAt(81), GainAt(25));
  graph->SetIntValue(1, false);
  Release();
  EXPECT_EQ(listener.lines.back(), "int 1");
  EXPECT_EQ(listener.records.size(), 6u);
  EXPECT_FALSE(graph->OnHfcMouseLButtonUp(Mouse(), 0, 0, 0));
  // Moves after the release propose nothing.
  MoveTo(kLeft + 60, kTop + 20);
  EXPECT_EQ(listener.records.size(), 6u);
}

TEST_F(EqGraph, ValuesApplyOnlyToBandsThatExist) {
  auto graph = MakeGraph(2);
  Apply(*graph, CHfcCtrlEqGraph::kFreq, 1, {440.0f});
  Apply(*graph, CHfcCtrlEqGraph::kWidth, 1, {0.7f});
  Apply(*graph, CHfcCtrlEqGraph::kGain, 1, {-3.0f});
  Apply(*graph, CHfcCtrlEqGraph::kCoefficients, 1, {0.5f, 0.1f, 0.2f, 0.3f, 0.4f});
  const tagHfcCtrlEqBand* band = graph->GetBand(1);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ((std::vector<float>{band->freq, band->width, band->gain, band->b0, band->b1, band->b2, band->a1, band->a2}),
            (std::vector<float>{440.0f, 0.7f, -3.0f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f}));
  for (const int outside : {2, -1}) {
    Apply(*graph, CHfcCtrlEqGraph::kSampleRate, outside, {1000.0f});
    Apply(*graph, CHfcCtrlEqGraph::kSelect, outside, {});
  }
  EXPECT_EQ(graph->GetSampleRate(), 44100.0f);
  EXPECT_EQ(graph->GetSelectedBand(), -1);
  EXPECT_EQ(graph->GetBand(2), nullptr);
  graph->SetDirty(false);
  Value value;
  value.band = 7;
  graph->SetPtrValue(&value, true);
  EXPECT_TRUE(graph->IsDirty());
  // Destroy brings the default record back.
  graph->Destroy();
  EXPECT_EQ(graph->GetParam().height, 61);
  EXPECT_EQ(graph->GetBand(0), nullptr);
  EXPECT_FALSE(graph->Create(nullptr, 1, 2));
}

TEST_F(EqGraph, GuideLinesAreDrawnOnlyOnTheAxes) {
  auto graph = MakeGraph(0);
  CHfcOffscreenContext* back = layer->GetBackBuffer();
  graph->DrawXLine(back, 9.0f, 0xFF0000FFu);
  graph->DrawXLine(back, 19.0f, 0xFF00FF00u);
  graph->DrawYLine(back, 16.0f, 0xFF00FFFFu);
  graph->DrawYLine(back, 10.0f, 0xFF00FF00u);
  EXPECT_EQ(GraphPixel(10, 15), 0xFF0000FFu);
  EXPECT_EQ(GraphPixel(0, 40), 0xFF00FFFFu);
  int green = 0;
  for (int y = -kTop; y < 80; ++y)
    for (int x = -kLeft; x < 160; ++x) green += GraphPixel(x, y) == 0xFF00FF00u;
  EXPECT_EQ(green, 0);
}

TEST_F(EqGraph, UndefinedLevelsAndRangesDrawNothingOffTheAxes) {
  // Upside-down band ranges, and a sample rate of 0 that makes every level undefined.
  param.minBandFreq = 20000.0f;
  param.maxBandFreq = 20.0f;
  auto graph = MakeGraph(1);
  Apply(*graph, CHfcCtrlEqGraph::kSampleRate, 0, {0.0f});
  EXPECT_TRUE(std::isnan(graph->GetGain(1000.0f, false)));
  EXPECT_EQ(graph->GetGainPosition(NAN), -1.0f);
  Apply(*graph, CHfcCtrlEqGraph::kGain, 0, {NAN});
  Redraw(*graph);
  for (int x = 0; x < 120; ++x) ASSERT_EQ(GraphPixel(x, 30), 0u) << x;
  Press(kLeft + 67, kTop + 1);  // the handle, lifted off the top
  ASSERT_EQ(listener.records.size(), 1u);
  EXPECT_EQ(listener.records.back().a, 20.0f);
  Release();
}

}  // namespace

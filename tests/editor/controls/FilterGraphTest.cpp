// The filter response graphs: levels of the PCM and analog-modelling models against an evaluation
// of their own here, what is drawn, the point's drag and keys, and the display-only form.

#include <cmath>
#include <complex>
#include <sstream>

#include "editor/controls/CXBCtrlTG01FilterGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "gui/controls/ControlFixtures.h"

namespace {

constexpr uint32_t kCurve = 0xFF0000FFu, kFill = 0xFFC0C0FFu;
constexpr double kPi = 3.14159265358979323846;

// Records filter reports as "flt index value1 value2".
class FilterJournal : public ControlJournal {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const tagFilterValue*>(p);
    std::ostringstream line;
    line << "flt " << v->index << ' ' << v->value1 << ' ' << v->value2;
    Add(line.str());
  }
};

// The two-pole model written out in real arithmetic: F and Q from the exponent and q, then
// 10 ln(|N|^2 / |D|^2) with N and D evaluated on the unit circle.
struct Reference {
  static void FQ(double e, double q, double& F, double& Q) {
    const double g = std::pow(2.0, e) * 0.010901041666666667;
    const double f0 = std::min(1.0, std::sin(g > 1.0 ? kPi / 2.0 : g * kPi / 2.0) / 0.92);
    const double k = std::pow(1.0 - q * q * f0, 2.0) * 0.42 + 0.5;
    F = 2.0 * k * f0;
    Q = 2.0 * q * q * k;
  }
  static double Level(double a0, double a1, double a2, double b1, double b2, double w) {
    const double nr = a0 + a1 * std::cos(w) + a2 * std::cos(2 * w), ni = -a1 * std::sin(w) - a2 * std::sin(2 * w);
    const double dr = 1.0 + b1 * std::cos(w) + b2 * std::cos(2 * w), di = -b1 * std::sin(w) - b2 * std::sin(2 * w);
    return 10.0 * std::log((nr * nr + ni * ni) / (dr * dr + di * di));
  }
  static double Omega(int i, int n) { return 2 * kPi * std::pow(1000.0, double(i) / (n - 1)) * 0.0005000000237487257; }
};

template <typename Graph>
class FilterGraphs : public ControlFixture {
protected:
  // The full-size graph of the edit pages: 130 x 60 at (20, 10), point size 9.
  std::unique_ptr<Clocked<Graph>> Make(int maximum, int type = 0, int width = 130) {
    auto graph = std::make_unique<Clocked<Graph>>();
    tagXBCtrlFilterGraphParam param;
    param.x = 20;
    param.y = 10;
    param.width = width;
    param.height = 60;
    param.filterType = type;
    param.pointSize = 9;
    param.maxValue = maximum;
    param.curveColor = kCurve;
    param.fillColor = kFill;
    param.pointFillColor = 0xFFFF0000u;
    param.pointFrameColor = 0xFFFF0000u;
    param.dragResolution = 10.0f;
    EXPECT_TRUE(graph->Create(&param, 3, 4));
    graph->m_pListener = &listener;
    layer->AddControl(graph.get(), false);
    graph->Show(false);
    return graph;
  }
  // Counts the pixels of the graph area that the curve's fill lines cover.
  int CurvePixels(CXBCtrlFilterGraph& graph) {
    graph.Update(true, false);
    int count = 0;
    for (int y = 8; y < 76; ++y)
      for (int x = 18; x < 154; ++x) count += BackPixel(x, y) == kFill;
    return count;
  }
  CHfcMouse* Mouse() { return CHfcMouse::sm_pInstance; }

  FilterJournal listener;
};

using PcmGraph = FilterGraphs<CXBCtrlTG01FilterGraph>;
using TesselA = FilterGraphs<CXBCtrlTesselFilterAGraph>;
using TesselB = FilterGraphs<CXBCtrlTesselFilterBGraph>;

TEST_F(PcmGraph, LevelsMatchTheModel) {
  auto graph = Make(198);
  struct Case {
    int cutoff, resonance, type;
  };
  const Case cases[] = {{0, 0, 0}, {50, 0, 0}, {99, 99, 0}, {30, 60, 1}, {70, 20, 2}, {45, 99, 3}, {10, -20, 0}};
  for (const Case& c : cases) {
    const auto points = graph->CurvePoints(c.cutoff, c.resonance, c.type);
    ASSERT_EQ(points.size(), 130u);
    double F, Q;
    Reference::FQ((c.cutoff * 0.010101010101 - 0.3) * 10.0, 1.0 - c.resonance * 0.010101010101 * 0.9668, F, Q);
    const double b1 = F * F + Q * F - 2.0, b2 = 1.0 - Q * F;
    const double numerators[4][3] = {{F * F, 0, 0}, {1, -2, 1}, {F, -F, 0}, {1, F * F - 2, 1}};
    const double* a = numerators[c.type];
    for (const int i : {0, 17, 64, 100, 129}) {
      const double expected = Reference::Level(a[0], a[1], a[2], b1, b2, Reference::Omega(i, 130));
      EXPECT_NEAR(points[static_cast<std::size_t>(i)].level, expected, 1e-6 + 1e-9 * std::abs(expected))
          << c.cutoff << ' ' << c.resonance << ' ' << c.type << " at " << i;
    }
  }
}

TEST_F(PcmGraph, LowPassStartsAtUnityGainAndTheCurveStaysInside) {
  auto graph = Make(198);
  for (const int cutoff : {40, 70, 99}) {
    const auto points = graph->CurvePoints(cutoff, 0, 0);
    EXPECT_NEAR(points[0].level, 0.0, 0.5) << cutoff;
    EXPECT_NEAR(points[0].y, 0.6f * 60, 0.5f * 60 * 0.005f + 0.01f) << cutoff;
  }
  // A full resonance peak rises above the graph's top, where nothing is drawn.
  graph->SetFilterValue(tagFilterValue{0, 99 + 99, 2 * 60}, false);
  EXPECT_GT(CurvePixels(*graph), 20);
  for (int y = 0; y < 10; ++y)
    for (int x = 18; x < 154; ++x) ASSERT_EQ(BackPixel(x, y), 0u) << x << ',' << y;
}

TEST_F(PcmGraph, TypesOutsideTheFourDrawNoCurveButThePoint) {
  auto graph = Make(198, 4);
  graph->SetFilterValue(tagFilterValue{0, 99, 100}, false);
  EXPECT_EQ(CurvePixels(*graph), 0);
  const tagHfcPoint p = graph->GetPointPosition(0);
  EXPECT_EQ(BackPixel(20 + p.x, 10 + p.y), 0xFFFF0000u);
  graph->SetFilterType(0, true);
  EXPECT_GT(CurvePixels(*graph), 20);
}

TEST_F(PcmGraph, TheSecondRecordIsStoredButNeitherShownNorRead) {
  auto graph = Make(198);
  graph->SetFilterValue(tagFilterValue{0, 99, 50}, false);
  const tagHfcPoint before = graph->GetPointPosition(0);
  graph->SetFilterValue(tagFilterValue{1, 10, 180}, true);
  EXPECT_EQ(graph->GetPointPosition(0).x, before.x);
  tagFilterValue out;
  EXPECT_FALSE(graph->GetFilterValue(&out, 1));
  ASSERT_TRUE(graph->GetFilterValue(&out, 0));
  EXPECT_EQ(out.value2, 50);
  graph->SetFilterValue(tagFilterValue{2, 10, 180}, true);  // beyond the two records: ignored
  ASSERT_TRUE(graph->GetFilterValue(&out, 0));
  EXPECT_EQ(out.value2, 50);
  EXPECT_EQ(graph->GetPointPosition(0).x, before.x);
}

TEST_F(PcmGraph, DragAndKeysProposeValuesWithoutApplyingThem) {
  auto graph = Make(198);
  graph->SetFilterValue(tagFilterValue{0, 120, 100}, false);
  const tagHfcPoint p = graph->GetPointPosition(0);
  ASSERT_TRUE(graph->OnHfcMouseLButtonDown(Mouse(), p.x, p.y, 0));
  EXPECT_EQ(listener.lines.back(), "flt 0 120 100");
  listener.lines.clear();
  // A press that is not moved keeps the point where it is.
  graph->OnHfcMouseMove(Mouse(), p.x, p.y, kHfcModShift);
  EXPECT_TRUE(listener.lines.empty());
  // Shift: half a value per pixel in both directions.
  graph->OnHfcMouseMove(Mouse(), p.x + 8, p.y, kHfcModShift);
  EXPECT_EQ(listener.lines.back(), "flt 0 120 104");
  graph->OnHfcMouseMove(Mouse(), p.x + 8, p.y - 6, kHfcModShift);
  EXPECT_EQ(listener.lines.back(), "flt 0 123 104");
  // Without Shift the point follows the pointer across the span (199 values over 121 pixels).
  graph->OnHfcMouseMove(Mouse(), p.x + 8 + 121, p.y - 6, 0);
  EXPECT_EQ(listener.lines.back(), "flt 0 123 198");
  listener.lines.clear();
  graph->OnHfcMouseLButtonUp(Mouse(), 0, 0, 0);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"flt 0 120 100", "end", "lost capture"}));
  // The dragged point is now the keyed one; values stop at the range ends.
  listener.lines.clear();
  EXPECT_TRUE(graph->OnKeyDown(28, 0, 0));
  EXPECT_EQ(listener.lines.back(), "flt 0 120 98");
  EXPECT_TRUE(graph->OnKeyDown(30, 0, 0));
  EXPECT_EQ(listener.lines.back(), "flt 0 121 100");
  graph->SetFilterValue(tagFilterValue{0, 198, 198}, false);
  listener.lines.clear();
  EXPECT_TRUE(graph->OnKeyDown(29, 0, 0));
  EXPECT_EQ(listener.lines.back(), "flt 0 198 198");
  EXPECT_FALSE(graph->OnKeyDown('a', 0, 0));
}

TEST_F(PcmGraph, TheDisplayOnlyFormLetsPressesPassAndStaysQuiet) {
  auto graph = Make(198, 0, 40);
  graph->m_bDisplayOnly = true;
  const tagHfcPoint p = graph->GetPointPosition(0);
  EXPECT_FALSE(graph->OnHfcMouseLButtonDown(Mouse(), p.x, p.y, 0));
  EXPECT_TRUE(graph->OnHfcMouseMove(Mouse(), p.x + 3, p.y, 0));
  EXPECT_TRUE(listener.lines.empty());
}

TEST_F(TesselA, TheTypeBalanceMorphsFromLowPassToThru) {
  auto graph = Make(256);
  const auto lowPass = graph->CurvePoints(64, 20, 31);
  for (const int type : {0, 15}) {
    const auto points = graph->CurvePoints(64, 20, type);
    for (std::size_t i = 0; i < points.size(); ++i) ASSERT_EQ(points[i].level, lowPass[i].level) << type;
  }
  // 48: half low-pass, half high-pass, checked against the model here.
  double F, Q;
  Reference::FQ((64 * 0.007874015 - 0.3) * 10.0, 1.0 - 20 * 0.007874015 * 0.9668, F, Q);
  const double b1 = F * F + Q * F - 2.0, b2 = 1.0 - Q * F;
  const double lp = 1.0 - 15 * 0.03333333134651184, hp = 15 * 0.03333333134651184;
  const auto mix = graph->CurvePoints(64, 20, 48);
  for (const int i : {0, 40, 90, 129})
    EXPECT_NEAR(mix[static_cast<std::size_t>(i)].level,
                Reference::Level(lp * F * F + hp, -2 * hp, hp, b1, b2, Reference::Omega(i, 130)), 1e-5)
        << i;
  // 127: thru, a flat line at 0.6 of the height whatever the cutoff and resonance.
  for (const auto& p : graph->CurvePoints(10, 127, 127)) ASSERT_NEAR(p.y, 36.0f, 1e-3f);
}

TEST_F(TesselA, ABalanceOutsideTheRangeIsClampedAndKept) {
  auto graph = Make(256, 200);
  EXPECT_EQ(graph->GetFilterType(), 200);
  graph->Update(true, false);
  EXPECT_EQ(graph->GetFilterType(), 127);
}

TEST_F(TesselB, CombTableAndFeedbackFollowTheirRules) {
  const auto& delay = CXBCtrlTesselFilterBGraph::CombFcTbl;
  EXPECT_EQ(delay[0], 4088.0);
  EXPECT_EQ(delay[6], 4088.0);
  // 48000 / (440 x 2^((k - 69) / 12)) in single precision; how the single-precision steps were
  // ordered is not known, so the known entries are met to within a few units of the last place.
  const struct {
    int k;
    double samples;
  } known[] = {{7, 3918.4129638671875}, {57, 218.1818084716797}, {69, 109.09089660644531}, {105, 13.6363525390625}};
  for (const auto& entry : known) EXPECT_NEAR(delay[entry.k] / entry.samples, 1.0, 1e-6) << entry.k;
  EXPECT_EQ(delay[117], 7.0);
  EXPECT_EQ(delay[127], 7.0);
  EXPECT_EQ(CXBCtrlTesselFilterBGraph::CombFeedBackTbl[34], 0.0);
  EXPECT_EQ(CXBCtrlTesselFilterBGraph::CombFeedBackTbl[35], 4.768e-07);
  EXPECT_EQ(CXBCtrlTesselFilterBGraph::CombFeedBackTbl[127], 0.999649);
}

TEST_F(TesselB, TheCombIsFlatWithoutFeedbackAndPeaksAtMultiplesOfItsDelay) {
  auto graph = Make(256, 3);
  for (const int resonance : {0, 34})
    for (const auto& p : graph->CurvePointsComb(60, resonance)) ASSERT_NEAR(p.y, 36.0f, 1e-4f);
  // With feedback the level at each plotted frequency is the comb's; it peaks where f x M is whole.
  const double M = CXBCtrlTesselFilterBGraph::CombFcTbl[117], fb = CXBCtrlTesselFilterBGraph::CombFeedBackTbl[100];
  const auto points = graph->CurvePointsComb(117, 100);
  for (const int i : {0, 50, 100, 129}) {
    const double theta = Reference::Omega(i, 130) * M;
    EXPECT_NEAR(points[static_cast<std::size_t>(i)].level,
                -10 * std::log(std::sqrt(1 - 2 * fb * std::cos(theta) + fb * fb)), 1e-9);
  }
  // Frequencies plotted run to 0.5: at f = 1/7 (the only multiple below it in range) the level peaks.
  double best = -1e9;
  for (const auto& p : points) best = std::max(best, p.level);
  EXPECT_GT(best, 10.0);
}

TEST_F(TesselB, ResonanceAbove127UsesTheFixedFactorAndOtherTypesDrawNothing) {
  auto graph = Make(256, 0);
  const auto at127 = graph->CurvePointsMMF(64, 127, 0), above = graph->CurvePointsMMF(64, 300, 0);
  for (std::size_t i = 0; i < at127.size(); ++i) ASSERT_NEAR(at127[i].level, above[i].level, 1e-6);
  graph->SetFilterType(7, false);
  EXPECT_EQ(CurvePixels(*graph), 0);
  graph->SetFilterType(3, false);
  graph->SetFilterValue(tagFilterValue{0, 127 + 100, 2 * 60}, false);
  EXPECT_GT(CurvePixels(*graph), 20);
}

}  // namespace

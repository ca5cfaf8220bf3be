/*
 * Computes and draws the response curves of two filter graphs, one point per pixel column. Both
 * take the denominator of their two-pole section from TesselSection and then add a numerator:
 * filter A mixes four responses by its type balance, while filter B picks one by type. Filter B's
 * type 3 bypasses the section and evaluates a comb from two lookup tables. Each Draw paints the
 * frame, then the curve, then the points, so that the points stay on top.
 */
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/controls/FilterResponseModel.h"

namespace {

// The two-pole model's section for a cutoff and resonance of 0..127.
FilterResponseModel::Biquad TesselSection(int cutoff, int resonance, double* F) {
  // Cutoff 0..127 runs linearly from -3 to about 7; 64 gives about 2.04. The constant for larger
  // values is the formula's result at 127, so there is no jump at the end of the range.
  double e;
  if (cutoff < 0)
    e = -3.0;
  else if (cutoff <= 127)
    e = (cutoff * 0.007874015 - 0.3) * 10.0;
  else
    e = 6.999999050000001;
  // Negative resonance counts as 0, which keeps q at 1 or below.
  const int r = std::max(resonance, 0);
  // q falls from 1 at resonance 0 to about 0.0332 at 127, and the constant holds that last value
  // for anything higher.
  const double q = r > 127 ? 0.033200091846000035 : 1.0 + r * -0.007874015 * 0.9668;
  double Q;
  FilterResponseModel::Coefficients(e, q, F, &Q);
  FilterResponseModel::Biquad section;
  // Only the denominator is set up here; callers fill in a0, a1 and a2 before asking for a level.
  FilterResponseModel::Denominator(*F, Q, &section);
  return section;
}

// Angular frequency of column i in radians per sample.
double Omega(int i, int n) { return 2.0 * std::numbers::pi * CXBCtrlFilterGraph::PlotFrequency(i, n); }

}  // namespace

// --- Filter A -------------------------------------------------------------------------------------------

const std::array<std::array<float, 5>, 128> CXBCtrlTesselFilterAGraph::FilterTypeMixGain = [] {
  constexpr float kThirtieth = 0.03333333134651184f;
  std::array<std::array<float, 5>, 128> rows{};
  for (int t = 0; t < 128; ++t) {
    auto& row = rows[static_cast<std::size_t>(t)];
    if (t <= 30)
      row[1] = 2.0f - static_cast<float>(t) / 31.0f;
    else if (t <= 33)
      row[1] = 1.0f;
    else if (t <= 62)
      row[1] = 1.0f - (t - 33) * kThirtieth, row[2] = (t - 33) * kThirtieth;
    else if (t <= 65)
      row[2] = 1.0f;
    else if (t <= 94)
      row[2] = 1.0f - (t - 65) * kThirtieth, row[3] = (t - 65) * kThirtieth;
    else if (t <= 97)
      row[3] = 1.0f;
    else if (t <= 126)
      row[3] = 1.0f - (t - 97) * kThirtieth, row[4] = (t - 97) * kThirtieth;
    else
      row[4] = 1.0f;
  }
  return rows;
}();

void CXBCtrlTesselFilterAGraph::GenMMFCoef(double cutoff, double resonance, double* F, double* Q) {
  FilterResponseModel::Coefficients((cutoff - 0.3) * 10.0, 1.0 - 0.9668 * resonance, F, Q);
}

// The four responses share one denominator, so mixing them only means adding their numerators
// weighted by gain. b1 and b2 must already hold that denominator: at balance 127 the numerator
// becomes (1, b1, b2), which cancels it and leaves a flat response.
void CXBCtrlTesselFilterAGraph::GetBXCoef(int type, double F, double b1, double b2, double* a0, double* a1,
                                          double* a2) {
  const auto& gains = FilterTypeMixGain[static_cast<std::size_t>(std::clamp(type, 31, 127))];
  const double c1 = gains[1], c2 = gains[2], c3 = gains[3], c4 = gains[4];
  // Low-pass (F^2, 0, 0), high-pass (1, -2, 1), band-pass (F, -F, 0) and thru (the denominator).
  *a0 = c1 * F * F + c2 + c3 * F + c4;
  *a1 = -2.0 * c2 - c3 * F + c4 * b1;
  *a2 = c2 + c4 * b2;
}

std::vector<CXBCtrlFilterGraph::PlotPoint> CXBCtrlTesselFilterAGraph::CurvePoints(int cutoff, int resonance,
                                                                                  int type) const {
  double F;
  FilterResponseModel::Biquad section = TesselSection(cutoff, resonance, &F);
  // TesselSection has to run first, as it supplies F, b1 and b2.
  GetBXCoef(type, F, section.b1, section.b2, &section.a0, &section.a1, &section.a2);
  std::vector<PlotPoint> points;
  for (int i = 0; i < m_param.width; ++i)
    points.push_back(MapLevel(i, FilterResponseModel::Level(section, Omega(i, m_param.width)), -0.005));
  return points;
}

void CXBCtrlTesselFilterAGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  DrawFrame(context);
  const int cutoff = CurveCutoff();
  // A balance outside the range is clamped and kept.
  m_iFilterType = std::clamp(m_iFilterType, 0, 127);
  // Subtracting 127 undoes the offset stored in value1; a result below 0 is treated as no
  // resonance.
  DrawCurve(context, cutoff, Value(0).value1 - 127, m_iFilterType);
  DrawPoints(context);
}

void CXBCtrlTesselFilterAGraph::DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type) {
  PlotCurve(context, CurvePoints(cutoff, resonance, type));
}

// --- Filter B -------------------------------------------------------------------------------------------

const std::array<double, 128> CXBCtrlTesselFilterBGraph::CombFcTbl = [] {
  std::array<double, 128> delays{};
  for (int k = 0; k < 128; ++k) {
    const double samples = 48000.0 / (440.0 * std::pow(2.0, (k - 69) / 12.0));
    // Kept as single-precision values.
    delays[static_cast<std::size_t>(k)] = static_cast<float>(std::clamp(samples, 7.0, 4088.0));
  }
  return delays;
}();

const std::array<double, 128> CXBCtrlTesselFilterBGraph::CombFeedBackTbl = [] {
  static const double kFromResonance35[93] = {
      4.768e-07,  2.3842e-06, 1.00136e-05, 3.51667e-05, 0.000107646, 0.000291944, 0.000709414, 0.00156498, 0.00316656,
      0.00593317, 0.0103806,  0.0170866,   0.0266364,   0.0395602,   0.0562729,   0.0770271,   0.101885,   0.130716,
      0.163207,   0.198897,   0.237219,    0.277538,    0.319195,    0.361547,    0.403989,    0.445979,   0.487052,
      0.526818,   0.564973,   0.601287,    0.635601,    0.667817,    0.697891,    0.725823,    0.751647,   0.775427,
      0.797246,   0.817201,   0.835399,    0.851952,    0.866976,    0.880583,    0.892886,    0.903991,   0.914001,
      0.923012,   0.931115,   0.938394,    0.944927,    0.950785,    0.956034,    0.960735,    0.964943,   0.968707,
      0.972073,   0.975082,   0.97777,     0.980171,    0.982315,    0.984229,    0.985938,    0.987462,   0.988822,
      0.990036,   0.991118,   0.992083,    0.992944,    0.993711,    0.994395,    0.995005,    0.995549,   0.996034,
      0.996466,   0.996851,   0.997194,    0.9975,      0.997772,    0.998015,    0.998231,    0.998424,   0.998596,
      0.998749,   0.998885,   0.999007,    0.999115,    0.999212,    0.999298,    0.999374,    0.999443,   0.999503,
      0.999557,   0.999606,   0.999649};
  std::array<double, 128> gains{};
  // The 93 values fill entries 35 to 127 exactly, so the list's length and the offset must change
  // together. Resonance below 35 keeps a feedback of 0. All values must stay below 1, because the
  // comb's logarithm depends on it.
  std::copy(std::begin(kFromResonance35), std::end(kFromResonance35), gains.begin() + 35);
  return gains;
}();

void CXBCtrlTesselFilterBGraph::GenMMFCoef(double cutoff, double resonance, double* F, double* Q) {
  FilterResponseModel::Coefficients((cutoff - 0.3) * 10.0, 1.0 - 0.9668 * resonance, F, Q);
}

void CXBCtrlTesselFilterBGraph::GetBXCoef(int type, double F, double* a0, double* a1, double* a2) {
  // Every type outside 0..2 is folded into -1, so Numerator sees no other value.
  if (type < 0 || type > 2) type = -1;
  FilterResponseModel::Numerator(type, F, a0, a1, a2);
}

std::vector<CXBCtrlFilterGraph::PlotPoint> CXBCtrlTesselFilterBGraph::CurvePointsMMF(int cutoff, int resonance,
                                                                                     int type) const {
  double F;
  FilterResponseModel::Biquad section = TesselSection(cutoff, resonance, &F);
  GetBXCoef(type, F, &section.a0, &section.a1, &section.a2);
  std::vector<PlotPoint> points;
  for (int i = 0; i < m_param.width; ++i)
    points.push_back(MapLevel(i, FilterResponseModel::Level(section, Omega(i, m_param.width)), -0.005));
  return points;
}

// Evaluates the gain of a feedback comb, 1 / |1 - fb * e^(-i * theta)|, at each column. Peaks lie
// at multiples of 1 / delay. The delay need not be a whole number, since it only scales the angle.
std::vector<CXBCtrlFilterGraph::PlotPoint> CXBCtrlTesselFilterBGraph::CurvePointsComb(int cutoff, int resonance) const {
  const double delay = CombFcTbl[static_cast<std::size_t>(std::clamp(cutoff, 0, 127))];
  const double fb = CombFeedBackTbl[static_cast<std::size_t>(std::clamp(resonance, 0, 127))];
  std::vector<PlotPoint> points;
  for (int i = 0; i < m_param.width; ++i) {
    const double theta = 2.0 * std::numbers::pi * PlotFrequency(i, m_param.width) * delay;
    // The root's argument is at least (1 - fb)^2, which is above 0 while fb is below 1, so the
    // logarithm stays finite. A feedback of 0 gives a flat level of 0; 0.5 gives peaks of about
    // 6.9 and dips of about -4.1.
    const double level = -10.0 * std::log(std::sqrt(1.0 - 2.0 * fb * std::cos(theta) + fb * fb));
    points.push_back(MapLevel(i, level, -0.006));
  }
  return points;
}

void CXBCtrlTesselFilterBGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  DrawFrame(context);
  const int cutoff = CurveCutoff();
  const int resonance = Value(0).value1 - 127;
  // The cast sends negative types to the default case as well. An unknown type draws no curve, but
  // the frame and points still appear.
  switch (static_cast<unsigned>(m_iFilterType)) {
    case 0u:
    case 1u:
    case 2u: DrawCurveMMF(context, cutoff, resonance, m_iFilterType); break;
    case 3u: DrawCurveComb(context, cutoff, resonance); break;
    default: break;
  }
  DrawPoints(context);
}

void CXBCtrlTesselFilterBGraph::DrawCurveMMF(CHfcDrawContext* context, int cutoff, int resonance, int type) {
  PlotCurve(context, CurvePointsMMF(cutoff, resonance, type));
}

void CXBCtrlTesselFilterBGraph::DrawCurveComb(CHfcDrawContext* context, int cutoff, int resonance) {
  PlotCurve(context, CurvePointsComb(cutoff, resonance));
}

/*
 * Plots a two-pole filter response with one point for each pixel column. CurvePoints scales cutoff
 * and resonance, lets FilterResponseModel fill in the section's two halves and maps the level at
 * each column, and DrawCurve passes the points on to PlotCurve.
 */
#include "editor/controls/CXBCtrlTG01FilterGraph.h"

#include <numbers>

#include "editor/controls/FilterResponseModel.h"

void CXBCtrlTG01FilterGraph::GenMMFCoef(double cutoff, double resonance, double* F, double* Q) {
  FilterResponseModel::Coefficients((cutoff - 0.3) * 10.0, 1.0 - 0.9668 * resonance, F, Q);
}

void CXBCtrlTG01FilterGraph::GetBXCoef(int type, double F, double* a0, double* a1, double* a2) {
  FilterResponseModel::Numerator(type, F, a0, a1, a2);
}

std::vector<CXBCtrlFilterGraph::PlotPoint> CXBCtrlTG01FilterGraph::CurvePoints(int cutoff, int resonance,
                                                                               int type) const {
  double e;
  // Cutoff 0..99 runs linearly from -3 to about 7 and is held at those ends outside the range; 50
  // gives about 2.05.
  if (cutoff < 0)
    e = -3.0;
  else if (cutoff <= 99)
    e = (cutoff * 0.010101010101 - 0.3) * 10.0;
  else
    e = 6.999999999990001;
  // A negative resonance is not clamped: it gives q above 1.
  const double q = 1.0 + resonance * -0.010101010101 * 0.9668;
  double F, Q;
  FilterResponseModel::Coefficients(e, q, &F, &Q);
  FilterResponseModel::Biquad section;
  FilterResponseModel::Denominator(F, Q, &section);
  GetBXCoef(type, F, &section.a0, &section.a1, &section.a2);
  std::vector<PlotPoint> points;
  const int n = m_param.width;
  // The width must not be negative, as the cast would turn it into a huge size.
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double w = 2.0 * std::numbers::pi * PlotFrequency(i, n);
    points.push_back(MapLevel(i, FilterResponseModel::Level(section, w), -0.005));
  }
  return points;
}

void CXBCtrlTG01FilterGraph::DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type) {
  PlotCurve(context, CurvePoints(cutoff, resonance, type));
}

// The base filter graph's own response: a four-pole model with resonance feedback, read from a
// table of pole coefficients by cutoff, plotted over a frequency axis in hertz. Only the small
// graph the factory can build draws it.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "editor/controls/CXBCtrlFilterGraph.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One row of the response table. The negative resonance case uses pole alone; otherwise
// poleResonant and feedback are used together.
struct CoefRow {
  float pole;          // without resonance
  float poleResonant;  // with resonance
  float feedback;      // feedback correction
};

// Rows 0, 50, 90 and 99 are the known coefficients; the rows between them are interpolated
// linearly, and the two pole columns stay equal up to row 86.
const std::array<CoefRow, 100>& FilterCoefTBLHighPassWave() {
  // Built once, on the first call, and shared by all graphs afterwards.
  static const std::array<CoefRow, 100> table = [] {
    struct Known {
      int row;
      double pole, poleResonant, feedback;
    };
    const Known known[] = {{0, 0.998358, 0.998358, -0.0004},
                           {50, 0.933621, 0.933621, -0.017485},
                           {90, 0.298394, 0.304656, -0.486097},
                           {99, 0.056332, 0.178479, -0.954657}};
    // Linear between the two known rows around the given one: row 25 is halfway from 0 to 50, so
    // its pole is 0.9659895. The last return serves only rows above 99.
    auto between = [&](int row, double Known::*column) {
      for (std::size_t k = 0; k + 1 < std::size(known); ++k) {
        const Known& a = known[k];
        const Known& b = known[k + 1];
        if (row < a.row || row > b.row) continue;
        const double t = static_cast<double>(row - a.row) / static_cast<double>(b.row - a.row);
        return a.*column + t * (b.*column - a.*column);
      }
      return known[std::size(known) - 1].*column;
    };
    constexpr int kEqualUpTo = 86;
    const double poleAt86 = between(kEqualUpTo, &Known::pole);
    std::array<CoefRow, 100> rows{};
    for (int row = 0; row < 100; ++row) {
      const double pole = between(row, &Known::pole);
      double resonant = pole;
      // Interpolating poleResonant directly would split the columns from row 50 on. Rows 87 to 89
      // instead run from the shared pole at 86, about 0.3619, to the known 0.304656 at 90, so row
      // 88 gets about 0.3333.
      if (row > kEqualUpTo) {
        const double t = static_cast<double>(row - kEqualUpTo) / static_cast<double>(90 - kEqualUpTo);
        resonant = row >= 90 ? between(row, &Known::poleResonant) : poleAt86 + t * (known[2].poleResonant - poleAt86);
      }
      rows[static_cast<std::size_t>(row)] = CoefRow{static_cast<float>(pole), static_cast<float>(resonant),
                                                    static_cast<float>(between(row, &Known::feedback))};
    }
    return rows;
  }();
  return table;
}

// Both tables map a cutoff of 0 to 99 to a coefficient row and never decrease; neighbouring
// cutoffs can share a row.
const int sm_aiConvertCutoffRealWave[100] = {
    6,  7,  8,  9,  10, 11, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 29, 30, 31, 32, 33, 34, 35, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 47, 48, 49, 50,
    51, 52, 53, 54, 55, 56, 57, 58, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 67, 68, 69, 70, 71, 72, 73,
    74, 75, 76, 77, 78, 78, 79, 80, 81, 82, 83, 83, 84, 85, 86, 87, 88, 88, 89, 90, 91, 92, 93, 94, 95};

const int sm_aiConvertCutoffRoutingJumpWave[100] = {
    3,  4,  5,  6,  7,  8,  8,  9,  10, 10, 11, 12, 12, 13, 13, 14, 15, 15, 16, 16, 17, 17, 18, 19, 19,
    20, 20, 21, 21, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 28, 28, 29, 29, 30, 30, 31, 31, 32, 32, 33,
    34, 34, 35, 35, 36, 36, 37, 37, 38, 38, 39, 39, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46,
    47, 48, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60};

}  // namespace

int CXBCtrlFilterGraph::ConvertCutoffValue(int cutoff) {
  // Row 50 becomes 51 on a graph at least 100 wide and 34 on a narrower one. The clamp keeps any
  // cutoff inside the table.
  const auto row = static_cast<std::size_t>(std::clamp(cutoff, 0, 99));
  return m_param.width >= 100 ? sm_aiConvertCutoffRealWave[row] : sm_aiConvertCutoffRoutingJumpWave[row];
}

std::vector<CXBCtrlFilterGraph::PlotPoint> CXBCtrlFilterGraph::BaseCurvePoints(int cutoff, int resonance,
                                                                               int type) const {
  // Expects a cutoff already converted to a coefficient row.
  const CoefRow& row = FilterCoefTBLHighPassWave()[static_cast<std::size_t>(std::clamp(cutoff, 0, 99))];
  double g, e, fb;
  if (resonance < 0) {
    g = row.pole;
    e = 0.0;
    fb = 0.0;
  } else {
    g = row.poleResonant;
    e = row.feedback;
    // The feedback grows linearly to 3.9 at resonance 99 and is held there; resonance 33 gives
    // 1.3.
    fb = resonance > 99 ? 3.8999999999999995 : resonance * 3.9 / 99.0;
  }
  // Scales the four poles to unit gain at zero frequency, so the curve without resonance starts
  // near 0 dB. With resonance that gain is 1 / (1 + fb), about -13.8 dB at full feedback.
  const double h = std::pow(1.0 - g, 4.0);
  // S to W are the denominator's coefficients for the first to fifth power of the delay. With e
  // and fb zero they reduce to those of (1 - g * z1) to the fourth power.
  const double S = fb * e * h + 4.0 * g + e;
  const double U = fb * h + 4.0 * e * g + 6.0 * g * g;
  const double V = 6.0 * e * g * g + 4.0 * g * g * g;
  const double R = 4.0 * e * g * g * g + g * g * g * g;
  const double W = e * g * g * g * g;
  std::vector<PlotPoint> points;
  const bool small = m_param.width < 51;
  // At most two points per pixel of width, each a twelfth of an octave apart: k 0 is about 15.4 Hz
  // and k 58 is 440 Hz.
  for (int k = 0; 5 * k < 10 * m_param.width; ++k) {
    const double hertz = 440.0 * std::pow(2.0, (5.0 * k - 290.0) / 60.0);
    // Half the model's rate of 31250. Graphs 60 or more wide reach this limit after 120 points;
    // narrower ones stop at the loop bound.
    if (hertz > 15625.0) break;
    const double w = 2.0 * kPi * hertz / 31250.0;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> denominator =
        1.0 - S * z1 + U * z1 * z1 - V * z1 * z1 * z1 + R * z1 * z1 * z1 * z1 - W * z1 * z1 * z1 * z1 * z1;
    double numerator, scale = 1.0;
    // Only type 1 has its own numerator, lowered by a factor of 4, about 12 dB. All other types
    // share one curve.
    if (type == 1) {
      numerator = std::hypot(e * h * std::cos(w) + std::cos(2.0 * w), std::sin(2.0 * w) - e * h * std::sin(w) + h);
      scale = 4.0;
    } else {
      numerator = std::abs(h - e * h * z1);
    }
    const double db = 20.0 * std::log10(numerator / (std::abs(denominator) * scale));
    PlotPoint p;
    p.level = db;
    // The two scales have fixed offsets and ignore the height: 0 dB lies at y 15.5 on a small
    // graph and at 19.9 otherwise, where 10 dB more moves the curve up 8.16 pixels.
    if (small) {
      p.x = static_cast<float>(25.0 * std::log10(hertz) - 25.0 + 5.0);
      p.y = static_cast<float>(2.0 - static_cast<float>(db * static_cast<double>(0.6f) + 0.5) + 14.0);
    } else {
      p.x = static_cast<float>(30.0 * std::log10(hertz) - 30.0 + 2.0);
      p.y = static_cast<float>(20.4 - static_cast<float>(db * static_cast<double>(0.816f) + 0.5));
    }
    points.push_back(p);
  }
  return points;
}

// The cutoff comes from CurveCutoff already converted; converting it again here would shift the
// curve.
void CXBCtrlFilterGraph::DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type) {
  PlotCurve(context, BaseCurvePoints(cutoff, resonance, type));
}

#pragma once
// The two filter graphs of the analog-modelling programs. Range 0..256: value2 = cutoff x 2
// (0..127), value1 = resonance + 127. Filter A morphs by its type balance (0..127) from low-pass
// through high-pass and band-pass to thru; filter B is low-pass, high-pass, band-pass or comb.
//
// Main (GUI) thread only.

#include <array>
#include <vector>

#include "editor/controls/CXBCtrlFilterGraph.h"

class CXBCtrlTesselFilterAGraph : public CXBCtrlFilterGraph {
public:
  // Gains of the low-pass, high-pass, band-pass and thru responses (columns 1-4) by type balance.
  static const std::array<std::array<float, 5>, 128> FilterTypeMixGain;

  void Draw(CHfcDrawContext* context) override;
  void DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type) override;
  int ConvertCutoffValue(int cutoff) override { return cutoff; }

  static void GenMMFCoef(double cutoff, double resonance, double* F, double* Q);
  // The mixed numerator of a type balance; balances below 31 read as 31.
  static void GetBXCoef(int type, double F, double b1, double b2, double* a0, double* a1, double* a2);
  std::vector<PlotPoint> CurvePoints(int cutoff, int resonance, int type) const;
};

class CXBCtrlTesselFilterBGraph : public CXBCtrlFilterGraph {
public:
  // The comb's delay in samples by cutoff, and its feedback gain by resonance.
  static const std::array<double, 128> CombFcTbl;
  static const std::array<double, 128> CombFeedBackTbl;

  void Draw(CHfcDrawContext* context) override;
  int ConvertCutoffValue(int cutoff) override { return cutoff; }
  virtual void DrawCurveMMF(CHfcDrawContext* context, int cutoff, int resonance, int type);
  virtual void DrawCurveComb(CHfcDrawContext* context, int cutoff, int resonance);

  static void GenMMFCoef(double cutoff, double resonance, double* F, double* Q);
  static void GetBXCoef(int type, double F, double* a0, double* a1, double* a2);
  std::vector<PlotPoint> CurvePointsMMF(int cutoff, int resonance, int type) const;
  std::vector<PlotPoint> CurvePointsComb(int cutoff, int resonance) const;
};

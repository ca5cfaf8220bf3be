#pragma once
// The filter graph of the PCM programs: a two-pole low-pass, high-pass, band-pass or band-reject
// response. Range 0..198: value2 = cutoff x 2, value1 = resonance + 99.
//
// Main (GUI) thread only.

#include <vector>

#include "editor/controls/CXBCtrlFilterGraph.h"

class CXBCtrlTG01FilterGraph : public CXBCtrlFilterGraph {
public:
  void DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type) override;
  int ConvertCutoffValue(int cutoff) override { return cutoff; }

  // F and Q from a cutoff and resonance normalised to 0..1.
  static void GenMMFCoef(double cutoff, double resonance, double* F, double* Q);
  static void GetBXCoef(int type, double F, double* a0, double* a1, double* a2);
  // The plotted curve of a cutoff (0..99), resonance (0..99) and type.
  std::vector<PlotPoint> CurvePoints(int cutoff, int resonance, int type) const;
};

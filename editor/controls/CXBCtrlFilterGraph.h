#pragma once
// A filter response graph: the magnitude response of a filter over a logarithmic frequency axis,
// with one draggable point whose x is the cutoff and whose y is the resonance. The graph proposes
// the dragged or keyed pair to its listener as a tagFilterValue; the page writes the parameters and
// sets the value back. This base holds the editing, the geometry, the drawing frame and the
// plotting procedure the filter graphs share, and a response of its own for the small graph the
// factory can build.
//
// Main (GUI) thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagFilterValue {
  int index = 0;
  int value1 = 0;  // vertical: resonance plus an offset
  int value2 = 0;  // horizontal: twice the cutoff
};

struct tagXBCtrlFilterGraphParam {
  int x = 0, y = 0, width = 0, height = 0;
  CHfcBmp* backBmp = nullptr;
  CHfcBmp* frameBmp = nullptr;
  int srcX = 0, srcY = 0;
  int filterType = 0;
  int pointSize = 0;
  CHfcBmp* pointBmp = nullptr;
  int minValue = 0, maxValue = 0;
  uint32_t curveColor = 0, fillColor = 0;
  uint32_t reservedColor1 = 0, reservedColor2 = 0;
  uint32_t pointFillColor = 0, pointFrameColor = 0;
  float reservedFloat = 0.0f;
  // Sub-steps per value step while dragging.
  float dragResolution = 0.0f;
  // The left and right arrow keys move value2 by 2 minus this.
  int keyStepReduction = 0;
};

class CXBCtrlFilterGraph : public CHfcControl {
public:
  static constexpr int kNoPoint = -2;
  // Below this level a plotted point is a gap in the curve.
  static constexpr double kGapLevel = -90.0;

  // One plotted point: its position relative to the control's top-left and its level in dB.
  struct PlotPoint {
    float x = 0.0f, y = 0.0f;
    double level = 0.0;
  };

  CXBCtrlFilterGraph() = default;
  ~CXBCtrlFilterGraph() override;

  bool Create(const tagXBCtrlFilterGraphParam* param, int controlId, int subId);
  void Destroy() override;

  using CHfcControl::OnHfcMouseLButtonDown;
  using CHfcControl::OnHfcMouseLButtonUp;
  using CHfcControl::OnHfcMouseLostCapture;
  using CHfcControl::OnHfcMouseMove;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  bool OnKeyDown(int character, int keyCode, int modifiers) override;
  bool OnKeyRepeat(int character, int keyCode, int modifiers) override;

  void Draw(CHfcDrawContext* context) override;
  void DrawFocus(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // The value is a tagFilterValue.
  void SetPtrValue(void* value, bool redraw) override;

  virtual int GetPointNumberFromPosition(tagHfcPoint* point);
  virtual void CalcPoints();
  virtual void DrawPoints(CHfcDrawContext* context);
  virtual void DrawCurve(CHfcDrawContext* context, int cutoff, int resonance, int type);
  virtual void DrawRegion(CHfcDrawContext* context);
  virtual void DrawFocusCalc(CHfcDrawContext* context, int index);
  virtual int ConvertCutoffValue(int cutoff);

  void SetFilterType(int type, bool redraw);
  int GetFilterType() const { return m_iFilterType; }
  void SetFilterValue(int index, const tagFilterValue& value, bool redraw);
  void SetFilterValue(const tagFilterValue& value, bool redraw) { SetFilterValue(value.index, value, redraw); }
  bool GetFilterValue(tagFilterValue* value, int index) const;
  void SetFilterAllValue(const tagFilterValue& value, bool redraw);
  bool GetFilterAllValue(tagFilterValue* values) const;

  tagHfcPoint GetPointPosition(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
  int GetDraggedPoint() const { return m_iDraggedPoint; }
  const tagXBCtrlFilterGraphParam& GetParam() const { return m_param; }

  // The normalised frequency (fraction of the sampling rate) of plotted point i of n: three
  // decades from 0.0005 to 0.5.
  static double PlotFrequency(int i, int n);
  // The shared mapping of a level at plotted point i to the graph; yFactor -0.005, or -0.006 for
  // the comb curve.
  PlotPoint MapLevel(int i, double level, double yFactor) const;
  // The curve of the base's own response, as plotted; public so its shape can be checked.
  std::vector<PlotPoint> BaseCurvePoints(int cutoff, int resonance, int type) const;

  // Mouse input is ignored (the small display-only graphs).
  bool m_bDisplayOnly = false;

protected:
  // Draws the frame of the shared Draw: back picture, frame picture, region.
  void DrawFrame(CHfcDrawContext* context);
  // The cutoff the curve is drawn at: record 0's value2 halved and converted.
  int CurveCutoff();
  // Draws a curve by the shared procedure: fill lines to the bottom, gaps below -90 dB, the
  // first drawable point only starts the curve.
  void PlotCurve(CHfcDrawContext* context, const std::vector<PlotPoint>& points);
  uint32_t Faded(uint32_t argb) const;
  int PointCount() const { return m_iPointCount; }
  const tagFilterValue& Value(int index) const { return m_values[static_cast<std::size_t>(index)]; }

  tagXBCtrlFilterGraphParam m_param{};
  int m_iFilterType = 0;

private:
  bool StepKey(int character);

  std::array<tagFilterValue, 2> m_values{};
  std::array<tagHfcPoint, 2> m_points{};
  bool m_bHasValues = false;
  int m_iPointCount = 1;
  int m_iDraggedPoint = kNoPoint;
  int m_iFocusedPoint = kNoPoint;
  int m_iLastSetIndex = 0;
  int m_iLastX = 0, m_iLastY = 0;
  int m_iLastHorizontal = 0, m_iLastVertical = 0;
  float m_fAccumX = 0.0f, m_fAccumY = 0.0f;
  float m_fDragResolution = 0.0f;
  int m_iKeyStepReduction = 0;
};

#pragma once
// An envelope drawn as a chain of points joined by lines, with the area between the curve and a
// baseline filled. A point's x is its predecessor's x plus its time scaled to a fixed segment
// width, so dragging a point right lengthens the segment that ends at it and shifts every later
// point. The graph never applies what the user drags: it proposes {index, level, time} to its
// listener, and the page writes the parameters and sets the values back.
//
// Main (GUI) thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagEnvelopeValue {
  int index = 0;
  int level = 0;
  int time = 0;
};

struct tagXBCtrlEnvelopeGraphParam {
  int x = 0, y = 0;
  int width = 250, height = 100;
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int pointCount = 0;
  int pointSize = 5;
  // Optional: six frames stacked vertically, frame i labels point i.
  CHfcBmp* labelBmp = nullptr;
  int minValue = 0, maxValue = 127;
  uint32_t lineColor = 0xFF000000u;
  uint32_t zoneColor = 0xFF000000u;
  uint32_t storedColor1 = 0xFFFF0000u, storedColor2 = 0xFF000000u;
  uint32_t pointFillColor = 0xFF000000u;
  uint32_t pointFrameColor = 0xFF000000u;
  float storedFloat = 1.0f;
  // Accumulator units per value step of a drag.
  float dragResolution = 10.0f;
  // The left key changes the time by k - 2, the right key by 2 - k.
  int timeKeyOffset = 1;
  // 1: the baseline is the vertical middle of the graph; 0: its bottom.
  int zoneMode = 0;
  int storedInt = 0;
  // One byte per point; non-zero = the point can be picked and is drawn as a full square.
  const uint8_t* enableTable = nullptr;
};

class CXBCtrlEnvelopeGraph : public CHfcControl {
public:
  static constexpr int kNoPoint = -2;

  CXBCtrlEnvelopeGraph() = default;
  ~CXBCtrlEnvelopeGraph() override;

  // False for a null record, a non-positive size or fewer than 2 points. Point positions are
  // not computed here: the owner sets every point right after.
  bool Create(const tagXBCtrlEnvelopeGraphParam* param, int controlId, int subId);
  void Destroy() override;

  using CHfcControl::OnHfcMouseLButtonDoubleClick;
  using CHfcControl::OnHfcMouseLButtonDown;
  using CHfcControl::OnHfcMouseLButtonUp;
  using CHfcControl::OnHfcMouseLostCapture;
  using CHfcControl::OnHfcMouseMove;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  bool OnKeyDown(int character, int keyCode, int modifiers) override;
  bool OnKeyRepeat(int character, int keyCode, int modifiers) override;

  void Draw(CHfcDrawContext* context) override;
  void DrawFocus(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  void SetMinIntValue(int value, bool redraw) override;
  void SetMaxIntValue(int value, bool redraw) override;
  // The value is a tagEnvelopeValue.
  void SetPtrValue(void* value, bool redraw) override;

  void SetEnvelopeValue(const tagEnvelopeValue& value, bool redraw);
  void SetEnvelopeValue(int index, const tagEnvelopeValue& value, bool redraw);
  bool GetEnvelopeValue(tagEnvelopeValue* value, int index) const;
  void SetEnvelopeAllValue(const tagEnvelopeValue& value, bool redraw);
  // Copies level and time of every point (not the index) into an array of point count records.
  bool GetEnvelopeAllValue(tagEnvelopeValue* values) const;
  void SetActivePoint(int index, bool takeFocus);
  void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
  bool IsReadOnly() const { return m_bReadOnly; }

  // Pixel positions relative to the graph area's left top.
  void CalcPoints();
  // A point under a control-relative pointer position, or kNoPoint.
  int GetPointNumberFromPosition(tagHfcPoint point) const;
  tagHfcPoint GetPointPosition(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
  int GetActivePoint() const { return m_iActivePoint; }
  int GetPointCount() const { return m_param.pointCount; }
  int GetSegmentWidth() const;
  const tagXBCtrlEnvelopeGraphParam& GetParam() const { return m_param; }

protected:
  void DrawValueRange(CHfcDrawContext* context);
  void DrawZone(CHfcDrawContext* context);
  void DrawLines(CHfcDrawContext* context);
  void DrawPoints(CHfcDrawContext* context);
  void DrawFocusCalc(CHfcDrawContext* context, int index);

private:
  bool Press(int x, int y, int modifiers, bool doubleClick);
  bool StepKey(int character);
  uint32_t Faded(uint32_t argb) const;

  static const tagXBCtrlEnvelopeGraphParam sm_mInitParam;

  tagXBCtrlEnvelopeGraphParam m_param = sm_mInitParam;
  std::vector<tagEnvelopeValue> m_values;
  std::vector<tagHfcPoint> m_points;
  int m_iActivePoint = kNoPoint;
  int m_iFocusedPoint = kNoPoint;
  int m_iLastX = 0, m_iLastY = 0;
  int m_iLastTime = 0, m_iLastLevel = 0;
  float m_fDragResolution = 10.0f;
  float m_fTimeAccum = 0.0f, m_fLevelAccum = 0.0f;
  bool m_bReadOnly = false;
};

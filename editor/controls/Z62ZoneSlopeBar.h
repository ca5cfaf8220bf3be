#pragma once
// The horizontal bar with which the program and combination pages show and edit a key or velocity
// zone with its slopes: the lit zone between its low and high end, the translucent slope between
// its ends, and thin needles that mark single positions (the notes being played).
//
// The bar never moves its own ends: a press or a drag proposes the wanted value of one handle to
// the listener (OnHfcCtrlPtrValueChanged with two ints {handle, value}; handles 0 zone low, 1 zone
// high, 2 slope low, 3 slope high), and the page sets the values back. Values proposed during a
// drag are not clamped; the page's parameter write clamps them.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcEditTextEngine.h"

struct tagQ5CtrlZoneSlopeBarParam {
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0: the background bitmap's size
  int backX = 0, backY = 0;
  CHfcBmp* backBmp = nullptr;  // required
  int barX = 0, barY = 0;
  int barWidth = 0, barHeight = 0;  // 0: the zone bitmap's size
  CHfcBmp* zoneBmp = nullptr;       // required
  CHfcBmp* slopeBmp = nullptr;
  uint32_t needleColorInside = 0, needleColorOutside = 0;
  int minimum = 0, maximum = 127;
  float dragUnit = 1.0f;
};

class Z62ZoneSlopeBar : public CHfcControl, public CHfcEditTextEngineListener {
public:
  enum { kHandleZoneLow = 0, kHandleZoneHigh = 1, kHandleSlopeLow = 2, kHandleSlopeHigh = 3 };
  // Kinds of SetParameter beyond the four handles.
  enum { kNeedleOn = 4, kNeedleOff = 5, kClearAllNeedles = 6 };
  // Drag targets (0 = none).
  enum { kDragNone = 0, kDragZoneLow = 1, kDragZoneHigh = 2, kDragSlopeLow = 3, kDragSlopeHigh = 4 };
  static constexpr int kHandleReach = 4;  // pixels either side of a handle that take it

  Z62ZoneSlopeBar() = default;
  ~Z62ZoneSlopeBar() override;

  // False without the record, its background or zone bitmap, a bar width, or a range (max < min).
  bool Create(tagQ5CtrlZoneSlopeBarParam* param, int controlId, int subId);
  void Destroy() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

  void Draw(CHfcDrawContext* context) override;

  // Each end is clamped to the range; the ends are not compared with each other.
  void SetParamZoneMin(int value, bool redraw) { SetEnd(m_iZoneLow, value, redraw); }
  void SetParamZoneMax(int value, bool redraw) { SetEnd(m_iZoneHigh, value, redraw); }
  void SetParamSlopeMin(int value, bool redraw) { SetEnd(m_iSlopeLow, value, redraw); }
  void SetParamSlopeMax(int value, bool redraw) { SetEnd(m_iSlopeHigh, value, redraw); }
  // Positions outside the range are ignored; the bar is marked for redraw (with redraw) either way.
  void SetParamNeedleOn(int value, bool redraw) { SetNeedle(value, 1, redraw); }
  void SetParamNeedleOff(int value, bool redraw) { SetNeedle(value, -1, redraw); }
  void SetParamClearAllNeedles(int ignored, bool redraw);
  // Kinds: the four handles, then needle on, needle off, clear all needles.
  using CHfcControl::SetParameter;
  void SetParameter(int kind, int value, bool redraw);
  // Two ints {kind, value}, as SetParameter takes them.
  void SetPtrValue(void* pair, bool redraw) override;

  int GetValueOnTheBar(int x) const;
  bool IsBarArea(int x, int y) const;

  // Unused by the bar's own handling; kept for owners that drive a zone drag themselves.
  void TellValueChanged(int handle, int value);
  bool OnMouseLButtonDownOnTheBarMin(int x);
  bool OnMouseLButtonDownOnTheBarMax(int x);
  bool OnMouseMoveOnTheBarMinMax(int x, int modifiers);
  bool OnMouseLButtonUpOnTheBar() { return true; }

  int GetZoneLow() const { return m_iZoneLow; }
  int GetZoneHigh() const { return m_iZoneHigh; }
  int GetSlopeLow() const { return m_iSlopeLow; }
  int GetSlopeHigh() const { return m_iSlopeHigh; }
  int GetNeedle(int value) const;
  int GetDragTarget() const { return m_iDragTarget; }

private:
  int Positions() const { return m_iMaxValue - m_iMinValue + 1; }
  float Step() const { return static_cast<float>(m_param.barWidth) / static_cast<float>(Positions()); }
  // Pixel offset of a value from the bar's left, counted from the range's minimum.
  int Offset(int value) const;
  void SetEnd(int& end, int value, bool redraw);
  void SetNeedle(int value, int state, bool redraw);
  void DrawSection(CHfcDrawContext* context, int low, int high, CHfcBmp* bmp, float alpha);
  void DrawNeedles(CHfcDrawContext* context);
  int PickDragTarget(int x, int value) const;
  void StartDrag(int target, int x, int value);
  void OnMouseMoveOnTheBar(int x, int modifiers);

  tagQ5CtrlZoneSlopeBarParam m_param;
  float m_fDragUnit = 1.0f;
  int m_iZoneLow = 0, m_iZoneHigh = 0;
  int m_iSlopeLow = 0, m_iSlopeHigh = 0;
  std::vector<int> m_needles;  // per position: > 0 on, 0 cleared, -1 off
  int m_iDragTarget = kDragNone;
  int m_iLastX = 0;
  int m_iLastValue = 0;
  float m_fDragAccumulator = 0.0f;
};

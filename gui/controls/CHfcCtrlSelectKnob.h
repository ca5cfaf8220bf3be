#pragma once
// A rotary switch with a fixed number of positions, one per strip frame, on a travel of its
// own start angle and sweep. Like the knob it is turned by an absolute or relative circular
// drag or a vertical one (the process-wide knob mode with Option's swap), and it only proposes
// positions to its listener between OnHfcCtrlBeginEdit and OnHfcCtrlEndEdit.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"
#include "gui/controls/HfcDragMath.h"

struct tagHfcCtrlSelectKnobParam {
  int x = 0, y = 0;
  int width = 0;                // 0: the strip's width
  int height = 0;               // 0: the strip's height / positions
  CHfcBmp* stripBmp = nullptr;  // required: one frame per position
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  int positions = 2;
  int reserved = 0;
  int pixelsPerPosition = 10;  // linear drag
  float startAngle = 225.0f;   // degrees, counterclockwise from 3 o'clock
  float sweep = -270.0f;       // degrees; negative runs clockwise
};

class CHfcCtrlSelectKnob : public CHfcControl {
public:
  CHfcCtrlSelectKnob() = default;
  ~CHfcCtrlSelectKnob() override;

  // False without a record or a strip. Range 0 .. positions - 1; created and enabled.
  virtual bool Create(const tagHfcCtrlSelectKnobParam* param, int controlId, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Draw(CHfcDrawContext* context) override;
  void SetIntValue(int value, bool redraw) override;

  // base + clamp(trunc(positions x fraction - 1 / (2 positions)), 0, positions - 1).
  static int QuantizeToInt(float fraction, int positions, int base);
  // clamp(value - base, 0, positions - 1) / (positions - 1); 0 for a single position.
  static float RegulateFromInt(int value, int positions, int base);

  // The pointer's place on the travel, 0 .. 1.
  float ValueFromPoint(int x, int y) const;
  // The fraction turned from one point to the other.
  float PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to) const;

  const tagHfcCtrlSelectKnobParam& GetParam() const { return m_param; }

protected:
  int PositionOf(float fraction) const { return QuantizeToInt(fraction, m_param.positions, 0); }

  tagHfcCtrlSelectKnobParam m_param;
  tagHfcPoint m_ptAnchor{0, 0};
  int m_iAccumulator = 0;
  float m_fDragFraction = 0.0f;
  int m_iLastReported = 0;
  int m_iDragMode = kHfcKnobModeLinear;
  tagHfcKnobArc m_arc;
  float m_fLastFraction = 0.0f;
};

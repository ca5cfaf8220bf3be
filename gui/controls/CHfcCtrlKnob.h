#pragma once
// A knob with a continuous integer value, drawn as one frame of a bitmap strip and turned by a
// circular or a vertical drag. Which drag a press starts follows the process-wide knob mode
// (CHfcControl::sm_iGlobalKnobMode), with Option swapping linear and absolute circular.
//
// The knob never applies a drag to its own value: it proposes each new value to its listener
// between OnHfcCtrlBeginEdit and OnHfcCtrlEndEdit, and the owner writes it back with SetIntValue.
// The end of a drag is reported from the lost-capture handler, so a capture taken away by
// another control ends the edit too.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"
#include "gui/controls/HfcDragMath.h"

struct tagHfcCtrlKnobParam {
  int x = 0, y = 0;
  int width = 0;                // 0: the strip's width
  int height = 0;               // 0: the strip's height / frames
  CHfcBmp* stripBmp = nullptr;  // required: the frames stacked from top to bottom
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  int frames = 1;
  int reserved = 0;
  int minValue = 0, maxValue = 127;
  int step = 1;  // linear drag: value change per pixel and the grid the value snaps to
};

class CHfcCtrlKnob : public CHfcControl {
public:
  CHfcCtrlKnob() = default;
  ~CHfcCtrlKnob() override;

  // False without a record or a strip. Created, enabled and dirty; hidden until shown.
  bool Create(const tagHfcCtrlKnobParam* param, int controlId, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

  void Draw(CHfcDrawContext* context) override;
  void SetBackBmp(CHfcBmp* bmp, bool redraw) override;
  // Clamped to the range; dirty with redraw when it changes.
  void SetIntValue(int value, bool redraw) override;
  virtual void SetKnobMode(int) {}
  // Non-zero: frames spread evenly over minimum .. maximum instead of 0 .. maximum.
  virtual void SetOffsetMode(int mode) { m_iOffsetMode = mode; }

  // Absolute circular: the pointer's place on the travel, 0 .. 1 (control coordinates).
  float ValueFromPoint(int x, int y) const;
  // Relative circular: the value change of turning from one point to the other; 300 degrees
  // cover the whole range.
  int PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to);

  const tagHfcCtrlKnobParam& GetParam() const { return m_param; }
  int GetDragMode() const { return m_iDragMode; }

protected:
  // The frame of the strip that shows the current value.
  int FrameOfValue() const;
  // The value of an absolute circular fraction.
  int CircularValue(float fraction);

  tagHfcCtrlKnobParam m_param;
  tagHfcPoint m_ptAnchor{0, 0};
  int m_iAccumulator = 0;
  int m_iLastReported = 0;
  int m_iOffsetMode = 0;
  int m_iDragMode = kHfcKnobModeLinear;
  tagHfcKnobArc m_arc;
  float m_fLastFraction = 0.0f;
};

// The normal frame mapping of a strip of `frames` frames over 0 .. maximum:
// trunc(frames x value / maximum - 1 / (frames - 1)), not below 0; frame 0 where that mapping
// has no meaning (a maximum of 0 or a single frame).
int HfcKnobFrame(int frames, int value, int maximum);

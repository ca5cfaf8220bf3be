#pragma once
// A performance wheel drawn as one frame of a vertical bitmap strip. Dragging up or down moves
// the value in steps (snapping to the step grid without Shift); a springing wheel reports its
// rest value when the drag ends. The wheel only proposes values to its listener between
// OnHfcCtrlBeginEdit and OnHfcCtrlEndEdit; the owner writes them back with SetIntValue.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlWheelParam {
  int x = 0, y = 0;
  int width = 0;                // 0: the strip's width
  int height = 0;               // 0: the strip's height / frames
  CHfcBmp* stripBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;   // null: the control is filled black
  int backX = 0, backY = 0;
  int frames = 1;
  int minValue = 0, maxValue = 127;
  int step = 1;       // value change per pixel, and the grid the value snaps to without Shift
  int restValue = 0;  // reported when a springing wheel is let go
  uint8_t springBack = 0;
};

class CHfcCtrlWheel : public CHfcControl {
public:
  CHfcCtrlWheel() = default;
  ~CHfcCtrlWheel() override;

  // False without a record or a strip. Created, enabled and dirty; hidden until shown.
  bool Create(const tagHfcCtrlWheelParam* param, int controlId, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The end of a drag: the rest value of a springing wheel, then the end of the edit.
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Draw(CHfcDrawContext* context) override;
  void SetIntValue(int value, bool redraw) override;

  const tagHfcCtrlWheelParam& GetParam() const { return m_param; }

protected:
  tagHfcCtrlWheelParam m_param;
  tagHfcPoint m_ptAnchor{0, 0};
  int m_iAccumulator = 0;
  int m_iLastReported = 0;
};

#pragma once
// A multi-position switch laid out horizontally: n positions side by side, drawn as one of n
// pictures of the whole switch from a strip (picture k shows position k selected). Pressing or
// dragging across it proposes the position under the pointer to the listener; the leftmost cell
// is the highest position, n - 1, the rightmost 0. The switch never sets its own value: the owner
// answers with SetIntValue.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlHorizontalSlideSwitchParam {
  int x = 0, y = 0;
  int width = 0;                // 0: the strip's width
  int height = 0;               // 0: the strip's height / positions
  CHfcBmp* stripBmp = nullptr;  // required: the positions' pictures stacked top to bottom
  CHfcBmp* backBmp = nullptr;   // optional: drawn behind the switch
  int backX = 0, backY = 0;
  int positions = 1;
  int unused = 0;
};

class CHfcCtrlHorizontalSlideSwitch : public CHfcControl {
public:
  CHfcCtrlHorizontalSlideSwitch() = default;
  ~CHfcCtrlHorizontalSlideSwitch() override;

  // False without a record or a strip; fewer than one position counts as one.
  bool Create(tagHfcCtrlHorizontalSlideSwitchParam* param, int controlId, int subId);
  void Draw(CHfcDrawContext* context) override;
  // Clamps to 0..n-1 and stores; tells no listener.
  void SetIntValue(int value, bool redraw) override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // The position under a point at x of the control: n - 1 in the leftmost cell.
  int GetPositionAt(int x);
  const tagHfcCtrlHorizontalSlideSwitchParam& GetParam() const { return m_param; }

private:
  void ProposePosition(int x);

  tagHfcCtrlHorizontalSlideSwitchParam m_param;
};

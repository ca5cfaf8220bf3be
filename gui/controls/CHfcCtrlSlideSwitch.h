#pragma once
// A vertical multi-position switch drawn from a bitmap strip, one frame per position. The
// position follows the pointer's height within the control, the top band being the highest
// position; the switch proposes it to its listener and the owner writes it back.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlSlideSwitchParam {
  int x = 0, y = 0;
  int width = 0;                // 0: the strip's width (written back into the switch's copy)
  int height = 0;               // 0: the strip's height / positions (likewise)
  CHfcBmp* stripBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;   // null: the control is cleared
  int backX = 0, backY = 0;
  int positions = 2;
  int reserved = 0;
};

class CHfcCtrlSlideSwitch : public CHfcControl {
public:
  CHfcCtrlSlideSwitch() = default;
  ~CHfcCtrlSlideSwitch() override;

  // False without a record or a strip. Range 0 .. positions - 1; created and enabled.
  bool Create(const tagHfcCtrlSlideSwitchParam* param, int controlId, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  void Draw(CHfcDrawContext* context) override;
  void SetIntValue(int value, bool redraw) override;

  // The position of a control-coordinate height: maximum - y / (height / positions), clamped.
  int PositionOfPoint(int y) const;
  const tagHfcCtrlSlideSwitchParam& GetParam() const { return m_param; }

protected:
  // Proposes the position under the pointer when it differs from the value.
  void ReportPosition(int y);

  tagHfcCtrlSlideSwitchParam m_param;
  tagHfcPoint m_ptPress{0, 0};
};

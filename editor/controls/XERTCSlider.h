#pragma once
// The front panel's real-time control knob: the stock bitmap-strip knob, except that a press in
// the linear drag mode makes the value follow the pointer's height inside the control (the top
// row is the maximum) instead of stepping with the distance dragged. In that mode the slider sets
// its own value before it reports it.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcCtrlKnob.h"

class XERTCSlider : public CHfcCtrlKnob {
public:
  XERTCSlider() = default;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

private:
  int m_iLastY = 0;
};

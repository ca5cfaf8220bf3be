#pragma once
// The stock push button: N states, each with a normal and a pressed frame (2N frames in the
// strip: 2 x value, plus 1 while pressed). The pressed look follows the pointer while the button
// holds the mouse; releasing over the button reports a click as the unchanged value, releasing
// elsewhere reports nothing. It sends no begin-edit or end-edit notification.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlButtonParam {
  int x = 0, y = 0;
  int width = 0;           // 0: the bitmap's width
  int height = 0;          // 0: the bitmap's height / 2N
  CHfcBmp* bmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int states = 1;  // N, at least 1
  int unused = 0;
};

class CHfcCtrlButton : public CHfcControl {
public:
  static const tagHfcCtrlButtonParam sm_mInitParam;

  CHfcCtrlButton() = default;
  ~CHfcCtrlButton() override;

  // False for a null record or bitmap or fewer than one state. Enabled, hidden.
  bool Create(tagHfcCtrlButtonParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Clamps to 0 .. N - 1.
  void SetIntValue(int value, bool redraw) override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The click, when the pointer is over the button; then the capture goes.
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // While captured, the pressed look follows the pointer.
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Clears the pressed look; reports nothing.
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

  bool IsPressed() const { return m_dwPressed != 0; }
  const tagHfcCtrlButtonParam& GetParam() const { return m_param; }

private:
  void SetPressed(bool pressed);

  tagHfcCtrlButtonParam m_param = sm_mInitParam;  // width and height as used
  uint32_t m_dwPressed = 0;                       // 0 or 0x80000000
};

#pragma once
// The stock two-state button: frame 0 off, frame 1 on. A press asks the listener at once for the
// other state ((value & 1) ^ 1) between begin and end of an edit; the mouse is not captured.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlOnOffButtonParam {
  int x = 0, y = 0;
  int width = 0;           // 0: the bitmap's width
  int height = 0;          // 0: the bitmap's height / 2
  CHfcBmp* bmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
};

class CHfcCtrlOnOffButton : public CHfcControl {
public:
  CHfcCtrlOnOffButton() = default;
  ~CHfcCtrlOnOffButton() override;

  // False for a null record or bitmap. Enabled, hidden.
  bool Create(tagHfcCtrlOnOffButtonParam* param, int controlId, int subId);
  void Destroy() override;
  // Draws the background and the frame over what is there: no clearing and no disabled look.
  void Draw(CHfcDrawContext* context) override;
  // Any value other than 0 is on (1).
  void SetIntValue(int value, bool redraw) override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;

private:
  CHfcBmp* m_pBmp = nullptr;
  CHfcBmp* m_pBackBmp = nullptr;
  int m_iBackSrcX = 0, m_iBackSrcY = 0;
};

#pragma once
// The stock multi-state bitmap switch: one of N states, each a frame of a vertical strip, with a
// pressed look while the mouse button is held on it and an optional frame for the disabled look.
//
// The switch never changes its own value on input. A press reports the value with bit 31 set
// (kPressBit), the loss of the capture (normally the release) the plain value; the listener
// decides the new value and sets it back with SetIntValue. SetIntValue with a negative value shows
// the pressed look, so an owner can mirror a held hardware button.
//
// Strip layouts (frames counted from the top, each of the control's height):
//   two frames per state, no disabled frame: 2N  (state s: 2s normal, 2s + 1 pressed)
//   two frames per state, disabled frame:    2N + 2 (disabled look: frame 2N)
//   one frame per state, no disabled frame:  N   (no pressed look)
//   one frame per state, disabled frame:     N + 1 (disabled look: frame N)
// Without a disabled frame a disabled switch draws its state frame at the disabled alpha.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlSwitchParam {
  int x = 0, y = 0;
  int width = 0;           // 0: the bitmap's width
  int height = 0;          // 0: the bitmap's height / the frame count
  CHfcBmp* bmp = nullptr;  // the frame strip; required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int states = 1;  // N, at least 1
};

struct tagHfcCtrlSwitchParamEx : tagHfcCtrlSwitchParam {
  bool onePerState = false;
  bool hasDisabledFrame = false;
};

class CHfcCtrlSwitch : public CHfcControl {
public:
  static constexpr uint32_t kPressBit = 0x80000000u;

  CHfcCtrlSwitch() = default;
  ~CHfcCtrlSwitch() override;

  // Two frames per state, no disabled frame. False, changing nothing, for a null record or
  // bitmap or fewer than one state. Enables the control and leaves it hidden.
  bool Create(tagHfcCtrlSwitchParam* param, int controlId, int subId);
  bool CreateEx(tagHfcCtrlSwitchParamEx* param, int controlId, int subId);
  // Clears every switch field.
  void Initialize() override;
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // A negative value shows the pressed look (and state 0 after clamping); 0 or more clears it.
  void SetIntValue(int value, bool redraw) override;

  // Press and double click: begin edit, then value | kPressBit.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Releases the capture; the loss of it reports.
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The plain value, then end edit.
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  // Space reports value | kPressBit and nothing more; always false, so the key goes on.
  bool OnKeyChar(int character) override;

  bool IsPressed() const { return m_dwPressed != 0; }
  int GetStateCount() const { return m_iStates; }
  int GetFrameCount() const { return m_iFrames; }

protected:
  // The strip frame of the current value and pressed look (the disabled frame aside).
  int GetFrameIndex() const;
  // Copies the frame for the current state and enabled look to the control rectangle.
  void DrawFrame(CHfcDrawContext* context);
  void DrawBackground(CHfcDrawContext* context);

  CHfcBmp* m_pBmp = nullptr;
  CHfcBmp* m_pBackBmp = nullptr;
  int m_iBackSrcX = 0, m_iBackSrcY = 0;
  int m_iStates = 0;
  bool m_bOnePerState = false;
  bool m_bHasDisabledFrame = false;
  int m_iFrames = 0;
  uint32_t m_dwPressed = 0;  // 0 or kPressBit
  bool m_bSwitchCreated = false;
};

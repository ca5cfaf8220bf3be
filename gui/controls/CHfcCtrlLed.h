#pragma once
// The stock N-state indicator: frame v of its strip for value v. It reports presses and releases
// like a switch (value | 0x80000000 at the press, the plain value at the release), and it exposes
// its creation record as ten numbered parameters (0 x, 1 y, 2 width, 3 height, 4 bitmap,
// 5 background bitmap, 6 background x, 7 background y, 8 unused, 9 state count).
//
// A click reports begin, value | 0x80000000, value, end, and then value and end once more: the
// release reports and gives the capture back, whose loss reports again. Owners rely on that order.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/HfcStripFrames.h"

using tagHfcCtrlLedParam = tagHfcCtrlStripParam;

class CHfcCtrlLed : public CHfcControl {
public:
  static constexpr int kParamCount = 10;
  // The record before Create and after Destroy: every field 0.
  static const tagHfcCtrlLedParam kZeroParam;

  CHfcCtrlLed() = default;
  ~CHfcCtrlLed() override;

  // False for a null record or bitmap or fewer than one state. Sets the value range 0 .. N - 1.
  bool Create(tagHfcCtrlLedParam* param, int controlId, int subId);
  void Destroy() override;
  // Clears, fills with the back colour when it is not 0, then background and frame.
  void Draw(CHfcDrawContext* context) override;
  void SetIntValue(int value, bool redraw) override;
  // True when record field `id` is not 0 (false for ids outside 0 .. 9); the out pointer is not
  // written. GetRecordField gives the field itself.
  bool GetParameter(int id, void** out) override;
  // Fields 4 and 5 take the pointer, the others the int; only the record copy changes.
  void SetParameter(int id, int value, void* data, bool redraw) override;
  intptr_t GetRecordField(int id) const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

private:
  void ReportRelease();

  tagHfcCtrlLedParam m_param = kZeroParam;
};

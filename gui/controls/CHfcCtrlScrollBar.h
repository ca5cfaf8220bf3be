#pragma once
// The stock scroll bar: a vertical or horizontal track with an arrow button at each end and a
// proportional thumb, drawn with lines, fills and an eight-frame button strip. An arrow steps
// the value by the line step and the track beside the thumb by the page step, both repeating
// while the button is held (driven by the control's idle); dragging the thumb sets the value in
// proportion. Values are proposed to the listener; the owner writes them back with SetIntValue.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlScrollBarParam {
  int x = 0, y = 0;
  int width = 1, height = 1;
  // Required: eight frames of equal height: first button (up or left) normal, pressed,
  // disabled, disabled and pressed; then the same four of the second button.
  CHfcBmp* buttonBmp = nullptr;
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  uint8_t vertical = 1;
  int minValue = 0;  // also the initial value
  int maxValue = 100;
  int viewSize = 10;  // the visible part of the range, for the thumb's length
  int lineStep = 1;
  int pageStep = 9;
  uint32_t frameColor = 0xffffffffu;  // track lines and thumb
  uint32_t reserved = 0xffffffffu;
  uint32_t backColor = 0;  // 0: no fill
};

class CHfcCtrlScrollBar : public CHfcControl {
public:
  static const tagHfcCtrlScrollBarParam sm_mInitParam;
  // Parts of the bar under a point.
  enum {
    kPartNone = 0,
    kPartFirstButton = 1,
    kPartSecondButton = 2,
    kPartPageBack = 3,
    kPartPageForward = 4,
    kPartThumb = 5
  };
  static constexpr int kMinThumbLength = 8;
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 16;

  CHfcCtrlScrollBar() = default;
  ~CHfcCtrlScrollBar() override;

  // False without a record or a button strip.
  bool Create(const tagHfcCtrlScrollBarParam* param, int controlId, int subId);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Draw(CHfcDrawContext* context) override;
  // The press repeat: the first once more than 500 ms have passed, then every idle once more
  // than 16 ms have passed since the previous one.
  void OnIdle(int elapsedMs) override;

  // Clamped; the thumb always follows; dirty with redraw when the value changes.
  void SetIntValue(int value, bool redraw) override;
  void SetMinIntValue(int value, bool redraw) override;
  void SetMaxIntValue(int value, bool redraw) override;
  void SetViewSize(int size, bool redraw);
  void SetFrameColor(uint32_t argb, bool redraw);

  int GetPartCode(int x, int y);
  // Thumb position along the travel, and back, counted from the range's minimum.
  int ValueToPosition(int value) const;
  int PositionToValue(int position) const;
  void UpdateScrollerSize();
  // Proposes the step of a part: a line or a page back or forward, not beyond the range.
  void PartProc(int part);

  int GetPressedPart() const { return m_iPressedPart; }
  int GetThumbLength() const { return m_iThumbLength; }
  int GetThumbPosition() const { return m_iThumbPosition; }
  int GetTravel() const { return m_iTravel; }
  const tagHfcCtrlScrollBarParam& GetParam() const { return m_param; }

protected:
  tagHfcCtrlScrollBarParam m_param = sm_mInitParam;
  int m_iButtonWidth = 1;
  int m_iButtonHeight = 1;
  int m_iPressedPart = kPartNone;
  int m_iTrackLength = 1;
  int m_iTravel = 1;
  int m_iThumbLength = 1;
  int m_iThumbPosition = 1;
  int m_iRepeatCountdown = 0;
  tagHfcPoint m_ptPress{0, 0};
  int m_iPressValue = 0;
  int m_iPressThumbPosition = 0;
};

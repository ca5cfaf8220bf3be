#pragma once
// The scroll bar of the editor's pick lists: a decrement switch at the top or left, an increment
// switch at the bottom or right, and between them a track with a flat-coloured thumb whose length
// follows the page size. Clicks in the track page, and a held switch or track repeats from the
// owner's idle (first after 500 ms, then every 30 ms).
//
// The bar never stores a value the user chose: it proposes it to its listener
// (OnHfcCtrlIntValueChanged), and the owner writes it back with SetIntValue.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct tagMMPCtrlScrollBarParam {
  int x = 0, y = 0, width = 0, height = 0;
  int backSrcX = 0, backSrcY = 0;
  CHfcBmp* backBmp = nullptr;    // may be null
  CHfcBmp* switchBmp = nullptr;  // required: four equal frames stacked vertically
  uint8_t vertical = 1;          // then 3 bytes
  uint32_t thumbColor = 0;
  uint32_t spareColor = 0;  // stored only
  uint32_t trackColor = 0;  // filled only when its alpha is not 0
  int minimum = 0;          // also the initial value
  int maximum = 0;
  int pageSize = 1;  // at least 1
  int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
};

class CMMPCtrlScrollBar : public CHfcControl {
public:
  // Press states.
  enum { kPressNone = 0, kPressThumb = 1, kPressInc = 2, kPressDec = 3, kPressPageDown = 4, kPressPageUp = 5 };
  // Frames of the switch bitmap.
  enum { kFrameDec = 0, kFrameDecPressed = 1, kFrameInc = 2, kFrameIncPressed = 3 };
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 30;
  static constexpr int kMinThumb = 10;

  CMMPCtrlScrollBar() = default;
  ~CMMPCtrlScrollBar() override;

  // False for a null record or a record without its switch bitmap.
  bool Create(tagMMPCtrlScrollBarParam* param, int controlId, int subId);
  void Destroy() override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

  void Draw(CHfcDrawContext* context) override;
  // Auto-repeat, then the base's redraw when dirty.
  void OnIdle(int elapsedMs) override;

  void SetIntValue(int value, bool redraw) override;
  void SetMinIntValue(int value, bool redraw) override;
  void SetMaxIntValue(int value, bool redraw) override;

  void RecalcStatus(bool redraw);
  void SetPageSize(int page, bool redraw);
  int GetPageSize() const { return m_param.pageSize; }
  // Proposes the value, clamped, to the listener; false when it equals the current value.
  bool ChangeValue(int value);
  // Positions run along the bar from the control's top (vertical) or left (horizontal).
  int ValueToPosition(int value);
  int PositionToValue(int position);
  // One of the press states for a press at that position.
  int GetMouseDownArea(int position);

  int GetPressState() const { return m_iPressState; }
  int GetTrackLength() const { return m_iTrackLength; }
  int GetThumbLength() const { return m_iThumbLength; }
  int GetTravel() const { return m_iTravel; }
  int GetSwitchLength() const { return m_iSwitchLength; }
  bool IsVertical() const { return m_param.vertical != 0; }

private:
  void DrawVerticalBar(CHfcDrawContext* context);
  void DrawHorizontalBar(CHfcDrawContext* context);
  void DrawThumb(CHfcDrawContext* context);
  void DrawIncDecSwitches(CHfcDrawContext* context);
  void OnMouseLButtonDownProc(int position);
  void OnMouseLButtonDownOnTheBar(int position);
  void OnMouseLButtonDownIncSwitch();
  void OnMouseLButtonDownDecSwitch();
  void OnMouseLButtonDownPageDown(int position);
  void OnMouseLButtonDownPageUp(int position);
  void OnMouseMoveOnTheBar(int position);
  // The coordinate along the bar of a control-local point.
  int Along(int x, int y) const { return IsVertical() ? y : x; }
  int AlongLength() const { return IsVertical() ? GetHeight() : GetWidth(); }
  bool ThumbFillsTrack() const { return m_iThumbLength >= m_iTrackLength; }

  tagMMPCtrlScrollBarParam m_param;
  int m_iPressState = kPressNone;
  int m_iValueCount = 1;
  int m_iTrackLength = 1;
  int m_iThumbLength = 1;
  int m_iThickness = 0;
  int m_iTravel = 1;
  int m_iLastPosition = 0;
  int m_iDragThumbPosition = 0;
  int m_iRepeatTimer = kFirstRepeatMs;
  int m_iSwitchLength = 0;
};

#pragma once
// The stock faders: a handle bitmap that slides along a track over a background, placed by the
// control's integer value. A press on the handle starts a relative drag; a press elsewhere in the
// handle's band jumps to the value under the pointer and then drags. Dragging moves a drag value
// by a fixed number of units per pixel (the fine ratio with shift) that accumulates beyond the
// range, so the handle only comes back once the pointer returns past the end; the listener is
// offered the drag value clamped to the range and sets the value itself.
//
// The horizontal fader runs from the left (minimum) to the right; a command-click asks the
// listener for a default value. The vertical fader runs from the bottom (minimum) to the top.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlFaderParam {
  int x = 0, y = 0;
  int width = 0, height = 0;
  CHfcBmp* handleBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int unused = 0;
  int handleX = 0, handleY = 0;  // the handle area's offset in the control
  int handleWidth = 0;           // 0: the handle bitmap's width
  int handleHeight = 0;          // 0: the handle bitmap's height
  int travel = 0;                // the track's length along the axis, the handle included
  int minimum = 0, maximum = 0;
  int initialValue = 0;
  int dragRatio = 0;      // value units per pixel
  int fineDragRatio = 0;  // with shift
};
using tagHfcCtrlHorizontalFaderParam = tagHfcCtrlFaderParam;
using tagHfcCtrlVerticalFaderParam = tagHfcCtrlFaderParam;

// What both faders share; `vertical` picks the axis.
class CHfcCtrlFaderBase : public CHfcControl {
public:
  ~CHfcCtrlFaderBase() override;

  // False for a null record or handle bitmap. Range, then the initial value; enabled, hidden.
  bool Create(tagHfcCtrlFaderParam* param, int controlId, int subId);
  // Restores the default record.
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Clamps to the range; a change moves the handle.
  void SetIntValue(int value, bool redraw) override;
  // Places the handle from the value (after the range has been changed).
  void CalcPosition();

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Ends the edit and the drag. A lost capture is not handled: the next release ends the drag.
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // Pixels along the axis from the start of the track (the top for the vertical fader).
  int GetHandlePosition() const { return m_iPosition; }
  int GetDragValue() const { return m_iDragValue; }
  bool IsDragging() const { return m_bDragging; }
  const tagHfcCtrlFaderParam& GetParam() const { return m_param; }

protected:
  CHfcCtrlFaderBase(bool vertical, const tagHfcCtrlFaderParam& initParam);

private:
  // The value under a pointer coordinate along the axis, for a press beside the handle.
  int ValueAt(int along);

  const bool m_bVertical;
  const tagHfcCtrlFaderParam& m_initParam;
  tagHfcCtrlFaderParam m_param;
  int m_iPosition = 0;
  int m_iDragValue = 0;
  int m_iLast = 0;
  bool m_bDragging = false;
};

class CHfcCtrlHorizontalFader : public CHfcCtrlFaderBase {
public:
  static const tagHfcCtrlHorizontalFaderParam sm_mInitParam;
  CHfcCtrlHorizontalFader() : CHfcCtrlFaderBase(false, sm_mInitParam) {}
};

class CHfcCtrlVerticalFader : public CHfcCtrlFaderBase {
public:
  static const tagHfcCtrlVerticalFaderParam sm_mInitParam;
  CHfcCtrlVerticalFader() : CHfcCtrlFaderBase(true, sm_mInitParam) {}
};

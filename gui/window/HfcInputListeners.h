#pragma once
// The listener interfaces through which the mouse, key and drag objects and the windows reach
// layers and controls. A true result means the listener consumed the event, and every walk over
// listeners stops there. Every default does nothing and returns false, except that a key-focus
// repeat is a further key-down unless the holder handles repeats itself.
//
// Main (GUI) thread only.

#include "gui/window/HfcInputEvents.h"

class CHfcMouse;
class CHfcKey;
class CHfcKeyFocus;
class CHfcDrag;
class CHfcDragFlavor;

class CHfcMouseListener {
public:
  virtual ~CHfcMouseListener() = default;

  // Points relative to the listener (layer or control coordinates).
  virtual bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDown(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonUp(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMove(CHfcMouse*, int, int, int) { return false; }

  // Screen coordinates (the four-argument forms) or the mouse object's last event (the others).
  virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*) { return false; }
  virtual bool OnHfcMouseMoveGlobal(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseMoveGlobal(CHfcMouse*) { return false; }

  // (mouse, x, y, axis, delta, modifiers)
  virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int, int) { return false; }
  virtual bool OnHfcMouseWheelMovedGlobal(CHfcMouse*, int, int, int, int, int) { return false; }
  virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int) { return false; }
  virtual bool OnHfcMouseLostCapture(CHfcMouse*) { return false; }
  // The raw system events of the mouse object's listener mode.
  virtual bool OnHfcMouseMacMouseMove(CHfcMouse*, const tagHfcMouseEvent*) { return false; }
  virtual bool OnHfcMouseMacMouseWheelMove(CHfcMouse*, const tagHfcMouseEvent*) { return false; }
};

class CHfcKeyListener {
public:
  virtual ~CHfcKeyListener() = default;
  virtual bool OnHfcKeyDown(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyUp(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyChar(CHfcKey*, int, int) { return false; }
  virtual bool OnHfcKeyGetFocus(CHfcKey*) { return false; }
  virtual bool OnHfcKeyLostFocus(CHfcKey*) { return false; }
};

class CHfcKeyFocusListener {
public:
  virtual ~CHfcKeyFocusListener() = default;
  virtual bool OnHfcKeySetFocus(CHfcKeyFocus*) { return false; }
  virtual bool OnHfcKeyLostFocus(CHfcKeyFocus*) { return false; }
  virtual bool OnHfcKeyDown(CHfcKeyFocus*, int /*character*/, int /*keyCode*/, int /*modifiers*/) { return false; }
  virtual bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int character, int keyCode, int modifiers) {
    return OnHfcKeyDown(focus, character, keyCode, modifiers);
  }
  virtual bool OnHfcKeyUp(CHfcKeyFocus*, int, int, int) { return false; }
  virtual bool OnHfcKeyChar(CHfcKeyFocus*, int /*character*/) { return false; }
  // Whether the screen point lies on the holder.
  virtual bool OnHfcKeyIsPointInside(CHfcKeyFocus*, int, int) { return false; }
};

class CHfcDragListener {
public:
  virtual ~CHfcDragListener() = default;
  // (drag, payload, x, y, modifiers, effect out): layer or control coordinates.
  virtual bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) { return false; }
  virtual bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  // The same in screen coordinates.
  virtual bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) { return false; }
  virtual bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
};

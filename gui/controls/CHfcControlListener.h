#pragma once
// How a control reports to its owner (a page, a browser, a dialog). The first argument is always
// the reporting control; points are in the control's coordinates and the modifier mask is the last
// int of the mouse and key operations. A control offers each input event to its listener before it
// acts on it, and a true answer ends the control's own handling. Values the user chooses are only
// proposed here; the owner writes them to its model and sets them back on the control.
//
// Main (GUI) thread only.

class CHfcControl;
class CHfcDragFlavor;

class CHfcControlListener {
public:
  virtual ~CHfcControlListener() = default;

  virtual void OnHfcCtrlFloatValueChanged(CHfcControl*, float) {}
  virtual void OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
  // For text controls the pointer is the text.
  virtual void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
  // True when a default was written to the out value.
  virtual bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl*, float*) { return false; }
  virtual bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int*) { return false; }
  virtual bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl*, void*) { return false; }
  virtual void OnHfcCtrlBeginEdit(CHfcControl*) {}
  virtual void OnHfcCtrlEndEdit(CHfcControl*) {}

  virtual bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseRButtonLongDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlMouseLostCapture(CHfcControl*) { return false; }
  // (control, x, y, axis, delta, modifiers)
  virtual bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) { return false; }

  // (control, payload, x, y, modifiers, effect out)
  virtual bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
  virtual bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) { return false; }
  virtual bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }

  virtual bool OnHfcCtrlKeyGetFocus(CHfcControl*) { return false; }
  virtual void OnHfcCtrlKeySetFocus(CHfcControl*) {}
  virtual void OnHfcCtrlKeyLostFocus(CHfcControl*) {}
  // (control, character, virtual key, modifiers)
  virtual bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyRepeat(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyUp(CHfcControl*, int, int, int) { return false; }
  virtual bool OnHfcCtrlKeyChar(CHfcControl*, int) { return false; }
  // Control-specific events: (control, event code, value, data).
  virtual bool OnHfcCtrlEvent(CHfcControl*, int, int, void*) { return false; }
};

#pragma once
// The framework's mouse object, one per GUI thread: the mouse capture (the one listener that gets every
// mouse event while a drag with a pressed button lasts), the record of the last mouse event,
// the raw move and wheel events for registered listeners, the conversion of the system's
// modifier state and the cursor.
//
// Mode "full" sees the five mouse events of every window; the plug-in uses the listener mode,
// which passes only raw moves and wheel turns to the listeners. The mouse object hooks into the
// window system that is current when it is made.
//
// Main (GUI) thread only, except the listener list, which is guarded by a lock.

#include <vector>

#include "gui/window/HfcInputListeners.h"
#include "gui/window/HfcRefCounted.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/CHfcCriticalSection.h"
#include "platform/HfcGeometry.h"

class CHfcWindow;

class CHfcMouse : public IHfcAppMouseHook {
public:
  static constexpr int kNumCursors = 18;

  static thread_local CHfcMouse* sm_pInstance;
  static thread_local int sm_iRefCount;

  // Makes the instance on the first call (mode from `full`) and counts; true when it exists.
  static bool Initialize(bool full);
  // Counts down and deletes the instance at 0; false when there was nothing to release.
  static bool Uninitialize();

  // Makes the listener the holder first, then tells the old holder (even when it is the same
  // listener) that it lost the capture. The window is not stored.
  void SetCapture(CHfcMouseListener* listener, CHfcWindow* window);
  void ReleaseCapture();
  virtual void OnLostCaptureBySystem();
  CHfcMouseListener* GetCapture() const { return m_pCapture; }

  // The pointer in screen coordinates.
  void GetPoint(tagHfcPoint* point);

  // Cursor ids 0..17 set that cursor; 128 and above count as -1; the rest are ignored.
  static void SetCursorById(int id);
  static void SetCursorByIndex(int index);
  static int LoadCursor(int) { return 0; }
  // The framework's bits of an X state mask: Shift 1, Control 2, Alt 4, Super 8.
  static int MacConvertKeyModifiers(int systemModifiers);

  void MacAddEventListener(CHfcMouseListener* listener);
  void MacRemoveEventListener(CHfcMouseListener* listener);

  // The system's events, as the window system hands them over.
  virtual int OnMacMouseDown(const tagHfcMouseEvent* event);
  virtual int OnMacMouseUp(const tagHfcMouseEvent* event);
  virtual int OnMacMouseMoved(const tagHfcMouseEvent* event);
  virtual int OnMacMouseDragged(const tagHfcMouseEvent* event);
  virtual int OnMacMouseWheelMoved(const tagHfcMouseEvent* event);
  virtual int OnMacMouseMoved2(const tagHfcMouseEvent* event);

  // The last mouse event, written by the windows' screen-coordinate handlers.
  CHfcWindow* m_pLastWindow = nullptr;
  tagHfcPoint m_ptLastScreen{0, 0};
  tagHfcPoint m_ptLastWindow{0, 0};
  int m_iLastModifiers = 0;

protected:
  template <typename T>
  friend bool HfcReleaseInstance(T*& instance, int& count);
  explicit CHfcMouse(bool full);
  ~CHfcMouse() override;

private:
  int OnAppMouseEvent(const tagHfcMouseEvent& event) override;
  // Asks each listener in order until one returns true; the event stays unhandled.
  int WalkListeners(const tagHfcMouseEvent* event, bool wheel);

  static thread_local int* m_piMacCursorId;
  static thread_local int m_iNumCursors;

  CHfcMouseListener* m_pCapture = nullptr;
  bool m_full;
  IHfcWindowSystem* m_pSystem = nullptr;  // where the hook is installed
  CHfcCriticalSection m_lock;
  std::vector<CHfcMouseListener*> m_listeners;
};

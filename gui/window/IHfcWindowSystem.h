#pragma once
// The system side of the framework's windows: an X11 display, or a headless in-memory screen
// that tests drive with injected input and an injected clock. One window system serves the
// process at a time (HfcGetWindowSystem); it belongs to the thread whose RunLoop it runs on (the
// plug-in's message thread), and every operation below runs on that thread only.

#include <cairo.h>

#include <cstdint>

#include "gui/window/HfcInputEvents.h"
#include "platform/HfcGeometry.h"

class CHfcDragFlavor;

// Messages of a drag over a window.
enum class EHfcDragMessage { kEnter, kIn, kLeave, kReceive };

// What a system window reports to its framework window. The defaults ignore the event.
class IHfcSystemWindowSink {
public:
  virtual ~IHfcSystemWindowSink() = default;
  // Presses, releases, moves and wheel turns; kHfcEventHandled or kHfcEventNotHandled.
  virtual int OnSystemMouse(const tagHfcMouseEvent&) { return kHfcEventNotHandled; }
  // The window gained (true) or lost (false) the keyboard focus: activation and deactivation.
  virtual void OnSystemActivated(bool) {}
  // The window's content area moved or changed size (screen position, size).
  virtual void OnSystemBoundsChanged(int, int, int, int) {}
  // The user asks to close a top-level window; the sink destroys it when it agrees (true).
  virtual bool OnSystemClose() { return true; }
  // A drag of this process over the window (screen point), only while the drag object exists
  // (CHfcDrag). The payload lives for this call only; the effect (0 none, 1 move, 2 copy,
  // 3 link) comes back through *effect, cleared to 0 before the call.
  virtual void OnSystemDrag(EHfcDragMessage, CHfcDragFlavor*, int, int, int, int*) {}
};

// Where the keys of a window go while someone holds its key focus.
class IHfcSystemKeySink {
public:
  virtual ~IHfcSystemKeySink() = default;
  // kHfcEventHandled, or kHfcEventNotHandled to pass the key on to the window ours sits in.
  virtual int OnSystemKey(const tagHfcKeyEvent&) = 0;
  // The window received (true) or lost (false) the keyboard focus.
  virtual void OnSystemKeyFocus(bool) = 0;
  // Whether a press in the window should bring the keyboard into it: a sink may hold keys that a host forwards
  // without asking for the system's keyboard.
  virtual bool WantsKeyboard() const { return true; }
};

// One window: a top-level window of our own, or our child of a window the host hands over.
// Deleting it destroys the system window; every window goes before its window system.
class IHfcSystemWindow {
public:
  virtual ~IHfcSystemWindow() = default;

  virtual void SetSink(IHfcSystemWindowSink* sink) = 0;
  virtual void SetKeySink(IHfcSystemKeySink* sink) = 0;
  virtual IHfcSystemKeySink* GetKeySink() const = 0;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Brings a top-level window to the front.
  virtual void Raise() = 0;
  // Places the window: a top-level one on the screen, a child in its parent.
  virtual void Move(int x, int y) = 0;
  // Sizes the content area; the port surface follows, keeping what fits.
  virtual void Resize(int width, int height) = 0;
  // The content area in screen coordinates.
  virtual void GetScreenRect(tagHfcRect* rect) = 0;
  virtual void ScreenToLocal(tagHfcPoint* point) = 0;
  virtual void LocalToScreen(tagHfcPoint* point) = 0;
  virtual void SetTitle(const char* title) = 0;
  // At most size - 1 characters and a terminator.
  virtual void GetTitle(char* buffer, int size) = 0;
  // A top-level window: the name a window manager knows the program's windows by (X11: WM_CLASS, as instance and
  // class name).
  virtual void SetClassName(const char* name) = 0;
  // A top-level window: kept above the top-level window that holds the given window (X11: WM_TRANSIENT_FOR), as a
  // dialog of that program, and raised again whenever that window comes over it (without a window manager, say);
  // 0 sets none.
  virtual void SetOwner(unsigned long window) = 0;
  // A top-level window: owned (SetOwner) by the window the host handed over for our editor (the window system's
  // GetHostWindow), now and whenever an editor opens in another: a window shown before the editor opened follows it.
  virtual void FollowHostWindow() = 0;

  // The window's pixels: an ARGB32 image surface of the content size that the framework window
  // composites into. Present puts a rectangle of it (null: all of it) on the screen; exposed
  // areas are put back from it without the framework window's help.
  virtual cairo_surface_t* GetPort() = 0;
  virtual void Present(const tagHfcRect* rect) = 0;

  // A top-level window shown later: whether a window manager hands it the keyboard as it maps (X11: a
  // _NET_WM_USER_TIME of 0 when not), for a window that comes on its own while the user works elsewhere. By default
  // it does.
  virtual void SetFocusOnShow(bool /*takes*/) {}
  // Asks for the keyboard focus; the key sink hears OnSystemKeyFocus(true) once it arrives. A child window takes it
  // from the window that has it (the host's, which a window manager gave the keyboard), also where a host forwards
  // no keys.
  virtual void SetInputFocus() = 0;
  // A child window that took the keyboard and still has it gives it back to the window it took it from (that one
  // gone: to the top-level window that holds the child); nothing otherwise.
  virtual void ReturnInputFocus() {}
  virtual bool HasInputFocus() const = 0;
  // Mapped and shown on the screen (an exposed window).
  virtual bool IsOnScreen() const = 0;
  // The native handle: the X11 window id, or the headless window's number.
  virtual unsigned long GetNativeId() const = 0;
};

// Sees every mouse event of every window before the window's sink (the mouse object's system
// handler). A result of kHfcEventHandled keeps the event from the window.
class IHfcAppMouseHook {
public:
  virtual ~IHfcAppMouseHook() = default;
  virtual int OnAppMouseEvent(const tagHfcMouseEvent&) = 0;
};

// Sees every key of the framework's keys (HfcXKeysymToKey) that reaches a window of ours, before the window's key
// sink, with the window; a modal window's answer to keys pressed over the windows behind it. A result of
// kHfcEventHandled keeps the key from the window. Presses and repeats come as kDown.
class IHfcAppKeyHook {
public:
  virtual ~IHfcAppKeyHook() = default;
  virtual int OnAppKeyEvent(IHfcSystemWindow* window, const tagHfcKeyEvent&) = 0;
};

class IHfcWindowSystem {
public:
  virtual ~IHfcWindowSystem() = default;

  // "x11" or "headless".
  virtual const char* GetName() const = 0;
  // A top-level window at a screen position, hidden; null when the system refuses.
  virtual IHfcSystemWindow* CreateTopLevel(const char* title, int x, int y, int width, int height) = 0;
  // A borderless top-level window that window managers leave alone (pop-up menus, drag images),
  // hidden; null when the system refuses.
  virtual IHfcSystemWindow* CreatePopup(int x, int y, int width, int height) = 0;
  // Our child of the window the host hands over (an X11 window id), at (x, y) in it, hidden.
  virtual IHfcSystemWindow* CreateChild(unsigned long parent, int x, int y, int width, int height) = 0;
  // The window a host handed over that holds a child window of ours now (the editor's), else 0.
  virtual unsigned long GetHostWindow() const = 0;
  // Whether the keyboard focus is with us: in a window of ours, or in the top-level window that holds one (the host's
  // window with the editor in it); where the keyboard follows the pointer, the pointer is there. False when it is in
  // another program's window, or nowhere. A system without other programs' windows has it always.
  virtual bool KeyboardFocusWithUs() { return true; }

  // The pointer in screen coordinates.
  virtual void GetPointer(tagHfcPoint* point) = 0;
  // A cursor of the table (0..17) on every window of ours.
  virtual void SetCursor(int index) = 0;
  // The screen's size in pixels (menus and dialogs stay on it).
  virtual void GetScreenSize(int* width, int* height) = 0;

  // Holding the input while a menu or modal window of ours is up: the pointer and the keys go to
  // the window (which must be on the screen) until ReleaseInput, so that a press anywhere else
  // reaches it and cancels. False when the system refuses (another client holds a grab) or
  // without a window.
  virtual bool HoldInput(IHfcSystemWindow* window) = 0;
  virtual void ReleaseInput() = 0;

  virtual void AddAppMouseHook(IHfcAppMouseHook* hook) = 0;
  virtual void RemoveAppMouseHook(IHfcAppMouseHook* hook) = 0;
  virtual void AddAppKeyHook(IHfcAppKeyHook* hook) = 0;
  virtual void RemoveAppKeyHook(IHfcAppKeyHook* hook) = 0;

  // Runs a drag of the payload from the pointer's position until the button is released, in a
  // nested run of the loop, offering it to the windows of ours under the pointer; returns the
  // drop effect of the window it was released over (0 elsewhere). The cursor shows the effect
  // the window under the pointer offers; the payload's drag image follows the pointer with its
  // top-left corner at (offsetX, offsetY) from it, showing its pixels that are at least half
  // opaque (without a compositor nothing is translucent).
  virtual int RunDrag(CHfcDragFlavor* payload, int offsetX, int offsetY) = 0;
};

// The window system of this thread (the message thread that runs its windows), or null; set by whoever made it.
IHfcWindowSystem* HfcGetWindowSystem();
void HfcSetWindowSystem(IHfcWindowSystem* system);

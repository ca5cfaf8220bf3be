#pragma once
// The X11 window system: one display connection of our own, watched on the message thread's
// RunLoop and used only there (no XInitThreads). Our editor window is a child of the window id
// the host hands over; menus and dialogs are top-level windows. Ports are presented with
// XPutImage, through MIT shared memory where the server offers it; exposed areas are put back
// from the port. Keys use detectable auto-repeat; a press of a key already down is a repeat.
// X errors of our connection (our child destroyed with the host's window) are recorded and
// ignored, whatever the host does with Xlib's handlers; those of other connections never pass
// through us (CHfcX11ErrorTrap).
//
// Message thread only.

#include <string>

#include <X11/Xlib.h>

#include "gui/window/HfcWindowSystemBase.h"
#include "gui/window/HfcX11ErrorTrap.h"

class CHfcX11WindowSystem : public CHfcWindowSystemBase {
public:
  // Opens the display (null: $DISPLAY); null when there is none.
  static CHfcX11WindowSystem* Open(RunLoop* loop, const char* displayName = nullptr);
  ~CHfcX11WindowSystem() override;

  const char* GetName() const override { return "x11"; }
  IHfcSystemWindow* CreateTopLevel(const char* title, int x, int y, int width, int height) override;
  IHfcSystemWindow* CreatePopup(int x, int y, int width, int height) override;
  IHfcSystemWindow* CreateChild(unsigned long parent, int x, int y, int width, int height) override;
  unsigned long GetHostWindow() const override;
  bool KeyboardFocusWithUs() override;
  void GetPointer(tagHfcPoint* point) override;
  void SetCursor(int index) override;
  void GetScreenSize(int* width, int* height) override;
  // An active grab of the pointer and the keyboard.
  bool HoldInput(IHfcSystemWindow* window) override;
  void ReleaseInput() override;

  Display* GetDisplay() const { return m_display; }
  bool UsesSharedMemory() const { return m_shm; }
  // Reads what the server sent and queues it for dispatch.
  void ReadEvents();
  // Whether the server has ended the connection (the display went away), looked at without a request: one on such a
  // connection ends the process in Xlib's fatal-error handler. From then on every window counts as gone, and they and
  // the connection go without a request.
  bool ConnectionGone();
  // The display is the plug-in's own, inside a host: when the server ends it, Xlib's fatal-error handling does not end
  // the process from this thread (the host does, on its own connection's account); the connection just goes.
  void LeaveDisplayLossToHost();

private:
  class CHfcX11Window;

  CHfcX11WindowSystem(RunLoop* loop, Display* display);
  enum class EKind { kTopLevel, kPopup, kChild };
  IHfcSystemWindow* Make(Window parent, EKind kind, int x, int y, int width, int height);
  void Handle(XEvent& event);
  // After a round trip Xlib may hold events the fd watch will not report: read them soon.
  void ReadQueuedSoon();
  void BeginDragGrab() override;
  void EndDragGrab() override;
  bool DragInputEnded() override;
  void PassKeyOn(CHfcSystemWindowBase* window, const tagHfcRawInput& input) override;
  // The window just below the root that holds the window (itself when it is one), else 0 (gone, or the root).
  Window TopLevelOf(Window window);
  // The top-level window that holds the window: the nearest one a window manager manages (WM_STATE), else the one
  // just below the root (itself when it is one); 0 when it is gone. Stops at the first X error of the walk.
  Window ManagedTopLevelOf(Window window);
  // Whether the top-level window holding upper stands over the one holding lower.
  bool StackedOver(Window upper, Window lower);
  // Raises the window and, in their order, the owned top-level windows of ours made after it.
  void RaiseOwnedFrom(CHfcSystemWindowBase* first);
  // Marks a window of ours as this process's (_NET_WM_PID, WM_CLIENT_MACHINE); whether a window, or the nearest of
  // those holding it that carries the mark, is marked so.
  void MarkOfThisProcess(Window window);
  bool OfThisProcess(Window window);
  static std::string MachineName();

  Display* m_display;
  CHfcX11ErrorTrap m_trap;  // after the display: it outlives the connection's close
  RunLoop::WatchId m_watch = 0;
  Atom m_wmProtocols;
  Atom m_wmDelete;
  Cursor m_cursors[18] = {};
  bool m_shm = false;
  bool m_readPosted = false;
  bool m_connectionGone = false;
};

// The X11 window system when a display can be opened, else the headless one.
IHfcWindowSystem* HfcWindowSystemCreate(RunLoop* loop);

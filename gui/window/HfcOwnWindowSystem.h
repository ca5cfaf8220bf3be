#pragma once
// The window system a plug-in makes for itself on its message thread, shared by its editors and by the progress
// windows of transfers that run while no editor is open. Hosts give a plug-in no window system of their own: an
// editor makes one on first open (X11 on $DISPLAY, else the headless screen); a progress window asks for one only
// where a display can be opened, so that headless hosts and CI see nothing. The system goes when no user and no
// window of ours is left on it, unless the plug-in keeps it (HfcKeepOwnWindowSystem). A system someone else installed
// (a standalone host's) is borrowed, never counted.
//
// Each message thread has a system of its own; every call is about the calling thread's.

enum class EHfcWindowSystemUse { kEditor, kProgress };

class CHfcOwnWindowSystemHold {
public:
  CHfcOwnWindowSystemHold() = default;
  ~CHfcOwnWindowSystemHold() { Release(); }
  CHfcOwnWindowSystemHold(const CHfcOwnWindowSystemHold&) = delete;
  CHfcOwnWindowSystemHold& operator=(const CHfcOwnWindowSystemHold&) = delete;

  // True when a window system is installed for that use from now on (made when none was).
  bool Acquire(EHfcWindowSystemUse use);
  // The system made for the holds goes with the last of them once no window stands on it.
  void Release();
  bool Holds() const { return m_holds; }

private:
  EHfcWindowSystemUse m_use = EHfcWindowSystemUse::kEditor;
  bool m_holds = false;
  bool m_counted = false;  // the system is ours: the hold counts as one of its users
};

// Removes the system made here when no hold and no window uses it any more; while a window still stands on it,
// looks again every 100 ms until it has gone. Message thread, once no modal run is left.
void HfcReleaseUnusedOwnWindowSystem();

// While kept (a plug-in instance's life), an X11 system made here outlives its last hold and window: it is uninstalled
// but its connection stays, and the next hold takes it again, so that all the plug-in's windows (progress windows,
// alerts, editors) come on one connection. An X server gives a closed connection's resource-ID base to the next
// connection, and a window manager may still be letting an old window go: a window of a new connection could get the
// old window's id and be resized and reparented to the root as if it were that one. A connection the server ended is
// not kept. Keeps nest; the last one ended removes the system when nothing uses it (HfcReleaseUnusedOwnWindowSystem).
// Message thread, once no modal run is left.
void HfcKeepOwnWindowSystem(bool keep);

// True while the installed window system is one made here and only progress windows hold it: no editor is open,
// so nobody is known to be in front of it to answer a question. About the calling thread's system.
bool HfcOwnWindowSystemOnlyForProgress();

#pragma once
// Xlib's error handlers are the process's, but each window system (and clipboard) has a display of its own, used on
// its own message thread. One handler of ours stands in the chain for all of them: put in when the first display is
// trapped, taken out when the last goes (unless another handler was put over it meanwhile). An X error of a trapped
// display is recorded in its trap and never fatal; any other connection's (the host's) goes once to the handler that
// was there before ours. The IO error handler likewise, for the displays whose loss is left to the host.
//
// A trap is made, used and deleted on its display's thread; Xlib calls the handlers on the thread that reads the
// error, which for a trapped display is that one.

#include <X11/Xlib.h>

#include <atomic>

class CHfcX11ErrorTrap {
public:
  explicit CHfcX11ErrorTrap(Display* display);
  ~CHfcX11ErrorTrap();
  CHfcX11ErrorTrap(const CHfcX11ErrorTrap&) = delete;
  CHfcX11ErrorTrap& operator=(const CHfcX11ErrorTrap&) = delete;

  // Whether an X error of the display came since the last Clear; sync the display first.
  bool Failed() const { return m_error.load(std::memory_order_relaxed); }
  void Clear() { m_error.store(false, std::memory_order_relaxed); }
  // When the server ends the display, the process is not ended on its account (Xlib's IO error is answered quietly
  // and its exit skipped): it is the host's to end, on its own connection's account. For the trap's life.
  void LeaveLossToHost();

private:
  // Our handlers in Xlib's chain.
  static int TrapError(Display* display, XErrorEvent* error);
  static int TrapIOError(Display* display);

  Display* m_display;
  std::atomic<bool> m_error{false};
  bool m_quietLoss = false;  // guarded by the traps' lock
};

#pragma once
// Xlib's error handlers are the process's, and the host's too: a host may set its own around our calls and put the
// old ones back, put one over ours that passes errors on to the one it found, or leave its IO error handler by
// longjmp. Each window system (and clipboard) has a display of its own, used on its own message thread; its trap
// keeps what that display needs with it:
// - An X error of the display is recorded in its trap by a hook of the display itself (Xlib's per-display error
//   conversion), which drops it there: it never reaches the process's error handler, whatever stands in that chain
//   then, and we stand nowhere in it, so the host's own errors reach its handler once.
// - Xlib tells a lost connection to the process's IO error handler alone. For the displays whose loss is left to the
//   host, handlers of ours stand in that chain: each put in forwards to the one it found, for good, and holds no
//   state across the call (the host's handler may leave by longjmp). One that another handler was put over stays in
//   place, passing losses on (that one may forward to it); a later trap then puts another of ours over it, so that
//   no handler is ever reached twice. The last trap takes ours out when it stands on top.
//
// A trap is made, used and deleted on its display's thread; Xlib calls the hook and the handlers on the thread that
// reads the error, which for a trapped display is that one.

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
  friend class CHfcX11ErrorChain;

  Display* m_display;
  std::atomic<bool> m_error{false};
  bool m_quietLoss = false;  // guarded by the chain's lock
};

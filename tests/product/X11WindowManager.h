#pragma once
// A window manager (openbox) on the test's X server, as a user's desktop has one: it frames, maps and focuses the
// top-level windows, and takes the keyboard focus to the window it activates. For the product's window tests that
// run with one as well as without.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

class CX11WindowManager {
public:
  CX11WindowManager() = default;
  ~CX11WindowManager() { Stop(); }
  CX11WindowManager(const CX11WindowManager&) = delete;
  CX11WindowManager& operator=(const CX11WindowManager&) = delete;

  // Starts openbox on the display the test's connection goes to ($DISPLAY) and waits until it manages windows: it
  // names its check window on the root, and frames a window mapped then (a map asked for while it still starts may go
  // unanswered). False when it could not start or did not come within the bound.
  bool Start(Display* display) {
    char program[] = "openbox";
    char noSession[] = "--sm-disable";
    char* arguments[] = {program, noSession, nullptr};
    if (posix_spawnp(&m_pid, program, nullptr, nullptr, arguments, environ) != 0) {
      m_pid = 0;
      return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Window probe = 0;
    auto probeAgain = [&] {
      if (probe) XDestroyWindow(display, probe);
      probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
      XMapWindow(display, probe);
      XSync(display, False);
      return std::chrono::steady_clock::now() + std::chrono::seconds(2);
    };
    auto probeEnd = end;
    bool running = false;
    while (!(running = Running(display)) || !Manages(display, probe)) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid || std::chrono::steady_clock::now() > end) break;
      if (running && (!probe || std::chrono::steady_clock::now() > probeEnd)) probeEnd = probeAgain();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool managed = running && probe && Manages(display, probe);
    if (probe) XDestroyWindow(display, probe);
    XSync(display, False);
    if (!managed) Stop();
    return managed;
  }
  // Stops it where it is (SIGSTOP) and lets it go on: meanwhile what the server tells it waits in its queue, as for a
  // window manager slow to answer on a busy machine.
  void Pause() {
    if (m_pid > 0) kill(m_pid, SIGSTOP);
  }
  void Resume() {
    if (m_pid > 0) kill(m_pid, SIGCONT);
  }
  // After Resume: until it has answered everything the server told it before (it frames a window mapped now, which it
  // hears of after those). False when that did not come within the bound.
  bool CaughtUp(Display* display) {
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display, probe);
    XSync(display, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool managed = false;
    while (!(managed = Manages(display, probe)) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
  }
  // Ends it; the windows it framed go back to the root.
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    kill(m_pid, SIGCONT);  // a paused one ends too
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_pid = 0;
  }

  // A window manager of the EWMH kind names a window of its own on the root, which names itself again.
  static bool Running(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window root = DefaultRootWindow(display);
    const Window named = WindowProperty(display, root, check);
    return named != 0 && WindowProperty(display, named, check) == named;
  }
  // Whether the window manager has taken the window in (WM_STATE).
  static bool Manages(Display* display, Window window) {
    if (!window) return false;
    const Atom state = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, state, 0, 2, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return type != None;
  }

private:
  static Window WindowProperty(Display* display, Window window, Atom name) {
    XSync(display, False);
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
      found = static_cast<Window>(*reinterpret_cast<const unsigned long*>(data));
    if (data) XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
  }

  pid_t m_pid = 0;
};

#pragma once
// A host's top-level window as a GUI toolkit makes it, for the product's window tests that run under a window manager:
// the toolkit's own connection and thread, an inner window the plug-in's editor goes into, and a 1x1 input-only
// "focus window" where the toolkit keeps the keyboard. The window takes part in the window manager's focus protocol
// (WM_TAKE_FOCUS): the manager asks it to take the keyboard for every click in it, and the toolkit answers by moving
// the keyboard to its focus window, never to the editor's, and forwards no keys typed there. A test may hold the
// answers, as a busy toolkit does, until the click has reached the editor: the server then takes an answer as it does
// one made within the click's millisecond, which a late answer bearing the click's time is otherwise not.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

class CX11ToolkitWindow {
public:
  CX11ToolkitWindow() = default;
  ~CX11ToolkitWindow() { Destroy(); }
  CX11ToolkitWindow(const CX11ToolkitWindow&) = delete;
  CX11ToolkitWindow& operator=(const CX11ToolkitWindow&) = delete;

  // Maps the window on $DISPLAY, with its focus window and the inner one, and starts the toolkit's thread; false when
  // there is no X server or the window was not mapped within the bound.
  bool Map(int width, int height, unsigned long background) {
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return false;
    const Window root = DefaultRootWindow(m_display);
    m_window = XCreateSimpleWindow(m_display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   0, 0, background);
    XSelectInput(m_display, m_window, StructureNotifyMask);
    m_takeFocus = XInternAtom(m_display, "WM_TAKE_FOCUS", False);
    m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    Atom protocols[] = {XInternAtom(m_display, "WM_DELETE_WINDOW", False), m_takeFocus};
    XSetWMProtocols(m_display, m_window, protocols, 2);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(m_display, m_window, &hints);
    XSetWindowAttributes attributes{};
    m_focusWindow = XCreateWindow(m_display, m_window, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    XMapWindow(m_display, m_focusWindow);
    m_inner = XCreateSimpleWindow(m_display, m_window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, background);
    XMapWindow(m_display, m_inner);
    XMapWindow(m_display, m_window);
    XFlush(m_display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (bool mapped = false; !mapped;) {
      if (std::chrono::steady_clock::now() > end) return false;
      XEvent event{};
      if (!XCheckTypedWindowEvent(m_display, m_window, MapNotify, &event)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      mapped = true;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
  }

  Window window() const { return m_window; }
  Window inner() const { return m_inner; }
  Window focusWindow() const { return m_focusWindow; }
  // The window manager's requests to take the keyboard so far, and those the toolkit has answered.
  int Asked() const { return m_asked.load(); }
  int Answered() const { return m_answered.load(); }
  // Holds the answers to the requests from now on, or answers those held and every later one at once.
  void HoldAnswers(bool hold) { m_hold = hold; }

private:
  void Run() {
    pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
    while (!m_stop.load()) {
      while (XPending(m_display)) {
        XEvent event{};
        XNextEvent(m_display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == m_protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == m_takeFocus)
          ++m_asked;
      }
      if (!m_hold.load() && m_answered.load() < m_asked.load()) {
        const int asked = m_asked.load();
        for (int answered = m_answered.load(); answered < asked; ++answered)
          XSetInputFocus(m_display, m_focusWindow, RevertToParent, CurrentTime);
        XSync(m_display, False);  // counted once the server has them
        m_answered = asked;
        continue;
      }
      poll(&connection, 1, 10);
    }
  }
  void Destroy() {
    if (m_thread.joinable()) {
      m_stop = true;
      m_thread.join();
    }
    if (!m_display) return;
    if (m_window) XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
    m_display = nullptr;
  }

  Display* m_display = nullptr;
  Window m_window = 0, m_inner = 0, m_focusWindow = 0;
  Atom m_takeFocus = None, m_protocols = None;
  std::thread m_thread;
  std::atomic<bool> m_stop{false}, m_hold{false};
  std::atomic<int> m_asked{0}, m_answered{0};
};

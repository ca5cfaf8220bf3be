#pragma once
// A host's top-level window as a GUI toolkit makes it, for the product's window tests that run under a window manager:
// an inner window the plug-in's editor goes into, and a 1x1 input-only "focus window" where the toolkit keeps the
// keyboard. The window takes part in the window manager's focus protocol (WM_TAKE_FOCUS): the manager asks it to take
// the keyboard for every click in it, and the toolkit answers by moving the keyboard to its focus window, never to the
// editor's, and forwards no keys typed there. The test answers when it chooses, as a busy toolkit does once it gets
// to its events: the server takes a late answer as it does one made within the click's millisecond.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

class CX11ToolkitWindow {
public:
  CX11ToolkitWindow() = default;
  ~CX11ToolkitWindow() {
    if (m_display && m_window) XDestroyWindow(m_display, m_window);
  }
  CX11ToolkitWindow(const CX11ToolkitWindow&) = delete;
  CX11ToolkitWindow& operator=(const CX11ToolkitWindow&) = delete;

  // Maps the window on the test's connection, with its focus window and the inner one; false when it was not mapped
  // within the bound.
  bool Map(Display* display, int width, int height, unsigned long background) {
    m_display = display;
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
    XEvent event{};
    while (!XCheckTypedWindowEvent(m_display, m_window, MapNotify, &event)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  Window window() const { return m_window; }
  Window inner() const { return m_inner; }
  Window focusWindow() const { return m_focusWindow; }

  // The window manager's requests to take the keyboard that came and are not answered yet.
  int Unanswered() {
    XEvent event{};
    XSync(m_display, False);
    while (XCheckTypedWindowEvent(m_display, m_window, ClientMessage, &event))
      if (event.xclient.message_type == m_protocols && static_cast<Atom>(event.xclient.data.l[0]) == m_takeFocus)
        ++m_unanswered;
    return m_unanswered;
  }
  // Answers them: the keyboard goes to the focus window, once the server has the answer.
  void Answer() {
    if (Unanswered() == 0) return;
    XSetInputFocus(m_display, m_focusWindow, RevertToParent, CurrentTime);
    XSync(m_display, False);
    m_unanswered = 0;
  }

private:
  Display* m_display = nullptr;
  Window m_window = 0, m_inner = 0, m_focusWindow = 0;
  Atom m_takeFocus = None, m_protocols = None;
  int m_unanswered = 0;
};

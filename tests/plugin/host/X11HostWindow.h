#pragma once
// A host's own top-level window on the X server, for tests that open a plug-in's editor into it:
// its id to hand over with effEditOpen, a pixel read back, the count of child windows the editor
// left, and a polled wait for what the plug-in paints from its own thread.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/platform/PolledWait.h"

class CX11HostWindow {
public:
  // Null display() when there is no X server.
  CX11HostWindow() : m_display(XOpenDisplay(nullptr)) {}
  ~CX11HostWindow() {
    if (!m_display) return;
    if (m_window) XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }
  CX11HostWindow(const CX11HostWindow&) = delete;
  CX11HostWindow& operator=(const CX11HostWindow&) = delete;

  Display* display() const { return m_display; }
  Window window() const { return m_window; }
  void* Handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(m_window)); }

  // Maps a window of that size and background and waits until it is on the screen.
  void Map(int width, int height, unsigned long background) {
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, background);
    XSelectInput(m_display, m_window, StructureNotifyMask);
    XMapWindow(m_display, m_window);
    XEvent event{};
    do XNextEvent(m_display, &event);
    while (event.type != MapNotify);
  }
  unsigned long Pixel(int x, int y) {
    XImage* image = XGetImage(m_display, m_window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }
  unsigned ChildCount() {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(m_display, m_window, &root, &parent, &children, &count);
    if (children) XFree(children);
    return count;
  }

  // Polls until done() or the bound, one no machine's speed reaches, has passed (see PollUntil).
  static bool WaitFor(const std::function<bool()>& done, std::chrono::steady_clock::duration bound = kPollPatience) {
    return PollUntil(done, bound);
  }
  static int CountEntries(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
  }

private:
  Display* m_display;
  Window m_window = 0;
};

#pragma once
// The plug-in's own top-level windows on the X server, for the product's window tests: its progress window and its
// alerts are titled alike (as the link's alerts are captioned in a plug-in host, "J7Editor"); the progress window is
// told from an alert by its size.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <string>

constexpr const char* kPluginWindowTitle = "J7Editor";
constexpr int kProgressWindowWidth = 360, kProgressWindowHeight = 104;

// The first viewable top-level window of that title that passes the test (the window, its size), else 0; under a
// window manager it is found inside the frame the manager put it in. A window that goes while it is looked at is
// passed over.
inline Window FindTitledTopLevelWhere(Display* display, const char* title,
                                      const std::function<bool(Window, int, int)>& passes) {
  if (!display) return 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::function<Window(Window, int)> search = [&](Window under, int depth) -> Window {
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) count = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name && std::string(name) == title &&
          passes(children[i], attributes.width, attributes.height))
        found = children[i];
      else if (!name && depth > 0)
        found = search(children[i], depth - 1);  // a frame
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  };
  const Window found = search(DefaultRootWindow(display), 3);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// The first viewable top-level window of that title whose size passes the test, else 0 (as above).
inline Window FindTitledTopLevel(Display* display, const char* title, const std::function<bool(int, int)>& size) {
  return FindTitledTopLevelWhere(display, title, [&](Window, int width, int height) { return size(width, height); });
}

inline bool IsProgressWindowSize(int width, int height) {
  return width == kProgressWindowWidth && height == kProgressWindowHeight;
}

inline Window FindProgressWindow(Display* display) {
  return FindTitledTopLevel(display, kPluginWindowTitle, IsProgressWindowSize);
}

// An alert of the plug-in captioned with title.
inline Window FindPluginAlert(Display* display, const char* title) {
  return FindTitledTopLevel(display, title, [](int width, int height) { return !IsProgressWindowSize(width, height); });
}

// An alert of the plug-in captioned with title that a window manager is to keep over owner (WM_TRANSIENT_FOR): the
// alert of the instance whose editor stands in that host window.
inline Window FindPluginAlertOver(Display* display, const char* title, Window owner) {
  return FindTitledTopLevelWhere(display, title, [&](Window window, int width, int height) {
    Window over = 0;
    return !IsProgressWindowSize(width, height) && XGetTransientForHint(display, window, &over) && over == owner;
  });
}

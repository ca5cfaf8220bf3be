#pragma once
// Finds another program's (or the effect's own connection's) top-level window on the X server by
// its title, for tests that watch windows they do not own.

#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The viewable top-level window of that title, else 0. A window that goes while it is looked at
// (its owner closes it) is passed over, not taken as an error that ends the test.
inline Window FindTopLevel(Display* display, const char* title) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!display) return 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display, children[i], &name) && name && std::string(name) == title)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

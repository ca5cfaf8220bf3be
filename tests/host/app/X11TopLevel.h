#pragma once
// Finds another program's (or the effect's own connection's) top-level window on the X server by
// its title, for tests that watch windows they do not own.

#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The viewable top-level window of that title, else 0.
inline Window FindTopLevel(Display* display, const char* title) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display, children[i], &name) && name && std::string(name) == title)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

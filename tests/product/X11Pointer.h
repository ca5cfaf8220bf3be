#pragma once
// The pointer as a person moves it, through XTest, and the menus it opens: for the product's window tests that go
// through the editor's own menus.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <functional>

#include "tests/product/X11Input.h"

// One press and release of the left button at a point of a window.
inline void Click(Display* display, Window window, int x, int y) {
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// The first viewable pop-up window (a menu: a window that the window manager is to leave alone) that near accepts by
// its top-left corner, else 0.
template <class Near>
Window FindPopupWhere(Display* display, Near near) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        attributes.override_redirect && near(attributes.x, attributes.y))
      found = children[i];
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// The pop-up window whose top-left corner lies near the point of the screen, else 0: the plug-in may show other pop-up
// windows of its own for a moment.
inline Window FindPopup(Display* display, int rootX, int rootY) {
  return FindPopupWhere(display, [&](int x, int y) { return std::abs(x - rootX) < 40 && std::abs(y - rootY) < 60; });
}

// The pop-up window that stands, else 0.
inline Window ShownPopup(Display* display) {
  return FindPopupWhere(display, [](int, int) { return true; });
}

// A click on the switch at (x, y) of the window and, in the menu it opens there, the item that many rows down chosen,
// typed into the menu itself; false (and a failure) when no menu came within waitFor's bound.
inline bool ChooseFromMenuAt(Display* display, Window window, int x, int y, int downs,
                             const std::function<bool(const std::function<bool()>&)>& waitFor) {
  Click(display, window, x, y);
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  Window menu = 0;
  if (!waitFor([&] { return (menu = FindPopup(display, rootX, rootY)) != 0; })) {
    ADD_FAILURE() << "no menu at " << x << "," << y;
    return false;
  }
  for (int down = 0; down < downs; ++down) TypeKey(display, menu, XK_Down);
  TypeKey(display, menu, XK_Return);
  return true;
}

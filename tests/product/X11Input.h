#pragma once
// What a person does to the plug-in's windows, sent as X events to the window itself: a close box pressed, a key
// typed. For the product's window tests, which run without a window manager.

#include <X11/Xlib.h>

// Asks a top-level window to close, as its close box does.
inline void CloseWindow(Display* display, Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}

// Presses and releases a key in a window, as typed there: Ctrl held when control is set.
inline void TypeKey(Display* display, Window window, KeySym keysym, bool control = false) {
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent key{};
    key.xkey.type = type;
    key.xkey.display = display;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(display);
    key.xkey.subwindow = None;
    key.xkey.time = CurrentTime;
    key.xkey.same_screen = True;
    key.xkey.keycode = XKeysymToKeycode(display, keysym);
    key.xkey.state = control ? ControlMask : 0;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
  }
  XFlush(display);
}

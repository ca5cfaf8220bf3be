#pragma once
// What a person does to the plug-in's windows, sent as X events to the window itself: a close box pressed, a key
// typed; or typed on the X server's keyboard (XTest), to whichever window has it.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <string>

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

// Types the text on the keyboard (a line end as Return) (XTest: to whichever window has the keyboard), Shift held for
// capitals.
inline void TypeText(Display* display, const std::string& text) {
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  for (const char c : text) {
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    const KeySym keysym = c == ' '    ? XK_space
                          : c == '\n' ? XK_Return
                                      : static_cast<KeySym>(std::tolower(static_cast<unsigned char>(c)));
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (upper) XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (upper) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  }
  XFlush(display);
}

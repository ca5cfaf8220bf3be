#include "gui/menus/HfcModalInput.h"

#include <X11/Xlib.h>

#include "gui/window/HfcWindowSystemHeadless.h"
#include "gui/window/HfcWindowSystemX11.h"

// A system of neither known type, or a null one, gets 4096 by 4096. Both pointers must be valid.
void HfcGetScreenSize(IHfcWindowSystem* system, int* width, int* height) {
  *width = 4096;
  *height = 4096;
  if (auto* x11 = dynamic_cast<CHfcX11WindowSystem*>(system)) {
    Display* display = x11->GetDisplay();
    *width = DisplayWidth(display, DefaultScreen(display));
    *height = DisplayHeight(display, DefaultScreen(display));
  } else if (auto* headless = dynamic_cast<CHfcHeadlessWindowSystem*>(system)) {
    *width = headless->GetScreenWidth();
    *height = headless->GetScreenHeight();
  }
}

bool HfcHoldInput(IHfcWindowSystem* system, IHfcSystemWindow* window) {
  if (!window) return false;
  if (auto* x11 = dynamic_cast<CHfcX11WindowSystem*>(system)) {
    Display* display = x11->GetDisplay();
    const Window id = window->GetNativeId();
    // Owner events: our own windows still see the pointer over them (a submenu, the editor,
    // where a press cancels); everywhere else it is reported to the menu.
    const int pointer = XGrabPointer(display, id, True,
                                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    // Owner events are off here, unlike for the pointer, so keys go to this window even when
    // another of our windows has the focus.
    const int keys = XGrabKeyboard(display, id, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display);
    return pointer == GrabSuccess && keys == GrabSuccess;
  }
  // Without X11 nothing is grabbed; the focus alone brings the keys.
  window->SetInputFocus();
  return true;
}

void HfcReleaseInput(IHfcWindowSystem* system) {
  if (auto* x11 = dynamic_cast<CHfcX11WindowSystem*>(system)) {
    Display* display = x11->GetDisplay();
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    // Xlib buffers requests; the flush sends the ungrabs at once.
    XFlush(display);
  }
}

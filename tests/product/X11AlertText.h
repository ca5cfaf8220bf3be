#pragma once
// What an alert of the plug-in says, read from its window on the X server: the alert is drawn with our own bitmap font,
// so the text a test expects, laid out and drawn as the alert draws it, matches the window's pixels where the text
// stands. Also the colours of its icon. For the product's window tests.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/CHfcDrawContext.h"
#include "gui/dialogs/HfcDialogLayout.h"
#include "gui/menus/HfcUiDraw.h"
#include "platform/services/HfcAlert.h"

// The alert icon's colours: stop, caution, note.
constexpr unsigned long kAlertStopColour = 0xC83232, kAlertCautionColour = 0xE0A020, kAlertNoteColour = 0x3A78C8;

// The window's pixels (RGB) in the rectangle, row by row; empty when it cannot be read (the window went).
inline std::vector<unsigned long> X11WindowPixels(Display* display, Window window, int x, int y, int w, int h) {
  std::vector<unsigned long> pixels;
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image =
      XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return pixels;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

// Whether the alert's icon shows the colour.
inline bool AlertIconHolds(Display* display, Window alert, unsigned long colour) {
  constexpr int kAt = tagHfcAlertLayout::kMargin, kSize = tagHfcAlertLayout::kIconSize;
  const std::vector<unsigned long> icon = X11WindowPixels(display, alert, kAt, kAt, kSize, kSize);
  return std::find(icon.begin(), icon.end(), colour) != icon.end();
}

// Whether the alert window is the one HfcMessageBox shows for text under caption: of its size, its text lines as the
// alert draws them.
inline bool AlertShowsText(Display* display, Window alert, const std::string& text, const std::string& caption) {
  const tagHfcAlertLayout layout = HfcLayOutAlert(HfcMakeAlert(text.c_str(), caption.c_str(), 0, 0));
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, alert, &attributes) || attributes.width != layout.width ||
      attributes.height != layout.height)
    return false;
  const int column = layout.textRight - layout.textLeft;
  const int height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, column, height);
  {
    CHfcDrawContext dc(surface);
    dc.SetBrushColor(kHfcUiFace);
    dc.FillRect(0, 0, column, height);
    int top = 0;
    for (const std::string& line : layout.lines) {
      HfcDrawUiText(dc, 0, top, line.c_str(), column, kHfcUiText);
      top += layout.lineHeight;
    }
    dc.Flush();
  }
  cairo_surface_flush(surface);
  const std::vector<unsigned long> shown =
      X11WindowPixels(display, alert, layout.textLeft, layout.textTop, column, height);
  bool same = !shown.empty();
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; same && y < height; ++y)
    for (int x = 0; same && x < column; ++x) {
      const auto drawn = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu;
      same = shown[static_cast<std::size_t>(y * column + x)] == drawn;
    }
  cairo_surface_destroy(surface);
  return same;
}

// Painters of the large surfaces: window and page backgrounds, containers, title bars and the LCD-like boxes
// that controls print their values into.

#include "tools/artwork/Paint.h"
#include "tools/artwork/Render.h"

#include <algorithm>
#include <cmath>

namespace j7::artwork {

namespace {

using namespace colour;

// Fine horizontal lines give the dark surfaces the look of a brushed metal panel without disturbing text on them.
void Brushed(cairo_t* cr, int w, int h, double alpha) {
  for (int y = 0; y < h; y += 2) FillRect(cr, 0, y, w, 1, 0xffffff, alpha * ((y / 2) % 3 == 0 ? 1.0 : 0.4));
}

void Print(const Frame& f, double x, double y, const std::string& text, Align align = Align::Left, double px = 8) {
  Text(f.cr, f.fonts, Face::SansBold, px, x, y, text, kPrint, align, 0.85);
}

void PaintBase(const Frame& f) {
  cairo_t* cr = f.cr;
  // Top panel: flat, because controls there copy their background from any point of it.
  FillRect(cr, 0, 0, f.w, 122, 0x2b2f35);
  FillRect(cr, 0, 0, f.w, 1, 0x4a5058);
  // Section wells.
  auto well = [&](double x, double y, double w, double h) {
    SetRgb(cr, 0x000000, 0.25);
    RoundedRectPath(cr, x, y, w, h, 4);
    cairo_fill(cr);
    SetRgb(cr, 0x5a616a, 0.8);
    cairo_set_line_width(cr, 1);
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4);
    cairo_stroke(cr);
  };
  well(12, 6, 140, 76);
  well(455, 6, 220, 76);
  well(677, 6, 130, 76);
  Print(f, 82, 80, "MODE", Align::Centre, 7);
  // Main display window.
  FillRect(cr, 150, 18, 246, 58, kLcdFrame);
  VerticalGradient(cr, 152, 20, 242, 54, kLcd, kLcdDeep);
  FillRect(cr, 152, 20, 242, 1, 0x000000, 0.25);
  FillRect(cr, 152, 48, 242, 1, 0x000000, 0.08);
  // Knob group legend and real-time knob numbers.
  for (int k = 0; k < 8; ++k) Print(f, 459 + 27 * k + 12.5, 62, std::to_string(k + 1), Align::Centre, 7);
  Print(f, 565, 80, "REALTIME CONTROLS", Align::Centre, 7);
  // Tab strip band.
  FillRect(cr, 0, 90, f.w, 32, 0x24272c);
  FillRect(cr, 0, 121, f.w, 1, 0x5a616a);
  // Page area (covered by the pages) and the keyboard bed.
  VerticalGradient(cr, 0, 122, f.w, 406, kPage, kPageDeep);
  VerticalGradient(cr, 0, 528, f.w, 72, 0x2a2d33, 0x15171a);
  FillRect(cr, 0, 528, f.w, 1, 0x5a616a);
  Brushed(cr, f.w, 0, 0);
  FillRect(cr, 68, 529, 52, 68, 0x0e0f11);
  Print(f, 82, 599, "PITCH", Align::Centre, 6);
  Print(f, 106, 599, "MOD", Align::Centre, 6);
}

// Page and browser backgrounds: a surface of one tone with a faint light edge.
void PaintPage(const Frame& f) {
  unsigned tone = f.entry.ColourArg("tone", kPage);
  VerticalGradient(f.cr, 0, 0, f.w, f.h, Mix(tone, 0xffffff, 0.04), Mix(tone, 0x000000, 0.18));
  Brushed(f.cr, f.w, f.h, 0.012);
  FillRect(f.cr, 0, 0, f.w, 1, Mix(tone, 0xffffff, 0.25));
  std::string title = f.entry.Arg("title");
  if (!title.empty())
    Text(f.cr, f.fonts, Face::SansBold, 30, f.w / 2.0, f.h / 2.0, title, Mix(tone, 0xffffff, 0.3), Align::Centre);
}

// Containers are copied from their top-left corner at any size up to their own, so only the top and left
// edges carry a border unless the container is always shown whole.
void PaintContainer(const Frame& f) {
  unsigned fill = f.entry.ColourArg("fill", kSilver);
  FillRect(f.cr, 0, 0, f.w, f.h, fill);
  FillRect(f.cr, 0, 0, f.w, 1, Mix(fill, 0xffffff, 0.6));
  FillRect(f.cr, 0, 0, 1, f.h, Mix(fill, 0xffffff, 0.6));
  if (f.entry.IntArg("whole", 0)) {
    FillRect(f.cr, f.w - 1, 0, 1, f.h, Mix(fill, 0x000000, 0.35));
    FillRect(f.cr, 0, f.h - 1, f.w, 1, Mix(fill, 0x000000, 0.35));
  }
  std::string label = f.entry.Arg("label");
  if (!label.empty()) {
    int px = f.entry.IntArg("px", 9);
    Text(f.cr, f.fonts, Face::SansBold, px, 5, px + 2, label, kInkSoft);
  }
}

void PaintTitle(const Frame& f) {
  VerticalGradient(f.cr, 0, 0, f.w, f.h, kTitleTop, kTitleBottom);
  FillRect(f.cr, 0, 0, f.w, 1, 0xffffff, 0.8);
  FillRect(f.cr, 0, f.h - 2, f.w, 2, f.entry.ColourArg("accent", kAccent));
}

// A recessed window: the LCDs of the selectors and the entry fields.
void PaintWindow(const Frame& f) {
  unsigned top = f.entry.ColourArg("top", kLcd), bottom = f.entry.ColourArg("bottom", kLcdDeep);
  unsigned frame = f.entry.ColourArg("frame", kLcdFrame);
  FillRect(f.cr, 0, 0, f.w, f.h, frame);
  VerticalGradient(f.cr, 1, 1, f.w - 2, f.h - 2, top, bottom);
  FillRect(f.cr, 1, 1, f.w - 2, 1, 0x000000, 0.18);
  std::string arrow = f.entry.Arg("arrow");
  if (arrow == "left") {
    // The list marker sits left of the text: 10 pixels wide where the text starts 13 pixels in, narrower where
    // the text starts nearer the edge.
    int band = f.entry.IntArg("band", 10);
    FillRect(f.cr, 1, 1, band, f.h - 2, frame, 0.85);
    Triangle(f.cr, 1 + band / 2.0, f.h / 2.0, std::min(6, band - 2), 2, top);
  } else if (arrow == "right") {
    int aw = f.entry.IntArg("arrowWidth", 22);
    FillRect(f.cr, f.w - aw, 1, aw - 1, f.h - 2, frame, 0.6);
    Triangle(f.cr, f.w - aw / 2.0, f.h / 2.0, 8, 2, f.entry.ColourArg("ink", top));
  }
  if (f.entry.frames > 1 && f.index == 1) {
    Outline(f.cr, 0, 0, f.w, f.h, f.entry.ColourArg("ink", kAccent));
    Outline(f.cr, 1, 1, f.w - 2, f.h - 2, f.entry.ColourArg("ink", kAccent), 0.5);
  }
}

// A light box with a thin frame: selectors that print grey text.
void PaintBox(const Frame& f) {
  FillRect(f.cr, 0, 0, f.w, f.h, kSilverDark);
  VerticalGradient(f.cr, 1, 1, f.w - 2, f.h - 2, 0xfbfbfb, 0xe9ebed);
}

void PaintAbout(const Frame& f) {
  cairo_t* cr = f.cr;
  VerticalGradient(cr, 0, 0, f.w, f.h, 0x2e333a, 0x111316);
  Brushed(cr, f.w, f.h, 0.015);
  SetRgb(cr, kAccent);
  cairo_set_line_width(cr, 2);
  RoundedRectPath(cr, 6, 6, f.w - 12, f.h - 12, 10);
  cairo_stroke(cr);
  Text(cr, f.fonts, Face::SansBold, 64, f.w / 2.0, f.h * 0.42, "J7", 0xf0f2f4, Align::Centre);
  Text(cr, f.fonts, Face::Sans, 15, f.w / 2.0, f.h * 0.42 + 30, "Editor and Librarian", 0xb8bec6, Align::Centre);
  std::string edition = f.entry.Arg("edition");
  if (!edition.empty())
    Text(cr, f.fonts, Face::SansBold, 12, f.w / 2.0, f.h * 0.42 + 52, edition, kLampOn, Align::Centre);
}

}  // namespace

void RegisterPanelPainters(std::map<std::string, Painter>& p) {
  p["base"] = PaintBase;
  p["page"] = PaintPage;
  p["container"] = PaintContainer;
  p["title"] = PaintTitle;
  p["window"] = PaintWindow;
  p["box"] = PaintBox;
  p["about"] = PaintAbout;
}

}  // namespace j7::artwork

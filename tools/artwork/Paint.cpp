/*
 * Draws the basic shapes and texts on a cairo context, with colours packed as 0xRRGGBB. The
 * helpers do not save or restore the context, so source colour, line width and font stay changed
 * after a call. The shapes fill or stroke at once, except RoundedRectPath, which leaves its path
 * for the caller. Measuring and drawing text share SelectFont, so a measured width holds for the
 * text then drawn.
 */
#include "tools/artwork/Paint.h"

#include <cmath>

namespace j7::artwork {

namespace {

double Channel(unsigned rgb, int shift) { return ((rgb >> shift) & 0xff) / 255.0; }

void SelectFont(cairo_t* cr, const Fonts& fonts, Face face, double px) {
  // Bold strokes merge below 8 pixels.
  if (face == Face::SansBold && px < 8) face = Face::Sans;
  cairo_set_font_face(cr, fonts.Cairo(face));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // Small print snaps to the pixel grid; larger text keeps its shapes.
  cairo_font_options_set_hint_style(options, px <= 10 ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
  // Hinted metrics round advances to whole pixels, which the measured widths then include.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

void SetRgb(cairo_t* cr, unsigned rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

unsigned Mix(unsigned a, unsigned b, double t) {
  unsigned out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    double v = ((a >> shift) & 0xff) * (1 - t) + ((b >> shift) & 0xff) * t;
    out |= static_cast<unsigned>(std::lround(v)) << shift;
  }
  return out;
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, unsigned rgb, double alpha) {
  SetRgb(cr, rgb, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, unsigned top, unsigned bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, Channel(top, 16), Channel(top, 8), Channel(top, 0));
  cairo_pattern_add_color_stop_rgb(p, 1, Channel(bottom, 16), Channel(bottom, 8), Channel(bottom, 0));
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this drops only ours.
  cairo_pattern_destroy(p);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so a 20 × 8 box asked for 5 gets 4 and the arcs
  // never overlap.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path, cairo would draw a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Light goes on the left and top, dark on the right and bottom; swapping the two colours makes the
// edge look sunken. The half-pixel offsets keep each one-pixel line within a single row or column.
void Bevel(cairo_t* cr, double x, double y, double w, double h, unsigned light, unsigned dark) {
  cairo_set_line_width(cr, 1);
  SetRgb(cr, light);
  cairo_move_to(cr, x + 0.5, y + h - 1);
  cairo_line_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + w - 1, y + 0.5);
  cairo_stroke(cr);
  SetRgb(cr, dark);
  cairo_move_to(cr, x + w - 0.5, y + 1);
  cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
  cairo_line_to(cr, x + 1, y + h - 0.5);
  cairo_stroke(cr);
}

void Outline(cairo_t* cr, double x, double y, double w, double h, unsigned rgb, double alpha) {
  cairo_set_line_width(cr, 1);
  SetRgb(cr, rgb, alpha);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
}

void RadialDisc(cairo_t* cr, double cx, double cy, double r, double fx, double fy, unsigned inner, unsigned outer) {
  // The inner circle of radius 1 must lie inside the disc, or the gradient becomes a cone that
  // leaves part of it unpainted.
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, Channel(inner, 16), Channel(inner, 8), Channel(inner, 0));
  cairo_pattern_add_color_stop_rgb(p, 1, Channel(outer, 16), Channel(outer, 8), Channel(outer, 0));
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Lamp(cairo_t* cr, double cx, double cy, double r, bool on, unsigned onRgb) {
  if (on) {
    // A lit lamp reaches 1.5 pixels beyond r, so r = 2.5 needs 4 pixels around the centre, and its
    // full colour sits 1.8 pixels out.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r + 1.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, Channel(onRgb, 16), Channel(onRgb, 8), Channel(onRgb, 0), 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, Channel(onRgb, 16), Channel(onRgb, 8), Channel(onRgb, 0), 0.25);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, r + 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  } else {
    // A quarter of the lit colour remains, so unlit lamps still differ by hue.
    SetRgb(cr, Mix(onRgb, 0x1a1a1a, 0.75));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    SetRgb(cr, 0x000000, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
}

void Triangle(cairo_t* cr, double cx, double cy, double size, int direction, unsigned rgb) {
  // The tip reaches one pixel further from the centre than the base: size 11 pointing up has its
  // base at cy + 2.75 and its tip at cy - 3.75.
  double h = size / 2;
  SetRgb(cr, rgb);
  switch (direction) {
    case 0:
      cairo_move_to(cr, cx - h, cy + h / 2);
      cairo_line_to(cr, cx + h, cy + h / 2);
      cairo_line_to(cr, cx, cy - h / 2 - 1);
      break;
    case 1:
      cairo_move_to(cr, cx - h / 2, cy - h);
      cairo_line_to(cr, cx - h / 2, cy + h);
      cairo_line_to(cr, cx + h / 2 + 1, cy);
      break;
    case 2:
      cairo_move_to(cr, cx - h, cy - h / 2);
      cairo_line_to(cr, cx + h, cy - h / 2);
      cairo_line_to(cr, cx, cy + h / 2 + 1);
      break;
    default:
      cairo_move_to(cr, cx + h / 2, cy - h);
      cairo_line_to(cr, cx + h / 2, cy + h);
      cairo_line_to(cr, cx - h / 2 - 1, cy);
      break;
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double px, const std::string& text) {
  SelectFont(cr, fonts, face, px);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

double Text(cairo_t* cr, const Fonts& fonts, Face face, double px, double x, double y, const std::string& text,
            unsigned rgb, Align align, double alpha) {
  // Measuring also selects the font that cairo_show_text uses below.
  double w = TextWidth(cr, fonts, face, px, text);
  if (align == Align::Centre) x -= w / 2;
  if (align == Align::Right) x -= w;
  SetRgb(cr, rgb, alpha);
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, text.c_str());
  // cairo_show_text leaves a current point behind the text, and a following arc would be joined to
  // it by a line.
  cairo_new_path(cr);
  return w;
}

void TextInBox(cairo_t* cr, const Fonts& fonts, Face face, double px, double x, double y, double w, double h,
               const std::string& text, unsigned rgb, double minPx) {
  // Shrink a little first; text that still does not fit goes over two lines if it can, and only then smaller.
  double size = px;
  auto space = text.find(' ');
  // With a blank in the text and room for two lines, the first pass gives up only one pixel: px =
  // 8 stops at 7 once h is at least 15.4. Otherwise it may shrink to minPx.
  double floor = space != std::string::npos && h >= 2.2 * (px - 1) ? std::max(minPx, px - 1) : minPx;
  while (size > floor && TextWidth(cr, fonts, face, size, text) > w - 2) size -= 1;
  if (TextWidth(cr, fonts, face, size, text) > w - 2 && space != std::string::npos) {
    // Two lines, split at the blank nearest the middle.
    size_t best = space;
    // In "AB CD EFGH" the middle is 5 and the blanks are at 2 and 5, so the lines become "AB CD"
    // and "EFGH". On a tie the earlier blank stays.
    for (size_t p = space; p != std::string::npos; p = text.find(' ', p + 1)) {
      if (std::abs(static_cast<double>(p) - text.size() / 2.0) <
          std::abs(static_cast<double>(best) - text.size() / 2.0))
        best = p;
    }
    std::string a = text.substr(0, best), b = text.substr(best + 1);
    // The halves are shorter than the whole, so they start again from the full size.
    size = px;
    while (size > minPx && std::max(TextWidth(cr, fonts, face, size, a), TextWidth(cr, fonts, face, size, b)) > w - 2)
      size -= 1;
    double lineGap = size * 1.05;
    // For y = 0, h = 24 and size 8 the baselines are 10.4 and 18.8, which Text rounds to 10 and
    // 19.
    double top = y + (h - 2 * lineGap) / 2 + size * 0.85;
    Text(cr, fonts, face, size, x + w / 2, top, a, rgb, Align::Centre);
    Text(cr, fonts, face, size, x + w / 2, top + lineGap, b, rgb, Align::Centre);
    return;
  }
  // Centres a letter height of 0.72 of the size: h = 20 at size 10 puts the baseline at 13.6. Text
  // still too wide at the smallest size is drawn over the edges.
  Text(cr, fonts, face, size, x + w / 2, y + (h + size * 0.72) / 2, text, rgb, Align::Centre);
}

}  // namespace j7::artwork

// Painters of the pictures pages show: waveform, filter and routing symbols, graph frames and scales, small
// keyboards, the effect-routing marks and the X-Y diagrams. Multi-frame pictures name their state in each frame.

#include "tools/artwork/Paint.h"
#include "tools/artwork/Render.h"

#include <cmath>
#include <stdexcept>

namespace j7::artwork {

namespace {

using namespace colour;

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// One period of a waveform through the box, chosen by the words of its name.
double Wave(const std::string& name, double t, int frame) {
  double p = t - std::floor(t);
  if (Has(name, "Rnd") || Has(name, "Random") || Has(name, "S&H") || Has(name, "Decimator")) {
    static const double kSteps[8] = {0.3, -0.7, 0.8, -0.2, 0.5, -0.9, 0.1, -0.4};
    int i = static_cast<int>(p * 8 + frame) % 8;
    if (!Has(name, "S/H") && !Has(name, "S&H")) {  // continuous random glides between the steps
      int j = (i + 1) % 8;
      double u = p * 8 - std::floor(p * 8);
      return kSteps[i] * (1 - u) + kSteps[j] * u;
    }
    return kSteps[i];
  }
  if (Has(name, "Step")) {
    int steps = Has(name, "6") ? 6 : 4;
    double q = std::floor(p * steps) / steps;
    return Has(name, "Saw") ? 1 - 2 * q : (q < 0.5 ? -1 + 4 * q : 3 - 4 * q);
  }
  if (Has(name, "Exp")) {
    if (Has(name, "Dn")) return 2 * std::pow(1 - p, 3) - 1;
    if (Has(name, "Up")) return 2 * std::pow(p, 3) - 1;
    double tri = p < 0.5 ? 2 * p : 2 - 2 * p;
    return 2 * std::pow(tri, 2.5) - 1;
  }
  if (Has(name, "Sq") || Has(name, "Pulse")) return p < (Has(name, "Pulse") ? 0.3 : 0.5) ? 1 : -1;
  if (Has(name, "Saw")) return 1 - 2 * p;
  if (Has(name, "Sin")) return std::sin(2 * M_PI * p);
  if (Has(name, "Guitar")) return std::sin(2 * M_PI * p) * 0.7 + 0.3 * std::sin(6 * M_PI * p);
  if (Has(name, "Formant")) return std::sin(2 * M_PI * p) * std::sin(10 * M_PI * p);
  if (Has(name, "Noise")) return std::sin(37 * p * p * 40 + frame);
  if (Has(name, "PCM")) return std::sin(2 * M_PI * p) * (1 - p) + 0.4 * std::sin(14 * M_PI * p) * (1 - p);
  if (Has(name, "Audio")) return 0.6 * std::sin(4 * M_PI * p) + 0.3 * std::sin(22 * M_PI * p);
  return p < 0.5 ? -1 + 4 * p : 3 - 4 * p;  // triangle
}

void PlotWave(cairo_t* cr, const std::string& name, double x, double y, double w, double h, int frame, unsigned rgb) {
  SetRgb(cr, rgb);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i <= w; ++i) {
    double v = Wave(name, i / w, frame);
    double py = y + h / 2 - v * (h / 2 - 1);
    if (i == 0)
      cairo_move_to(cr, x + i, py);
    else
      cairo_line_to(cr, x + i, py);
  }
  cairo_stroke(cr);
}

// A filter response: low pass, high pass, band pass, band reject or comb, by name.
void PlotFilter(cairo_t* cr, const std::string& name, double x, double y, double w, double h, unsigned rgb) {
  SetRgb(cr, rgb);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i <= w; ++i) {
    double t = i / w, v;
    if (Has(name, "Comb") || Has(name, "COMB"))
      v = 0.5 + 0.5 * std::cos(t * 6 * M_PI);
    else if (Has(name, "High") || Has(name, "HPF"))
      v = t < 0.4 ? std::pow(t / 0.4, 2) : 1;
    else if (Has(name, "Reject") || Has(name, "BRF"))
      v = 1 - std::exp(-std::pow((t - 0.5) / 0.12, 2));
    else if (Has(name, "Band") || Has(name, "BPF"))
      v = std::exp(-std::pow((t - 0.5) / 0.15, 2));
    else
      v = t < 0.55 ? 1 : std::max(0.0, 1 - std::pow((t - 0.55) / 0.35, 1.5));
    double py = y + h - 1 - v * (h - 2);
    if (i == 0)
      cairo_move_to(cr, x + i, py);
    else
      cairo_line_to(cr, x + i, py);
  }
  cairo_stroke(cr);
}

// Boxes joined by lines: a single filter, two in series, two in parallel, two on lines of their own,
// or one of double slope.
void PlotRouting(cairo_t* cr, const std::string& name, double x, double y, double w, double h, unsigned rgb) {
  SetRgb(cr, rgb);
  cairo_set_line_width(cr, 1);
  double bw = std::max(6.0, w * 0.22), bh = std::max(4.0, h * 0.32);
  auto box = [&](double bx, double by, const char* text) {
    cairo_rectangle(cr, std::round(bx) + 0.5, std::round(by) + 0.5, std::round(bw), std::round(bh));
    cairo_stroke(cr);
    (void)text;
  };
  double cy = y + h / 2;
  if (Has(name, "Individual")) {
    for (double by : {y + 1, y + h - bh - 2}) {
      box(x + w * 0.4, by, "");
      cairo_move_to(cr, x, by + bh / 2);
      cairo_line_to(cr, x + w * 0.4, by + bh / 2);
      cairo_move_to(cr, x + w * 0.4 + bw, by + bh / 2);
      cairo_line_to(cr, x + w, by + bh / 2);
      cairo_stroke(cr);
    }
  } else if (Has(name, "Parallel")) {
    cairo_move_to(cr, x, cy);
    cairo_line_to(cr, x + w * 0.2, cy);
    cairo_stroke(cr);
    box(x + w * 0.28, y + 1, "A");
    box(x + w * 0.28, y + h - bh - 2, "B");
    cairo_move_to(cr, x + w * 0.2, y + 1 + bh / 2);
    cairo_line_to(cr, x + w * 0.2, y + h - 2 - bh / 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w * 0.28 + bw, y + 1 + bh / 2);
    cairo_line_to(cr, x + w * 0.75, y + 1 + bh / 2);
    cairo_line_to(cr, x + w * 0.75, y + h - 2 - bh / 2);
    cairo_line_to(cr, x + w * 0.28 + bw, y + h - 2 - bh / 2);
    cairo_move_to(cr, x + w * 0.75, cy);
    cairo_line_to(cr, x + w, cy);
    cairo_stroke(cr);
  } else if (Has(name, "Serial")) {
    box(x + w * 0.12, cy - bh / 2, "A");
    box(x + w * 0.62, cy - bh / 2, "B");
    cairo_move_to(cr, x, cy);
    cairo_line_to(cr, x + w * 0.12, cy);
    cairo_move_to(cr, x + w * 0.12 + bw, cy);
    cairo_line_to(cr, x + w * 0.62, cy);
    cairo_move_to(cr, x + w * 0.62 + bw, cy);
    cairo_line_to(cr, x + w, cy);
    cairo_stroke(cr);
  } else {
    double bw2 = Has(name, "24") ? bw * 2 : bw;
    cairo_rectangle(cr, std::round(x + (w - bw2) / 2) + 0.5, std::round(cy - bh / 2) + 0.5, std::round(bw2),
                    std::round(bh));
    cairo_move_to(cr, x, cy);
    cairo_line_to(cr, x + (w - bw2) / 2, cy);
    cairo_move_to(cr, x + (w + bw2) / 2, cy);
    cairo_line_to(cr, x + w, cy);
    cairo_stroke(cr);
  }
}

// A small display: a dark window with a symbol on the left or top and the state's name.
void PaintPicture(const Frame& f) {
  cairo_t* cr = f.cr;
  std::string label = FrameLabel(f);
  std::string icon = f.entry.Arg("icon");
  unsigned ink = 0x9fe6ff;
  FillRect(cr, 0, 0, f.w, f.h, 0x0c0d0f);
  VerticalGradient(cr, 1, 1, f.w - 2, f.h - 2, 0x1d2a33, 0x121a20);
  double px = f.entry.IntArg("px", 8);
  // Small pictures show the symbol alone, where a name would not be readable.
  if (!icon.empty() && f.h < 16 && f.entry.IntArg("iconOnly", f.w < 36)) {
    if (icon == "filter")
      PlotFilter(cr, label, 3, 2, f.w - 6, f.h - 4, ink);
    else if (icon == "routing")
      PlotRouting(cr, label, 2, 1, f.w - 4, f.h - 2, ink);
    else
      PlotWave(cr, label, 3, 2, f.w - 6, f.h - 4, f.index, ink);
    return;
  }
  bool textBelow = f.h >= 20 && !icon.empty();
  double iconH = textBelow ? f.h - px - 5 : f.h - 4;
  double iconW = textBelow ? f.w - 6 : std::min<double>(f.w * 0.45, f.h * 1.8);
  if (icon == "wave")
    PlotWave(cr, label, 3, 2, iconW, iconH, f.index, ink);
  else if (icon == "filter")
    PlotFilter(cr, label, 3, 2, iconW, iconH, ink);
  else if (icon == "routing")
    PlotRouting(cr, label, 3, 2, iconW, iconH, ink);
  if (icon.empty()) {
    TextInBox(cr, f.fonts, Face::SansBold, px, 1, 0, f.w - 2, f.h, label, 0xe8f4ff, 5);
  } else if (textBelow) {
    TextInBox(cr, f.fonts, Face::Sans, px, 1, f.h - px - 4, f.w - 2, px + 3, label, 0xe8f4ff, 5);
  } else {
    TextInBox(cr, f.fonts, Face::Sans, px, iconW + 5, 0, f.w - iconW - 6, f.h, label, 0xe8f4ff, 5);
  }
}

// Frames of the envelope and filter graphs: a light plot area with a grid and the zero line.
void PaintGraphFrame(const Frame& f) {
  cairo_t* cr = f.cr;
  FillRect(cr, 0, 0, f.w, f.h, 0x7d848c);
  VerticalGradient(cr, 1, 1, f.w - 2, f.h - 2, 0xfdfdfd, 0xe8ecef);
  for (int x = 10; x < f.w - 2; x += 10) FillRect(cr, x, 2, 1, f.h - 4, 0xc9d0d6, 0.6);
  for (int y = 10; y < f.h - 2; y += 10) FillRect(cr, 2, y, f.w - 4, 1, 0xc9d0d6, 0.6);
  std::string baseline = f.entry.Arg("baseline");
  if (baseline == "middle") FillRect(cr, 2, f.h / 2, f.w - 4, 1, 0x7d848c);
  if (baseline == "bottom") FillRect(cr, 2, f.h - 4, f.w - 4, 1, 0x7d848c);
}

// Digits of 3 x 5 whole pixels, one row per three bits (leftmost pixel in the top bit): anti-aliased text
// this small blurs into a blot inside a point's square.
constexpr unsigned char kPixelDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                               {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2},
                                               {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// A point's number per frame, centred on (cx, cy): where the graph puts the point's centre in the frame it draws.
void PaintPointNames(const Frame& f) {
  const std::string label = FrameLabel(f);
  const int width = 4 * static_cast<int>(label.size()) - 1;
  const int left = f.entry.IntArg("cx", f.w / 2) - (width - 1) / 2, top = f.entry.IntArg("cy", f.h / 2) - 2;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') throw std::runtime_error(f.entry.name + ": point names are digits");
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 3; ++column)
        if (kPixelDigits[label[i] - '0'][row] & (4 >> column))
          FillRect(f.cr, left + 4 * static_cast<int>(i) + column, top + row, 1, 1, 0xffffff);
  }
}

// A piano keyboard of n keys from C (or from the given first key), white keys of equal width. With
// `drawn` only that many white keys (and the black keys between them) are drawn from the left, on a
// keyboard as wide as all of them: the rest is empty panel. `black` lightens the black keys of
// pictures that carry labels on them.
void PaintKeys(const Frame& f) {
  cairo_t* cr = f.cr;
  const unsigned black = f.entry.ColourArg("black", 0x1a1a1c);
  int whites = f.entry.IntArg("whites", 7);
  int drawn = std::clamp(f.entry.IntArg("drawn", whites), 1, whites);
  int keyH = f.entry.IntArg("keyHeight", f.h);
  double ww = double(f.w) / whites;
  FillRect(cr, 0, 0, f.w, f.h, 0x101010);
  if (drawn < whites) FillRect(cr, std::round(drawn * ww), 0, f.w - std::round(drawn * ww), f.h, kSilver);
  for (int j = 0; j < drawn; ++j)
    VerticalGradient(cr, std::round(j * ww), 0, std::round((j + 1) * ww) - std::round(j * ww) - 1, keyH - 1, 0xf7f7f5,
                     0xdcdcd8);
  static const bool kBlackAfter[7] = {true, true, false, true, true, true, false};
  for (int j = 0; j < drawn - 1; ++j) {
    if (!kBlackAfter[j % 7]) continue;
    double bw = std::max(2.0, ww * 0.6);
    FillRect(cr, std::round((j + 1) * ww - bw / 2), 0, std::round(bw), std::round(keyH * 0.6), black);
  }
  if (keyH < f.h) FillRect(cr, 0, keyH, f.w, f.h - keyH, 0x2a2d31);
  std::string label = f.entry.Arg("label");
  if (!label.empty()) Text(cr, f.fonts, Face::SansBold, 8, 2, f.h - 2, label, 0x5c6168);
}

// A scale of 0 to 127 with ticks, horizontal or vertical, printed for the light containers.
void PaintScale(const Frame& f) {
  cairo_t* cr = f.cr;
  bool vertical = f.entry.Arg("orientation") == "vertical";
  FillRect(cr, 0, 0, f.w, f.h, kSilver);
  int length = vertical ? f.h : f.w;
  int margin = f.entry.IntArg("margin", 4);
  for (int v = 0; v <= 127; v += 16) {
    int value = v == 128 ? 127 : v;
    double pos = margin + (length - 2.0 * margin) * value / 127.0;
    if (vertical) {
      double y = f.h - pos;
      FillRect(cr, f.w - 6, std::round(y), 6, 1, kInk);
      Text(cr, f.fonts, Face::Sans, 7, f.w - 8, y + 3, std::to_string(value), kInk, Align::Right);
    } else {
      FillRect(cr, std::round(pos), 0, 1, 4, kInk);
      Text(cr, f.fonts, Face::Sans, 7, pos, f.h - 1, std::to_string(value), kInk, Align::Centre);
    }
  }
  if (vertical) {
    double y = f.h - margin - (length - 2.0 * margin);
    FillRect(cr, f.w - 6, std::round(y), 6, 1, kInk);
    Text(cr, f.fonts, Face::Sans, 7, f.w - 8, y + 3, "127", kInk, Align::Right);
  }
}

// Arrow marks of the effect routing diagram: four cells of one colour.
void PaintFxArrow(const Frame& f) {
  cairo_t* cr = f.cr;
  SetRgb(cr, f.entry.ColourArg("ink", 0x08840b));
  double cx = f.w / 2.0;
  switch (f.index) {
    case 0:  // head at the end of a line into a slot: pointing right
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, f.w, f.h / 2.0);
      cairo_line_to(cr, 0, f.h);
      break;
    case 1:  // entering a slot from a chain below it: pointing up
      cairo_move_to(cr, 0, f.h);
      cairo_line_to(cr, f.w, f.h);
      cairo_line_to(cr, cx, 0);
      break;
    case 2:  // end of a source route: pointing down
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, f.w, 0);
      cairo_line_to(cr, cx, f.h);
      break;
    default:  // junction
      cairo_arc(cr, cx, f.h / 2.0, std::min(f.w, f.h) / 2.0, 0, 2 * M_PI);
      break;
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Small outlined boxes with a name each, in a row: the sources of the routing diagram.
void PaintNameRow(const Frame& f) {
  std::vector<std::string> names = f.entry.ListArg("names");
  int gap = f.entry.IntArg("gap", 2);
  double bw = (f.w - gap * (names.size() - 1.0)) / std::max<size_t>(1, names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    double x = std::round(i * (bw + gap));
    FillRect(f.cr, x, 0, std::round(bw), f.h, 0x3a3f46);
    FillRect(f.cr, x + 1, 1, std::round(bw) - 2, f.h - 2, 0xf6f7f8);
    TextInBox(f.cr, f.fonts, Face::SansBold, 8, x, 0, bw, f.h, names[i], kInk, 5);
  }
}

// The X-Y diagrams: an area with its axes and, per cell, the volume shape of the state named in the frame.
void PaintXYCell(const Frame& f) {
  cairo_t* cr = f.cr;
  FillRect(cr, 0, 0, f.w, f.h, 0xf4f6f8);
  FillRect(cr, f.w / 2, 0, 1, f.h, 0xb0b6bc);
  FillRect(cr, 0, f.h / 2, f.w, 1, 0xb0b6bc);
  std::string mode = f.entry.Arg("mode");
  int cells = f.entry.frames;
  double level = cells > 1 ? f.index / double(cells - 1) : 0.5;
  if (mode == "grid") {
    int c0 = f.index % 5, c1 = f.index / 5;
    level = c0 / 4.0;
    double level2 = c1 / 4.0;
    SetRgb(cr, 0x2f5fd0, 0.35 + 0.5 * level);
    cairo_rectangle(cr, 2, 2, (f.w / 2.0 - 3), f.h - 4);
    cairo_fill(cr);
    SetRgb(cr, 0xd0402f, 0.35 + 0.5 * level2);
    cairo_rectangle(cr, f.w / 2.0 + 1, 2, f.w / 2.0 - 3, f.h - 4);
    cairo_fill(cr);
    return;
  }
  cairo_pattern_t* p;
  if (mode == "px" || mode == "mx")
    p = cairo_pattern_create_linear(0, 0, f.w, 0);
  else
    p = cairo_pattern_create_linear(0, f.h, 0, 0);
  bool rising = mode == "px" || mode == "py";
  double lo = mode == "equal" ? 0.6 : 0.1 + 0.4 * level;
  cairo_pattern_add_color_stop_rgba(p, 0, 0.18, 0.37, 0.82, rising ? lo : 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.18, 0.37, 0.82, rising ? 0.9 : lo);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 2, 2, f.w - 4, f.h - 4);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A print on the panel: text in the panel's print colour on a transparent ground.
void PaintPrint(const Frame& f) {
  if (f.entry.IntArg("opaque", 0)) FillRect(f.cr, 0, 0, f.w, f.h, f.entry.ColourArg("ground", 0x2b2f35));
  TextInBox(f.cr, f.fonts, Face::SansBold, f.entry.IntArg("px", 8), 0, 0, f.w, f.h, FrameLabel(f),
            f.entry.ColourArg("ink", kPrint), 5);
}

// Signal lines of the master effect diagrams: a box per effect and arrows in the direction of the chain.
void PaintChain(const Frame& f) {
  cairo_t* cr = f.cr;
  std::vector<std::string> names = f.entry.ListArg("names");
  bool reverse = f.entry.IntArg("reverse", 0) != 0;
  double cy = f.h / 2.0;
  SetRgb(cr, 0x2a2d31);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 0, std::round(cy) + 0.5);
  cairo_line_to(cr, f.w, std::round(cy) + 0.5);
  cairo_stroke(cr);
  if (!names.empty()) TextInBox(cr, f.fonts, Face::SansBold, 8, 0, 0, f.w, cy - 1, names[0], kInk, 5);
  double ax = reverse ? 4 : f.w - 4;
  Triangle(cr, ax, cy + 0.5, 7, reverse ? 3 : 1, 0x2a2d31);
}

}  // namespace

void RegisterPicturePainters(std::map<std::string, Painter>& p) {
  p["picture"] = PaintPicture;
  p["graph"] = PaintGraphFrame;
  p["points"] = PaintPointNames;
  p["keys"] = PaintKeys;
  p["scale"] = PaintScale;
  p["fxarrow"] = PaintFxArrow;
  p["namerow"] = PaintNameRow;
  p["xy"] = PaintXYCell;
  p["print"] = PaintPrint;
  p["chain"] = PaintChain;
}

}  // namespace j7::artwork

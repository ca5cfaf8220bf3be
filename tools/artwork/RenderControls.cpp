// Painters of the controls' skins: buttons and lamps, knobs, wheels and the keyboard, bars, scroll switches and
// tab strips. Every frame of a multi-state skin must be told apart at a glance: lit frames carry a lamp or a
// coloured outline that the unlit ones lack.

#include "tools/artwork/Paint.h"
#include "tools/artwork/Render.h"

#include <cmath>
#include <cstdio>

namespace j7::artwork {

namespace {

using namespace colour;

void ButtonFace(const Frame& f, bool on, unsigned face) {
  cairo_t* cr = f.cr;
  FillRect(cr, 0, 0, f.w, f.h, 0x0c0d0f);
  unsigned top = on ? Mix(face, 0x000000, 0.15) : Mix(face, 0xffffff, 0.18);
  unsigned bottom = on ? Mix(face, 0xffffff, 0.05) : Mix(face, 0x000000, 0.25);
  VerticalGradient(cr, 1, 1, f.w - 2, f.h - 2, top, bottom);
  if (on) {
    Bevel(cr, 1, 1, f.w - 2, f.h - 2, Mix(face, 0x000000, 0.4), Mix(face, 0xffffff, 0.2));
  } else {
    Bevel(cr, 1, 1, f.w - 2, f.h - 2, Mix(face, 0xffffff, 0.4), Mix(face, 0x000000, 0.4));
  }
}

// A push button with an optional lamp; frame 0 is off, any later frame on (or pressed). Tall buttons carry the
// lamp above the caption, flat ones left of it.
void PaintButton(const Frame& f) {
  bool on = f.index > 0;
  unsigned face = f.entry.ColourArg("face", 0x3a3f46);
  unsigned ink = f.entry.ColourArg("ink", 0xffffff);
  unsigned lampColour = f.entry.ColourArg("lampColour", kLampOn);
  ButtonFace(f, on, face);
  double px = f.entry.IntArg("px", 8);
  double textLeft = 0, textTop = on ? 0.5 : 0;
  bool lamp = f.entry.IntArg("lamp", 1) != 0;
  if (lamp && f.h >= 20) {
    Lamp(f.cr, f.w / 2.0, 6.5, 2.5, on, lampColour);
    textTop += 8;
  } else if (lamp) {
    double r = std::min(2.5, f.h / 2.0 - 1.6);
    double cx = std::min(f.h / 2.0, 5.0) + 0.5;
    Lamp(f.cr, cx, f.h / 2.0, r, on, lampColour);
    textLeft = cx + r + 1;
  }
  std::string label = FrameLabel(f);
  if (!label.empty()) {
    TextInBox(f.cr, f.fonts, Face::SansBold, px, textLeft, textTop, f.w - textLeft, f.h - (textTop > 1 ? 8 : 0), label,
              on ? ink : Mix(ink, face, 0.15), 6);
  }
  if (on && f.entry.IntArg("outline", 0)) Outline(f.cr, 0, 0, f.w, f.h, lampColour);
}

// Skins of text switches: the caption comes from the control, so only the face changes between frames.
void PaintSkin(const Frame& f) {
  bool on = f.index > 0;
  unsigned face = f.entry.ColourArg("face", kBlue);
  cairo_t* cr = f.cr;
  FillRect(cr, 0, 0, f.w, f.h, Mix(face, 0x000000, 0.6));
  unsigned light = on ? Mix(face, 0xffffff, 0.55) : Mix(face, 0xffffff, 0.2);
  VerticalGradient(cr, 1, 1, f.w - 2, f.h - 2, Mix(light, 0xffffff, 0.25), light);
  if (on) {
    Outline(cr, 1, 1, f.w - 2, f.h - 2, 0xffffff, 0.9);
    FillRect(cr, 2, f.h - 3, f.w - 4, 1, face);
  }
  std::string label = FrameLabel(f);
  if (!label.empty()) TextInBox(cr, f.fonts, Face::SansBold, f.entry.IntArg("px", 10), 0, 0, f.w, f.h, label, 0x101010);
}

void PaintCheckBox(const Frame& f) {
  cairo_t* cr = f.cr;
  double s = std::min(f.w, f.h);
  double x = (f.w - s) / 2, y = (f.h - s) / 2;
  FillRect(cr, x, y, s, s, 0x3a3f46);
  VerticalGradient(cr, x + 1, y + 1, s - 2, s - 2, 0xffffff, 0xdfe2e5);
  if (f.index > 0) {
    SetRgb(cr, f.entry.ColourArg("tick", 0xd0281c));
    cairo_set_line_width(cr, std::max(1.5, s / 6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + s * 0.24, y + s * 0.52);
    cairo_line_to(cr, x + s * 0.43, y + s * 0.74);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.26);
    cairo_stroke(cr);
  }
}

void PaintLed(const Frame& f) {
  FillRect(f.cr, 0, 0, f.w, f.h, 0x2b2f35);
  Lamp(f.cr, f.w / 2.0, f.h / 2.0, std::min(f.w, f.h) / 2.0 - 1.2, f.index > 0,
       f.entry.ColourArg("lampColour", kLampGreen));
}

void PaintArrowButton(const Frame& f) {
  ButtonFace(f, false, 0x4a5059);
  Triangle(f.cr, f.w / 2.0, f.h / 2.0, std::min(f.w, f.h) * 0.6, f.entry.Arg("direction") == "up" ? 0 : 2, 0xeef0f2);
}

// The lit ring of the edit knobs: the knob cuts away what lies outside the value band.
constexpr double kKnobStart = 3.9880764, kKnobEnd = -0.8203046;

void RingPath(cairo_t* cr, double cx, double cy, double r0, double r1) {
  // Screen angles turn the other way round from the knob's, whose y axis points up.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r1, -kKnobStart, -kKnobEnd);
  cairo_arc_negative(cr, cx, cy, r0, -kKnobEnd, -kKnobStart);
  cairo_close_path(cr);
}

void PaintKnobRing(const Frame& f) {
  double c = f.w / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, f.w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.15, 0.55, 1.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.85, 1.0);
  cairo_set_source(f.cr, p);
  RingPath(f.cr, c, c, c - 6, c - 1);
  cairo_fill(f.cr);
  cairo_pattern_destroy(p);
}

void PaintKnobBack(const Frame& f) {
  cairo_t* cr = f.cr;
  double c = f.w / 2.0;
  SetRgb(cr, 0x24282e);
  RingPath(cr, c, c, c - 6.5, c - 0.5);
  cairo_fill(cr);
  // The cap carries the value text in grey, so it is light.
  RadialDisc(cr, c, c, c - 7.5, c - 3, c - 4, 0xffffff, 0xd1d6db);
  SetRgb(cr, 0x000000, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_arc(cr, c, c, c - 7.5, 0, 2 * M_PI);
  cairo_stroke(cr);
}

// A knob turned through its range, one frame per value.
void PaintKnobStrip(const Frame& f) {
  cairo_t* cr = f.cr;
  double c = f.w / 2.0, r = f.w / 2.0 - 1;
  double t = f.entry.frames > 1 ? f.index / double(f.entry.frames - 1) : 0;
  SetRgb(cr, 0x000000, 0.5);
  cairo_arc(cr, c, c + 0.8, r, 0, 2 * M_PI);
  cairo_fill(cr);
  RadialDisc(cr, c, c, r - 0.5, c - r / 3, c - r / 3, 0x6b737f, 0x212329);
  double a = -kKnobStart + t * (kKnobStart - kKnobEnd);
  SetRgb(cr, 0xffffff);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, c + std::cos(a) * r * 0.25, c + std::sin(a) * r * 0.25);
  cairo_line_to(cr, c + std::cos(a) * (r - 2), c + std::sin(a) * (r - 2));
  cairo_stroke(cr);
}

// A modulation wheel seen edge on; frame n shows the wheel turned to position n of the range, top first.
void PaintWheel(const Frame& f) {
  cairo_t* cr = f.cr;
  FillRect(cr, 0, 0, f.w, f.h, 0x0e0f11);
  VerticalGradient(cr, 2, 1, f.w - 4, f.h - 2, 0x151719, 0x151719);
  double t = f.entry.frames > 1 ? f.index / double(f.entry.frames - 1) : 0;
  for (int y = 2; y < f.h - 2; ++y) {
    double shade = std::sin((y - 1.0) / (f.h - 3) * M_PI);
    unsigned c = Mix(0x101113, 0x6a7079, shade);
    FillRect(cr, 3, y, f.w - 6, 1, c);
  }
  for (int k = 0; k < 12; ++k) {
    double y = 2 + std::fmod(k * 6 + t * 60, f.h - 4);
    FillRect(cr, 3, y, f.w - 6, 1, 0x000000, 0.3);
  }
  double my = 3 + t * (f.h - 9);
  FillRect(cr, 3, my, f.w - 6, 3, 0xf0f2f4);
}

// The 88-key keyboard. The eight frames hold every combination of the three key groups the control draws
// from: bit 0 odd white keys, bit 1 even white keys, bit 2 black keys, pressed.
void PaintKeyboard(const Frame& f) {
  cairo_t* cr = f.cr;
  static const int kOctave[12] = {8, 7, 8, 8, 7, 8, 8, 7, 8, 7, 8, 7};
  static const bool kBlackFromA[12] = {false, true, false, false, true, false, true, false, false, true, false, true};
  FillRect(cr, 0, 0, f.w, f.h, 0x101010);
  for (int j = 0; j < 52; ++j) {
    bool pressed = (f.index & (j % 2 == 0 ? 2 : 1)) != 0;
    VerticalGradient(cr, j * 13, 0, 12, f.h - 1, pressed ? 0xb7c8e8 : 0xf4f4f2, pressed ? 0x8fa9dc : 0xdcdcd8);
    if (!pressed) FillRect(cr, j * 13, f.h - 4, 12, 3, 0xc4c4c0);
  }
  bool blackPressed = (f.index & 4) != 0;
  int x = 11;  // after the first key, A0
  for (int k = 1; k < 87; ++k) {
    int width = kOctave[(k - 1) % 12];
    if (kBlackFromA[k % 12]) {
      VerticalGradient(cr, x, 0, width, 47, blackPressed ? 0x5070b0 : 0x2a2a2c, blackPressed ? 0x34508c : 0x0a0a0a);
      if (!blackPressed) FillRect(cr, x + 1, 40, width - 2, 5, 0x3a3a3c);
    }
    x += width;
  }
}

// The logo doubles as the connection display. The front panel shows frame 0 offline, 1 with the MIDI link up,
// 2 with the audio link up, and three frames on for the second sample set.
void PaintLogo(const Frame& f) {
  cairo_t* cr = f.cr;
  static const char* const kState[6] = {"OFFLINE", "MIDI", "AUDIO", "OFFLINE S2", "MIDI S2", "AUDIO S2"};
  static const unsigned kLampColour[3] = {0x6a6f76, kLampGreen, 0x5aa8ff};
  FillRect(cr, 0, 0, f.w, f.h, 0x15171a);
  Text(cr, f.fonts, Face::SansBold, 26, f.w / 2.0, 28, "J7", 0xe8eaec, Align::Centre);
  int s = std::min(f.index, 5);
  bool linked = s % 3 != 0;
  Lamp(cr, 7, f.h - 8, 2.5, linked, kLampColour[s % 3]);
  Text(cr, f.fonts, Face::SansBold, 7, 13, f.h - 5, kState[s], linked ? 0xe8eaec : 0x8a9098);
}

// MIDI activity: frame 0 dark, 1 to 4 fading light (4 brightest), the last frame the disabled look.
void PaintMidi(const Frame& f) {
  cairo_t* cr = f.cr;
  int last = f.entry.frames - 1;
  bool disabled = f.index == last;
  double level = disabled ? 0 : f.index / double(std::max(1, last - 1));
  unsigned lit = Mix(0x2c3036, 0x3ad060, level);
  FillRect(cr, 0, 0, f.w, f.h, 0x0c0d0f);
  FillRect(cr, 1, 1, f.w - 2, f.h - 2, disabled ? 0x55595f : lit);
  unsigned ink = disabled ? 0x8a8e94 : (level > 0.5 ? 0x08240e : 0xe8eaec);
  Text(cr, f.fonts, Face::SansBold, f.entry.IntArg("px", 9), f.w / 2.0, f.h / 2.0 + 3.5, f.entry.Arg("label"), ink,
       Align::Centre);
}

// The scene lamp: lit in the top row, unlit below.
void PaintSceneLamp(const Frame& f) {
  bool lit = f.index == 0;
  FillRect(f.cr, 0, 0, f.w, f.h, 0x101113);
  VerticalGradient(f.cr, 1, 1, f.w - 2, f.h - 2, lit ? 0xffb060 : 0x3a2a20, lit ? kLampOn : 0x2a1e18);
}

// The filled part of a value bar.
void PaintBar(const Frame& f) {
  VerticalGradient(f.cr, 0, 0, f.w, f.h, f.entry.ColourArg("top", 0x8fb0ff), f.entry.ColourArg("bottom", 0x3f62c0));
  if (f.h > 4) FillRect(f.cr, 0, 0, f.w, 1, 0xffffff, 0.45);
}

// The frame of a value bar: a recessed track, and on the right the window for the digits when it has one.
void PaintBarBack(const Frame& f) {
  cairo_t* cr = f.cr;
  int display = f.entry.IntArg("display", 0);  // x where the digit window starts, 0 for none
  int trackW = display ? display - 2 : f.w;
  FillRect(cr, 0, 0, trackW, f.h, 0x2a2d31);
  FillRect(cr, 1, 1, trackW - 2, f.h - 2, 0xf3f4f5, 0.0);
  if (display) {
    FillRect(cr, display - 1, 0, f.w - display + 1, f.h, 0x9aa0a6);
    VerticalGradient(cr, display, 1, f.w - display - 1, f.h - 2, 0xffffff, 0xe9ebed);
  }
  Outline(cr, 0, 0, trackW, f.h, 0x17191c);
}

void PaintBarMinimum(const Frame& f) {
  FillRect(f.cr, 0, 0, f.w, f.h, 0x3a3f46);
  TextInBox(f.cr, f.fonts, Face::SansBold, std::min(9, f.h), 0, 0, f.w, f.h, f.entry.Arg("label", "RND"), 0xffd25a, 5);
}

// Scroll bar ends: decrement, decrement pressed, increment, increment pressed.
void PaintScrollSwitches(const Frame& f) {
  bool pressed = f.index % 2 == 1;
  bool increment = f.index >= 2;
  bool vertical = f.entry.Arg("orientation", "vertical") == "vertical";
  unsigned tint = f.entry.ColourArg("tint", kBlue);
  FillRect(f.cr, 0, 0, f.w, f.h, Mix(tint, 0x000000, 0.7));
  VerticalGradient(f.cr, 1, 1, f.w - 2, f.h - 2, pressed ? tint : Mix(tint, 0x000000, 0.35),
                   pressed ? Mix(tint, 0xffffff, 0.3) : Mix(tint, 0x000000, 0.55));
  int direction = vertical ? (increment ? 2 : 0) : (increment ? 1 : 3);
  Triangle(f.cr, f.w / 2.0, f.h / 2.0, std::min(f.w, f.h) * 0.5, direction, pressed ? 0xffffff : 0xd8dde6);
}

// A row of tabs: the selected look in frame 0, the unselected look in frame 1, with the captions drawn in.
void PaintTabs(const Frame& f) {
  cairo_t* cr = f.cr;
  std::vector<std::string> labels = f.entry.ListArg("labels");
  int tw = f.entry.IntArg("tabWidth", 76), spacing = f.entry.IntArg("spacing", 3);
  int first = f.entry.IntArg("first", 2), last = f.entry.IntArg("last", 9);
  unsigned tint = f.entry.ColourArg("tint", kAccent);
  bool selected = f.index == 0;
  int n = std::max<int>(1, labels.size());
  int step = tw + spacing;
  for (int d = 0; d < n; ++d) {
    double x = d == 0 ? 0 : d * step + first;
    double w = tw + (d == 0 ? first : 0) + (d == n - 1 ? last : 0);
    // Leave the gap between neighbours transparent-dark so the tabs read as separate.
    double inner = w - (d == n - 1 ? last : 0) - (d == 0 ? 0 : 0);
    double bodyW = std::min(inner, w) - 1;
    unsigned top = selected ? Mix(tint, 0xffffff, 0.35) : 0x4a5058;
    unsigned bottom = selected ? tint : 0x30343a;
    SetRgb(cr, 0x0c0d0f);
    RoundedRectPath(cr, x, 1, bodyW + 1, f.h + 4, 5);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, f.h);
    cairo_pattern_add_color_stop_rgb(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0,
                                     (top & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, ((bottom >> 16) & 255) / 255.0, ((bottom >> 8) & 255) / 255.0,
                                     (bottom & 255) / 255.0);
    cairo_set_source(cr, p);
    RoundedRectPath(cr, x + 1, 2, bodyW - 1, f.h + 4, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (selected) FillRect(cr, x + 3, 2, bodyW - 5, 1, 0xffffff, 0.7);
    if (d < static_cast<int>(labels.size()) && !labels[d].empty()) {
      double labelX = x + (d == 0 ? first : 0);
      TextInBox(cr, f.fonts, Face::SansBold, f.entry.IntArg("px", 10), labelX, 2, tw, f.h - 2, labels[d],
                selected ? 0xffffff : 0xb4bac2, 7);
    }
  }
}

// The two page-select switches of a tab strip, each 24 × 24.
void PaintTabSwitches(const Frame& f) {
  for (int k = 0; k < 2; ++k) {
    cairo_save(f.cr);
    cairo_translate(f.cr, 24 * k, 0);
    FillRect(f.cr, 0, 0, 24, 24, 0x0c0d0f);
    VerticalGradient(f.cr, 1, 1, 22, 22, 0x5a616a, 0x30343a);
    Triangle(f.cr, 12, 12, 11, k == 0 ? 3 : 1, 0xffffff);
    cairo_restore(f.cr);
  }
}

// The zone and slope bar: the track, the zone (solid) and the slopes (hatched) laid over it.
void PaintZoneBack(const Frame& f) {
  FillRect(f.cr, 0, 0, f.w, f.h, 0x17191c);
  VerticalGradient(f.cr, 1, 1, f.w - 2, f.h - 2, 0x3a3f46, 0x2a2e33);
  for (int x = 0; x < f.w; x += 8) FillRect(f.cr, x, f.h - 3, 1, 2, 0x8a9098);
}

void PaintZoneBar(const Frame& f) {
  VerticalGradient(f.cr, 0, 0, f.w, f.h, 0x7fa2ff, 0x3456b8);
  FillRect(f.cr, 0, 0, f.w, 1, 0xffffff, 0.5);
}

void PaintSlopeBar(const Frame& f) {
  FillRect(f.cr, 0, 0, f.w, f.h, 0x3456b8, 0.45);
  cairo_set_line_width(f.cr, 1);
  SetRgb(f.cr, 0x9fbaff, 0.9);
  for (int x = -f.h; x < f.w; x += 4) {
    cairo_move_to(f.cr, x, f.h);
    cairo_line_to(f.cr, x + f.h, 0);
  }
  cairo_stroke(f.cr);
}

}  // namespace

void RegisterControlPainters(std::map<std::string, Painter>& p) {
  p["button"] = PaintButton;
  p["skin"] = PaintSkin;
  p["checkbox"] = PaintCheckBox;
  p["led"] = PaintLed;
  p["arrow"] = PaintArrowButton;
  p["knobring"] = PaintKnobRing;
  p["knobback"] = PaintKnobBack;
  p["knobstrip"] = PaintKnobStrip;
  p["wheel"] = PaintWheel;
  p["keyboard"] = PaintKeyboard;
  p["logo"] = PaintLogo;
  p["midi"] = PaintMidi;
  p["scenelamp"] = PaintSceneLamp;
  p["bar"] = PaintBar;
  p["barback"] = PaintBarBack;
  p["barmin"] = PaintBarMinimum;
  p["scroll"] = PaintScrollSwitches;
  p["tabs"] = PaintTabs;
  p["tabswitches"] = PaintTabSwitches;
  p["zoneback"] = PaintZoneBack;
  p["zonebar"] = PaintZoneBar;
  p["slopebar"] = PaintSlopeBar;
}

}  // namespace j7::artwork

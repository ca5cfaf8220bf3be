#include "tools/artwork/FontStrips.h"

#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace j7::artwork {

namespace {

// How each font is made. The cell and text heights and the advances of blank, 0, A, W, i and m are fixed by the
// editor's layout; the face, pixel size and baseline are ours, chosen so that the natural glyphs fit those advances.
struct FontSpec {
  const char* name;
  int cellHeight;
  int textHeight;
  Face face;
  double px;
  int baseline;               // rows above the baseline
  bool shadow;                // a dark shadow one pixel down and right, inside the cell
  int drawnWidthAll;          // 0: every glyph draws as wide as its advance; else every glyph draws this wide
  int controlAdvance;         // advance of codes 0 to 31 and 127; -1: the small-font table below
  int fixedAdvance;           // 0: proportional; else every code advances this much
  std::array<int, 6> forced;  // advances of ' ', '0', 'A', 'W', 'i', 'm'
  bool lightHinting;          // the variants for controls and labels are drawn with softer hinting
};

const FontSpec kSpecs[] = {
    {"TextW4H9", 10, 10, Face::Mono, 8.0, 8, false, 0, 5, 5, {5, 5, 5, 5, 5, 5}, false},
    {"FontGeneva9", 10, 8, Face::Sans, 9.0, 8, false, 0, -1, 0, {3, 6, 6, 8, 3, 8}, false},
    {"FontGeneva9_Shadow", 10, 10, Face::Sans, 9.0, 8, true, 10, 10, 0, {3, 6, 6, 8, 3, 8}, false},
    {"FontGeneva9ForControls", 10, 10, Face::Sans, 9.0, 8, false, 0, -1, 0, {3, 6, 6, 8, 3, 8}, true},
    {"FontGeneva10", 11, 9, Face::Sans, 10.0, 9, false, 0, 10, 0, {4, 6, 6, 10, 3, 8}, false},
    {"FontGeneva10ForLabel", 11, 9, Face::Sans, 10.0, 9, false, 0, 10, 0, {4, 6, 6, 10, 3, 8}, true},
    {"FontHelvB11", 12, 9, Face::SansBold, 10.0, 9, false, 0, 11, 0, {3, 6, 8, 11, 3, 9}, false},
    {"FontHelvB11_Shadow", 12, 12, Face::SansBold, 10.0, 9, true, 11, 11, 0, {3, 6, 8, 11, 3, 9}, false},
    {"FontArialB12", 12, 10, Face::SansBold, 11.0, 10, false, 0, 12, 0, {3, 7, 8, 14, 3, 11}, false},
    {"FontHelvB18", 21, 14, Face::SansBold, 17.0, 15, false, 18, 18, 0, {5, 10, 12, 16, 4, 14}, false},
};

const char kForcedChars[6] = {' ', '0', 'A', 'W', 'i', 'm'};

// Control codes that labels use for note values (0x17, 0x19 to 0x1E), a joining mark (0x01) and the plus and minus
// signs of value entry (0x02, 0x04).
bool IsNoteCode(int c) { return c == 0x17 || (c >= 0x19 && c <= 0x1e); }

int SmallControlAdvance(int c) {
  if (c == 0x01) return 1;
  if (IsNoteCode(c)) return 7;
  if (c == 0x02 || c == 0x04) return 6;
  return 10;
}

const FontSpec& FindSpec(const std::string& name) {
  for (const FontSpec& s : kSpecs) {
    if (name == s.name) return s;
  }
  throw std::runtime_error("not a font: " + name);
}

// A coverage cell, one byte per pixel.
struct Cell {
  int width, height;
  std::vector<unsigned char> a;
  Cell(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0) {}
  void Put(int x, int y, int v) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    unsigned char& p = a[static_cast<size_t>(y) * width + x];
    p = static_cast<unsigned char>(std::max<int>(p, v));
  }
};

// Advances always come from the fully hinted glyphs, so that a variant drawn with light hinting keeps the
// metrics of the font it varies.
int NaturalAdvance(FT_Face face, int code) {
  FT_Set_Transform(face, nullptr, nullptr);
  FT_Load_Char(face, code, FT_LOAD_DEFAULT);
  return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// Draws a FreeType glyph into the cell, narrowed when it would be wider than `limit` columns.
void DrawGlyph(FT_Face face, int code, const FontSpec& spec, int limit, int shift, Cell& cell) {
  FT_Int32 flags = FT_LOAD_RENDER | (spec.lightHinting ? FT_LOAD_TARGET_LIGHT : FT_LOAD_DEFAULT);
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Char(face, code, flags) != 0) return;
  FT_GlyphSlot g = face->glyph;
  int right = std::max(0, g->bitmap_left) + static_cast<int>(g->bitmap.width);
  if (right > limit && g->bitmap.width > 0) {
    FT_Matrix m{static_cast<FT_Fixed>(0x10000 * std::max(0.5, (limit - 0.3) / right)), 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
    FT_Load_Char(face, code, flags);
    FT_Set_Transform(face, nullptr, nullptr);
    g = face->glyph;
  }
  int left = std::max(0, g->bitmap_left + shift);
  left = std::min(left, std::max(0, limit - static_cast<int>(g->bitmap.width)));
  int top = spec.baseline - g->bitmap_top;
  // A mark below the baseline (the underscore) moves up rather than out of the cell.
  top = std::min(top, spec.cellHeight - static_cast<int>(g->bitmap.rows));
  for (unsigned row = 0; row < g->bitmap.rows; ++row) {
    for (unsigned col = 0; col < g->bitmap.width; ++col) {
      cell.Put(left + static_cast<int>(col), top + static_cast<int>(row),
               g->bitmap.buffer[row * g->bitmap.pitch + col]);
    }
  }
}

// Note symbols drawn as shapes: whole and half notes hollow, the rest filled with 0 to 4 flags.
void DrawNote(int code, const FontSpec& spec, int advance, Cell& cell) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, cell.width, cell.height);
  cairo_t* cr = cairo_create(s);
  double scale = spec.cellHeight / 10.0;
  double headW = 2.6 * scale, headH = 1.7 * scale;
  double hx = 1.2 + headW, hy = spec.baseline - headH;
  bool hollow = code == 0x1e || code == 0x1d;
  bool stem = code != 0x1e;
  int flags = code == 0x1b ? 1 : code == 0x1a ? 2 : code == 0x19 ? 3 : code == 0x17 ? 4 : 0;
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_scale(cr, headW, headH);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (hollow) {
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
  if (stem) {
    double sx = hx + headW - 0.5, top = std::max(0.5, spec.baseline - 8.0 * scale);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, sx, hy);
    cairo_line_to(cr, sx, top);
    cairo_stroke(cr);
    double step = std::max(1.6, 1.8 * scale);
    for (int f = 0; f < flags; ++f) {
      double fy = top + f * step;
      cairo_move_to(cr, sx, fy);
      cairo_line_to(cr, std::min(advance - 0.5, sx + 2.5 * scale), fy + 1.6 * scale);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) cell.Put(x, y, data[y * stride + x]);
  }
  cairo_surface_destroy(s);
}

}  // namespace

const std::vector<std::string>& FontNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const FontSpec& s : kSpecs) n.push_back(s.name);
    return n;
  }();
  return names;
}

FontStrip RenderFontStrip(const Fonts& fonts, const std::string& name) {
  const FontSpec& spec = FindSpec(name);
  FT_Face face = fonts.Ft(spec.face);
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(spec.px * 64)), 72, 72);

  FontStrip strip;
  FontMetricsData& m = strip.metrics;
  m.name = name;
  m.cellHeight = spec.cellHeight;
  m.textHeight = spec.textHeight;
  std::array<int, 128> shift{};  // glyphs whose fixed advance is wider than their own are centred in it
  for (int c = 0; c < 128; ++c) {
    int advance;
    if (spec.fixedAdvance) {
      advance = spec.fixedAdvance;
    } else if (c < 32 || c == 127) {
      advance = spec.controlAdvance < 0 ? SmallControlAdvance(c) : spec.controlAdvance;
    } else {
      int natural = NaturalAdvance(face, c);
      advance = natural;
      for (int k = 0; k < 6; ++k) {
        if (c == kForcedChars[k]) advance = spec.forced[k];
      }
      if (!spec.fixedAdvance) shift[c] = std::max(0, (advance - natural) / 2);
    }
    m.advances[c] = advance;
    m.widths[c] = spec.drawnWidthAll ? spec.drawnWidthAll : advance;
  }
  m.stripWidth = *std::max_element(m.widths.begin(), m.widths.end());

  strip.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.stripWidth, 128 * m.cellHeight);
  cairo_surface_flush(strip.surface);
  unsigned char* data = cairo_image_surface_get_data(strip.surface);
  int stride = cairo_image_surface_get_stride(strip.surface);
  for (int c = 0; c < 128; ++c) {
    Cell cell(m.stripWidth, m.cellHeight);
    // A shadow font keeps one column and row free for its shadow.
    int limit = spec.shadow ? std::min(m.widths[c], m.advances[c] + 1) - 1 : m.widths[c];
    if (c >= 33 && c <= 126) {
      DrawGlyph(face, c, spec, std::max(1, limit), shift[c], cell);
    } else if (c == 0x02 || c == 0x04) {
      DrawGlyph(face, c == 0x02 ? '+' : '-', spec, std::max(1, limit), 0, cell);
    } else if (IsNoteCode(c)) {
      DrawNote(c, spec, limit, cell);
    }
    for (int y = 0; y < m.cellHeight; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(c * m.cellHeight + y) * stride);
      for (int x = 0; x < m.stripWidth; ++x) {
        double glyph = cell.a[static_cast<size_t>(y) * cell.width + x] / 255.0;
        double shade = 0;
        if (spec.shadow && x > 0 && y > 0)
          shade = 0.85 * cell.a[static_cast<size_t>(y - 1) * cell.width + x - 1] / 255.0;
        double alpha = glyph + shade * (1 - glyph);
        // Premultiplied: the white glyph contributes its coverage, the black shadow nothing.
        auto a8 = static_cast<uint32_t>(std::lround(alpha * 255));
        auto w8 = static_cast<uint32_t>(std::lround(glyph * 255));
        row[x] = (a8 << 24) | (w8 << 16) | (w8 << 8) | w8;
      }
    }
  }
  cairo_surface_mark_dirty(strip.surface);
  return strip;
}

}  // namespace j7::artwork

// The ten bitmap fonts: metrics the editor's layout fixes, strips that match the metrics, and glyphs that tint
// (white coverage in alpha; shadows dark and inside the cell).

#include "gui/artwork/EmbeddedArtwork.h"
#include "tools/artwork/PngDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace j7::artwork {
namespace {

using test::Rgba;

struct FontRule {
  const char* name;
  int cellHeight, textHeight;
  int drawnWidthAll;  // 0: drawn width = advance
  int blank, zero, a, w, i, m;
  int controlAdvance;  // -1: varies from 1 to 10
  bool shadow;
};

const FontRule kFonts[] = {
    {"TextW4H9", 10, 10, 0, 5, 5, 5, 5, 5, 5, 5, false},
    {"FontGeneva9", 10, 8, 0, 3, 6, 6, 8, 3, 8, -1, false},
    {"FontGeneva9_Shadow", 10, 10, 10, 3, 6, 6, 8, 3, 8, 10, true},
    {"FontGeneva9ForControls", 10, 10, 0, 3, 6, 6, 8, 3, 8, -1, false},
    {"FontGeneva10", 11, 9, 0, 4, 6, 6, 10, 3, 8, 10, false},
    {"FontGeneva10ForLabel", 11, 9, 0, 4, 6, 6, 10, 3, 8, 10, false},
    {"FontHelvB11", 12, 9, 0, 3, 6, 8, 11, 3, 9, 11, false},
    {"FontHelvB11_Shadow", 12, 12, 11, 3, 6, 8, 11, 3, 9, 11, true},
    {"FontArialB12", 12, 10, 0, 3, 7, 8, 14, 3, 11, 12, false},
    {"FontHelvB18", 21, 14, 18, 5, 10, 12, 16, 4, 14, 18, false},
};

Rgba DecodeStrip(const char* name) {
  ImageData data = FindImage(name);
  Rgba strip;
  if (data.data) test::DecodePng(data.data, data.size, strip);
  return strip;
}

// Pixels with any coverage in columns [fromX, toX) of the cell of code c.
int MarkedInCell(const Rgba& strip, int cellHeight, int c, int fromX, int toX) {
  int marked = 0;
  for (int y = c * cellHeight; y < (c + 1) * cellHeight; ++y) {
    for (int x = fromX; x < toX; ++x) marked += strip.At(x, y)[3] > 0;
  }
  return marked;
}

int TextWidth(const FontMetrics& f, const std::string& text) {
  int w = 0;
  for (unsigned char c : text) w += f.advances[c];
  return w;
}

TEST(FontStrips, MetricsFollowTheFixedTable) {
  ASSERT_EQ(FontCount(), std::size(kFonts));
  for (size_t k = 0; k < std::size(kFonts); ++k) {
    const FontRule& r = kFonts[k];
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(FontAt(k).name, r.name);  // registration order
    const FontMetrics* f = FindFontMetrics(r.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cellHeight, r.cellHeight);
    EXPECT_EQ(f->textHeight, r.textHeight);
    EXPECT_EQ(f->advances[int(' ')], r.blank);
    EXPECT_EQ(f->advances[int('0')], r.zero);
    EXPECT_EQ(f->advances[int('A')], r.a);
    EXPECT_EQ(f->advances[int('W')], r.w);
    EXPECT_EQ(f->advances[int('i')], r.i);
    EXPECT_EQ(f->advances[int('m')], r.m);
    for (int c = 0; c < 128; ++c) {
      EXPECT_EQ(f->widths[c], r.drawnWidthAll ? r.drawnWidthAll : f->advances[c]) << "code " << c;
      if (c < 32) {
        if (r.controlAdvance < 0) {
          EXPECT_GE(f->advances[c], 1);
          EXPECT_LE(f->advances[c], 10);
        } else {
          EXPECT_EQ(f->advances[c], r.controlAdvance) << "code " << c;
        }
      }
    }
  }
  const FontMetrics* narrow = FindFontMetrics("TextW4H9");
  for (int c = 33; c < 127; ++c) {
    EXPECT_GE(narrow->advances[c], 2);
    EXPECT_LE(narrow->advances[c], 5);
  }
  EXPECT_EQ(TextWidth(*FindFontMetrics("FontArialB12"), "AW"), 22);
  EXPECT_EQ(FindFontMetrics("FontGeneva11"), nullptr);
}

// The variants for controls and labels keep the metrics of the font they vary and differ only in their images.
TEST(FontStrips, VariantsShareMetricsButNotImages) {
  const std::pair<const char*, const char*> variants[] = {{"FontGeneva9ForControls", "FontGeneva9"},
                                                          {"FontGeneva10ForLabel", "FontGeneva10"}};
  for (const auto& [variant, base] : variants) {
    SCOPED_TRACE(variant);
    const FontMetrics* v = FindFontMetrics(variant);
    const FontMetrics* b = FindFontMetrics(base);
    ASSERT_TRUE(v && b);
    EXPECT_TRUE(std::equal(v->advances, v->advances + 128, b->advances));
    EXPECT_TRUE(std::equal(v->widths, v->widths + 128, b->widths));
    EXPECT_NE(DecodeStrip(variant).pixels, DecodeStrip(base).pixels);
  }
}

// The strip is 128 cells tall and as wide as the widest drawn glyph, which fixed-cell users take as the
// character width.
TEST(FontStrips, StripsMatchTheirMetrics) {
  for (const FontRule& r : kFonts) {
    SCOPED_TRACE(r.name);
    const FontMetrics* f = FindFontMetrics(r.name);
    Rgba strip = DecodeStrip(r.name);
    ASSERT_GT(strip.width, 0);
    EXPECT_EQ(strip.height, 128 * r.cellHeight);
    EXPECT_EQ(strip.width, *std::max_element(f->widths, f->widths + 128));
    // Every printable glyph leaves a mark inside its drawn width and nothing outside it.
    for (int c = 33; c < 127; ++c) {
      EXPECT_GT(MarkedInCell(strip, r.cellHeight, c, 0, f->widths[c]), 0) << "code " << c;
      EXPECT_EQ(MarkedInCell(strip, r.cellHeight, c, f->widths[c], strip.width), 0) << "code " << c;
    }
  }
}

// Text is tinted by multiplying each byte with the colour, so glyph pixels are white; a shadow font's shadow is
// black and falls inside the cell, below and right of the strokes.
TEST(FontStrips, GlyphsAreWhiteAndShadowsDark) {
  for (const FontRule& r : kFonts) {
    SCOPED_TRACE(r.name);
    Rgba strip = DecodeStrip(r.name);
    ASSERT_GT(strip.width, 0);
    int opaqueWhite = 0, dark = 0, other = 0;
    for (int y = 0; y < strip.height; ++y) {
      for (int x = 0; x < strip.width; ++x) {
        const uint8_t* p = strip.At(x, y);
        if (p[3] == 0) continue;
        bool grey = p[0] == p[1] && p[1] == p[2];
        if (grey && p[0] == 255)
          ++opaqueWhite;
        else if (grey && p[0] < 64)
          ++dark;
        else if (!grey)
          ++other;
      }
    }
    EXPECT_GT(opaqueWhite, 0);
    EXPECT_EQ(other, 0);
    if (r.shadow) {
      EXPECT_GT(dark, opaqueWhite / 4);
    } else {
      EXPECT_EQ(dark, 0);
    }
  }
}

// Labels carry note-value and sign glyphs among the control codes.
TEST(FontStrips, NoteAndSignGlyphsAreDrawn) {
  for (const FontRule& r : kFonts) {
    SCOPED_TRACE(r.name);
    Rgba strip = DecodeStrip(r.name);
    ASSERT_GT(strip.width, 0);
    for (int c : {0x02, 0x04, 0x17, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e}) {
      EXPECT_GT(MarkedInCell(strip, r.cellHeight, c, 0, strip.width), 0) << "code " << c;
    }
  }
}

}  // namespace
}  // namespace j7::artwork

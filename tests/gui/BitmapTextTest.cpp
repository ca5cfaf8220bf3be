// Fixed-cell and proportional bitmap-font text.

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A 7 x 1280 strip: 128 cells of 7 x 10 whose pixels are opaque with blue = the code.
void MakeCodedStrip(CHfcBmp& strip) {
  ASSERT_TRUE(strip.Create(7, 1280));
  uint8_t* base = strip.LockPixels();
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 7; ++x) {
      // Dividing the row by the cell height gives the code, so rows 650 to 659 all hold 65, 'A'.
      // The opaque alpha makes a copied pixel keep its exact colour.
      const uint32_t p = 0xFF000000u | static_cast<uint32_t>(y / 10);
      std::memcpy(base + y * strip.GetRowBytes() + x * 4, &p, 4);
    }
  strip.UnlockPixels();
}

// Per column of row 0: the code drawn there, or -1 for nothing.
std::vector<int> Codes(CHfcOffscreenContext& buffer, int columns) {
  std::vector<int> out;
  for (int x = 0; x < columns; ++x) {
    // Alpha, not colour, tells drawn from untouched: the cell of code 0 is opaque black and must
    // read as 0, while a pixel still clear reads as -1.
    const uint32_t p = buffer.GetBmp()->GetPixel(x, 0);
    out.push_back(p >> 24 ? static_cast<int>(p & 0xFF) : -1);
  }
  return out;
}

// Builds what Codes should return: each code repeated once per column of its cell. The cells
// together must be as wide as the column count given to Codes, since comparing vectors also
// compares their sizes.
std::vector<int> Cells(std::initializer_list<int> codes, int cellWidth) {
  std::vector<int> out;
  for (int code : codes) out.insert(out.end(), static_cast<std::size_t>(cellWidth), code);
  return out;
}

TEST(FixedCellText, CellsDefaultToTheStripAndStopAtZero) {
  CHfcBmp strip;
  MakeCodedStrip(strip);
  CHfcOffscreenContext buffer(28, 10);
  // The length of 5 runs past the two-letter literal on purpose, so the terminator at index 2 has
  // to end the text before anything behind it is read.
  buffer.DrawBmpText(0, 0, "AB", 5, &strip, 0, 0);  // 7 x 10 cells; the zero ends it
  EXPECT_EQ(Codes(buffer, 28), Cells({'A', 'B', -1, -1}, 7));
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 9), 0xFF000041u) << "the whole 10-row cell";

  CHfcOffscreenContext high(28, 10);
  // The literal is split because a hex escape takes every hex digit that follows, and "\x80B"
  // would be read as a single escape.
  high.DrawBmpText(0, 0,
                   "A\x80"
                   "B",
                   3, &strip, 0, 0);  // no cell for 128, but the pen moves
  EXPECT_EQ(Codes(high, 28), Cells({'A', -1, 'B', -1}, 7));

  CHfcOffscreenContext narrow(12, 10);
  // Explicit cells of 3 columns replace the strip's 7 for both drawing and pen, so four letters
  // fill the 12 columns exactly.
  narrow.DrawBmpText(0, 0, "ABCD", 4, &strip, 3, 10);
  EXPECT_EQ(Codes(narrow, 12), Cells({'A', 'B', 'C', 'D'}, 3));
}

TEST(FixedCellText, CharTextOutDoesNotStopAtZero) {
  CHfcBmp strip;
  MakeCodedStrip(strip);
  tagHfcCharTextParam font{&strip, 7, 10};
  CHfcOffscreenContext buffer(28, 10);
  // With an explicit length the middle zero is an ordinary code. Its cell is drawn in opaque
  // black, which Codes reports as 0.
  buffer.CharTextOut(&font, 0, 0, "A\0B", 3);
  EXPECT_EQ(Codes(buffer, 28), Cells({'A', 0, 'B', -1}, 7));
  CHfcOffscreenContext measured(28, 10);
  measured.CharTextOut(&font, 7, 0, "AB", 0);  // length 0: up to the zero
  EXPECT_EQ(Codes(measured, 28), Cells({-1, 'A', 'B', -1}, 7));
}

// A font of white 8 x 4 cells (coverage in alpha) drawing 5 columns and advancing 6.
struct WhiteFont {
  // The info borrows a pointer to the strip beside it, so a WhiteFont has to stay alive and in
  // place while its info is used.
  WhiteFont() {
    EXPECT_TRUE(strip.Create(8, 4 * 128));
    std::memset(strip.LockPixels(), 0xFF, static_cast<std::size_t>(strip.GetRowBytes()) * 4 * 128);
    strip.UnlockPixels();
    info.strip = &strip;
    info.cellHeight = 4;
    info.textHeight = 3;
    for (int c = 0; c < kHfcBmpFontCodes; ++c) {
      info.widths[c] = 5;
      info.advances[c] = 6;
    }
  }
  CHfcBmp strip;
  tagHfcBmpFontInfo info;
};

// Which of the first 100 columns the text drew into.
std::string Drawn(int x, const char* text, int width, bool tabs) {
  WhiteFont font;
  CHfcOffscreenContext buffer(100, 4);
  buffer.DrawBmpTextProportional(x, 0, text, width, &font.info, 0xFFFF0000, tabs);
  std::string out;
  for (int col = 0; col < 100; ++col) out += buffer.GetBmp()->GetPixel(col, 0) >> 24 ? '#' : '.';
  // When nothing was drawn, find_last_of returns npos, and adding 1 wraps to 0, which yields the
  // empty string that the "empty" case expects.
  return out.substr(0, out.find_last_of('#') + 1);
}

TEST(ProportionalText, GlyphsRoomAndTabs) {
  struct Case {
    const char* name;
    int x;
    const char* text;
    int width;
    bool tabs;
    std::string drawn;
  };
  const std::string tab40 = std::string(40, '.') + "#####";
  // Each letter draws 5 columns and moves the pen 6. A room of 13 holds two full advances, 12
  // columns, and leaves one column of the third letter. With tabs on, code 13 moves the pen to the
  // next multiple of 40; from 35 that uses 5 of a room of 6, so one column is left.
  for (const Case& c : {
           Case{"advances", 0, "AB", 100, false, "#####.#####"},
           Case{"narrower than the first glyph", 0, "AB", 3, false, "###"},
           Case{"the last glyph is cut to the room", 0, "AAAA", 13, false, "#####.#####.#"},
           Case{"tab from 35 to 40", 35, "\rA", 100, true, tab40},
           Case{"tab from 40 to 80", 40, "\rA", 100, true, std::string(80, '.') + "#####"},
           Case{"tabs off", 35, "\rA", 100, false, std::string(35, '.') + "#####"},
           Case{"a tab uses up room", 35, "\rA", 6, true, std::string(40, '.') + "#"},
           Case{"codes of 128 and above draw nothing and take no room", 0,
                "A\xC8"
                "A",
                100, false, "#####.#####"},
           Case{"empty", 0, "", 100, false, ""},
       }) {
    EXPECT_EQ(Drawn(c.x, c.text, c.width, c.tabs), c.drawn) << c.name;
  }
}

TEST(ProportionalText, GlyphsAreTintedByMultiplying) {
  WhiteFont font;
  CHfcOffscreenContext buffer(10, 4);
  buffer.DrawBmpTextProportional(0, 0, "A", 10, &font.info, 0xFFFF0000, false);
  // The tint gives 0xFEFE0000 (255 x 255 >> 8 = 254), which the back buffer's blend lays over
  // transparent black.
  EXPECT_EQ(buffer.GetBmp()->GetPixel(0, 0), 0xFFFE0000u);
  // This is the last column and last row of the glyph. Row 3 lies beyond the textHeight of 3, so
  // cellHeight decides how many rows are drawn.
  EXPECT_EQ(buffer.GetBmp()->GetPixel(4, 3), 0xFFFE0000u);

  // Only the cell height is filled in, so the first call below meets a font that was given no
  // strip; the next two lack the font and the text.
  tagHfcBmpFontInfo noStrip;
  noStrip.cellHeight = 4;
  buffer.DrawBmpTextProportional(0, 0, "A", 10, &noStrip, 0xFFFFFFFF, false);
  buffer.DrawBmpTextProportional(0, 0, "A", 10, nullptr, 0xFFFFFFFF, false);
  buffer.DrawBmpTextProportional(0, 0, nullptr, 10, &font.info, 0xFFFFFFFF, false);
  EXPECT_EQ(buffer.GetBmp()->GetPixel(5, 0), 0u);

  // Cells start at code x cellHeight, so 'z' (122) would begin at row 24400 of a 512-row strip.
  font.info.cellHeight = 200;  // more rows than the strip holds for most codes
  CHfcOffscreenContext fresh(10, 4);
  fresh.DrawBmpTextProportional(0, 0, "z", 10, &font.info, 0xFFFFFFFF, false);
  EXPECT_EQ(fresh.GetBmp()->GetPixel(0, 0), 0u) << "a cell outside the strip draws nothing";
}

TEST(ProportionalText, WidthSumsTheAdvances) {
  WhiteFont font;
  // The advances differ so that each one shows in the sum: 6 + 7 + 9 = 22. Code 0xC8 lies beyond
  // the table's 128 codes and adds nothing.
  font.info.advances[int{'A'}] = 6;
  font.info.advances[int{'B'}] = 7;
  font.info.advances[13] = 9;
  EXPECT_EQ(HfcGetBmpTextWidth(&font.info, "AB\r"), 22) << "code 13 counts its own advance";
  EXPECT_EQ(HfcGetBmpTextWidth(&font.info, "A\xC8"), 6);
  EXPECT_EQ(HfcGetBmpTextWidth(&font.info, ""), 0);
  EXPECT_EQ(HfcGetBmpTextWidth(&font.info, nullptr), 0);
  EXPECT_EQ(HfcGetBmpTextWidth(nullptr, "abc"), 0);
}

}  // namespace

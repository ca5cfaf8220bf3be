// Bitmap-font text of the drawing context.

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int kTabStop = 40;
constexpr unsigned char kTab = 13;

// Pen and row positions are summed in 64 bits and checked here before they are narrowed to int, so
// a long text stops or skips a glyph instead of wrapping to a false position.
bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }
}  // namespace

// Characters without a glyph still take a cell: codes 128 and above draw nothing but move the pen,
// so later text keeps its columns. With stopAtZero false, a zero byte draws cell 0 and only length
// ends the text.
void CHfcDrawContext::DrawCells(int x, int y, const char* text, int length, CHfcBmp* strip, int cellWidth,
                                int cellHeight, bool stopAtZero) {
  if (!text || !strip) return;
  int64_t pen = x;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0 && stopAtZero) break;
    if (!FitsInt(pen)) break;
    const int64_t srcY = int64_t{c} * cellHeight;
    if (c < kHfcBmpFontCodes && FitsInt(srcY))
      CopyBmp(static_cast<int>(pen), y, cellWidth, cellHeight, strip, 0, static_cast<int>(srcY));
    pen += cellWidth;
  }
}

void CHfcDrawContext::DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* strip, int cellWidth,
                                  int cellHeight) {
  if (!strip) return;
  // A cell size of 0 comes from the strip: its full width, and 1/128 of its height, so a strip
  // 2048 high gives cells of 16.
  if (cellWidth == 0) cellWidth = strip->m_width;
  if (cellHeight == 0) cellHeight = strip->m_height / kHfcBmpFontCodes;
  DrawCells(x, y, text, length, strip, cellWidth, cellHeight, true);
}

void CHfcDrawContext::DrawBmpTextProportional(int x, int y, const char* text, int width, tagHfcBmpFontInfo* font,
                                              uint32_t argb, bool tabs) {
  if (!text || !font || !font->strip || font->cellHeight <= 0) return;
  const int cellHeight = font->cellHeight;
  // One cell, tinted glyph by glyph.
  CHfcBmp glyph;
  if (!glyph.Create(font->strip->m_width, cellHeight)) return;
  // What is left of width as the pen moves. With width 20 and advances of 8, three glyphs start
  // with room 20, 12 and 4; the last is cut to at most 4 columns, leaves -4 and ends the text.
  int64_t room = width;
  int64_t pen = x;
  for (const char* p = text; *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == kTab) {
      // The remainder keeps the sign of x: from x = 40 the pen moves a full stop.
      const int64_t move = tabs ? kTabStop - pen % kTabStop : 0;
      room -= move;
      pen += move;
      continue;
    }
    if (c >= kHfcBmpFontCodes) continue;  // no cell, no advance
    if (!FitsInt(pen)) break;
    // A cell the strip does not hold draws nothing; blending an empty cell would still raise
    // the buffer's alpha.
    if ((c + 1) * cellHeight <= font->strip->m_height) {
      glyph.FilterColor(argb, font->strip, 0, c * cellHeight);
      CopyBmp(static_cast<int>(pen), y, static_cast<int>(std::min<int64_t>(font->widths[c], room)), cellHeight, &glyph,
              0, 0);
    }
    room -= font->advances[c];
    if (room <= 0) break;
    pen += font->advances[c];
  }
}

int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text) {
  if (!font || !text) return 0;
  int64_t width = 0;
  for (const char* p = text; *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < kHfcBmpFontCodes) width += font->advances[c];
  }
  // Clamped so that an extreme sum saturates instead of wrapping.
  return static_cast<int>(std::clamp<int64_t>(width, INT_MIN, INT_MAX));
}

#pragma once

class CHfcBmp;

// Bitmap fonts. A glyph strip holds 128 cells stacked top to bottom, each as wide as the strip:
// the glyph of code c fills rows c * cell height to (c + 1) * cell height - 1 from column 0.
// Strips are white with the coverage in alpha and are tinted by multiplying (CHfcBmp::FilterColor).
// Codes 128 and above have no cell and draw nothing.

constexpr int kHfcBmpFontCodes = 128;

// A proportional font; records are built and owned by the editor shell's font manager.
struct tagHfcBmpFontInfo {
  CHfcBmp* strip = nullptr;
  int widths[kHfcBmpFontCodes] = {};    // columns of each glyph's cell that are drawn
  int advances[kHfcBmpFontCodes] = {};  // how far the pen moves after each glyph
  int cellHeight = 0;
  int textHeight = 0;  // height of the visible glyphs, for placing text; drawing does not read it
};

// Gives the font the strip a control draws it with. The records are shared by every instance's message thread: a
// control binding the strip the font already has (the usual case) writes nothing.
inline void HfcBindFontStrip(tagHfcBmpFontInfo* font, CHfcBmp* strip) {
  if (font && font->strip != strip) font->strip = strip;
}

// A fixed-cell font.
struct tagHfcCharTextParam {
  CHfcBmp* strip = nullptr;
  int charWidth = 0;
  int charHeight = 0;
};

// The sum of the advances of the zero-terminated text (code 13 with its own advance); 0 for a
// null font or text. Codes 128 and above add nothing, as they draw nothing.
int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text);

#pragma once
// A glyph strip for drawing tests: the cell of code c is filled with 0xFF0000nn, nn = c, so a
// pixel tells which cell was drawn.

#include <cstdint>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"

inline void FillGlyphCells(CHfcBmp& strip, int cellWidth, int cellHeight) {
  CHfcOffscreenContext cells(&strip);
  for (int c = 0; c < 128; ++c) {
    cells.SetBrushColor(0xFF000000u | static_cast<uint32_t>(c));
    cells.FillRect(0, c * cellHeight, cellWidth, cellHeight);
  }
}

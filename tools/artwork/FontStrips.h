#pragma once
// The ten bitmap fonts of the editor: 128 glyph cells stacked from the top, white glyphs whose coverage is the
// alpha (the editor tints text by multiplying), and the glyph widths and advances that go with each strip.

#include "tools/artwork/Fonts.h"

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

namespace j7::artwork {

struct FontMetricsData {
  std::string name;
  std::array<int, 128> widths{};
  std::array<int, 128> advances{};
  int cellHeight = 0;
  int textHeight = 0;
  int stripWidth = 0;
};

struct FontStrip {
  FontMetricsData metrics;
  cairo_surface_t* surface = nullptr;  // owned by the caller after RenderFontStrip
};

// The names of the fonts, in the order the editor registers them.
const std::vector<std::string>& FontNames();

// Renders one font by name; throws for a name that is not a font.
FontStrip RenderFontStrip(const Fonts& fonts, const std::string& name);

}  // namespace j7::artwork

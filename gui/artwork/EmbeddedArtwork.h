#pragma once
// The editor's artwork, built into the program: every interface image as PNG bytes, found by its name
// (case-sensitive, without ".png"), and the glyph metrics that belong to each bitmap-font strip.
// The images are generated during the build by tools/artwork from its manifest.

#include <cstddef>
#include <string_view>

namespace j7::artwork {

struct ImageData {
  const unsigned char* data = nullptr;  // null when there is no image of that name
  std::size_t size = 0;
};

// Any thread; the table is constant data.
ImageData FindImage(std::string_view name);

// Glyph metrics of a bitmap font whose strip is the image of the same name.
struct FontMetrics {
  const char* name;
  int widths[128];    // columns of each glyph cell that are drawn
  int advances[128];  // pen movement after each glyph
  int cellHeight;
  int textHeight;
};

// Null for a name that is not a font.
const FontMetrics* FindFontMetrics(std::string_view name);

std::size_t ImageCount();
std::string_view ImageName(std::size_t index);  // in name order
// The image's file name ("Knob_Meter.png"), in static storage, for registries keyed by file name; null past the end.
const char* ImageFileName(std::size_t index);
std::size_t FontCount();
const FontMetrics& FontAt(std::size_t index);  // in the order the editor registers the fonts

}  // namespace j7::artwork

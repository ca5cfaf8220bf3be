#pragma once
// The tables the generated source defines; only the lookup and the generated source include this.

#include "gui/artwork/EmbeddedArtwork.h"

namespace j7::artwork::detail {

struct ImageEntry {
  const char* name;
  const char* fileName;  // name + ".png", as a resource folder would hold it
  const char* bytes;
  std::size_t size;
};

extern const ImageEntry kImages[];  // sorted by name
extern const std::size_t kImageCount;
extern const FontMetrics kFonts[];
extern const std::size_t kFontCount;

}  // namespace j7::artwork::detail

/*
 * Finds built-in images by binary search and font metrics by a linear scan, and hands out pointers
 * into the constant tables without copying.
 */
#include "gui/artwork/EmbeddedArtwork.h"

#include "gui/artwork/EmbeddedArtworkTable.h"

#include <algorithm>

namespace j7::artwork {

ImageData FindImage(std::string_view name) {
  const detail::ImageEntry* end = detail::kImages + detail::kImageCount;
  // The search needs kImages sorted by name. It stops at the first entry not less than the name,
  // which may be a different image, so equality is checked afterwards.
  const detail::ImageEntry* it = std::lower_bound(
      detail::kImages, end, name, [](const detail::ImageEntry& e, std::string_view n) { return e.name < n; });
  if (it == end || it->name != name) return {};
  return {reinterpret_cast<const unsigned char*>(it->bytes), it->size};
}

const FontMetrics* FindFontMetrics(std::string_view name) {
  for (std::size_t i = 0; i < detail::kFontCount; ++i) {
    if (detail::kFonts[i].name == name) return &detail::kFonts[i];
  }
  return nullptr;
}

std::size_t ImageCount() { return detail::kImageCount; }
std::string_view ImageName(std::size_t index) { return index < detail::kImageCount ? detail::kImages[index].name : ""; }
const char* ImageFileName(std::size_t index) {
  return index < detail::kImageCount ? detail::kImages[index].fileName : nullptr;
}
std::size_t FontCount() { return detail::kFontCount; }
// The index must be below FontCount(): a reference cannot report that there is no such font.
const FontMetrics& FontAt(std::size_t index) { return detail::kFonts[index]; }

}  // namespace j7::artwork

#pragma once
// What the generator writes: PNG bytes, the embedding source, and the contact sheet for review.

#include "tools/artwork/FontStrips.h"
#include "tools/artwork/Manifest.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace j7::artwork {

struct RenderedImage {
  std::string name;
  cairo_surface_t* surface;  // owned
  std::vector<unsigned char> png;
  const ManifestEntry* entry;   // null for font strips
  const FontMetricsData* font;  // null for images
};

std::vector<unsigned char> EncodePng(cairo_surface_t* surface);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A C++ source holding every PNG and the font metrics, in name order.
void WriteEmbeddingSource(const std::string& path, const std::vector<RenderedImage>& images,
                          const std::vector<FontMetricsData>& fonts);
void WriteContactSheet(const std::string& path, const Fonts& fonts, const std::vector<RenderedImage>& images);

}  // namespace j7::artwork

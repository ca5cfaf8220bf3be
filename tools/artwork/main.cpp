// j7_artgen: renders the editor's artwork and bitmap fonts from the manifest.
//
//   j7_artgen --manifest FILE --fonts DIR --out DIR [--source FILE] [--sheet FILE]
//
// Writes one PNG per image and font into --out, the embedding source and the contact sheet. The output depends
// only on the manifest, the DejaVu font files and the cairo and FreeType versions: two runs give identical bytes.

#include "tools/artwork/FontStrips.h"
#include "tools/artwork/Fonts.h"
#include "tools/artwork/Manifest.h"
#include "tools/artwork/Output.h"
#include "tools/artwork/Render.h"

#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
  using namespace j7::artwork;
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (!opt.count("--manifest") || !opt.count("--fonts") || !opt.count("--out")) {
    std::fprintf(stderr, "usage: %s --manifest FILE --fonts DIR --out DIR [--source FILE] [--sheet FILE]\n", argv[0]);
    return 2;
  }
  try {
    Fonts fonts(opt["--fonts"]);
    std::vector<ManifestEntry> entries = ReadManifest(opt["--manifest"]);
    std::vector<FontMetricsData> metrics;
    std::vector<RenderedImage> images;
    std::set<std::string> fontNames(FontNames().begin(), FontNames().end());
    metrics.reserve(FontNames().size());
    for (const std::string& name : FontNames()) {
      FontStrip strip = RenderFontStrip(fonts, name);
      metrics.push_back(strip.metrics);
      images.push_back({name, strip.surface, {}, nullptr, nullptr});
    }
    for (size_t i = 0; i < metrics.size(); ++i) images[i].font = &metrics[i];
    for (const ManifestEntry& e : entries) {
      if (fontNames.count(e.name)) throw std::runtime_error("the manifest lists the font " + e.name + " as an image");
      images.push_back({e.name, RenderEntry(fonts, e), {}, &e, nullptr});
    }
    for (RenderedImage& image : images) {
      image.png = EncodePng(image.surface);
      WriteFile(opt["--out"] + "/" + image.name + ".png", image.png);
    }
    if (opt.count("--source")) WriteEmbeddingSource(opt["--source"], images, metrics);
    if (opt.count("--sheet")) WriteContactSheet(opt["--sheet"], fonts, images);
    for (RenderedImage& image : images) cairo_surface_destroy(image.surface);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "j7_artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}

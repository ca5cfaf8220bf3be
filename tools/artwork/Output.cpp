#include "tools/artwork/Output.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace j7::artwork {

std::vector<unsigned char> EncodePng(cairo_surface_t* surface) {
  std::vector<unsigned char> bytes;
  auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface, sink, &bytes) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("PNG encoding failed");
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteEmbeddingSource(const std::string& path, const std::vector<RenderedImage>& images,
                          const std::vector<FontMetricsData>& fonts) {
  std::vector<const RenderedImage*> sorted;
  for (const RenderedImage& image : images) sorted.push_back(&image);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });

  std::string s;
  s += "// Generated during the build by tools/artwork: j7_artgen --manifest tools/artwork/manifest.txt --source <this "
       "file>; do not edit.\n";
  s += "#include \"gui/artwork/EmbeddedArtworkTable.h\"\n\nnamespace j7::artwork::detail {\n\nnamespace {\n";
  char buf[8];
  for (size_t i = 0; i < sorted.size(); ++i) {
    s += "const char kImage" + std::to_string(i) + "[] =\n\"";
    size_t column = 0;
    for (unsigned char byte : sorted[i]->png) {
      std::snprintf(buf, sizeof buf, "\\%03o", byte);
      s += buf;
      if (++column == 40) {
        s += "\"\n\"";
        column = 0;
      }
    }
    s += "\";\n";
  }
  s += "}  // namespace\n\nextern const ImageEntry kImages[] = {\n";
  for (size_t i = 0; i < sorted.size(); ++i) {
    s += "    {\"" + sorted[i]->name + "\", \"" + sorted[i]->name + ".png\", kImage" + std::to_string(i) +
         ", sizeof(kImage" + std::to_string(i) + ") - 1},\n";
  }
  s += "};\nextern const size_t kImageCount = " + std::to_string(sorted.size()) + ";\n\n";
  s += "extern const FontMetrics kFonts[] = {\n";
  for (const FontMetricsData& m : fonts) {
    s += "    {\"" + m.name + "\",\n     {";
    for (int c = 0; c < 128; ++c) s += std::to_string(m.widths[c]) + (c < 127 ? "," : "");
    s += "},\n     {";
    for (int c = 0; c < 128; ++c) s += std::to_string(m.advances[c]) + (c < 127 ? "," : "");
    s += "},\n     " + std::to_string(m.cellHeight) + ", " + std::to_string(m.textHeight) + "},\n";
  }
  s += "};\nextern const size_t kFontCount = " + std::to_string(fonts.size()) +
       ";\n\n}  // namespace j7::artwork::detail\n";
  WriteFile(path, std::vector<unsigned char>(s.begin(), s.end()));
}

}  // namespace j7::artwork

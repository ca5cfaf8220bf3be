#include "tools/artwork/Render.h"

#include <stdexcept>

namespace j7::artwork {

cairo_surface_t* RenderEntry(const Fonts& fonts, const ManifestEntry& entry) {
  static const std::map<std::string, Painter> painters = [] {
    std::map<std::string, Painter> p;
    RegisterPanelPainters(p);
    RegisterControlPainters(p);
    RegisterPicturePainters(p);
    return p;
  }();
  auto it = painters.find(entry.kind);
  if (it == painters.end()) {
    throw std::runtime_error("line " + std::to_string(entry.line) + ": unknown kind " + entry.kind);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.Height());
  cairo_t* cr = cairo_create(surface);
  for (int f = 0; f < entry.frames; ++f) {
    cairo_save(cr);
    cairo_translate(cr, 0, f * entry.frameHeight);
    cairo_rectangle(cr, 0, 0, entry.width, entry.frameHeight);
    cairo_clip(cr);
    it->second(Frame{cr, fonts, entry, f, entry.width, entry.frameHeight});
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace j7::artwork

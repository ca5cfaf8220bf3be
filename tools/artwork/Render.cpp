/*
 * Looks up the painter for an entry's kind and calls it once per frame, stacking the frames
 * downwards in one surface.
 */
#include "tools/artwork/Render.h"

#include <algorithm>
#include <stdexcept>

namespace j7::artwork {

std::string FrameLabel(const Frame& f) {
  std::vector<std::string> labels = f.entry.ListArg("labels");
  if (labels.empty()) return f.entry.Arg("label");
  // Two labels over four frames give items 0, 1, 1, 1; the empty check above keeps size() - 1 from
  // wrapping.
  return labels[std::min<size_t>(f.index, labels.size() - 1)];
}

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
    // Restoring after each frame undoes its offset and clip, and any line or font settings the
    // painter changed.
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

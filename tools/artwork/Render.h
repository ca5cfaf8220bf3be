#pragma once
// Renders one manifest entry into an image surface: each kind of picture has a painter that draws one frame.

#include "tools/artwork/Fonts.h"
#include "tools/artwork/Manifest.h"

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace j7::artwork {

// What a painter gets: a context translated and clipped to one frame of w × h pixels.
struct Frame {
  cairo_t* cr;
  const Fonts& fonts;
  const ManifestEntry& entry;
  int index;
  int w, h;
};

using Painter = std::function<void(const Frame&)>;

// The frame's own entry of the "labels" list (the last one for frames beyond it), else the "label" argument.
std::string FrameLabel(const Frame& f);

// Painters by kind; each Register function adds its group.
void RegisterPanelPainters(std::map<std::string, Painter>& painters);
void RegisterControlPainters(std::map<std::string, Painter>& painters);
void RegisterPicturePainters(std::map<std::string, Painter>& painters);

// Throws for an unknown kind. The caller owns the surface.
cairo_surface_t* RenderEntry(const Fonts& fonts, const ManifestEntry& entry);

}  // namespace j7::artwork

#pragma once
// The DejaVu faces the artwork is drawn with, loaded from files so that no font configuration of the machine
// can change the output.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace j7::artwork {

enum class Face { Sans, SansBold, Mono };

class Fonts {
public:
  // fontDir holds DejaVuSans.ttf, DejaVuSans-Bold.ttf and DejaVuSansMono.ttf; throws when one is missing.
  explicit Fonts(const std::string& fontDir);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  FT_Face Ft(Face face) const { return m_ft[static_cast<int>(face)]; }
  cairo_font_face_t* Cairo(Face face) const { return m_cairo[static_cast<int>(face)]; }

private:
  FT_Library m_library = nullptr;
  FT_Face m_ft[3] = {};
  cairo_font_face_t* m_cairo[3] = {};
};

}  // namespace j7::artwork

#include "tools/artwork/Fonts.h"

#include <cairo-ft.h>

#include <stdexcept>

namespace j7::artwork {

namespace {
const char* const kFiles[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};
}

Fonts::Fonts(const std::string& fontDir) {
  if (FT_Init_FreeType(&m_library) != 0) throw std::runtime_error("FreeType does not start");
  for (int i = 0; i < 3; ++i) {
    std::string path = fontDir + "/" + kFiles[i];
    if (FT_New_Face(m_library, path.c_str(), 0, &m_ft[i]) != 0) throw std::runtime_error("cannot load " + path);
    m_cairo[i] = cairo_ft_font_face_create_for_ft_face(m_ft[i], 0);
    // cairo may keep the face in its caches after we drop it, so the FreeType face goes with the cairo face.
    static cairo_user_data_key_t key;
    cairo_font_face_set_user_data(m_cairo[i], &key, m_ft[i],
                                  [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
  }
}

Fonts::~Fonts() {
  for (int i = 0; i < 3; ++i) {
    if (m_cairo[i]) cairo_font_face_destroy(m_cairo[i]);
  }
  // The library stays: faces cairo still caches need it until the process ends.
}

}  // namespace j7::artwork

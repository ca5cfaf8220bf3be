/*
 * Gives section tests a private configuration folder and a ready data image. The constructor saves
 * XDG_CONFIG_HOME before replacing it; the destructor restores or unsets it, then deletes the
 * folder. MakeGlobalSideImage copies init chunks into a zeroed buffer at fixed offsets.
 */
#include "SectionSandbox.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/tables/InitImages.h"

namespace Z6200::test {

CTempConfigHome::CTempConfigHome() {
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
    m_hadOld = true;
    m_old = old;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "j7-sections-XXXXXX").string();
  // mkdtemp writes the final name over the X characters in place.
  if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
}

CTempConfigHome::~CTempConfigHome() {
  if (m_hadOld) {
    setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::uint8_t> MakeGlobalSideImage() {
  std::vector<std::uint8_t> image(kGlobalSideImageSize, 0);
  std::memcpy(image.data(), INITCHUNK_GLOBAL, sizeof INITCHUNK_GLOBAL);
  // The regions abut: 27452 + 12824 * 144 is 1874108, where the motions start, and 12288 * 16 more
  // gives the image size, 2070716.
  for (unsigned kit = 0; kit < 144; ++kit) {
    std::memcpy(image.data() + 27452 + 12824 * kit, INITCHUNK_DRUMKIT, sizeof INITCHUNK_DRUMKIT);
  }
  for (unsigned motion = 0; motion < 16; ++motion) {
    std::memcpy(image.data() + 1874108 + 12288 * motion, INITCHUNK_FMOTION, sizeof INITCHUNK_FMOTION);
  }
  return image;
}

}  // namespace Z6200::test

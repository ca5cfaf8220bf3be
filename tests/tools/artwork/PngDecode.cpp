/*
 * Turns PNG bytes into four-byte RGBA pixels through libpng's simplified read API, and loads whole
 * files as byte vectors.
 */
#include "tools/artwork/PngDecode.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace j7::artwork::test {

bool DecodePng(const unsigned char* data, size_t size, Rgba& out) {
  out = {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Set between the two read calls, this makes libpng convert palette, grey or 16-bit images, so
  // 10x20 pixels need 800 bytes.
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    out = {};
    return false;
  }
  return true;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace j7::artwork::test

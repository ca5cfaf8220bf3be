#pragma once
// Decodes PNG bytes with libpng alone, so the artwork can be checked without the GUI's own loader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace j7::artwork::test {

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // straight RGBA, rows from the top
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// False (and an empty image) when the bytes are not a PNG.
bool DecodePng(const unsigned char* data, size_t size, Rgba& out);
std::vector<unsigned char> ReadBytes(const std::string& path);

}  // namespace j7::artwork::test

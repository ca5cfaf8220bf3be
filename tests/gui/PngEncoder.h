#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes PNG files in memory with libpng, so tests make every kind of image they need instead of
// carrying binary fixtures.
struct TestPng {
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int depth = 8;
  int width = 1;
  int height = 1;
  bool interlaced = false;
  // width * height * channels samples, row by row, each at most (1 << depth) - 1.
  std::vector<uint16_t> samples;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;             // tRNS of a palette image
  std::optional<png_color_16> transparentColor;  // tRNS of a grey or RGB image
};

std::vector<unsigned char> EncodePng(const TestPng& png);

// A chunk with its length and CRC, for hand-made files.
std::vector<unsigned char> PngChunk(const char type[4], const std::vector<unsigned char>& data);
// The PNG signature followed by an IHDR of the given fields.
std::vector<unsigned char> PngHeader(uint32_t width, uint32_t height, int depth, int colorType);

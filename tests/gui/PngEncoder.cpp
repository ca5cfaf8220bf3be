/*
 * Makes PNG files as byte vectors, in two ways. EncodePng packs the samples into rows, hands them
 * to libpng and collects the output through a write callback. PngChunk and PngHeader lay out the
 * bytes by hand, so a test can also build files whose header promises more than they contain. No
 * state is kept between calls.
 */
#include "gui/PngEncoder.h"

#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace {

int Channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette images both have one sample per pixel.
    default: return 1;
  }
}

// Packs one row of samples at the image's bit depth, big-endian and most significant bits first.
std::vector<unsigned char> PackRow(const TestPng& png, int y) {
  const int perRow = png.width * Channels(png.colorType);
  // Rounds up to whole bytes: three 2-bit samples are 6 bits and take one byte. The zero fill
  // matters because small samples are merged in with OR.
  std::vector<unsigned char> row((static_cast<std::size_t>(perRow) * png.depth + 7) / 8, 0);
  for (int i = 0; i < perRow; ++i) {
    // Too few samples make at() throw, before EncodePng has created anything in libpng.
    const uint16_t v = png.samples.at(static_cast<std::size_t>(y) * perRow + i);
    if (png.depth == 16) {
      row[2 * i] = static_cast<unsigned char>(v >> 8);
      row[2 * i + 1] = static_cast<unsigned char>(v);
    } else if (png.depth == 8) {
      row[i] = static_cast<unsigned char>(v);
    } else {
      const int bit = i * png.depth;
      // At depth 2 the samples 0, 1, 2 are shifted by 6, 4 and 2 bits, giving 0x18. A sample too
      // large for the depth would spill into its neighbour.
      row[bit / 8] |= static_cast<unsigned char>(v << (8 - png.depth - bit % 8));
    }
  }
  return row;
}

void Append(png_structp png, png_bytep data, std::size_t size) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<unsigned char> EncodePng(const TestPng& image) {
  std::vector<unsigned char> out;
  std::vector<std::vector<unsigned char>> rows;
  for (int y = 0; y < image.height; ++y) rows.push_back(PackRow(image, y));
  std::vector<png_bytep> rowPointers;
  // These pointers lead into rows, which must stay unchanged until the image is written.
  for (auto& row : rows) rowPointers.push_back(row.data());

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero result. The vectors were built
  // before this point, so the throw destroys them as usual.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the test image");
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  // The header fields come first; the palette and transparency set below are written with them by
  // png_write_info, ahead of the pixels.
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), image.depth,
               image.colorType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  if (!image.paletteAlpha.empty())
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
  if (image.transparentColor) {
    png_color_16 color = *image.transparentColor;
    png_set_tRNS(png, info, nullptr, 0, &color);
  }
  png_write_info(png, info);
  // Takes the whole image at once, since for an interlaced one libpng goes over the rows several
  // times.
  png_write_image(png, rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<unsigned char> PngChunk(const char type[4], const std::vector<unsigned char>& data) {
  std::vector<unsigned char> chunk;
  const auto size = static_cast<uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<unsigned char>(size >> shift));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the four length bytes, hence the offset of 4.
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<unsigned char>(crc >> shift));
  return chunk;
}

std::vector<unsigned char> PngHeader(uint32_t width, uint32_t height, int depth, int colorType) {
  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> ihdr;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<unsigned char>(v >> shift));
  // The three zeros are the compression method, the filter method and no interlacing, which bring
  // the data to 13 bytes.
  ihdr.insert(ihdr.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colorType), 0, 0, 0});
  const auto chunk = PngChunk("IHDR", ihdr);
  file.insert(file.end(), chunk.begin(), chunk.end());
  return file;
}

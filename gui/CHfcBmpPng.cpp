// PNG loading of CHfcBmp: interface images by name, files, and bytes in memory.

#include "gui/CHfcBmp.h"
#include "gui/HfcImageResources.h"
#include "platform/HfcSystem.h"

#include <cairo.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The bytes libpng reads; the whole file is in memory and every read is checked against its end.
struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->pos) png_error(png, "read past the end of the data");
  std::memcpy(out, source->data + source->pos, count);
  source->pos += count;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  HfcDebugPrintf("PNG decoding failed: %s", message);
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

int ChannelsOf(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

// Deflate cannot compress better than 1032:1, so a file shorter than its filtered rows / 1032 is
// truncated whatever it claims; refusing it before Create keeps a few hostile bytes from
// allocating gigabytes of pixels.
bool CanHoldPixels(png_uint_32 width, png_uint_32 height, int depth, int colorType, std::size_t fileSize) {
  const uint64_t rowBits =
      uint64_t{width} * static_cast<uint64_t>(ChannelsOf(colorType)) * static_cast<uint64_t>(depth);
  const uint64_t filtered = uint64_t{height} * (1 + (rowBits + 7) / 8);
  return filtered / 1032 <= fileSize;
}

// How the decoder gets its bitmap's pixel store (transparent) for the size the header gives.
using MakeStore = uint8_t* (CHfcBmp::*)(int width, int height);

// Reads the header, sets the transforms and makes the bitmap's store. Null for images it does not take.
uint8_t* BeginBody(png_structp png, png_infop info, CHfcBmp* bmp, MakeStore make, std::size_t fileSize) {
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!CanHoldPixels(width, height, depth, colorType, fileSize)) return nullptr;

  // Into 0xAARRGGBB words: memory order blue, green, red, alpha; alpha straight from the file.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (depth > 8) png_set_strip_16(png);
  if ((colorType & ~PNG_COLOR_MASK_ALPHA) == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) return nullptr;

  return (bmp->*make)(static_cast<int>(width), static_cast<int>(height));
}

// Everything between setjmp and the end of the decode; an error anywhere in it longjmps back to
// DecodeGuarded. Returns false for images it does not take.
bool DecodeBody(png_structp png, png_infop info, CHfcBmp* bmp, MakeStore make, std::vector<png_bytep>* rows,
                std::size_t fileSize) {
  uint8_t* base = BeginBody(png, info, bmp, make, fileSize);
  if (!base) return false;
  const auto height = static_cast<png_uint_32>(bmp->m_height);
  bmp->Prefault();
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    (*rows)[y] = base + std::size_t{y} * static_cast<std::size_t>(bmp->GetRowBytes());
  png_read_image(png, rows->data());
  // Reading up to IEND refuses a file cut off after its image data.
  png_read_end(png, nullptr);
  return true;
}

// Kept free of locals that change after setjmp, so a longjmp leaves nothing indeterminate.
bool DecodeGuarded(png_structp png, png_infop info, CHfcBmp* bmp, MakeStore make, std::vector<png_bytep>* rows,
                   std::size_t fileSize) {
  if (setjmp(png_jmpbuf(png))) return false;
  return DecodeBody(png, info, bmp, make, rows, fileSize);
}

bool BeginGuarded(png_structp png, png_infop info, CHfcBmp* bmp, MakeStore make, std::size_t fileSize) {
  if (setjmp(png_jmpbuf(png))) return false;
  return BeginBody(png, info, bmp, make, fileSize) != nullptr;
}

// A whole PNG file into the store `make` gives; false for a file it does not take.
bool DecodeWhole(const unsigned char* data, std::size_t length, CHfcBmp* bmp, MakeStore make) {
  if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource source{data, length, 0};
  png_set_read_fn(png, &source, ReadFromMemory);
  png_set_user_limits(png, CHfcBmp::kMaxSize, CHfcBmp::kMaxSize);
  std::vector<png_bytep> rows;
  bool ok = false;
  try {
    ok = DecodeGuarded(png, info, bmp, make, &rows, length);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// Rows from to end (exclusive) of a decoding begun with BeginGuarded, and with the last row the
// end of the file (which refuses a file cut off after its image data).
bool ReadRowsGuarded(png_structp png, uint8_t* base, std::size_t rowBytes, int from, int end, bool last) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = from; y < end; ++y) png_read_row(png, base + static_cast<std::size_t>(y) * rowBytes, nullptr);
  if (last) png_read_end(png, nullptr);
  return true;
}

// The interface image "<name>.png" among the resources.
bool FindNamedImage(const char* name, tagHfcImageResource* resource) {
  if (!name) return false;
  char fileName[256];
  std::snprintf(fileName, sizeof fileName, "%s.png", name);
  return HfcFindImageResource(fileName, resource);
}

// The size a PNG's header gives: the signature, then the IHDR chunk with width and height.
bool ReadPngSize(const unsigned char* data, std::size_t length, png_uint_32* width, png_uint_32* height) {
  if (!data || length < 24 || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const auto word = [data](std::size_t at) {
    return (png_uint_32{data[at]} << 24) | (png_uint_32{data[at + 1]} << 16) | (png_uint_32{data[at + 2]} << 8) |
           png_uint_32{data[at + 3]};
  };
  *width = word(16);
  *height = word(20);
  return true;
}

}  // namespace

bool CHfcBmp::LoadPNGOnFirstUse(const char* name) {
  Destroy();
  tagHfcImageResource resource;
  if (!FindNamedImage(name, &resource)) return false;
  if (!resource.data) return !resource.path.empty() && LoadPNGFromFile(resource.path.c_str(), nullptr, 0);
  png_uint_32 width = 0, height = 0;
  if (!ReadPngSize(resource.data, resource.size, &width, &height) || width < 1 || height < 1 || width > kMaxSize ||
      height > kMaxSize)
    return false;
  m_width = static_cast<int>(width);
  m_height = static_cast<int>(height);
  m_rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, m_width);
  m_preMultiplied = false;
  m_pendingData = resource.data;
  m_pendingSize = resource.size;
  m_pendingOwner = std::move(resource.owner);
  // Measured only: the first lock decodes it.
  m_readyRows.store(0, std::memory_order_release);
  return true;
}

struct CHfcBmp::PngRows {
  PngSource source{};
  std::shared_ptr<const void> owner;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int decoded = 0;  // rows decoded so far
  ~PngRows() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void CHfcBmp::PngRowsDelete::operator()(PngRows* rows) const { delete rows; }

void CHfcBmp::BeginPendingRows() {
  // Interlaced rows come in passes over the whole image: those are decoded whole.
  if (m_pendingSize < 29 || m_pendingData[28] != 0) {
    DecodePending();
    return;
  }
  std::unique_ptr<PngRows, PngRowsDelete> rows(new (std::nothrow) PngRows);
  if (!rows) {
    DecodePending();
    return;
  }
  rows->source = {m_pendingData, m_pendingSize, 0};
  rows->owner = m_pendingOwner;
  rows->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (rows->png) rows->info = png_create_info_struct(rows->png);
  if (!rows->info) {
    DecodePending();
    return;
  }
  png_set_read_fn(rows->png, &rows->source, ReadFromMemory);
  png_set_user_limits(rows->png, kMaxSize, kMaxSize);
  bool ok = false;
  try {
    ok = BeginGuarded(rows->png, rows->info, this, &CHfcBmp::MeasuredStore, rows->source.size);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    DropFailedDecode();
    return;
  }
  // The decoder holds the bytes from here on.
  m_rows = std::move(rows);
  m_pendingData = nullptr;
  m_pendingSize = 0;
  m_pendingOwner.reset();
}

void CHfcBmp::DecodeRows(int rows) {
  const int end = std::clamp(rows, 0, m_height);
  if (end <= m_rows->decoded) return;
  PrefaultRows(m_rows->decoded, end);
  const bool last = end == m_height;
  bool ok = false;
  try {
    ok = ReadRowsGuarded(m_rows->png, m_pixels, static_cast<std::size_t>(m_rowBytes), m_rows->decoded, end, last);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  m_rows->decoded = end;
  if (!ok)
    DropFailedDecode();
  else if (last)
    m_rows.reset();
}

void CHfcBmp::DecodePending() {
  if (!DecodeWhole(m_pendingData, m_pendingSize, this, &CHfcBmp::MeasuredStore)) {
    DropFailedDecode();
    return;
  }
  m_pendingData = nullptr;
  m_pendingSize = 0;
  m_pendingOwner.reset();
}

void CHfcBmp::DecodeFirstUse(int rows, bool whole) {
  const std::lock_guard<std::mutex> lock(m_decodeLock);
  if (!m_pixels && m_pendingData) {
    if (whole)
      DecodePending();
    else
      BeginPendingRows();
  }
  if (m_rows) DecodeRows(whole ? m_height : rows);
  m_readyRows.store(m_rows ? m_rows->decoded : kAllRows, std::memory_order_release);
}

bool CHfcBmp::LoadPNGFromMemory(const unsigned char* data, std::size_t length) {
  Destroy();
  if (DecodeWhole(data, length, this, &CHfcBmp::NewStore)) return true;
  Destroy();
  return false;
}

bool CHfcBmp::LoadPNGFromFile(const char* path, unsigned char* buffer, unsigned long size) {
  Destroy();
  if (!path) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  struct stat info {};
  bool ok = false;
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
    const auto fileSize = static_cast<std::size_t>(info.st_size);
    std::unique_ptr<unsigned char[]> owned;
    unsigned char* data = buffer;
    if (!buffer || fileSize > 0xFFFFFFFFu || size < fileSize) {
      owned.reset(new (std::nothrow) unsigned char[fileSize ? fileSize : 1]);
      data = owned.get();
    }
    if (data && std::fread(data, 1, fileSize, file) == fileSize) ok = LoadPNGFromMemory(data, fileSize);
  }
  std::fclose(file);
  return ok;
}

bool CHfcBmp::LoadPNG(const char* name, unsigned char*, unsigned long) {
  Destroy();
  tagHfcImageResource resource;
  if (!FindNamedImage(name, &resource)) return false;
  if (resource.data) return LoadPNGFromMemory(resource.data, resource.size);
  if (!resource.path.empty()) return LoadPNGFromFile(resource.path.c_str(), nullptr, 0);
  return false;
}

/*
 * Manages a bitmap's pixel memory, hands out counted pointers to it and runs pixel operations on
 * it. Creating a bitmap empties it first, then takes a store from the heap or from mmap;
 * m_mappedBytes records which, so that the release matches. The lock methods compare m_readyRows
 * with the rows wanted and run the first-use decoder when it falls short. The lock count does not
 * hold the store: FreePixels releases it whatever the count is.
 */
#include "gui/CHfcBmp.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A length of 0 means a heap store, and also an empty bitmap, since free accepts null.
void ReleaseStore(uint8_t* pixels, std::size_t mappedBytes) {
  if (mappedBytes != 0)
    munmap(pixels, mappedBytes);
  else
    std::free(pixels);
}

}  // namespace

CHfcBmp::~CHfcBmp() {
  FreePixels();
  // FreePixels leaves the retired store alone, so it is released here.
  ReleaseStore(m_retiredPixels, m_retiredMappedBytes);
}

void CHfcBmp::FreePixels() {
  ReleaseStore(m_pixels, m_mappedBytes);
  m_mappedBytes = 0;
  m_pixels = nullptr;
  m_pendingData = nullptr;
  m_pendingSize = 0;
  m_pendingOwner.reset();
  m_rows.reset();
  m_width = 0;
  m_height = 0;
  m_rowBytes = 0;
  m_lockCount = 0;
  // With all rows marked ready, a lock on the empty bitmap skips the decoder and gets null.
  m_readyRows.store(kAllRows, std::memory_order_release);
}

// Both sources give zeroed memory, which is transparent black. The limit is 131072 bytes: 181 x
// 181 pixels (131044 bytes) come from the heap, 182 x 182 (132496) are mapped. The old store must
// be gone already, because m_pixels is simply overwritten.
bool CHfcBmp::AllocateStore(std::size_t bytes) {
  if (bytes >= kMappedBytes) {
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    m_pixels = static_cast<uint8_t*>(mapped);
    m_mappedBytes = bytes;
  } else {
    m_pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!m_pixels) return false;
  }
  return true;
}

bool CHfcBmp::Create(int width, int height) {
  FreePixels();
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return false;
  const int rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  // Cairo answers -1 for a width it cannot handle, which this test also catches.
  if (rowBytes < width * 4) return false;
  if (!AllocateStore(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height))) return false;
  m_width = width;
  m_height = height;
  m_rowBytes = rowBytes;
  // New pixels are straight whatever the old ones were; a stale flag would send a freshly
  // loaded image down the premultiplied blend.
  m_preMultiplied = false;
  return true;
}

uint8_t* CHfcBmp::NewStore(int width, int height) { return Create(width, height) ? m_pixels : nullptr; }

uint8_t* CHfcBmp::MeasuredStore(int width, int height) {
  // The header read when the image was measured said otherwise: a damaged file.
  if (m_pixels || width != m_width || height != m_height) return nullptr;
  return AllocateStore(static_cast<std::size_t>(m_rowBytes) * static_cast<std::size_t>(m_height)) ? m_pixels : nullptr;
}

void CHfcBmp::Prefault() {
#ifdef MADV_POPULATE_WRITE
  // Kernels without the advice refuse it: the pages then come one fault at a time.
  if (m_mappedBytes != 0) madvise(m_pixels, m_mappedBytes, MADV_POPULATE_WRITE);
#endif
}

void CHfcBmp::PrefaultRows(int from, int end) {
#ifdef MADV_POPULATE_WRITE
  if (m_mappedBytes == 0 || end <= from) return;
  // Whole pages only: the advice wants a page-aligned start.
  const std::size_t page = 4096;
  // Rounds down to a page start: row 20 at 400 bytes a row begins at 8000, so the advice starts at
  // 4096. Rows already decoded in that page keep their contents.
  const std::size_t first = static_cast<std::size_t>(from) * static_cast<std::size_t>(m_rowBytes) / page * page;
  const std::size_t last =
      std::min(m_mappedBytes, static_cast<std::size_t>(end) * static_cast<std::size_t>(m_rowBytes));
  if (last > first) madvise(m_pixels + first, last - first, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)end;
#endif
}

bool CHfcBmp::Destroy() {
  // An image measured but not decoded has no store yet, but still counts.
  const bool had = m_pixels != nullptr || m_pendingData != nullptr;
  FreePixels();
  return had;
}

bool CHfcBmp::Resize(int width, int height) {
  Destroy();
  return Create(width, height);
}

bool CHfcBmp::Load(const char* name) {
  Destroy();
  return LoadPNG(name, nullptr, 0);
}

uint8_t* CHfcBmp::LockPixels() {
  // The acquire pairs with the decoder's release store, so rows reported ready are seen fully
  // written.
  if (m_readyRows.load(std::memory_order_acquire) != kAllRows) DecodeFirstUse(kAllRows, true);
  return LockDecoded();
}

uint8_t* CHfcBmp::LockPixelRows(int rows) {
  const int ready = m_readyRows.load(std::memory_order_acquire);
  // The test for 0 matters when rows is 0 too: decoding must have begun for there to be a store to
  // return. With 40 rows ready, a request for 30 goes straight on and one for 64 decodes further.
  if (ready == 0 || rows > ready) DecodeFirstUse(rows, false);
  return LockDecoded();
}

uint8_t* CHfcBmp::LockDecoded() {
  if (!m_pixels) return nullptr;
  // Only a successful lock is counted, so a null result needs no unlock.
  m_lockCount.fetch_add(1, std::memory_order_relaxed);
  return m_pixels;
}

void CHfcBmp::DropFailedDecode() {
  ReleaseStore(m_retiredPixels, m_retiredMappedBytes);
  // The store moves aside before Destroy, which would otherwise free it under a reader.
  m_retiredPixels = m_pixels;
  m_retiredMappedBytes = m_mappedBytes;
  m_pixels = nullptr;
  m_mappedBytes = 0;
  // Destroy zeroes the count, but locks taken earlier will still be unlocked, so it is put back.
  const int lockCount = m_lockCount;
  Destroy();
  m_lockCount = lockCount;
}

void CHfcBmp::UnlockPixels() {
  int count = m_lockCount.load(std::memory_order_relaxed);
  // A failed exchange reloads count, and the loop stops at 0, so an extra unlock cannot make it
  // negative.
  while (count > 0 && !m_lockCount.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
  }
}

uint32_t CHfcBmp::GetPixel(int x, int y) {
  // The size is known once an image is measured, so a point outside never starts a decode; one
  // inside decodes the whole image.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  uint8_t* base = LockPixels();
  if (!base) return 0;
  uint32_t pixel;
  std::memcpy(&pixel, base + static_cast<std::size_t>(y) * m_rowBytes + static_cast<std::size_t>(x) * 4, 4);
  UnlockPixels();
  return pixel;
}

void CHfcBmp::MakeAlphaPreMultiplied() {
  if (m_preMultiplied) return;
  uint8_t* base = LockPixels();
  if (!base) return;
  for (int y = 0; y < m_height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<std::size_t>(y) * m_rowBytes);
    for (int x = 0; x < m_width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      // Using a + 1 keeps opaque colours exact: 255 gives c * 256 >> 8 = c, while colour 200 at
      // alpha 128 gives 200 * 129 >> 8 = 100.
      const uint32_t r = (((p >> 16) & 0xFF) * (a + 1)) >> 8;
      const uint32_t g = (((p >> 8) & 0xFF) * (a + 1)) >> 8;
      const uint32_t b = ((p & 0xFF) * (a + 1)) >> 8;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  UnlockPixels();
  // Set only after the pass, since a second one would darken the colours again.
  m_preMultiplied = true;
}

void CHfcBmp::FilterColor(uint32_t argb, CHfcBmp* source, int srcX, int srcY) {
  if (!source) return;
  uint8_t* dst = LockPixels();
  if (!dst) return;
  uint8_t* src = source->LockPixels();
  if (!src) {
    UnlockPixels();
    return;
  }
  // Subtracting also rejects a source smaller than this bitmap, as the limit turns negative. A
  // 64-wide source and a 16-wide target allow srcX up to 48.
  const bool fits = srcX >= 0 && srcY >= 0 && srcX <= source->m_width - m_width && srcY <= source->m_height - m_height;
  if (!fits) {
    for (int y = 0; y < m_height; ++y)
      std::memset(dst + static_cast<std::size_t>(y) * m_rowBytes, 0, static_cast<std::size_t>(m_width) * 4);
  } else {
    const uint32_t fb = argb & 0xFF, fg = (argb >> 8) & 0xFF, fr = (argb >> 16) & 0xFF, fa = argb >> 24;
    for (int y = 0; y < m_height; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<std::size_t>(y) * m_rowBytes);
      const auto* in =
          reinterpret_cast<const uint32_t*>(src + static_cast<std::size_t>(srcY + y) * source->m_rowBytes) + srcX;
      for (int x = 0; x < m_width; ++x) {
        const uint32_t s = in[x];
        // Each product stays below 256 after the shift, so no byte spills into its neighbour. A
        // factor of 255 is not quite neutral: 255 * 255 >> 8 is 254.
        out[x] = (((fa * (s >> 24)) >> 8) << 24) | (((fr * ((s >> 16) & 0xFF)) >> 8) << 16) |
                 (((fg * ((s >> 8) & 0xFF)) >> 8) << 8) | ((fb * (s & 0xFF)) >> 8);
      }
    }
  }
  source->UnlockPixels();
  UnlockPixels();
}

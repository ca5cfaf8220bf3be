#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// A 32-bit bitmap: the pixel store of interface images, glyph strips and back buffers.
//
// Pixel (x, y) is the 32-bit word at row y, column x: 0xAARRGGBB with straight alpha (memory
// holds blue, green, red, alpha). Rows run top to bottom, GetRowBytes() apart; the row bytes are
// those cairo asks for, so a window context can hand the pixels to cairo without repacking.
//
// One thread makes, loads and frees a bitmap. An image loaded for first use may be shared: any
// thread may then lock, read and draw it at once with others, its decoding made under a lock of
// its own (the first lock of each part decodes it; a lock of rows decoded already takes no lock).
class CHfcBmp {
public:
  static constexpr int kMaxSize = 32767;

  CHfcBmp() = default;
  virtual ~CHfcBmp();
  CHfcBmp(const CHfcBmp&) = delete;
  CHfcBmp& operator=(const CHfcBmp&) = delete;

  // Frees any pixels and makes width x height pixels of transparent black. False (and empty)
  // for sizes outside 1..kMaxSize or when memory runs out.
  virtual bool Create(int width, int height);
  // Empties the bitmap, then loads the interface image "<name>.png" from the plug-in's
  // resources. The buffer and size are not used.
  virtual bool Load(const char* name);
  virtual bool LoadPNG(const char* name, unsigned char* buffer = nullptr, unsigned long size = 0);
  // Decodes a complete PNG file of `length` bytes. Untrusted input: any decoding error, and any
  // read past `length`, gives false and an empty bitmap.
  virtual bool LoadPNGFromMemory(const unsigned char* data, std::size_t length);
  // Reads the whole file (into `buffer` when it is given and large enough), then decodes it.
  virtual bool LoadPNGFromFile(const char* path, unsigned char* buffer = nullptr, unsigned long size = 0);
  // As LoadPNG, except that an image held in memory is only measured now (its header read and its
  // size checked) and decoded when its pixels are first locked: a cache can hand out images that
  // are never drawn without decoding them. One that fails to decode then leaves the bitmap empty.
  bool LoadPNGOnFirstUse(const char* name);
  // Frees the pixels; true when there were pixels (decoded or still to decode).
  virtual bool Destroy();

  // Destroy, then Create: the contents are lost.
  bool Resize(int width, int height);

  // Makes a mapped pixel store resident in one call, for a caller about to write every pixel (a
  // decode): cheaper than a fault at the first write to each page. Nothing for a store from the heap.
  void Prefault();

  // Pointer to the first byte of row 0 (null when empty); lock counts nest. Decodes an image
  // loaded for first use.
  uint8_t* LockPixels();
  // As LockPixels, for a caller that reads rows 0 to rows - 1 only (a clipped copy): an image loaded
  // for first use is decoded that far, and further as later rows are asked for, so a strip of frames
  // stacked from the top decodes only down to the frames drawn. A decoding error met later empties
  // the bitmap then.
  uint8_t* LockPixelRows(int rows);
  void UnlockPixels();
  int GetRowBytes() const { return m_rowBytes; }

  // 0 outside the bitmap.
  uint32_t GetPixel(int x, int y);
  // Multiplies each pixel's colour by its alpha, once per bitmap.
  void MakeAlphaPreMultiplied();
  // Fills all of this bitmap with the source's pixels from (srcX, srcY) on, each byte (alpha
  // too) multiplied by the matching byte of argb: (argb byte x source byte) >> 8. When the source
  // does not hold that area this bitmap is cleared instead, so a stale glyph is never drawn.
  void FilterColor(uint32_t argb, CHfcBmp* source, int srcX, int srcY);

  bool IsPreMultiplied() const { return m_preMultiplied; }

  // Read directly by drawing code and controls.
  int m_width = 0;
  int m_height = 0;

protected:
  std::atomic<int> m_lockCount{0};
  bool m_preMultiplied = false;
  uint8_t* m_pixels = nullptr;
  int m_rowBytes = 0;

private:
  // Pixel stores from this size up are mapped pages of their own: they start as shared zero pages
  // (no clearing, nothing resident until drawn) and go back to the system when freed, however the
  // heap is fragmented.
  static constexpr std::size_t kMappedBytes = std::size_t{1} << 17;

  // The decoder of an image decoded row by row, and its input; defined with the PNG loading.
  struct PngRows;
  struct PngRowsDelete {
    void operator()(PngRows* rows) const;
  };

  static constexpr int kAllRows = INT_MAX;

  void FreePixels();
  // The pixel store, allocated and cleared; false when memory runs out.
  bool AllocateStore(std::size_t bytes);
  // The store for the decoder: a new bitmap's (Create), or that of the image measured for first use, whose
  // size fields other threads read meanwhile and which stay unwritten. Null when refused.
  uint8_t* NewStore(int width, int height);
  uint8_t* MeasuredStore(int width, int height);
  // Under the decoding lock: decodes an image loaded for first use down to `rows` (or whole), then says
  // how far the rows may be read without the lock.
  void DecodeFirstUse(int rows, bool whole);
  // Drops the pending image after a failed decoding; rows decoded earlier may still be read by another
  // thread: their store stays until the bitmap goes.
  void DropFailedDecode();
  uint8_t* LockDecoded();
  void DecodePending();
  // Starts the row by row decoding of the pending image (interlaced ones are decoded whole).
  void BeginPendingRows();
  // Decodes the rows of the started decoding up to `rows` (exclusive).
  void DecodeRows(int rows);
  // Prefault for the bytes of rows from to end (exclusive) only.
  void PrefaultRows(int from, int end);

  std::size_t m_mappedBytes = 0;  // the mapping's length; 0 for a store from the heap
  // The PNG bytes of an image measured but not decoded yet, and what keeps them alive.
  const unsigned char* m_pendingData = nullptr;
  std::size_t m_pendingSize = 0;
  std::shared_ptr<const void> m_pendingOwner;
  // The decoding under way of an image decoded only down to the rows drawn so far.
  std::unique_ptr<PngRows, PngRowsDelete> m_rows;

  std::mutex m_decodeLock;
  // Rows that may be read without the decoding lock: all (kAllRows) but for an image loaded for first use
  // not decoded that far; stored (release) once the decoder has written them.
  std::atomic<int> m_readyRows{kAllRows};
  // The store of a decoding that failed after some of its rows were read.
  uint8_t* m_retiredPixels = nullptr;
  std::size_t m_retiredMappedBytes = 0;
};

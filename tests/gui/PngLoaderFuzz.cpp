// libFuzzer target for the PNG loader, which takes untrusted bytes: any input must either decode
// into a whole bitmap or be refused with the bitmap left empty, without reading past the input.
// Run: gui_png_fuzz -dict=tests/gui/png.dict CORPUS_FOLDER

#include "gui/CHfcBmp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  CHfcBmp bmp;
  if (bmp.LoadPNGFromMemory(data, size)) {
    if (bmp.m_width < 1 || bmp.m_height < 1 || bmp.GetRowBytes() < 4 * bmp.m_width) __builtin_trap();
    // The last pixel is inside the store.
    (void)bmp.GetPixel(bmp.m_width - 1, bmp.m_height - 1);
  } else if (bmp.m_width != 0 || bmp.m_height != 0 || bmp.LockPixels() != nullptr) {
    __builtin_trap();
  }
  return 0;
}

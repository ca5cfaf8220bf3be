/*
 * Passes data between callers' raw buffers and the clipboard backend and keeps none itself.
 * GetSize and GetData each fetch the data anew.
 */
#include "gui/menus/CHfcClipboard.h"

#include <algorithm>
#include <cstring>

#include "gui/window/IHfcClipboardBackend.h"
#include "platform/HfcSystem.h"

bool CHfcClipboard::Empty() { return HfcGetClipboardBackend()->Clear(); }

bool CHfcClipboard::GetData(uint32_t type, void* buffer, long size) {
  std::vector<unsigned char> data;
  if (!HfcGetClipboardBackend()->Get(type, &data)) {
    HfcDebugPrintf("%s\n", "Failed to call GetScrapFlavorData().");
    return false;
  }
  // Copies the smaller of both sizes: of 10 bytes, a buffer of 4 gets the first 4, and the result
  // is still true.
  if (size > 0 && buffer) std::memcpy(buffer, data.data(), std::min(data.size(), static_cast<size_t>(size)));
  return true;
}

bool CHfcClipboard::SetData(uint32_t type, const void* data, long size) {
  // The size is tested before Clear, so a negative one leaves the contents alone.
  if (size < 0 || !HfcGetClipboardBackend()->Clear() ||
      !HfcGetClipboardBackend()->Put(type, data, static_cast<size_t>(size))) {
    HfcDebugPrintf("%s\n", "Failed to call PutScrapFlavor().");
    return false;
  }
  return true;
}

long CHfcClipboard::GetSize(uint32_t type) {
  std::vector<unsigned char> data;
  if (!HfcGetClipboardBackend()->Get(type, &data)) {
    HfcDebugPrintf("%s\n", "CHfcClipboard::GetSize() - Failed to call GetScrapFlavorSize().");
    // 0 means a failed fetch as well as empty data.
    return 0;
  }
  return static_cast<long>(data.size());
}

bool CHfcClipboard::IsFormatAvailable(uint32_t type) { return HfcGetClipboardBackend()->Has(type); }

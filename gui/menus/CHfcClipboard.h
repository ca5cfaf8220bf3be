#pragma once
// A thin wrapper of the system clipboard (see IHfcClipboardBackend.h for where it lives).
// Failures are printed through the debug print and reported by the result. Main (GUI) thread only.

#include <cstdint>

class CHfcClipboard {
public:
  virtual ~CHfcClipboard() = default;

  bool Open(void*) { return true; }
  bool Close() { return true; }
  bool Empty();
  // Copies up to size bytes of the format into the buffer.
  bool GetData(uint32_t type, void* buffer, long size);
  // Clears the clipboard and puts this one format.
  bool SetData(uint32_t type, const void* data, long size);
  // The format's size in bytes, 0 when it is not there.
  long GetSize(uint32_t type);
  bool IsFormatAvailable(uint32_t type);
  uint32_t RegisterType(uint32_t name) { return name; }
};

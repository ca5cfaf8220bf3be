#pragma once
// Where the clipboard (CHfcClipboard of the menus) keeps its data: the X11 CLIPBOARD selection
// (HfcClipboardX11.h) for an application on a display, or an in-process store (the default, and
// what tests use). Formats are 32-bit four-character codes. Main (GUI) thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class IHfcClipboardBackend {
public:
  virtual ~IHfcClipboardBackend() = default;
  // False when the clipboard could not be cleared.
  virtual bool Clear() = 0;
  // The clipboard holds this one format afterwards; false when it could not be put there.
  virtual bool Put(uint32_t type, const void* data, std::size_t size) = 0;
  // False when the format is not there or could not be read.
  virtual bool Get(uint32_t type, std::vector<unsigned char>* data) = 0;
  virtual bool Has(uint32_t type) = 0;
};

// The in-process store.
class CHfcClipboardMemory : public IHfcClipboardBackend {
public:
  bool Clear() override;
  bool Put(uint32_t type, const void* data, std::size_t size) override;
  bool Get(uint32_t type, std::vector<unsigned char>* data) override;
  bool Has(uint32_t type) override;

private:
  bool m_full = false;
  uint32_t m_type = 0;
  std::vector<unsigned char> m_data;
};

// The backend the clipboard uses from now on (null: the process's in-process store); returns
// the previous one. The caller keeps ownership.
IHfcClipboardBackend* HfcSetClipboardBackend(IHfcClipboardBackend* backend);
IHfcClipboardBackend* HfcGetClipboardBackend();

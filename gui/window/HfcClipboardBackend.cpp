/*
 * Keeps one typed block of bytes in memory and selects the clipboard in use. The memory clipboard
 * serves whenever no other backend is set.
 */
#include "gui/window/IHfcClipboardBackend.h"

bool CHfcClipboardMemory::Clear() {
  m_full = false;
  m_data.clear();
  return true;
}

bool CHfcClipboardMemory::Put(uint32_t type, const void* data, std::size_t size) {
  // Null is accepted with size 0, which stores an empty entry that Has still reports.
  if (!data && size) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_data.assign(bytes, bytes + size);
  m_type = type;
  m_full = true;
  return true;
}

bool CHfcClipboardMemory::Get(uint32_t type, std::vector<unsigned char>* data) {
  if (!Has(type)) return false;
  *data = m_data;
  return true;
}

bool CHfcClipboardMemory::Has(uint32_t type) { return m_full && m_type == type; }

namespace {

IHfcClipboardBackend* g_backend = nullptr;

}  // namespace

// Hands back the previous backend and deletes nothing; null returns to the memory clipboard.
IHfcClipboardBackend* HfcSetClipboardBackend(IHfcClipboardBackend* backend) {
  IHfcClipboardBackend* previous = g_backend;
  g_backend = backend;
  return previous;
}

IHfcClipboardBackend* HfcGetClipboardBackend() {
  static CHfcClipboardMemory memory;
  return g_backend ? g_backend : &memory;
}

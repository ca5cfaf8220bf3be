/*
 * Splits one caller-supplied block of memory into banks and each bank's share into equal sounds,
 * which are just pointer and size views into that block. AddBanks hands every new bank its slice
 * through Init, which passes it on to AddSounds. Copies of a sound share the same bytes, so the
 * block must outlive the lists.
 */
#include "model/Sound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Z6200 {

std::string CSoundImpl::GetName() const {
  const auto* p = static_cast<const char*>(m_pData);
  std::string name;
  if (p == nullptr) return name;
  const unsigned limit = std::min(m_size, 24u);
  for (unsigned i = 0; i < limit; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c > 0x7F) break;
    name.push_back(char(c));
  }
  return name;
}

unsigned CSoundImpl::RawGet(void* dst, unsigned offset, unsigned count) const {
  // Checked first so that m_size - offset cannot wrap; with size 10, offset 8 and count 5, 2 bytes
  // are copied.
  if (offset >= m_size) return 0;
  const unsigned n = std::min(count, m_size - offset);
  std::memcpy(dst, static_cast<const std::uint8_t*>(m_pData) + offset, n);
  return n;
}

unsigned CSoundImpl::RawPut(const void* src, unsigned offset, unsigned count) {
  if (offset >= m_size) return 0;
  const unsigned n = std::min(count, m_size - offset);
  std::memcpy(static_cast<std::uint8_t*>(m_pData) + offset, src, n);
  return n;
}

unsigned CBankImpl::Init(const char* name, unsigned count, void* data, unsigned size) {
  m_name = name != nullptr ? name : "";
  return AddSounds(count, data, size);
}

unsigned CBankImpl::AddSounds(unsigned count, void* data, unsigned size) {
  if (count == 0) return 0;
  // Rounds down: 100 bytes for 3 sounds gives 33 each, at offsets 0, 33 and 66.
  const unsigned each = size / count;
  auto* base = static_cast<std::uint8_t*>(data);
  // May reallocate, which invalidates pointers handed out earlier by GetAt.
  reserve(this->size() + count);
  for (unsigned k = 0; k < count; ++k) {
    CSoundImpl sound;
    sound.Init(base + std::size_t(k) * each, each);
    push_back(sound);
  }
  return each;
}

unsigned CBankListImpl::AddBanks(unsigned count, unsigned soundsPerBank, const char* names, void* data, unsigned size) {
  if (count == 0) return 0;
  const unsigned share = size / count;
  auto* base = static_cast<std::uint8_t*>(data);
  const char* name = names;
  reserve(this->size() + count);
  for (unsigned k = 0; k < count; ++k) {
    emplace_back();
    back().Init(name, soundsPerBank, base + std::size_t(k) * share, share);
    // Steps past the terminator to the next packed name; null names leave each bank unnamed.
    if (name != nullptr) name += std::strlen(name) + 1;
  }
  return share;
}

}  // namespace Z6200

/*
 * Builds byte signatures and compares them with the start of a message, treating FF as a wildcard;
 * that cannot clash with system-exclusive data bytes, which stay below 80 hex.
 */
#include "remote/link/SXSig.h"

namespace Z6200 {

SXSig::SXSig(const void* bytes, std::uint32_t count) {
  if (bytes) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_bytes.assign(first, first + count);
  }
}

// Extends a copy, so one base pattern can serve many requests: F0 42 naming {05} gives F0 42 05.
SXSig SXSig::Naming(std::initializer_list<std::uint8_t> named) const {
  SXSig sig = *this;
  sig.m_bytes.insert(sig.m_bytes.end(), named);
  return sig;
}

bool SXSig::MatchFirst(const void* data, std::uint32_t length, std::size_t count) const {
  if (count == 0 || count > length || !data) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < count; ++i) {
    if (m_bytes[i] != 0xFF && m_bytes[i] != bytes[i]) return false;
  }
  return true;
}

bool SXSig::Match(const void* data, std::uint32_t length) const { return MatchFirst(data, length, m_bytes.size()); }

}  // namespace Z6200

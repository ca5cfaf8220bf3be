#include "remote/link/SXSig.h"

namespace Z6200 {

SXSig::SXSig(const void* bytes, std::uint32_t count) {
  if (bytes) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_bytes.assign(first, first + count);
  }
}

bool SXSig::Match(const void* data, std::uint32_t length) const {
  if (m_bytes.empty() || m_bytes.size() > length || !data) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < m_bytes.size(); ++i) {
    if (m_bytes[i] != 0xFF && m_bytes[i] != bytes[i]) return false;
  }
  return true;
}

}  // namespace Z6200

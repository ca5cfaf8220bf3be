#include "sections/TimbreEnableTesselUtil.h"

#include <bit>

namespace Z6200 {

namespace {
// Bit of a timbre in the 16-bit set; timbres past 15 fall outside it and change nothing.
std::uint32_t BitOf(int timbre) { return std::uint32_t(1) << (unsigned(timbre) % 32); }
}  // namespace

void CTimbreEnableTesselUtil::SetTimbreStatus(int timbre, bool on) {
  const std::uint32_t bits = on ? (m_bits | BitOf(timbre)) : (m_bits & ~BitOf(timbre));
  m_bits = std::uint16_t(bits & 0xFFFF);
}

bool CTimbreEnableTesselUtil::GetTimbreStatus(int timbre) const { return (m_bits & BitOf(timbre)) != 0; }

int CTimbreEnableTesselUtil::GetNumOfEnabledParams() const { return std::popcount(m_bits); }

}  // namespace Z6200

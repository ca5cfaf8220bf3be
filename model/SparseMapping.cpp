/*
 * Translates between a parameter's inner values and their dense positions among the offered ones,
 * by counting set bits. The two wraps put that translation around an inner converter or accessor:
 * positions go in through vo2vi and results come back through vi2vo. Both look at the mapping on
 * each call, so a changed bit shifts later positions at once.
 */
#include "model/SparseMapping.h"

#include <algorithm>

#include "model/TextHelpers.h"

namespace Z6200 {

void SparseMapping::Reset(std::size_t count, bool offered) { m_bits.assign(count, offered); }

void SparseMapping::Set(int inner, bool offered) {
  if (inner < 0) return;
  const auto index = static_cast<std::size_t>(inner);
  // New bits between the old end and inner start as not offered.
  if (index >= m_bits.size()) m_bits.resize(index + 1, false);
  m_bits[index] = offered;
}

bool SparseMapping::Test(int inner) const {
  return inner >= 0 && static_cast<std::size_t>(inner) < m_bits.size() && m_bits[static_cast<std::size_t>(inner)];
}

int SparseMapping::OuterCount() const { return static_cast<int>(std::count(m_bits.begin(), m_bits.end(), true)); }

int SparseMapping::vi2vo(int inner) const {
  if (!Test(inner)) return 0;
  // Counts the set bits strictly below inner; with only 1 and 3 offered, inner 3 gives position 1.
  return static_cast<int>(std::count(m_bits.begin(), m_bits.begin() + inner, true));
}

int SparseMapping::vo2vi(int outer) const {
  if (outer < 0) return 0;
  int seen = 0;
  for (std::size_t i = 0; i < m_bits.size(); ++i) {
    // seen advances only on set bits, so it holds the position of bit i when compared.
    if (m_bits[i] && seen++ == outer) return static_cast<int>(i);
  }
  return 0;
}

std::string CStringConverterSparseWrap::Format(std::int32_t position) const {
  if (m_inner == nullptr || m_mapping == nullptr) return emptymultisz();
  return m_inner->Format(m_mapping->vo2vi(position));
}

std::int32_t CStringConverterSparseWrap::Parse(const char* text) const {
  if (m_inner == nullptr || m_mapping == nullptr) return 0;
  return m_mapping->vi2vo(m_inner->Parse(text));
}

std::pair<std::int32_t, std::int32_t> CStringConverterSparseWrap::Range() const {
  // With nothing offered this gives (0, -1), an empty range.
  return {0, (m_mapping != nullptr ? m_mapping->OuterCount() : 0) - 1};
}

int CAccessorSparseWrap::GetRaw(const void* data, unsigned offset) const {
  return m_inner != nullptr ? m_inner->GetRaw(data, offset) : 0;
}

int CAccessorSparseWrap::PutRaw(void* data, unsigned offset, int raw) const {
  return m_inner != nullptr ? m_inner->PutRaw(data, offset, raw) : 0;
}

int CAccessorSparseWrap::Get(const void* data, unsigned offset) const {
  if (m_inner == nullptr || m_mapping == nullptr) return 0;
  return m_mapping->vi2vo(m_inner->Get(data, offset));
}

int CAccessorSparseWrap::Put(void* data, unsigned offset, int position) const {
  if (m_inner == nullptr || m_mapping == nullptr) return 0;
  // The inner accessor's own result is mapped back, so a value it adjusts is reported as stored.
  return m_mapping->vi2vo(m_inner->Put(data, offset, m_mapping->vo2vi(position)));
}

}  // namespace Z6200

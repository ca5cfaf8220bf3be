#pragma once
// Enumerated parameters: the editor's value is the position of a line in the enumeration text, the
// field stores that line's raw value. GetRaw/PutRaw stay the base class's (a parameter change
// carries the raw value); Get/Put translate through the list. Immutable after construction.

#include <cstdint>
#include <utility>
#include <vector>

namespace Z6200 {

template <class TBase>
class CAccessorMapped : public TBase {
public:
  CAccessorMapped(uint8_t pmid, unsigned first, unsigned last, std::vector<int> rawValues)
      : TBase(pmid, first, last), m_rawValues(std::move(rawValues)) {}

  // Any thread holding the model lock.
  int Get(const void* data, unsigned offset) const override { return vr2vp(TBase::Get(data, offset)); }

  // A position outside the list writes the number 0, not the first line's value.
  int Put(void* data, unsigned offset, int position) const override {
    const int raw = unsigned(position) < m_rawValues.size() ? m_rawValues[unsigned(position)] : 0;
    return vr2vp(TBase::Put(data, offset, raw));
  }

  // Position of the first line with that raw value; 0 when no line carries it.
  int vr2vp(int raw) const {
    for (size_t i = 0; i < m_rawValues.size(); ++i) {
      if (m_rawValues[i] == raw) return int(i);
    }
    return 0;
  }

private:
  const std::vector<int> m_rawValues;
};

}  // namespace Z6200

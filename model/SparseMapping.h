#pragma once

// Presents only the offered values of a parameter as a dense list of
// positions. The mapping is a bit set over inner values (the wrapped
// accessor's and converter's values); the outer values are positions among
// the true bits, counted from inner value 0.

#include <cstddef>
#include <vector>

#include "model/Accessor.h"
#include "model/StringConverter.h"

namespace Z6200 {

// Owned and filled by its section, which may change bits whenever it prepares
// the wrapped row (also on the MIDI read thread); every operation runs on any
// thread that holds the model lock, like all section data.
class SparseMapping {
public:
  // `count` bits, all set to `offered`. Any thread holding the model lock.
  void Reset(std::size_t count, bool offered);
  // Grows the set when `inner` lies past its end; negative values are
  // ignored. Any thread holding the model lock.
  void Set(int inner, bool offered);
  // Any thread holding the model lock.
  bool Test(int inner) const;
  std::size_t Size() const { return m_bits.size(); }

  // Number of true bits. Any thread holding the model lock.
  int OuterCount() const;
  // Position of inner among the true bits; 0 when its bit is false or it lies
  // outside the set. Any thread holding the model lock.
  int vi2vo(int inner) const;
  // Inner value of the true bit at `outer`; 0 when there are not that many.
  // Any thread holding the model lock.
  int vo2vi(int outer) const;

private:
  std::vector<bool> m_bits;
};

// The wrapped converter seen through a mapping. Both pointers are set by the
// owner; the wrap owns neither. Without them it formats the empty pair and
// parses 0.
class CStringConverterSparseWrap : public IStringConverter {
public:
  CStringConverterSparseWrap() = default;
  CStringConverterSparseWrap(const IStringConverter* inner, const SparseMapping* mapping)
      : m_inner(inner), m_mapping(mapping) {}

  void SetInner(const IStringConverter* inner) { m_inner = inner; }
  void SetMapping(const SparseMapping* mapping) { m_mapping = mapping; }

  // Any thread holding the model lock.
  std::string Format(std::int32_t position) const override;
  // Any thread holding the model lock.
  std::int32_t Parse(const char* text) const override;
  // (0, OuterCount - 1). Any thread holding the model lock.
  std::pair<std::int32_t, std::int32_t> Range() const override;

private:
  const IStringConverter* m_inner = nullptr;
  const SparseMapping* m_mapping = nullptr;
};

// The wrapped integer accessor seen through a mapping: Get and Put work on
// positions, GetRaw and PutRaw pass straight through. Both pointers are set
// by the owner; the wrap owns neither. Without them it reads 0 and writes
// nothing.
class CAccessorSparseWrap : public IAccessorI {
public:
  CAccessorSparseWrap() = default;
  CAccessorSparseWrap(const IAccessorI* inner, const SparseMapping* mapping) : m_inner(inner), m_mapping(mapping) {}

  void SetInner(const IAccessorI* inner) { m_inner = inner; }
  void SetMapping(const SparseMapping* mapping) { m_mapping = mapping; }

  // Every operation: any thread holding the model lock.
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
  int Get(const void* data, unsigned offset) const override;
  // Writes the inner value of the position; returns the position it reads back as.
  int Put(void* data, unsigned offset, int position) const override;

private:
  const IAccessorI* m_inner = nullptr;
  const SparseMapping* m_mapping = nullptr;
};

}  // namespace Z6200

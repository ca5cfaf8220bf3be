#pragma once
// Converters over live name lists: no copy of the names is kept, so every Format, Parse and Range
// reads the count and the names as they are at that moment. T provides count() and getat(i), the
// display pair of name i (i below count).

#include <cstdint>
#include <string>
#include <utility>

#include "model/StringConverter.h"
#include "model/TextHelpers.h"

namespace Z6200 {

// How well two texts match: 5 equal, 4 equal ignoring case, 3 the shorter is a prefix of the other,
// 2 the same ignoring case, 0 otherwise. Symmetric. Any thread.
int strcmprank(const char* a, const char* b);

template <class T>
class CStringConverterEnumImplBaseT : public IStringConverter {
public:
  // The empty pair outside 0 to count - 1. Same thread rule as the list the class reads.
  std::string Format(std::int32_t value) const override {
    return value >= 0 && unsigned(value) < Self().count() ? Self().getat(unsigned(value)) : emptymultisz();
  }

  // The best-ranked name's value, the lowest among equals; 0 when nothing matches.
  std::int32_t Parse(const char* text) const override {
    const char* typed = text != nullptr ? text : "";
    const unsigned count = Self().count();
    unsigned best = count;
    int bestRank = 0;
    for (unsigned i = 0; i < count; ++i) {
      const int rank = strcmprank(Self().getat(i).c_str(), typed);
      if (rank > bestRank) {
        bestRank = rank;
        best = i;
      }
    }
    return best < Self().count() ? std::int32_t(best) : 0;
  }

  // (0, count - 1); the maximum is -1 for an empty list.
  std::pair<std::int32_t, std::int32_t> Range() const override { return {0, std::int32_t(Self().count()) - 1}; }

private:
  const T& Self() const { return static_cast<const T&>(*this); }
};

}  // namespace Z6200

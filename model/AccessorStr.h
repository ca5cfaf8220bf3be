#pragma once
// Text accessors over fixed-size name fields. Immutable; one shared instance of each (from the pool).
// Get and Put may run on any thread holding the model lock.

#include "model/Accessor.h"

namespace Z6200 {

// A name of N characters padded with spaces. Get stops at the first byte outside 0x20-0x7F and shows
// the rest as spaces; Put writes no terminator. Both return the display pair of the N characters.
template <unsigned N>
class CAccessorStr : public IAccessorS {
public:
  std::string Get(const void* data, unsigned offset) const override;
  std::string Put(void* data, unsigned offset, const char* text) const override;
};

// A text of up to N bytes padded with spaces; Get trims trailing spaces and returns a display pair.
template <unsigned N>
class CAccessorStrV : public IAccessorS {
public:
  std::string Get(const void* data, unsigned offset) const override;
  std::string Put(void* data, unsigned offset, const char* text) const override;
};

// A text of up to N bytes padded with zero bytes; Get trims trailing zeros and spaces and returns the
// plain text, not a display pair. A text of N bytes or more leaves no terminating zero.
template <unsigned N>
class CAccessorStrVZ : public IAccessorS {
public:
  std::string Get(const void* data, unsigned offset) const override;
  std::string Put(void* data, unsigned offset, const char* text) const override;
};

extern template class CAccessorStr<16>;
extern template class CAccessorStr<24>;
extern template class CAccessorStrV<256>;
extern template class CAccessorStrVZ<32>;
extern template class CAccessorStrVZ<96>;

}  // namespace Z6200

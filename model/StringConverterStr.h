#pragma once

// Converter of text parameters: the text itself goes through the row's text
// accessor; this only gives the decimal form of a number.

#include "model/StringConverter.h"

namespace Z6200 {

class CStringConverterStr : public IStringConverter {
public:
  // "%d" as both texts. Any thread.
  std::string Format(std::int32_t value) const override;
  // strtol base 0; 0 when nothing can be read. Any thread.
  std::int32_t Parse(const char* text) const override;
  // (0, 0). Any thread.
  std::pair<std::int32_t, std::int32_t> Range() const override;
};

// The value in decimal as both texts of a display pair. Any thread.
std::string decimalmultisz(std::int32_t value);

// The text read as strtol base 0 reads it, truncated to 32 bits; 0 for a null
// or unreadable text. Any thread.
std::int32_t parseinteger(const char* text);

}  // namespace Z6200

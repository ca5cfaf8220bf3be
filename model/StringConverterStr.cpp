/*
 * Writes a number as a decimal display pair and reads it back, with the class methods only
 * forwarding to the two free functions.
 */
#include "model/StringConverterStr.h"

#include <charconv>
#include <cstdlib>

#include "model/TextHelpers.h"

namespace Z6200 {

std::string decimalmultisz(std::int32_t value) {
  char text[16];
  // to_chars adds no terminator, so the length comes from result.ptr. The longest value,
  // -2147483648, takes 11 of the 16 characters.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return makemultisz(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

std::int32_t parseinteger(const char* text) {
  if (text == nullptr) return 0;
  // Base 0 follows the prefix: "0x10" gives 16 and "010" gives 8.
  return static_cast<std::int32_t>(std::strtol(text, nullptr, 0));
}

std::string CStringConverterStr::Format(std::int32_t value) const { return decimalmultisz(value); }

std::int32_t CStringConverterStr::Parse(const char* text) const { return parseinteger(text); }

std::pair<std::int32_t, std::int32_t> CStringConverterStr::Range() const { return {0, 0}; }

}  // namespace Z6200

// libFuzzer target of the converters (clang builds only): the input is a
// format text and a typed text separated by a NUL. Formatting and parsing
// must never crash or read past their texts, and always give a well-formed
// display pair.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string format = input.substr(0, cut);
  const std::string typed = cut == std::string::npos ? std::string() : input.substr(cut + 1);

  for (const auto& [low, high] : {std::pair{-100, 100}, std::pair{INT_MIN, INT_MAX}, std::pair{7, 7}}) {
    const Z6200::CStringConverterCont cont(0, low, high, format.c_str());
    for (int v : {low, high, 0, -1, 1, 64, low / 2 + high / 2}) {
      const std::string pair = cont.Format(v);
      if (std::count(pair.begin(), pair.end(), '\0') != 2 || pair.back() != '\0') std::abort();
    }
    cont.Parse(typed.c_str());
  }
  const Z6200::CStringConverterEnum enumeration(0, 0, 0, format.c_str());
  enumeration.Format(enumeration.Parse(typed.c_str()));
  return 0;
}

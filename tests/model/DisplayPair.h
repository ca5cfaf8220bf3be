#pragma once

// Reads a display pair back into its two texts, so that test failures show
// them as text.

#include <string>
#include <utility>

namespace j7test {

// (full, short); ("<bad pair>", "") when the bytes are not two NUL-ended texts.
inline std::pair<std::string, std::string> SplitPair(const std::string& pair) {
  const std::size_t first = pair.find('\0');
  if (first == std::string::npos || pair.empty() || pair.back() != '\0') return {"<bad pair>", ""};
  const std::size_t second = pair.find('\0', first + 1);
  if (second != pair.size() - 1) return {"<bad pair>", ""};
  return {pair.substr(0, first), pair.substr(first + 1, second - first - 1)};
}

}  // namespace j7test

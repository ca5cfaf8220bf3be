#include "model/PatternPrintf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/CLocaleText.h"

namespace Z6200 {
namespace {

// Widths and precisions of up to 999 keep every conversion cheap: printf
// produces the whole padded text even though only 127 bytes are kept.
constexpr std::size_t kMaxNumberDigits = 3;

// Length of the floating conversion that starts at pattern[0] == '%', or 0
// when it is not one.
std::size_t floatconversionlength(const char* pattern) {
  std::size_t i = 1;
  while (pattern[i] != '\0' && std::strchr("-+ #0'", pattern[i]) != nullptr) ++i;
  std::size_t digits = 0;
  for (; pattern[i] >= '0' && pattern[i] <= '9'; ++i) ++digits;
  if (digits > kMaxNumberDigits) return 0;
  if (pattern[i] == '.') {
    digits = 0;
    for (++i; pattern[i] >= '0' && pattern[i] <= '9'; ++i) ++digits;
    if (digits > kMaxNumberDigits) return 0;
  }
  if (pattern[i] == 'l') ++i;
  if (pattern[i] == '\0' || std::strchr("fFeEgGaA", pattern[i]) == nullptr) return 0;
  return i + 1;
}

}  // namespace

std::string formatpattern(const char* pattern, const double* args, std::size_t count) {
  CScopedCLocale cLocale;
  std::string out;
  std::size_t next = 0;
  const char* p = pattern;
  while (*p != '\0' && out.size() < kMaxPatternOutput) {
    if (p[0] != '%') {
      out.push_back(*p++);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    const std::size_t length = floatconversionlength(p);
    if (length == 0) {
      out.push_back(*p++);
      continue;
    }
    char spec[32];
    if (length >= sizeof spec) {  // flags repeated beyond reason: not a conversion we print
      out.push_back(*p++);
      continue;
    }
    std::memcpy(spec, p, length);
    spec[length] = '\0';
    p += length;
    const double arg = next < count ? args[next] : 0.0;
    ++next;
    char buffer[kMaxPatternOutput + 1];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::snprintf(buffer, sizeof buffer, spec, arg);
#pragma GCC diagnostic pop
    if (written > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), kMaxPatternOutput));
  }
  if (out.size() > kMaxPatternOutput) out.resize(kMaxPatternOutput);
  return out;
}

}  // namespace Z6200

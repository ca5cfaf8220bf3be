#pragma once

// Number text in the C locale whatever the host set: a host that calls
// setlocale must not turn "1.5" into "1,5" on a page or break typed values.
// All functions may be called from any thread.

#include <locale.h>

#include <limits>

namespace Z6200 {

// The process-wide C locale object, created on first use.
locale_t CLocale();

// strtod/strtof in the C locale.
double StrToDoubleC(const char* text, char** end);
float StrToFloatC(const char* text, char** end);

// double to float the IEEE way (out of range gives an infinity) without the
// undefined out-of-range conversion of the language.
inline float ToFloatIeee(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  if (d > kMax) return kInf;
  if (d < -kMax) return -kInf;
  return static_cast<float>(d);
}

// Switches the calling thread to the C locale for its lifetime (for printf and
// sscanf families that have no _l variant).
class CScopedCLocale {
public:
  CScopedCLocale() : m_previous(uselocale(CLocale())) {}
  ~CScopedCLocale() { uselocale(m_previous); }
  CScopedCLocale(const CScopedCLocale&) = delete;
  CScopedCLocale& operator=(const CScopedCLocale&) = delete;

private:
  locale_t m_previous;
};

}  // namespace Z6200

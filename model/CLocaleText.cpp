#include "model/CLocaleText.h"

#include <cstdlib>

namespace Z6200 {

locale_t CLocale() {
  // Never freed: converters run until the very end of the process.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

double StrToDoubleC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

float StrToFloatC(const char* text, char** end) { return strtof_l(text, end, CLocale()); }

}  // namespace Z6200

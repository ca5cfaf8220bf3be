#pragma once

// Converter of enumeration texts: works on line positions (0 for the first
// line); the row's mapped accessor translates positions to raw values.

#include <string>
#include <vector>

#include "model/ParamDesc.h"
#include "model/StringConverter.h"

namespace Z6200 {

class CStringConverterEnum : public IStringConverter {
public:
  // The first three arguments are unused (the pool passes every row's key);
  // a null text gives no lines.
  CStringConverterEnum(PMID pmid, std::int32_t minValue, std::int32_t maxValue, const char* text);

  // The line's full and short label; the empty pair outside the lines. Any thread.
  std::string Format(std::int32_t position) const override;
  // The first line whose full text scores best (5 equal, 4 equal ignoring
  // case, 3 common prefix, 2 the same ignoring case); 0 when none scores.
  // Any thread.
  std::int32_t Parse(const char* text) const override;
  // (0, lines - 1). Any thread.
  std::pair<std::int32_t, std::int32_t> Range() const override;

private:
  std::vector<std::string> m_fullTexts;
  std::vector<std::string> m_shortTexts;
};

}  // namespace Z6200

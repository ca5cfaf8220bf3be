#include "model/StringConverterCont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/CLocaleText.h"
#include "model/MathExp.h"
#include "model/PatternPrintf.h"
#include "model/StringConverterStr.h"
#include "model/TextHelpers.h"

namespace Z6200 {
namespace {

// sscanf "%i~%i": how many numbers were read. Done with strtol because an
// out-of-range %i is undefined; the value is truncated to 32 bits as glibc's
// %i does.
int readintrange(const std::string& field, std::int32_t& low, std::int32_t& high) {
  const char* p = field.c_str();
  char* end = nullptr;
  const long first = std::strtol(p, &end, 0);
  if (end == p) return 0;
  low = high = static_cast<std::int32_t>(first);
  if (*end != '~') return 1;
  p = end + 1;
  const long second = std::strtol(p, &end, 0);
  if (end == p) return 1;
  high = static_cast<std::int32_t>(second);
  return 2;
}

// sscanf "%f~%f" in the C locale.
int readfloatrange(const std::string& field, float& low, float& high) {
  const char* p = field.c_str();
  char* end = nullptr;
  const float first = StrToFloatC(p, &end);
  if (end == p) return 0;
  low = high = first;
  if (*end != '~') return 1;
  p = end + 1;
  const float second = StrToFloatC(p, &end);
  if (end == p) return 1;
  high = second;
  return 2;
}

// Tables give one or two expressions a line; more than this print as 0.
constexpr std::size_t kMaxExpressions = 16;

}  // namespace

CStringConverterCont::entry::entry(std::int32_t minValue, std::int32_t maxValue, const std::string& line)
    : rawLow(minValue),
      rawHigh(maxValue),
      dispLow(static_cast<float>(minValue)),
      dispHigh(static_cast<float>(maxValue)) {
  const std::vector<std::string> fields = breakstring(line, '\t');
  if (fields.empty()) return;
  const std::string* patternField = &fields[0];
  if (fields.size() >= 2) {
    if (readintrange(fields[0], rawLow, rawHigh) > 0 && fields.size() == 2) {
      dispLow = static_cast<float>(rawLow);
      dispHigh = static_cast<float>(rawHigh);
    }
    if (fields.size() >= 3) readfloatrange(fields[1], dispLow, dispHigh);
    patternField = &fields[fields.size() == 2 ? 1 : 2];
  }
  std::vector<std::string> pieces = breakstring(*patternField, ',');
  if (pieces.empty()) return;
  pattern = std::move(pieces[0]);
  expressions.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
}

std::string CStringConverterCont::entry::format(std::int32_t value) const {
  if (isLabel()) {
    return makemultisz(extractsubstring(pattern.c_str(), 0, '|'), extractsubstring(pattern.c_str(), 1, '|'));
  }
  if (dispLow == dispHigh || expressions.empty()) return emptymultisz();

  double results[kMaxExpressions];
  const std::size_t count = std::min(expressions.size(), kMaxExpressions);
  if (isNarrow()) {
    const float x = (dispHigh - dispLow) * (static_cast<float>(value) - static_cast<float>(rawLow)) /
                        (static_cast<float>(rawHigh) - static_cast<float>(rawLow)) +
                    dispLow;
    for (std::size_t i = 0; i < count; ++i) {
      float r = 0.0f;
      results[i] = mathexp::eval(expressions[i].c_str(), x, r) ? r : 0.0f;
    }
  } else {
    // (v - rL) * (rH - rL) / (rH - rL) + rL is v itself; computing it would
    // overflow 32 bits on a full-range row or add rounding noise in double.
    const double x = static_cast<double>(value);
    for (std::size_t i = 0; i < count; ++i) {
      double r = 0.0;
      results[i] = mathexp::eval(expressions[i].c_str(), x, r) ? r : 0.0;
    }
  }
  return makemultisz(formatpattern(pattern.c_str(), results, count));
}

bool CStringConverterCont::entry::parse(const char* text, std::int32_t& value) const {
  if (text == nullptr) text = "";
  if (isLabel()) {
    const std::string_view label = std::string_view(pattern).substr(0, pattern.find('|'));
    if (!prefixequalsnocase(text, label)) return false;
    value = rawLow;
    return true;
  }
  if (dispLow == dispHigh || expressions.empty()) return false;

  char* end = nullptr;
  const double number = StrToDoubleC(text, &end);
  if (end == text) return false;

  double rounded;
  if (isNarrow()) {
    const float x = (static_cast<float>(rawHigh) - static_cast<float>(rawLow)) * (ToFloatIeee(number) - dispLow) /
                        (dispHigh - dispLow) +
                    static_cast<float>(rawLow);
    rounded = std::round(x);  // half away from zero
  } else {
    rounded = std::round(number);  // x is the number itself, as in format
  }
  // Compared as doubles before any conversion: a huge or NaN text is
  // rejected rather than converted out of range.
  if (!(rounded >= rawLow && rounded <= rawHigh)) return false;
  value = static_cast<std::int32_t>(rounded);
  return true;
}

CStringConverterCont::CStringConverterCont(PMID, std::int32_t minValue, std::int32_t maxValue, const char* text)
    : m_minValue(minValue), m_maxValue(maxValue) {
  for (const std::string& line : breakstring(text != nullptr ? text : "", '\n')) {
    m_entries.emplace_back(minValue, maxValue, line);
    m_minValue = std::min(m_minValue, m_entries.back().rawLow);
    m_maxValue = std::max(m_maxValue, m_entries.back().rawHigh);
  }
}

std::string CStringConverterCont::Format(std::int32_t value) const {
  for (const entry& e : m_entries) {
    if (e.rawLow <= value && value <= e.rawHigh) return e.format(value);
  }
  return decimalmultisz(value);
}

std::int32_t CStringConverterCont::Parse(const char* text) const {
  if (text == nullptr) text = "";
  for (const entry& e : m_entries) {
    std::int32_t value = 0;
    if (e.parse(text, value)) return value;
  }
  return parseinteger(text);
}

std::pair<std::int32_t, std::int32_t> CStringConverterCont::Range() const { return {m_minValue, m_maxValue}; }

}  // namespace Z6200

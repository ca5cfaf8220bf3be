/*
 * Maps line positions of an enumeration text to label pairs, and typed text back to positions. The
 * constructor splits the text once into two parallel lists, so one index serves both and the later
 * calls only read.
 */
#include "model/StringConverterEnum.h"

#include <string_view>

#include "model/TextHelpers.h"

namespace Z6200 {
namespace {

bool equalsnocase(std::string_view a, std::string_view b) { return a.size() == b.size() && prefixequalsnocase(a, b); }

bool prefixequals(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  return a.substr(0, n) == b.substr(0, n);
}

// The tests run from strictest to loosest, so the first hit is the rank. An empty text is a prefix
// of every label and scores 3 against a nonempty one.
int score(std::string_view label, std::string_view text) {
  if (label == text) return 5;
  if (equalsnocase(label, text)) return 4;
  if (prefixequals(label, text)) return 3;
  if (prefixequalsnocase(label, text)) return 2;
  return 0;
}

}  // namespace

CStringConverterEnum::CStringConverterEnum(PMID, std::int32_t, std::int32_t, const char* text) {
  breakenumstring(text, nullptr, &m_fullTexts, &m_shortTexts);
}

std::string CStringConverterEnum::Format(std::int32_t position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= m_fullTexts.size()) return emptymultisz();
  return makemultisz(m_fullTexts[position], m_shortTexts[position]);
}

std::int32_t CStringConverterEnum::Parse(const char* text) const {
  const std::string_view typed = text != nullptr ? text : "";
  int best = 0;
  std::int32_t position = 0;
  // An exact match ends the scan. Otherwise the strict comparison below keeps the earlier line on
  // a tie.
  for (std::size_t i = 0; i < m_fullTexts.size() && best < 5; ++i) {
    const int s = score(m_fullTexts[i], typed);
    if (s > best) {
      best = s;
      position = static_cast<std::int32_t>(i);
    }
  }
  return position;
}

std::pair<std::int32_t, std::int32_t> CStringConverterEnum::Range() const {
  // Without lines the upper bound is -1, below the lower one.
  return {0, static_cast<std::int32_t>(m_fullTexts.size()) - 1};
}

}  // namespace Z6200

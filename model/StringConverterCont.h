#pragma once

// Converter of continuous format texts. Each line maps a raw range linearly
// onto a display range and prints the result through a printf pattern with
// one expression in v per conversion; a line covering one raw value is a
// label instead. The text is split once, here; Format evaluates anew.

#include <string>
#include <vector>

#include "model/ParamDesc.h"
#include "model/StringConverter.h"

namespace Z6200 {

class CStringConverterCont : public IStringConverter {
public:
  // One line of the text. Fields: [R \t [D \t]] pattern{,expression}.
  struct entry {
    // R read as "%i~%i" (empty: minValue~maxValue), D as "%f~%f" (empty:
    // the same range as floats; with two fields D equals R).
    entry(std::int32_t minValue, std::int32_t maxValue, const std::string& line);

    // The display pair of a value inside [rawLow, rawHigh]. Any thread.
    std::string format(std::int32_t value) const;
    // True with the value when the text is this line's label or a number in
    // its display range. Any thread.
    bool parse(const char* text, std::int32_t& value) const;

    bool isLabel() const { return rawLow == rawHigh; }
    // Lines within +-(2^23 - 1) compute in float and apply the display
    // range; wider ones (random seeds) compute in double on the raw value.
    bool isNarrow() const { return rawLow >= -0x7FFFFF && rawHigh <= 0x7FFFFF; }

    std::int32_t rawLow;
    std::int32_t rawHigh;
    float dispLow;
    float dispHigh;
    std::string pattern;
    std::vector<std::string> expressions;
  };

  // The PMID is unused; a null text counts as empty (no lines).
  CStringConverterCont(PMID pmid, std::int32_t minValue, std::int32_t maxValue, const char* text);

  // The first line covering the value formats it; else "%d". Any thread.
  std::string Format(std::int32_t value) const override;
  // The first line accepting the text gives the value; else strtol base 0.
  // Any thread.
  std::int32_t Parse(const char* text) const override;
  // The row's bounds widened by every line's raw range. Any thread.
  std::pair<std::int32_t, std::int32_t> Range() const override;

  const std::vector<entry>& entries() const { return m_entries; }

private:
  std::vector<entry> m_entries;
  std::int32_t m_minValue;
  std::int32_t m_maxValue;
};

}  // namespace Z6200

#include "model/StringConverterCont.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "model/CommaLocale.h"
#include "model/DisplayPair.h"

namespace Z6200 {
namespace {

using j7test::SplitPair;

struct FormatCase {
  const char* format;
  std::int32_t min, max, value;
  const char* full;
  const char* shortText;  // null: same as full
};

const FormatCase kFormat[] = {
    {"%+03.0f,v", -50, 50, 7, "+07", nullptr},
    {"%+03.0f,v", -50, 50, -50, "-50", nullptr},
    {"-72~72\t-36~36\t%+05.1f,v", 0, 0, 10, "+05.0", nullptr},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, 3999, "MIDI", nullptr},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, 12000, "120.00", nullptr},
    {"1~99\t%.0f:%.0f,v,100-v", 1, 99, 30, "30:70", nullptr},
    {"%+.0f,(v-64)", 0, 127, 70, "+6", nullptr},
    {"%.0f, v", 0, 127, 7, "7", nullptr},  // blank before the expression
    {"0~63\tL%03.0f,v", 0, 127, 5, "L005", nullptr},
    {"%04.0f:Sample %04.0f,v,v", 0, 999, 12, "0012:Sample 0012", nullptr},
    {"-100~-1\tL%.0f,-1*v", -100, 100, -25, "L25", nullptr},
    {"0~4\t0~100\t%.0f%%,v", 0, 4, 2, "50%", nullptr},
    {"0~127\t-1~1\t%.2f,v", 0, 127, 0, "-1.00", nullptr},
    {"0~127\t-1~1\t%.2f,v", 0, 127, 127, "1.00", nullptr},
    // Labels: shown unchanged, never printf'd; octal and hex raw values.
    {"64\tC064", 0, 127, 64, "C064", nullptr},
    {"16\tGlobal Channel|Global Ch", 0, 16, 16, "Global Channel", "Global Ch"},
    {"5\t100%|%d", 0, 10, 5, "100%", "%d"},
    {"010\tEight", 0, 10, 8, "Eight", nullptr},
    {"0x10\tSixteen", 0, 20, 16, "Sixteen", nullptr},
    {"-1\tOff\n\tCC#%03.0f,v", -1, 127, -1, "Off", nullptr},
    {"-1\tOff\n\tCC#%03.0f,v", -1, 127, 5, "CC#005", nullptr},
    // Single-value labels listed before the line covering the whole range.
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, 0, "0 (Linear)", "0L"},
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, 10, "10 (Exp/Log)", "10E"},
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, 5, "5", nullptr},
    // A row whose range is one value makes a one-field line a label.
    {"%.0f,v", 16, 16, 16, "%.0f", nullptr},
    {"%.0f,v", 16, 16, 17, "17", nullptr},
    // Empty text, values outside every line and between lines: "%d".
    {"", 0, 10, 5, "5", nullptr},
    {"0~10\t%.0f,v\n20~30\t%.0f,v", 0, 30, 15, "15", nullptr},
    {"0~10\t%.0f,v", 0, 10, -2147483647 - 1, "-2147483648", nullptr},
    // Empty pair: one display value, no expressions, a plain label over a range, an empty line.
    {"0~10\t5\t%.0f,v", 0, 10, 3, "", nullptr},
    {"0~10\t%.0f", 0, 10, 3, "", nullptr},
    {"-63~-25\t-24", -63, 63, -30, "", nullptr},
    {"5\tFive\n\n%.0f,v", 0, 10, 6, "", nullptr},
    // Empty R, D or both keep the row's range; fields after the third are ignored.
    {"\t\t%.0f,v", 0, 10, 5, "5", nullptr},
    {"0~10\t\t%.0f,v", -10, 10, 5, "0", nullptr},
    {"0~10\t0~100\t%.0f,v\textra", 0, 10, 5, "50", nullptr},
    // A failing expression shows as 0.
    {"0~10\t%.0f,v+", 0, 10, 3, "0", nullptr},
    {"0~10\t%.0f|%.0f,v,,v", 0, 10, 3, "3|0", nullptr},
    // Wide lines ignore the display range and compute on the raw value in double.
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, 0, "0:Random", nullptr},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, 1234, "+0000001234", nullptr},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, INT_MAX, "+2147483647", nullptr},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, INT_MIN, "-2147483648", nullptr},
    {"-8388608~8388607\t0~1\t%.0f,v", 0, 0, 8388607, "8388607", nullptr},
    {"-8388607~8388607\t0~2\t%.0f,v", 0, 0, 8388607, "2", nullptr},  // narrow: scaled
    {"0~3\t0~1\t%.9f,v", 0, 3, 1, "0.333333343", nullptr},           // narrow lines compute in float
    // Patterns that would make printf read a missing or mistyped argument.
    {"0~10\t%d|%s|%n,v", 0, 10, 3, "%d|%s|%n", nullptr},
    {"0~10\t%.0f-%.0f,v", 0, 10, 3, "3-0", nullptr},
    {"0~10\t100%,v", 0, 10, 3, "100%", nullptr},
    // Widths and precisions beyond three digits would only pad past the cut.
    {"0~10\t%1000.0f|%.1000f|%9.0f,v,v,v", 0, 10, 3, "%1000.0f|%.1000f|        3", nullptr},
};

TEST(ContinuousConverter, FormatsGoldenTable) {
  for (const auto& c : kFormat) {
    SCOPED_TRACE(testing::Message() << '"' << c.format << "\" [" << c.min << ", " << c.max << "] value " << c.value);
    const CStringConverterCont converter(0, c.min, c.max, c.format);
    const auto [full, shortText] = SplitPair(converter.Format(c.value));
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(shortText, c.shortText ? c.shortText : c.full);
  }
}

TEST(ContinuousConverter, CutsPrintedTextAt127Characters) {
  const CStringConverterCont converter(0, 0, 10, "%0200.0f,v");
  EXPECT_EQ(SplitPair(converter.Format(5)).first, std::string(127, '0'));
  const CStringConverterCont labels(0, 0, 10, "0~10\tab%.0f%0300.0fxyz,v,v");
  EXPECT_EQ(SplitPair(labels.Format(5)).first, "ab5" + std::string(124, '0'));
}

struct ParseCase {
  const char* format;
  std::int32_t min, max;
  const char* text;
  std::int32_t value;
};

const ParseCase kParse[] = {
    {"-72~72\t-36~36\t%+05.1f,v", 0, 0, "5", 10},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, "120", 12000},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, "midi", 3999},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, "Mi", 3999},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, "MIDI clock", 3999},
    {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 3999, 30000, "", 3999},
    // Labels accept a common prefix; "1" is the beginning of "10 (Exp/Log)".
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, "1", 10},
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, "5", 5},
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, "0 (LIN", 0},
    {"0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v\n", 0, 10, "0L",
     0},  // short texts are not compared: the number line reads 0
    // Rejected by every line: the fallback strtol base 0, not clamped.
    {"-100~-1\tL%.0f,-1*v", -100, 100, "L25", 0},
    {"-100~-1\tL%.0f,-1*v", -100, 100, "25", 25},
    {"-100~-1\tL%.0f,-1*v", -100, 100, "-25", -25},
    {"%.0f,v", 0, 10, "11", 11},
    {"%.0f,v", 0, 10, "0x1F", 31},
    {"%.0f,v", 0, 10, "", 0},
    {"%.0f,v", 0, 10, "  7", 7},
    {"0~10\t5\t%.0f,v", 0, 10, "4.6", 4},  // one display value: never accepted
    {"0~10\t%.0f", 0, 10, "4.6", 4},       // no expressions: never accepted
    {"", 0, 10, "010", 8},
    {"%.0f,v", 0, 10, "nan", 0},
    {"%.0f,v", 0, 10, "1e300", 1},
    // Rounded half away from zero, after the inverse of the linear map.
    {"%.1f,v", -10, 10, "2.5", 3},
    {"%.1f,v", -10, 10, "-2.5", -3},
    {"%.1f,v", -10, 10, "2.49", 2},
    {"0~127\t0~100\t%.0f,v", 0, 127, "50", 64},
    {"0~127\t-1~1\t%.2f,v", 0, 127, "1", 127},
    {"%.0f,v", 0, 100, "0x10", 16},
    // Wide lines: the number is the raw value, range-checked in 64 bits.
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "0:R", 0},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "1234", 1234},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "1234.5", 1235},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "+0000001234", 1234},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "2147483647", INT_MAX},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "-2147483648", INT_MIN},
    {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, "1e10", 1},
};

TEST(ContinuousConverter, ParsesGoldenTable) {
  for (const auto& c : kParse) {
    SCOPED_TRACE(testing::Message() << '"' << c.format << "\" [" << c.min << ", " << c.max << "] text \"" << c.text
                                    << '"');
    const CStringConverterCont converter(0, c.min, c.max, c.format);
    EXPECT_EQ(converter.Parse(c.text), c.value);
  }
  EXPECT_EQ(CStringConverterCont(0, 0, 10, "%.0f,v").Parse(nullptr), 0);
}

TEST(ContinuousConverter, RangeCoversRowAndEveryLine) {
  const struct {
    const char* format;
    std::int32_t min, max, low, high;
  } cases[] = {
      {"", 3, 9, 3, 9},
      {"-1\tOff\n\tCC#%03.0f,v", 0, 127, -1, 127},
      {"3999\tMIDI\n4000~30000\t40~300\t%03.02f,v", 4000, 5000, 3999, 30000},
      {"0\t0:Random\n\t%+011.0lf,v", INT_MIN, INT_MAX, INT_MIN, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(CStringConverterCont(0, c.min, c.max, c.format).Range(), std::make_pair(c.low, c.high));
  }
}

TEST(ContinuousConverter, SplitsLinesIntoEntries) {
  const CStringConverterCont converter(0, -5, 5, "1~4\t10~40\t%.0f:%.0f,v,100-v\n\n7\tSeven|7");
  ASSERT_EQ(converter.entries().size(), 3u);
  const auto& e = converter.entries()[0];
  EXPECT_EQ(e.rawLow, 1);
  EXPECT_EQ(e.rawHigh, 4);
  EXPECT_EQ(e.dispLow, 10.0f);
  EXPECT_EQ(e.dispHigh, 40.0f);
  EXPECT_EQ(e.pattern, "%.0f:%.0f");
  EXPECT_EQ(e.expressions, (std::vector<std::string>{"v", "100-v"}));
  EXPECT_EQ(converter.entries()[1].rawLow, -5);
  EXPECT_EQ(converter.entries()[1].pattern, "");
  EXPECT_EQ(converter.entries()[2].pattern, "Seven|7");
  EXPECT_TRUE(converter.entries()[2].expressions.empty());
}

TEST(ContinuousConverter, IgnoresTheHostLocale) {
  j7test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma available";
  const CStringConverterCont converter(0, -100, 100, "-100~100\t-10~10\t%.1f,v");
  EXPECT_EQ(SplitPair(converter.Format(15)).first, "1.5");
  EXPECT_EQ(converter.Parse("1.5"), 15);
  const CStringConverterCont display(0, 0, 10, "0~10\t0.5~1.5\t%.2f,v");
  EXPECT_EQ(SplitPair(display.Format(10)).first, "1.50");
}

}  // namespace
}  // namespace Z6200

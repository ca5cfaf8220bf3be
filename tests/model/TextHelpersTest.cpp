/*
 * Pins down the text rules that display pairs and enumeration lists rest on: how text is cut into
 * lines, numbers, full and short labels, and how labels are compared. Most tests run a table of
 * inputs against exact results, because the edge cases carry the meaning: empty pieces, a final
 * separator, a missing number or a null text. The splitting functions do not treat a trailing
 * separator alike, so each has its own table. Nothing is shared between tests, and their order
 * does not matter.
 */
#include "model/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Z6200 {
namespace {

using Texts = std::vector<std::string>;
using Values = std::vector<int>;

// The NULs are appended as characters because a C string would end at the first one. Both texts
// are terminated, so an empty pair is two NULs.
std::string Pair(const char* full, const char* shortText) { return std::string(full) + '\0' + shortText + '\0'; }

TEST(DisplayPair, ShortTextFallsBackToFullText) {
  EXPECT_EQ(makemultisz("Global Channel", "Global Ch"), Pair("Global Channel", "Global Ch"));
  EXPECT_EQ(makemultisz("Off", ""), Pair("Off", "Off"));
  EXPECT_EQ(makemultisz("Off"), Pair("Off", "Off"));
  EXPECT_EQ(makemultisz(""), std::string(2, '\0'));
  EXPECT_EQ(emptymultisz(), std::string(2, '\0'));
}

struct EnumCase {
  const char* text;
  Values values;
  Texts full;
  Texts shortTexts;
};

TEST(BreakEnumString, SplitsLinesNumbersAndLabels) {
  // A line without a tab takes the previous number plus one, starting from 0: "-1\tOff", "C-1",
  // "C#-1" give -1, 0, 1. A tab with nothing before it sets the number back to 0.
  const EnumCase cases[] = {
      {"", {}, {}, {}},
      {"2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5",
       {2, 3, 4, 5},
       {"IFX2", "IFX3", "IFX4", "IFX5"},
       {"IFX2", "IFX3", "IFX4", "IFX5"}},
      {"-1\tOff\nC-1\nC#-1\n", {-1, 0, 1}, {"Off", "C-1", "C#-1"}, {"Off", "C-1", "C#-1"}},
      // A final line feed adds no line.
      {"Off\nAnalog Input 1/2\nS/P DIF L/R\nFireWire L/R\n",
       {0, 1, 2, 3},
       {"Off", "Analog Input 1/2", "S/P DIF L/R", "FireWire L/R"},
       {"Off", "Analog Input 1/2", "S/P DIF L/R", "FireWire L/R"}},
      {"0\n1 (Semi tone)|1\n2\n3\n4\n6 (0.5 Oct)|6\n",
       {0, 1, 2, 3, 4, 5},
       {"0", "1 (Semi tone)", "2", "3", "4", "6 (0.5 Oct)"},
       {"0", "1", "2", "3", "4", "6"}},
      {"16\tGlobal Channel|Global Ch", {16}, {"Global Channel"}, {"Global Ch"}},
      // Empty lines count; pieces after the second are ignored; empty short = full.
      {"a\n\nb|c|d\ne|", {0, 1, 2, 3}, {"a", "", "b", "e"}, {"a", "", "c", "e"}},
      // strtol base 0: octal with a leading zero (stops at 8), hex, and an empty number is 0.
      {"010\tA\n018\tB\n0x10\tC\n\tD\nE", {8, 1, 16, 0, 1}, {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}},
      // The tab of an empty number field is not white space to skip into the label.
      {"5\tX\n\t7 up", {5, 0}, {"X", "7 up"}, {"X", "7 up"}},
      // A label may itself hold a tab after the first one.
      {"3\tA\tB", {3}, {"A\tB"}, {"A\tB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The outputs start with old contents to show that the call replaces them and does not append.
    Values values{99};
    Texts full{"stale"}, shortTexts{"stale"};
    breakenumstring(c.text, &values, &full, &shortTexts);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(shortTexts, c.shortTexts);
  }
}

TEST(BreakEnumString, OutputsAreOptionalAndNullTextIsEmpty) {
  Values values;
  breakenumstring("1\ta\nb", &values, nullptr, nullptr);
  EXPECT_EQ(values, (Values{1, 2}));
  Texts shortTexts{"stale"};
  breakenumstring("x|y", nullptr, nullptr, &shortTexts);
  EXPECT_EQ(shortTexts, Texts{"y"});
  // Null text still clears the outputs, which hold results of the calls above.
  breakenumstring(nullptr, &values, nullptr, &shortTexts);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(shortTexts.empty());
}

TEST(BreakEnumString, RunningValueWrapsWithoutOverflow) {
  // The line after 2147483647 continues at the lowest int; a plain signed increment there would be
  // undefined behaviour.
  Values values;
  breakenumstring("0x7FFFFFFF\ta\nb", &values, nullptr, nullptr);
  EXPECT_EQ(values, (Values{2147483647, -2147483647 - 1}));
}

TEST(BreakString, PiecesBetweenSeparators) {
  // A separator ends a piece and does not open a new one at the end of the text: "a|" is one
  // piece, "a||" is "a" and an empty one, and "|" is a single empty piece.
  const struct {
    const char* text;
    Texts pieces;
  } cases[] = {
      {"", {}},      {"a", {"a"}},       {"a|b", {"a", "b"}}, {"a||b", {"a", "", "b"}},
      {"a|", {"a"}}, {"a||", {"a", ""}}, {"|a", {"", "a"}},   {"|", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(breakstring(c.text, '|'), c.pieces);
  }
}

TEST(ExtractSubstring, EmptyPiecesCount) {
  // An index past the last piece gives the same empty text as an empty piece, so the result cannot
  // be used to count pieces.
  const struct {
    const char* text;
    unsigned index;
    const char* piece;
  } cases[] = {
      {nullptr, 0, ""}, {"", 0, ""},   {"a|b", 0, "a"}, {"a|b", 1, "b"},  {"a|b", 2, ""},
      {"a|", 1, ""},    {"|b", 0, ""}, {"|b", 1, "b"},  {"a||c", 2, "c"}, {"abc", 0, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.text ? c.text : "(null)") << " #" << c.index);
    EXPECT_EQ(extractsubstring(c.text, c.index, '|'), c.piece);
  }
}

TEST(PrefixEqualsNoCase, ComparesTheShorterLength) {
  EXPECT_TRUE(prefixequalsnocase("", "Off"));
  EXPECT_TRUE(prefixequalsnocase("o", "Off"));
  EXPECT_TRUE(prefixequalsnocase("OFF and more", "off"));
  EXPECT_FALSE(prefixequalsnocase("On", "Off"));
  // These bytes differ by 0x20, just as ASCII upper and lower case do, yet must stay unequal.
  EXPECT_FALSE(prefixequalsnocase("\xC4", "\xE4"));  // only ASCII letters fold
}

}  // namespace
}  // namespace Z6200

// Enumeration, text and sparse converters and the converter pool.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorMapped.h"
#include "model/DisplayPair.h"
#include "model/SparseMapping.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"
#include "model/StringConverterPool.h"
#include "model/StringConverterStr.h"

namespace Z6200 {
namespace {

using j7test::SplitPair;
using Pair = std::pair<std::string, std::string>;

// Channels 01 to 16 and "Global Ch|Gch" at position 16.
std::string ChannelList() {
  // Sixteen numbered lines come first, so the last one lands on position 16. The zero is put
  // before the channels 1 to 9, giving "01" to "09" and then "10".
  std::string text;
  for (int i = 0; i < 16; ++i) text += std::to_string(i) + "\t" + (i < 9 ? "0" : "") + std::to_string(i + 1) + "\n";
  return text + "16\tGlobal Ch|Gch";
}

TEST(EnumConverter, FormatsLinePositions) {
  // The numbers before the tabs play no part: lines marked 16, 17 and 0 are values 0, 1 and 3, and
  // the empty line takes value 2. The range comes from the line count, not from the bounds passed
  // in.
  const CStringConverterEnum converter(0, 0, 0, "16\tGlobal Channel|Global Ch\n17\tOff\n\n0\tLast|");
  EXPECT_EQ(SplitPair(converter.Format(0)), Pair("Global Channel", "Global Ch"));
  EXPECT_EQ(SplitPair(converter.Format(1)), Pair("Off", "Off"));
  EXPECT_EQ(SplitPair(converter.Format(2)), Pair("", ""));
  EXPECT_EQ(SplitPair(converter.Format(3)), Pair("Last", "Last"));
  EXPECT_EQ(converter.Format(4), std::string(2, '\0'));
  EXPECT_EQ(converter.Format(-1), std::string(2, '\0'));
  EXPECT_EQ(converter.Range(), std::make_pair(0, 3));
}

TEST(EnumConverter, ParsesByBestScoreOnFullTexts) {
  const std::string channels = ChannelList();
  // Each line gets a score and a later line must beat the best so far, not equal it. "O" is a
  // prefix of both Off and On, 3 points each, so position 0 stays. An empty text is a prefix of
  // everything, which makes it pick the first line unless an empty label scores 5 for equality. No
  // match also gives 0, so callers cannot tell it from a hit on the first line.
  const struct {
    const char* list;
    const char* text;
    std::int32_t position;
  } cases[] = {
      {channels.c_str(), "Gch", 0},  // short texts are not compared
      {channels.c_str(), "glob", 16},
      {channels.c_str(), "Global Ch", 16},
      {channels.c_str(), "07", 6},
      {"0\tOff\n1\tOn", "On", 1},      // 5 equal
      {"0\tOff\n1\tOn", "on", 1},      // 4 equal ignoring case
      {"0\tOff\n1\tOn", "Onward", 1},  // 3 common prefix
      {"0\tOff\n1\tOn", "O", 0},       // a tie: the first line wins
      {"0\tOff\n1\tOn", "OF", 0},      // 2 prefix ignoring case
      {"0\tOff\n1\tOn", "x", 0},       // nothing scores
      {"0\tOff\n1\tOn", "", 0},
      {"Ab\nab", "ab", 1},   // equal beats equal ignoring case
      {"abc\nAb", "ab", 1},  // equal ignoring case beats a prefix
      {"A\n\nB", "", 1},     // the empty label equals the empty text
      {"", "anything", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(CStringConverterEnum(0, 0, 0, c.list).Parse(c.text), c.position);
  }
  EXPECT_EQ(CStringConverterEnum(0, 0, 0, "a\nb").Parse(nullptr), 0);
}

TEST(EnumConverter, EmptyListHasNoRange) {
  // The bounds 5 and 9 are ignored here too; with no lines the range is 0 to count - 1, that is 0
  // to -1, which a caller has to read as empty.
  const CStringConverterEnum converter(0, 5, 9, nullptr);
  EXPECT_EQ(converter.Range(), std::make_pair(0, -1));
  EXPECT_EQ(converter.Format(0), std::string(2, '\0'));
  EXPECT_EQ(converter.Parse("x"), 0);
}

TEST(TextConverter, GivesDecimalNumbers) {
  const CStringConverterStr converter;
  EXPECT_EQ(SplitPair(converter.Format(-5)), Pair("-5", "-5"));
  EXPECT_EQ(SplitPair(converter.Format(INT_MIN)), Pair("-2147483648", "-2147483648"));
  // Numbers are read with the base taken from the prefix, so "010" is octal 8 and not ten. Text
  // without a number gives 0, the same as null.
  EXPECT_EQ(converter.Parse("0x10"), 16);
  EXPECT_EQ(converter.Parse("010"), 8);
  EXPECT_EQ(converter.Parse("abc"), 0);
  EXPECT_EQ(converter.Parse(nullptr), 0);
  EXPECT_EQ(converter.Range(), std::make_pair(0, 0));
}

TEST(SparseMapping, CountsOfferedValuesAsPositions) {
  SparseMapping mapping;
  mapping.Reset(10, false);
  for (int bit : {2, 5, 9}) mapping.Set(bit, true);
  // The position of an offered value is the number of offered values below it: 9 has 2 and 5
  // below, hence position 2.
  EXPECT_EQ(mapping.OuterCount(), 3);
  const struct { int inner, outer; } pairs[] = {{2, 0}, {5, 1}, {9, 2}};
  for (const auto& p : pairs) {
    EXPECT_EQ(mapping.vi2vo(p.inner), p.outer);
    EXPECT_EQ(mapping.vo2vi(p.outer), p.inner);
  }
  // Values that are not offered or lie outside the mapping give 0, in both directions. That 0 is
  // also the position of value 2, so the result alone does not show a miss.
  for (int inner : {3, 0, 10, 1000, -1, INT_MIN}) EXPECT_EQ(mapping.vi2vo(inner), 0) << inner;
  for (int outer : {3, -1, INT_MAX}) EXPECT_EQ(mapping.vo2vi(outer), 0) << outer;
}

TEST(SparseMapping, WrapShowsOnlyOfferedLines) {
  const CStringConverterEnum inner(0, 0, 0, "A\nB\nC\nD\nE\nF\nG\nH\nI\nJ");
  SparseMapping mapping;
  mapping.Reset(10, false);
  for (int bit : {2, 5, 9}) mapping.Set(bit, true);
  // The wrap translates around the inner converter: Format(1) turns position 1 into value 5 and
  // asks for line F, and Parse finds J as value 9 and returns position 2. It works through the two
  // pointers, so both objects must outlive it.
  const CStringConverterSparseWrap wrap(&inner, &mapping);
  EXPECT_EQ(wrap.Range(), std::make_pair(0, 2));
  EXPECT_EQ(SplitPair(wrap.Format(1)).first, "F");
  EXPECT_EQ(SplitPair(wrap.Format(7)).first, "A");  // past the count: inner value 0
  EXPECT_EQ(wrap.Parse("J"), 2);
  EXPECT_EQ(wrap.Parse("D"), 0);  // not offered

  // The wrap reads the owner's current bits.
  mapping.Set(0, true);
  // Offering value 0 moves all later positions up by one, so J goes from 2 to 3. Positions kept
  // from before a change of the bits are stale.
  EXPECT_EQ(wrap.Range(), std::make_pair(0, 3));
  EXPECT_EQ(wrap.Parse("J"), 3);

  // Reset drops the earlier bits along with the size, leaving nothing offered and an empty range.
  mapping.Reset(4, false);
  EXPECT_EQ(wrap.Range(), std::make_pair(0, -1));
  const CStringConverterSparseWrap unbound;
  EXPECT_EQ(unbound.Range(), std::make_pair(0, -1));
  EXPECT_EQ(unbound.Format(0), std::string(2, '\0'));
  EXPECT_EQ(unbound.Parse("A"), 0);
}

TEST(SparseMapping, AccessorWrapWritesOfferedInnerValues) {
  // An enumeration whose lines carry the raw values 10 to 14; lines 1 and 3 offered.
  const CAccessorMapped<CAccessorUBF8> inner(0, 0, 7, {10, 11, 12, 13, 14});
  SparseMapping mapping;
  mapping.Reset(5, false);
  mapping.Set(1, true);
  mapping.Set(3, true);
  const CAccessorSparseWrap wrap(&inner, &mapping);
  unsigned char data[2] = {0xEE, 0};

  EXPECT_EQ(wrap.Put(data, 1, 1), 1);
  EXPECT_EQ(data[1], 13);
  EXPECT_EQ(data[0], 0xEE);
  EXPECT_EQ(wrap.Get(data, 1), 1);
  EXPECT_EQ(wrap.GetRaw(data, 1), 13);

  EXPECT_EQ(wrap.PutRaw(data, 1, 12), 12);  // raw values pass straight through
  EXPECT_EQ(wrap.Get(data, 1), 0);          // line 2 is not offered

  EXPECT_EQ(wrap.Put(data, 1, 5), 0);  // past the count: inner value 0, raw 10
  EXPECT_EQ(data[1], 10);

  // Without an inner accessor and a mapping, Put returns 0 and leaves the data as it was.
  const CAccessorSparseWrap unbound;
  EXPECT_EQ(unbound.Put(data, 1, 1), 0);
  EXPECT_EQ(data[1], 10);
  EXPECT_EQ(unbound.Get(data, 1), 0);
}

TEST(ConverterPool, KeyTextJoinsNumbersAndFormat) {
  EXPECT_EQ((CStringConverterPool::SCDESC{0, 5, -50, 50, "%+03.0f,v"}.tostring()), "0,5,-50,50,%+03.0f,v");
}

TEST(ConverterPool, SharesOneConverterPerKey) {
  CStringConverterPool pool;
  IStringConverter* a = pool.Get(0, 5, -50, 50, "%+03.0f,v");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pool.Get(0, 5, -50, 50, "%+03.0f,v"), a);
  EXPECT_NE(pool.Get(1, 5, -50, 50, "%+03.0f,v"), a);
  EXPECT_NE(pool.Get(0, 9, -50, 50, "%+03.0f,v"), a);
  EXPECT_NE(pool.Get(0, 5, -50, 51, "%+03.0f,v"), a);
  EXPECT_EQ(SplitPair(a->Format(7)).first, "+07");

  // The second argument chooses the class: 10 gives the continuous converter, 7 the enumeration
  // and 4 the text one, which accepts a null format.
  EXPECT_NE(dynamic_cast<CStringConverterCont*>(pool.Get(0, 10, 0, 1, "")), nullptr);
  EXPECT_NE(dynamic_cast<CStringConverterEnum*>(pool.Get(0, 7, 0, 1, "Off\nOn")), nullptr);
  EXPECT_NE(dynamic_cast<CStringConverterStr*>(pool.Get(0, 4, 0, 0, nullptr)), nullptr);

  // A kind without a converter gives null and must not leave an entry behind, so the size is taken
  // after the successful requests above.
  const std::size_t size = pool.Size();
  for (PTYPE kind : {0, 1, 2, 3, 11, 255, -1}) EXPECT_EQ(pool.Get(0, kind, 0, 1, "x"), nullptr) << kind;
  EXPECT_EQ(pool.Size(), size);
}

// Random-seed rows span the whole 32-bit range; a key of the low 16 bits of
// the bounds would give them the converter of an unrelated row.
TEST(ConverterPool, KeysOnTheFull32BitBounds) {
  CStringConverterPool pool;
  const char* format = "0\t0:Random\n\t%+011.0lf,v";
  // The low 16 bits of INT_MIN are 0 and those of INT_MAX are 0xFFFF, so these two rows would
  // share a key if the bounds were cut.
  IStringConverter* small = pool.Get(0, 5, 0, 0xFFFF, format);
  IStringConverter* seed = pool.Get(0, 5, INT_MIN, INT_MAX, format);
  ASSERT_NE(small, seed);
  EXPECT_EQ(seed->Range(), std::make_pair(INT_MIN, INT_MAX));
  EXPECT_EQ(SplitPair(seed->Format(100000)).first, "+0000100000");
  EXPECT_EQ(small->Range(), std::make_pair(0, 0xFFFF));
}

TEST(ConverterPool, ConcurrentRequestsGetTheSameObject) {
  CStringConverterPool pool;
  // Sized before the threads start, so each one writes its own element and nothing reallocates.
  // The elements are read after the joins.
  std::vector<IStringConverter*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&pool, &seen, t] {
      for (int i = 0; i < 200; ++i) pool.Get(0, 5, 0, i, "%.0f,v");
      seen[t] = pool.Get(0, 6, 0, 0, "Off\nOn");
    });
  }
  for (auto& thread : threads) thread.join();
  for (IStringConverter* c : seen) EXPECT_EQ(c, seen[0]);
  // All eight threads ask for the same 200 upper bounds plus one enumeration, so 201 entries
  // remain however the requests interleave.
  EXPECT_EQ(pool.Size(), 201u);
}

}  // namespace
}  // namespace Z6200

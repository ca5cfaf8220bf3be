// The table registry completes each row once per table and model variant and shares the result.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/ParamTable.h"
#include "model/StringConverter.h"

namespace Z6200 {
namespace {

const PARAMDESC kRows[] = {
    // label with an id and storage: loses both id and map entry, gets disabled
    {"Label", "", 12, 0, 2, 0, 0, 7, 3, 1, 2, 99, 0x4, "", nullptr, nullptr, nullptr},
    // enumeration whose table range is 0..0: the converter's range replaces it
    {"Switch", "", 1, 6, 2, 0, 0, 0, 1, 0, 0, 99, 0, "0\tOff\n1\tOn", nullptr, nullptr, nullptr},
    // continuous: range from the format's raw lines
    {"Prog", "", 2, 5, 2, 1, 0, 7, 5, 0, 0, 0, 0, "0~127\t0~127\tI-A%03.0f,v\n128~255\t0~127\tI-B%03.0f,v", nullptr,
     nullptr, nullptr},
    // no storage: completed but not mapped
    {"Unstored", "", 3, 5, 0, 2, 0, 7, 0, 0, 0, 0, 0, "0~9\t%.0f,v", nullptr, nullptr, nullptr},
    // text: range 0..0
    {"Name", "", 4, 4, 1, 8, 0, 0, 0, 5, 9, 0, 0, "", nullptr, nullptr, nullptr},
    // a second row with id 1: the later one wins in the map
    {"Switch again", "", 1, 5, 2, 3, 0, 7, 0, 0, 0, 0, 0, "0~3\t%.0f,v", nullptr, nullptr, nullptr},
    // layout row: no converter, keeps its numbers
    {"Box", "", -1, 3, 0, 0, 0, 0, 0, 20, 30, 0, 7, "", nullptr, nullptr, nullptr},
    // per-variant format: PMID 0 and 5 listed
    {"Variant", "", 6, 6, 2, 4, 0, 7, 0, 0, 0, 0, 0, "0\f0\tA\n1\tB\f5\f0\tX\n1\tY\n2\tZ", nullptr, nullptr, nullptr},
};
const TABLEDESC kTable = {kRows, sizeof kRows / sizeof kRows[0]};

constexpr std::int32_t U32Id(std::uint32_t id) { return std::int32_t(id); }

TEST(ParamTable, OneCompletedObjectPerTableAndModelVariant) {
  CParamTable* a = CParamTable::GetInstance(kTable, 0);
  EXPECT_EQ(CParamTable::GetInstance(kTable, 0), a);
  CParamTable* b = CParamTable::GetInstance(kTable, 5);
  EXPECT_NE(b, a);
  const TABLEDESC sameRows = kTable;  // another address is another table
  EXPECT_NE(CParamTable::GetInstance(sameRows, 0), a);

  EXPECT_EQ(a->m_rows[7].maxValue, 1);                                                      // variant 0: two lines
  EXPECT_EQ(b->m_rows[7].maxValue, 2);                                                      // variant 5: three lines
  EXPECT_EQ(CParamTable::GetInstance(kTable, 9)->m_rows[7].converter->Range().second, -1);  // not listed: empty
  EXPECT_EQ(kRows[1].accessor, nullptr);  // the constant table is untouched
}

// A received effect-type change may bind a table on the MIDI read thread while the main thread
// binds the same one: both get the one completed object.
TEST(ParamTable, ConcurrentFirstRequestsBuildOneTable) {
  static const PARAMDESC rows[] = {
      {"Level", "", 0, 5, 2, 0, 0, 7, 0, 0, 0, 0, 0, "0~99\t%.0f,v", nullptr, nullptr, nullptr}};
  static const TABLEDESC table = {rows, 1};
  std::vector<CParamTable*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = CParamTable::GetInstance(table, 3); });
  for (std::thread& t : threads) t.join();
  for (CParamTable* t : seen) EXPECT_EQ(t, seen[0]);
  EXPECT_EQ(seen[0]->m_rows[0].maxValue, 99);
}

TEST(ParamTable, RowsAreCompletedByKind) {
  const CParamTable& t = *CParamTable::GetInstance(kTable, 0);
  struct Case {
    unsigned row;
    int id, min, max, value;
    unsigned flags;
    bool accessor, converter;
  };
  const Case cases[] = {
      {0, -1, 1, 2, 3, 0x5, false, false}, {1, 1, 0, 1, 1, 0, true, true}, {2, 2, 0, 255, 5, 0, true, true},
      {3, 3, 0, 9, 0, 0, false, true},     {4, 4, 0, 0, 0, 0, true, true}, {6, -1, 20, 30, 0, 7, false, false},
  };
  for (const Case& c : cases) {
    const PARAMDESC& r = t.m_rows[c.row];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(r.minValue, c.min);
    EXPECT_EQ(r.maxValue, c.max);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.accessor != nullptr, c.accessor);
    EXPECT_EQ(r.converter != nullptr, c.converter);
  }
  EXPECT_EQ(t.m_idToIndex.size(), 4u);  // 1 (twice), 2, 4, 6
  EXPECT_EQ(t.IndexOf(1), 5u);
  EXPECT_EQ(t.IndexOf(3), 0xFFFFFFFFu);
  EXPECT_EQ(t.IndexOf(12), 0xFFFFFFFFu);
  EXPECT_EQ(t.IndexOf(-1), 0xFFFFFFFFu);
}

// A generated table stores its rows compact: texts as offsets into the unit's pool or, with the top bit,
// indexes into the shared texts. Completed, it must give exactly the rows of the same table written in full,
// a shared text at its own address.
TEST(ParamTable, CompactRowsCompleteAsTheirFullRows) {
  static const char kPool[] = "Level\0dB\0\0Pan\0L64~R64\0";
  static const char kShared[] = "0~127\t%.0f,v";
  static const char* const kSharedList[] = {"unused", kShared};
  static const ROWTEXTS kTexts = {kPool, kSharedList};
  constexpr TEXTREF kLevel = 0, kDb = 6, kEmpty = 9, kPan = 10, kPanFormat = 14, kSharedFormat = kSharedTextRef | 1;
  static const PARAMROW kCompact[] = {
      {kLevel, kDb, 7, 5, 2, 3, 1, 6, 100, -5, 300, 9, 0x20, kSharedFormat},
      {kPan, kEmpty, U32Id(0x80000102), 6, 5, 12800, 0, 7, -1, -64, 63, 0, 0x3F0, kPanFormat},
      {kEmpty, kEmpty, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4, kEmpty},
  };
  static const PARAMDESC kFull[] = {
      {"Level", "dB", 7, 5, 2, 3, 1, 6, 100, -5, 300, 9, 0x20, kShared, nullptr, nullptr, nullptr},
      {"Pan", "", U32Id(0x80000102), 6, 5, 12800, 0, 7, -1, -64, 63, 0, 0x3F0, "L64~R64", nullptr, nullptr, nullptr},
      {"", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4, "", nullptr, nullptr, nullptr},
  };
  static const TABLEDESC compact = {nullptr, 3, kCompact, &kTexts};
  static const TABLEDESC full = {kFull, 3};
  EXPECT_EQ(TableRow(compact, 0).format, kShared);
  for (PMID pmid : {PMID(0), PMID(5)}) {
    const CParamTable& a = *CParamTable::GetInstance(compact, pmid);
    const CParamTable& b = *CParamTable::GetInstance(full, pmid);
    ASSERT_EQ(a.m_rows.size(), b.m_rows.size());
    for (unsigned i = 0; i < a.m_rows.size(); ++i) {
      const PARAMDESC& x = a.m_rows[i];
      const PARAMDESC& y = b.m_rows[i];
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_STREQ(x.name, y.name);
      EXPECT_STREQ(x.unit, y.unit);
      EXPECT_STREQ(x.format, y.format);
      const auto numbers = [](const PARAMDESC& r) {
        return std::vector<long long>{r.id,           r.ptype,    r.atype,    r.offset, r.firstBit, r.lastBit,
                                      r.defaultValue, r.minValue, r.maxValue, r.value,  r.flags};
      };
      EXPECT_EQ(numbers(x), numbers(y));
      EXPECT_EQ(x.accessor, y.accessor);  // the pools hand out one object per kind
      EXPECT_EQ(x.converter != nullptr, y.converter != nullptr);
      EXPECT_EQ(x.data, nullptr);
    }
    EXPECT_EQ(a.m_idToIndex, b.m_idToIndex);
  }
}

TEST(ParamTable, SetupEntryLeavesACompletedRowAlone) {
  PARAMDESC row = CParamTable::GetInstance(kTable, 0)->m_rows[1];
  row.minValue = -7;
  row.value = 42;
  CParamTable::SetupEntry(row, 0);
  EXPECT_EQ(row.minValue, -7);
  EXPECT_EQ(row.value, 42);
}

TEST(ParamTable, FormatPieceForModelVariant) {
  struct Case {
    const char* format;
    PMID pmid;
    const char* piece;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"0\tOff\n1\tOn", 7, "0\tOff\n1\tOn"},
      {"1\fA\f2\fB", 1, "A"},
      {"1\fA\f2\fB", 2, "B"},
      {"1\fA\f2\fB", 3, ""},
      {"1\fA\f2", 2, ""},  // a trailing variant number without its format
      {"0x10\fHex", 16, "Hex"},
      {"Off\f", 5, "Off"},       // one piece with a trailing separator serves every variant
      {"1\fA\f2\fB\f", 2, "B"},  // a trailing separator after the last pair
      {"1\f\f2\fB", 2, "B"},     // an empty piece for another variant
      {"\f\f0\fB", 0, ""},       // an empty variant number reads as 0, and the first listed wins
  };
  for (const Case& c : cases) EXPECT_EQ(CParamTable::extractformatforpmid(c.format, c.pmid), c.piece) << c.format;
}

}  // namespace
}  // namespace Z6200

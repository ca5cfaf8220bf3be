// Sample and drum-track pattern references, and the Plexa repairs, on synthetic records.

#include "files/BigEndian.h"
#include "files/PlexaConverter.h"
#include "files/ReferenceTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Pins the row count of a shipped table, so that a lost or added row shows up even when the order
// still holds.
struct TableCase {
  EReferenceTable table;
  std::size_t rows;
};

// One lookup: the direction of the set change, the reference going in and the one expected out.
// For cases that must keep their reference, both pairs are equal.
struct PatchCase {
  const char* name;
  EPcmSet from, to;
  unsigned char bank;
  short number;
  unsigned char newBank;
  short newNumber;
};

// The GE database stands in as a list of names: parameter k of every GE is named by the test.
struct NameStub {
  // 32 slots match the 32 entries of a GE table; unnamed slots return an empty string. The index
  // isn't checked, so k has to stay within 0 to 31.
  std::vector<std::string> names = std::vector<std::string>(32);
  // Records each lookup in call order, so a test can check which entries were asked for as well as
  // the result.
  std::vector<std::tuple<int, int, int>> asked;

  // The callback keeps a pointer to this stub, so the stub must stay in place for as long as it is
  // installed.
  void install() {
    PlexaConverter::setParameterNameSource([this](int set, int ge, int k) {
      asked.emplace_back(set, ge, k);
      return names[k];
    });
  }
  // Clears the shared source before the names go away; otherwise a later lookup would call into a
  // destroyed object.
  ~NameStub() { PlexaConverter::setParameterNameSource(nullptr); }
};

// Builds an 8-byte GE entry: the kind in byte 0 and two signed big-endian values in bytes 2 and 4.
// The other bytes stay zero.
std::vector<unsigned char> entry(unsigned char kind, short first, short second) {
  std::vector<unsigned char> e(8, 0);
  e[0] = kind;
  Z6200::WriteBE16(&e[2], static_cast<std::uint16_t>(first));
  Z6200::WriteBE16(&e[4], static_cast<std::uint16_t>(second));
  return e;
}

// Converts back to short, so that a stored -2000 isn't read as 63536.
std::pair<short, short> values(const std::vector<unsigned char>& e) {
  return {static_cast<short>(Z6200::ReadBE16(&e[2])), static_cast<short>(Z6200::ReadBE16(&e[4]))};
}
}  // namespace

TEST(ReferenceTables, ShippedTablesHaveTheirSizesAndAreSortedInSampleBanksZeroAndOne) {
  const TableCase cases[] = {{EReferenceTable::DrumSamplesSet1To2, 1461},
                             {EReferenceTable::DrumSamplesToSet1, 1464},
                             {EReferenceTable::MultiSamplesSet1To2, 1025},
                             {EReferenceTable::MultiSamplesToSet1, 1071},
                             {EReferenceTable::DrumTrackPatternsV1ToV2, 514}};
  for (const TableCase& c : cases) {
    auto rows = ReferenceTable(c.table);
    EXPECT_EQ(rows.size(), c.rows);
    // Order is by bank, then number. Since equal keys end up side by side in sorted rows, the
    // adjacent check after this one is enough to prove that no reference has two rows.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const SReferenceRow& a, const SReferenceRow& b) {
      return a.bank != b.bank ? a.bank < b.bank : a.number < b.number;
    }));
    EXPECT_TRUE(std::adjacent_find(rows.begin(), rows.end(), [](const SReferenceRow& a, const SReferenceRow& b) {
                  return a.bank == b.bank && a.number == b.number;
                }) == rows.end());
    for (const SReferenceRow& row : rows) {
      // Rows exist for banks 0 and 1 only, which is why references to bank 2 and above pass
      // through unchanged.
      ASSERT_LT(row.bank, 2);
      ASSERT_TRUE(row.newBank != row.bank || row.newNumber != row.number) << "a row that changes nothing";
    }
  }
}

TEST(SampleReferences, TablesApplyByDirectionOfTheSetChange) {
  using Patch = void (*)(EPcmSet, EPcmSet, unsigned char&, short&);
  const Patch drum = DrumSampleConverter::patch;
  const Patch multi = MultiSampleConverter::patch;
  // Set 1 to 2 uses one table; set 2 or the sibling set to set 1 uses the other. That is why
  // number 145 gives 146 in one direction and 134 in the other. Other pairs, equal sets included,
  // select no table, and a reference without a row, such as number 30000, is kept.
  const std::pair<Patch, PatchCase> cases[] = {
      {drum, {"drum 1 to 2", kPcmSet1, kPcmSet2, 0, 145, 0, 146}},
      {drum, {"drum 2 to 1", kPcmSet2, kPcmSet1, 0, 145, 0, 134}},
      {drum, {"drum sibling to 1", kPcmSetH47, kPcmSet1, 0, 145, 0, 134}},
      {drum, {"drum sibling to 2 keeps", kPcmSetH47, kPcmSet2, 0, 145, 0, 145}},
      {drum, {"drum same set keeps", kPcmSet1, kPcmSet1, 0, 145, 0, 145}},
      {drum, {"drum 1 to sibling keeps", kPcmSet1, kPcmSetH47, 0, 145, 0, 145}},
      {drum, {"drum from none keeps", kPcmSetNone, kPcmSet1, 0, 145, 0, 145}},
      {drum, {"drum bank 2 keeps", kPcmSet1, kPcmSet2, 2, 145, 2, 145}},
      {multi, {"multi (0,6) 1 to 2", kPcmSet1, kPcmSet2, 0, 6, 0, 4}},
      {multi, {"multi (1,3) 1 to 2", kPcmSet1, kPcmSet2, 1, 3, 1, 2}},
      {multi, {"multi bank 2 keeps", kPcmSet1, kPcmSet2, 2, 6, 2, 6}},
      {multi, {"multi bank 5 keeps", kPcmSet2, kPcmSet1, 5, 0, 5, 0}},
      {multi, {"multi 2 to 2 keeps", kPcmSet2, kPcmSet2, 0, 6, 0, 6}},
      {multi, {"multi beyond the rows keeps", kPcmSet1, kPcmSet2, 0, 30000, 0, 30000}},
  };
  for (const auto& [patch, c] : cases) {
    // The patch writes through its reference arguments, so it works on copies and leaves the case
    // table intact.
    unsigned char bank = c.bank;
    short number = c.number;
    patch(c.from, c.to, bank, number);
    EXPECT_EQ(bank, c.newBank) << c.name;
    EXPECT_EQ(number, c.newNumber) << c.name;
  }
}

TEST(SampleReferences, InjectedTableMustBeSortedAndReplacesTheShippedOne) {
  // Bank 1 stands before bank 0, so the table is rejected; the row count afterwards shows that the
  // shipped one is still in place.
  const SReferenceRow unsorted[] = {{1, 0, 1, 0, 5}, {0, 0, 0, 0, 5}};
  EXPECT_FALSE(SetReferenceTable(EReferenceTable::MultiSamplesSet1To2, unsorted));
  EXPECT_EQ(ReferenceTable(EReferenceTable::MultiSamplesSet1To2).size(), 1025u);

  // The shipped table maps (0, 6) to (0, 4). Sending it to (1, 700) makes clear which table
  // answered and shows that the bank can change too.
  const SReferenceRow rows[] = {{0, 6, 1, 0, 700}};
  ASSERT_TRUE(SetReferenceTable(EReferenceTable::MultiSamplesSet1To2, rows));
  unsigned char bank = 0;
  short number = 6;
  MultiSampleConverter::patch(kPcmSet1, kPcmSet2, bank, number);
  // The injected rows are a local array and the table is shared, so the override is withdrawn
  // before this test ends.
  SetReferenceTable(EReferenceTable::MultiSamplesSet1To2, {});
  EXPECT_EQ(bank, 1);
  EXPECT_EQ(number, 700);
}

// The first two cases differ only in version: 9 becomes 11 for version 1 and stays for version 2,
// since a reference already in the new order must not be mapped again.
TEST(DrumTrackPattern, OnlyVersionOneReferencesChange) {
  struct Case {
    EParameterVersion version;
    unsigned char field[3], expected[3];
  } cases[] = {
      {kParamVersion1, {0, 9, 0}, {0, 11, 0}},
      {kParamVersion2, {0, 9, 0}, {0, 9, 0}},
      {kParamVersionH47, {0, 9, 0}, {0, 9, 0}},
      {kParamVersion1, {0, 9, 7}, {0, 9, 7}},  // user bank: no row
  };
  for (Case& c : cases) {
    DrumTrackPatternConverter::convertToZ6200Version2(c.version, c.field);
    EXPECT_EQ(std::vector<unsigned char>(c.field, c.field + 3), std::vector<unsigned char>(c.expected, c.expected + 3))
        << "version " << c.version;
  }
  // A null field must be accepted and do nothing, even for the version that converts.
  DrumTrackPatternConverter::convertToZ6200Version2(kParamVersion1, nullptr);
}

TEST(Plexa, Version20To21RepairsCommonBlockAndEveryModule) {
  std::vector<unsigned char> common(712, 0);
  common[485] = 0xEF;  // bits 0 and 1 stay, the rest becomes 16
  // Pairs of kind and value, 12 bytes apart from offset 100. Only kind 4 with a nonzero value is
  // raised by one: 7 becomes 8 and 200 becomes 201, while 0 stays and so does the 7 under kind 3.
  const unsigned char kinds[8][2] = {{4, 0}, {4, 7}, {3, 7}, {4, 127}, {0, 0}, {4, 1}, {5, 4}, {4, 200}};
  for (int e = 0; e < 8; ++e) {
    common[100 + 12 * e] = kinds[e][0];
    common[101 + 12 * e] = kinds[e][1];
  }
  // Filled with 0xFF so that a stray write to bytes 14 or 16, next to the repaired byte 15, would
  // show.
  std::vector<unsigned char> modules(4 * 792, 0xFF);
  PlexaConverter::convertPlexa20To21(common.data(), modules.data(), 4);

  EXPECT_EQ(common[485], 0x13);
  const unsigned char expected[8] = {0, 8, 7, 128, 0, 2, 4, 201};
  for (int e = 0; e < 8; ++e) EXPECT_EQ(common[101 + 12 * e], expected[e]) << "entry " << e;
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(modules[792 * m + 15], 0x3F) << "module " << m;
    EXPECT_EQ(modules[792 * m + 14], 0xFF);
    EXPECT_EQ(modules[792 * m + 16], 0xFF);
  }
  // Null blocks are skipped even though the count says four modules.
  PlexaConverter::convertPlexa20To21(nullptr, nullptr, 4);
}

// The wave sequence limit is 1031 for set 1 and 1078 for set 2. A row parameter has only its
// larger value adjusted, so 1100 and -2000 become 1078 and -2000. An offset parameter is limited
// at both ends, so -1031 and 1031 become -1078 and 1078. When both values are equal, only the
// first one changes.
TEST(Plexa, WaveSequenceRangesFollowTheSampleSet) {
  NameStub stub;
  // The name picks the rule: slot 0 is treated as a row, slot 1 as an offset, and slot 2 is left
  // alone whatever its values.
  stub.names[0] = "WaveSeq: Row Start";
  stub.names[1] = "WaveSeq: WavefmOffset Lo";
  stub.names[2] = "Cutoff";
  stub.install();
  struct Case {
    const char* name;
    int k;
    EPcmSet from, to;
    unsigned char kind;
    short first, second, newFirst, newSecond;
  } cases[] = {
      {"row at the other set's end grows", 0, kPcmSet1, kPcmSet2, 255, 0, 1031, 0, 1078},
      {"row above the end is cut", 0, kPcmSet1, kPcmSet2, 255, 0, 1100, 0, 1078},
      {"row: only the larger value", 0, kPcmSet1, kPcmSet2, 255, 1100, -2000, 1078, -2000},
      {"row: equal values, the first", 0, kPcmSet1, kPcmSet2, 255, 1100, 1100, 1078, 1100},
      {"row within range stays", 0, kPcmSet1, kPcmSet2, 255, 5, 1000, 5, 1000},
      {"row 2 to 1 at the other end", 0, kPcmSet2, kPcmSet1, 255, 1078, 3, 1031, 3},
      {"row entry not in use", 0, kPcmSet1, kPcmSet2, 254, 0, 1100, 0, 1100},
      {"row sibling set untouched", 0, kPcmSetH47, kPcmSet1, 255, 0, 1100, 0, 1100},
      {"offset both ends", 1, kPcmSet1, kPcmSet2, 255, -1031, 1031, -1078, 1078},
      {"offset beyond both ends", 1, kPcmSet1, kPcmSet2, 255, 2000, -2000, 1078, -1078},
      {"offset equal values", 1, kPcmSet1, kPcmSet2, 255, 1100, 1100, 1078, 1100},
      {"offset 2 to 1", 1, kPcmSet2, kPcmSet1, 255, -1078, 1078, -1031, 1031},
      {"offset inside", 1, kPcmSet1, kPcmSet2, 255, -500, 500, -500, 500},
      {"other parameter", 2, kPcmSet1, kPcmSet2, 255, 0, 1100, 0, 1100},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> e = entry(c.kind, c.first, c.second);
    // The GE number 12 has no influence here, because the stub answers by parameter index alone.
    PlexaConverter::patchWaveSeqInGE(12, c.k, e.data(), c.from, c.to);
    EXPECT_EQ(values(e), std::make_pair(c.newFirst, c.newSecond)) << c.name;
  }
}

TEST(Plexa, GEPatchVisitsBothTablesOfEveryModuleWithItsGE) {
  NameStub stub;
  // Names the last of the 32 entries, so a loop that stops early would leave its value at 1100.
  stub.names[31] = "WaveSeq: Row";
  stub.install();
  // Zeroed entries don't have kind 255 and so count as not in use; they must cause no name lookup.
  std::vector<unsigned char> modules(2 * 792, 0);
  for (int m = 0; m < 2; ++m) {
    // Each module starts with its GE number. Different numbers, 2100 and 2101, reveal a lookup
    // made with another module's GE.
    Z6200::WriteBE16(&modules[792 * m], static_cast<std::uint16_t>(2100 + m));
    // The two entry tables of a module start at 32 and 436; entry 31 lies 248 bytes into each.
    for (std::size_t table : {32u, 436u}) {
      std::vector<unsigned char> e = entry(255, 0, 1100);
      std::copy(e.begin(), e.end(), modules.begin() + 792 * m + table + 31 * 8);
    }
  }
  // The first pointer is null, yet the modules must still be patched. Going from set 2 to set 1
  // cuts 1100 to 1031.
  PlexaConverter::patchMultiSampleInGE(nullptr, modules.data(), 2, kPcmSet2, kPcmSet1);
  for (int m = 0; m < 2; ++m)
    for (std::size_t table : {32u, 436u})
      EXPECT_EQ(Z6200::ReadBE16(&modules[792 * m + table + 31 * 8 + 4]), 1031) << m << " " << table;
  // Only entries in use are looked up; set 2 asks the second GE list.
  const std::vector<std::tuple<int, int, int>> asked = {{1, 2100, 31}, {1, 2100, 31}, {1, 2101, 31}, {1, 2101, 31}};
  // Compares order as well as content: four lookups out of 128 entries, module by module.
  EXPECT_EQ(stub.asked, asked);
}

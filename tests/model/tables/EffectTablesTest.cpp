// The effect directory, the 171 effect tables and their initial blocks: the directory's clamping,
// the layout rows recognised by their shared name texts, the whole-table totals, two tables row by
// row, and blocks that read back as their rows' defaults.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/ParamTable.h"
#include "model/tables/EffectDirectory.h"
#include "model/tables/FormatTexts.h"
#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"

namespace Z6200 {
namespace {

// Types run from 0 to 170. The initial blocks lie back to back, so the block of a type starts at
// kBlock times its number.
constexpr unsigned kTypes = 171;
constexpr unsigned kBlock = 64;

// Kinds 5 to 9 hold a value in the block. The rows outside this range are titles, captions, boxes
// and spacing; they carry id -1 and their offset and bit fields mean nothing.
bool IsParameter(const PARAMDESC& row) { return row.ptype >= 5 && row.ptype <= 9; }

// The raw value of a row's field inside a block, decoded here rather than through the accessors so
// that the check does not share their code: little-endian words of 1 to 3 bytes.
long long FieldValue(const std::uint8_t* block, const PARAMDESC& row) {
  // Storage types 2 and 5 take one byte, 26 and 27 two, and the rest three. The rest means 28 and
  // 29, since the totals test finds just these six types among the parameters. A new type would
  // need its own width here.
  const unsigned bytes = row.atype == 2 || row.atype == 5 ? 1 : row.atype == 26 || row.atype == 27 ? 2 : 3;
  unsigned long word = 0;
  for (unsigned b = 0; b < bytes; ++b) word |= static_cast<unsigned long>(block[row.offset + b]) << (8 * b);
  const unsigned width = row.lastBit - row.firstBit + 1;
  // Example from type 1: EQ Trim is bits 6 to 12 of the word at byte 2. Bytes 0x00 and 0x99 make
  // 0x9900, shifted right by 6 that is 612, and the low seven bits are 100.
  long long value = (word >> row.firstBit) & ((1ul << width) - 1);
  const bool isSigned = row.atype == 5 || row.atype == 27 || row.atype == 29;
  // Extends the sign by hand: an 8-bit field holding 156 has its top bit set and becomes 156 - 256
  // = -100.
  if (isSigned && (value >> (width - 1)) != 0) value -= 1ll << width;
  return value;
}

// Bits of the block that a row's field covers, as a 256-bit mask over bytes 0-31.
std::vector<bool> FieldBits(const PARAMDESC& row) {
  std::vector<bool> bits(256, false);
  // Bits are counted through the whole block, so a field may run on into the next byte: offset 3
  // with bits 6 to 12 marks 30 to 36. The index stays below 256 as long as fields end within the
  // first 32 bytes, which the conventions test checks for each type.
  for (unsigned b = row.firstBit; b <= row.lastBit; ++b) bits[8 * row.offset + b] = true;
  return bits;
}

TEST(EffectDirectory, HoldsEveryTypeAndClampsTypesAboveTheLast) {
  EXPECT_EQ(CMIDIFXUtil::get_NumOfFX(), kTypes);
  EXPECT_EQ(TABLEARRAY_FX[0].packed, TABLE_EFFECT00);
  EXPECT_EQ(TABLEARRAY_FX[1].packed, TABLE_EFFECT01);
  EXPECT_EQ(TABLEARRAY_FX[99].packed, TABLE_EFFECT99);
  EXPECT_EQ(TABLEARRAY_FX[100].packed, TABLE_EFFECT100);
  EXPECT_EQ(TABLEARRAY_FX[170].packed, TABLE_EFFECT170);
  EXPECT_EQ(TABLEARRAY_FX[1].count, 24u);
  EXPECT_EQ(TABLEARRAY_FX[2].count, 35u);
  EXPECT_EQ(TABLEARRAY_FX[170].count, 28u);
  // A type above 170 is served by type 170, for the table and the block alike. The table is
  // compared by address, so the directory has to return its own entry and not a copy.
  const struct {
    unsigned requested;
    unsigned served;
  } cases[] = {{0, 0}, {1, 1}, {170, 170}, {171, 170}, {255, 170}, {0xFFFFFFFFu, 170}};
  for (const auto& c : cases) {
    EXPECT_EQ(&EffectTable(c.requested), &TABLEARRAY_FX[c.served]) << c.requested;
    EXPECT_EQ(EffectInitBlock(c.requested), VINITCHUNK_FX + kBlock * c.served) << c.requested;
  }
}

TEST(EffectDirectory, TypeZeroIsATitleInAFourColumnBox) {
  ASSERT_EQ(TABLEARRAY_FX[0].count, 2u);
  const PARAMDESC header = TableRow(TABLEDESC_EFFECT00, 0);
  EXPECT_EQ(header.ptype, 3);
  EXPECT_EQ(header.id, -1);
  // In a box row these two fields describe layout and are not the bounds of a value, so 4 above 1
  // is no reversed range.
  EXPECT_EQ(header.minValue, 4);
  EXPECT_EQ(header.maxValue, 1);
  EXPECT_EQ(header.flags, 0u);
  EXPECT_STREQ(header.name, "");
  EXPECT_STREQ(TableRow(TABLEDESC_EFFECT00, 1).name, "No Effect");
  EXPECT_EQ(TableRow(TABLEDESC_EFFECT00, 1).ptype, 0);
  for (unsigned b = 0; b < kBlock; ++b) EXPECT_EQ(VINITCHUNK_FX[b], 0) << b;
}

TEST(EffectTables, LayoutRowsAreTheSharedRowsAndNoOtherRowLooksLikeThem) {
  EXPECT_STREQ(PARAM_ENTRY_SPACING.name, "");
  EXPECT_STREQ(PARAM_ENTRY_NEXTLINE.name, "\n");
  for (unsigned t = 0; t < kTypes; ++t) {
    for (unsigned i = 0; i < TABLEARRAY_FX[t].count; ++i) {
      const PARAMDESC row = TableRow(TABLEARRAY_FX[t], i);
      if (row.ptype != 0) continue;
      // A text comparison and the identity of the shared text give the same answer.
      EXPECT_EQ(IsSpacingRow(row), std::strcmp(row.name, "") == 0) << t << " row " << i;
      EXPECT_EQ(IsNextColumnRow(row), std::strcmp(row.name, "\n") == 0) << t << " row " << i;
      if (IsSpacingRow(row) || IsNextColumnRow(row)) {
        // whole-row copies of the shared rows
        const PARAMDESC& shared = IsSpacingRow(row) ? PARAM_ENTRY_SPACING : PARAM_ENTRY_NEXTLINE;
        // Comparing the bytes also compares the text pointers, so a row that merely spells the
        // same texts from other storage fails.
        EXPECT_EQ(std::memcmp(&row, &shared, sizeof row), 0) << t << " row " << i;
      }
    }
  }
  // A label of hyphens, or one that merely starts like a layout text, is still a label.
  PARAMDESC copy = PARAM_ENTRY_SPACING;
  copy.name = "--------";
  EXPECT_FALSE(IsSpacingRow(copy));
  // A named array has an address of its own, so this text equals the shared one in content but not
  // in identity. Spacing rows are recognised by the pointer, and an equal text is not enough.
  static const char kOtherEmpty[] = "";
  copy.name = kOtherEmpty;
  EXPECT_FALSE(IsSpacingRow(copy));
}

TEST(EffectTables, TotalsOverAllTypesMatchTheNotation) {
  // The totals check one another. The counts per kind and per storage type both add up to the 3339
  // parameters, and the box variants add up to 1559, which is the 1389 inner boxes plus one header
  // for each of the 170 types. After a table edit, several of these numbers have to change
  // together.
  std::map<int, unsigned> ptypes, atypes, variants;
  unsigned rows = 0, parameters = 0, spacing = 0, nextColumn = 0, boxes = 0, captions = 0;
  for (unsigned t = 1; t < kTypes; ++t) {
    const TABLEDESC& table = TABLEARRAY_FX[t];
    EXPECT_GE(table.count, 11u) << t;
    EXPECT_LE(table.count, 61u) << t;
    rows += table.count;
    for (unsigned i = 0; i < table.count; ++i) {
      const PARAMDESC row = TableRow(table, i);
      if (IsParameter(row)) {
        ++parameters;
        ++ptypes[row.ptype];
        ++atypes[row.atype];
      }
      spacing += IsSpacingRow(row);
      nextColumn += IsNextColumnRow(row);
      if (row.ptype == 3) {
        ++variants[int(row.flags)];
        // Row 0 is the header box of the table, so it counts among the variants but not among the
        // inner boxes.
        boxes += i != 0;
      }
      captions += row.ptype == 1;
    }
  }
  EXPECT_EQ(rows, 6868u);
  EXPECT_EQ(parameters, 3339u);
  EXPECT_EQ(ptypes, (std::map<int, unsigned>{{5, 2102}, {6, 310}, {7, 487}, {8, 60}, {9, 380}}));
  EXPECT_EQ(atypes, (std::map<int, unsigned>{{2, 406}, {5, 1}, {26, 1874}, {27, 955}, {28, 100}, {29, 3}}));
  EXPECT_EQ(spacing, 1007u);
  EXPECT_EQ(nextColumn, 466u);
  EXPECT_EQ(boxes, 1389u);
  EXPECT_EQ(variants, (std::map<int, unsigned>{{0, 125}, {1, 90}, {2, 45}, {3, 19}, {4, 684}, {5, 588}, {7, 8}}));
  // Every quoted caption of the notation is a PTYPE 1 row, plus the one title of that kind.
  EXPECT_EQ(captions, 219u);
}

class EveryEffectTable : public ::testing::TestWithParam<unsigned> {};

TEST_P(EveryEffectTable, KeepsTheConventionsOfHeaderTitleAndBlock) {
  const unsigned type = GetParam();
  const TABLEDESC& table = TABLEARRAY_FX[type];
  const PARAMDESC header = TableRow(table, 0);
  const PARAMDESC title = TableRow(table, 1);
  // Types 109 to 153 follow a second convention: the header has flag 1 and a minValue of 1, and
  // the title starts with "L>[". The other types have flag 0 and may go up to 4.
  const bool parallel = type >= 109 && type <= 153;
  EXPECT_EQ(header.ptype, 3);
  EXPECT_EQ(header.id, -1);
  EXPECT_EQ(header.maxValue, 1);
  EXPECT_EQ(header.flags, parallel ? 1u : 0u);
  EXPECT_GE(header.minValue, 1);
  EXPECT_LE(header.minValue, parallel ? 1 : 4);
  EXPECT_EQ(title.id, -1);
  // Titles are plain kind 0 rows except for these eight types. Type 156 is the one title that adds
  // to the caption total of the test above.
  const std::map<unsigned, int> special = {{79, 2}, {81, 2}, {85, 2}, {98, 2}, {99, 2}, {101, 2}, {158, 2}, {156, 1}};
  EXPECT_EQ(title.ptype, special.count(type) ? special.at(type) : 0);
  if (parallel) {
    EXPECT_EQ(std::string(title.name).substr(0, 3), "L>[");
  }

  unsigned wetDryAtByte0 = 0, parameters = 0;
  for (unsigned i = 2; i < table.count; ++i) {
    const PARAMDESC row = TableRow(table, i);
    if (!IsParameter(row)) {
      EXPECT_EQ(row.id, -1) << "row " << i;
      continue;
    }
    ++parameters;
    EXPECT_EQ(row.flags, 0u) << "row " << i;
    // The width of the storage word counts, not just the bits used: a three-byte field may start
    // at byte 29 at the latest, even if its top bits are unused.
    EXPECT_LE(row.offset + (row.atype == 2 || row.atype == 5 ? 1 : row.atype <= 27 ? 2 : 3), 32) << "row " << i;
    // Bit 0 of byte 0 stays free of parameters, which is why the Wet/Dry field there starts at bit
    // 1. More than one row may describe that same field, so the count below has a lower limit
    // only.
    EXPECT_FALSE(row.offset == 0 && row.firstBit == 0) << "row " << i << " uses bit 0 of byte 0";
    if (std::strcmp(row.name, "Wet/Dry") == 0 && row.offset == 0 && row.firstBit == 1) ++wetDryAtByte0;
  }
  EXPECT_GE(wetDryAtByte0, 1u);
  EXPECT_GE(parameters, 5u);
  EXPECT_LE(parameters, 34u);
  // Bytes past the fields are never used.
  for (unsigned b = 32; b < kBlock; ++b) EXPECT_EQ(VINITCHUNK_FX[kBlock * type + b], 0) << "byte " << b;
}

// Type 1 starts from the synthesizer's own block (tested below); the others from their defaults.
void ExpectBlockHoldsDefaults(unsigned type) {
  const TABLEDESC& table = TABLEARRAY_FX[type];
  const std::uint8_t* block = VINITCHUNK_FX + kBlock * type;
  // Counts how many parameter rows cover each bit. The count has to be complete before a row is
  // judged, hence the two passes: a later row can still overlap an earlier one. If one row covers
  // bits 30 to 36 and another 36 to 40, bit 36 has two owners and both rows are left out of the
  // comparison.
  std::vector<int> owners(256, 0);
  for (unsigned i = 0; i < table.count; ++i) {
    if (!IsParameter(TableRow(table, i))) continue;
    const std::vector<bool> bits = FieldBits(TableRow(table, i));
    for (unsigned b = 0; b < 256; ++b) owners[b] += bits[b];
  }
  for (unsigned i = 0; i < table.count; ++i) {
    const PARAMDESC row = TableRow(table, i);
    if (!IsParameter(row)) continue;
    const std::vector<bool> bits = FieldBits(row);
    bool shared = false;
    for (unsigned b = 0; b < 256; ++b) shared |= bits[b] && owners[b] > 1;
    if (shared) continue;  // rows whose bits overlap another row's hold whichever came last
    EXPECT_EQ(FieldValue(block, row), row.defaultValue) << "type " << type << " row " << i << " " << row.name;
  }
}

TEST(EffectTables, InitialBlocksReadBackAsTheDefaultsOfFieldsOfTheirOwn) {
  for (unsigned type = 2; type < kTypes; ++type) ExpectBlockHoldsDefaults(type);
}

// The upper end is not included, so the suite runs types 1 to 170. Type 0 has just a header and a
// title and could not meet the minimum of five parameters.
INSTANTIATE_TEST_SUITE_P(Types, EveryEffectTable, ::testing::Range(1u, kTypes));

// One row as the tables list it; nullptr for the shared empty text.
struct SRow {
  const char* name;
  const char* unit;
  int id, ptype, atype, offset, firstBit, lastBit, defaultValue, minValue, maxValue, value;
  unsigned flags;
  const char* format;
};

constexpr const char* kEmpty = nullptr;
// The names in angle brackets are markers. ExpectRows looks for them first and then asks whether
// the row is one of the shared layout rows, so the other fields of these two are not compared.
const SRow kSpacing = {"<spacing>", kEmpty, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kEmpty};
const SRow kNextColumn = {"<next column>", kEmpty, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kEmpty};

void ExpectRows(unsigned type, const std::vector<SRow>& expected) {
  const TABLEDESC& table = TABLEARRAY_FX[type];
  // A mismatch leaves this helper at once, which keeps the index into expected within bounds
  // below.
  ASSERT_EQ(table.count, expected.size());
  for (unsigned i = 0; i < table.count; ++i) {
    const PARAMDESC row = TableRow(table, i);
    const SRow& want = expected[i];
    SCOPED_TRACE("type " + std::to_string(type) + " row " + std::to_string(i));
    // The name may be null, and a std::string must not be built from a null pointer.
    if (std::string(want.name ? want.name : "") == "<spacing>") {
      EXPECT_TRUE(IsSpacingRow(row));
      continue;
    }
    if (std::string(want.name ? want.name : "") == "<next column>") {
      EXPECT_TRUE(IsNextColumnRow(row));
      continue;
    }
    // Empty texts are the one shared empty text, compared by identity.
    const auto expectText = [](const char* got, const char* text) {
      // An expected null demands the very pointer of the shared empty text; an empty text stored
      // elsewhere fails although it reads the same.
      if (text == kEmpty) {
        EXPECT_EQ(got, PARAM_ENTRY_SPACING.name);
      } else {
        EXPECT_STREQ(got, text);
      }
    };
    expectText(row.name, want.name);
    expectText(row.unit, want.unit);
    expectText(row.format, want.format);
    EXPECT_EQ(row.id, want.id);
    EXPECT_EQ(row.ptype, want.ptype);
    EXPECT_EQ(row.atype, want.atype);
    EXPECT_EQ(row.offset, want.offset);
    EXPECT_EQ(row.firstBit, want.firstBit);
    EXPECT_EQ(row.lastBit, want.lastBit);
    EXPECT_EQ(row.defaultValue, want.defaultValue);
    EXPECT_EQ(row.minValue, want.minValue);
    EXPECT_EQ(row.maxValue, want.maxValue);
    EXPECT_EQ(row.value, want.value);
    EXPECT_EQ(row.flags, want.flags);
  }
}

TEST(EffectTables, StereoCompressorRowByRow) {
  static const char kEnvelope[] = "L/R Mix\nL/R Individually";
  // Row order is the order on the page and ids do not follow it: 12 and 13 stand between 3 and 5.
  // Inserting a row must not renumber the ids. The defaults listed here also differ from the block
  // of this type, where Sensitivity is 50 and not 1.
  const std::vector<SRow> rows = {
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 3, 1, 0, 0x0, kEmpty},
      {"Stereo Compressor", kEmpty, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0, kEmpty},
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 1, 10, 0, 0x5, kEmpty},
      {"Envelope", kEmpty, 0, 6, 2, 3, 5, 5, 0, 0, 1, 0, 0x0, kEnvelope},
      {"Sensitivity", kEmpty, 1, 5, 26, 3, 6, 12, 1, 1, 100, 1, 0x0, FMT_UNSIGNED},
      {"Attack", kEmpty, 2, 5, 26, 4, 5, 11, 1, 1, 100, 1, 0x0, FMT_UNSIGNED},
      kNextColumn,
      kSpacing,
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 1, 10, 0, 0x4, kEmpty},
      {"EQ Trim", kEmpty, 3, 5, 26, 2, 6, 12, 0, 0, 100, 0, 0x0, FMT_UNSIGNED},
      {"Lo EQ Freq", kEmpty, 12, 6, 2, 9, 5, 5, 0, 0, 0, 0, 0x0, MENUSTR_LOEQFC},
      {"Lo EQ", "dB", 4, 9, 27, 5, 4, 9, 0, -30, 30, 0, 0x0, FMT_M15_15_STEP05},
      {"Hi EQ Freq", kEmpty, 13, 6, 2, 9, 6, 6, 0, 0, 0, 0, 0x0, MENUSTR_HIEQFC},
      {"Hi EQ", "dB", 5, 9, 27, 6, 2, 7, 0, -30, 30, 0, 0x0, FMT_M15_15_STEP05},
      kSpacing,
      {"Level", kEmpty, 6, 5, 26, 7, 0, 6, 0, 0, 100, 0, 0x0, FMT_UNSIGNED},
      {"Source", kEmpty, 7, 7, 26, 7, 7, 12, 0, 0, 0, 0, 0x0, FMTSTR_DYNMODSRC},
      {"Amount", kEmpty, 8, 5, 27, 8, 5, 12, 0, -100, 100, 0, 0x0, FMT_SIGNED},
      kNextColumn,
      kSpacing,
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 1, 10, 0, 0x4, kEmpty},
      {"Wet/Dry", kEmpty, 9, 5, 2, 0, 1, 7, 0, 0, 100, 0, 0x0, FMT_DRYWETSTRING},
      {"Source", kEmpty, 10, 7, 26, 1, 0, 5, 0, 0, 0, 0, 0x0, FMTSTR_DYNMODSRC},
      {"Amount", kEmpty, 11, 5, 27, 1, 6, 13, 0, -100, 100, 0, 0x0, FMT_SIGNED},
  };
  ExpectRows(1, rows);
  // Formats and names that many rows share are one text each.
  EXPECT_EQ(TableRow(TABLEDESC_EFFECT01, 4).format, FMT_UNSIGNED);
  // Rows 16 and 22 are the two Source rows, in the Level box and in the Wet/Dry box; they must
  // share one name pointer.
  EXPECT_EQ(TableRow(TABLEDESC_EFFECT01, 16).name, TableRow(TABLEDESC_EFFECT01, 22).name);
  EXPECT_EQ(TableRow(TABLEDESC_EFFECT01, 5).name, STR_ATTACK);
}

TEST(EffectTables, StereoGuitarCabinetRowByRow) {
  // The column on the left starts at id 3, while ids 0 to 2 belong to the Wet/Dry box that comes
  // last.
  const std::vector<SRow> rows = {
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 2, 1, 0, 0x0, kEmpty},
      {"Stereo Guitar Cabinet", kEmpty, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0, kEmpty},
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 1, 10, 0, 0x4, kEmpty},
      {"Trim", kEmpty, 3, 5, 26, 2, 6, 12, 0, 0, 100, 0, 0x0, FMT_UNSIGNED},
      {"Type", kEmpty, 4, 6, 26, 3, 5, 8, 0, 0, 9, 0, 0x0, MENUSTR_GUITAR_CABTYPE},
      {"Air", kEmpty, 5, 5, 26, 4, 1, 7, 0, 0, 100, 0, 0x0, FMT_UNSIGNED},
      kNextColumn,
      kSpacing,
      {kEmpty, kEmpty, -1, 3, 0, 0, 0, 0, 0, 1, 10, 0, 0x4, kEmpty},
      {"Wet/Dry", kEmpty, 0, 5, 2, 0, 1, 7, 0, 0, 100, 0, 0x0, FMT_DRYWETSTRING},
      {"Source", kEmpty, 1, 7, 26, 1, 0, 5, 0, 0, 0, 0, 0x0, FMTSTR_DYNMODSRC},
      {"Amount", kEmpty, 2, 5, 27, 1, 6, 13, 0, -100, 100, 0, 0x0, FMT_SIGNED},
  };
  ExpectRows(19, rows);
}

TEST(EffectTables, BlockOfTypeOneStartsTheCompressorAsTheSynthesizerDoes) {
  // Worked through for Sensitivity, bits 6 to 12 of the word at byte 3: 0x99 and 0x4c make 0x4c99,
  // shifted right by 6 that is 306, and the low seven bits are 50. Wet/Dry is 0xc8 shifted right
  // by 1, which is 100.
  const std::vector<std::uint8_t> expected = {0xc8, 0x00, 0x00, 0x99, 0x4c, 0x06, 0x00, 0x23, 0x00, 0x80, 0x16, 0xa0};
  EXPECT_EQ(std::vector<std::uint8_t>(VINITCHUNK_FX + kBlock, VINITCHUNK_FX + kBlock + 12), expected);
  for (unsigned b = 12; b < kBlock; ++b) EXPECT_EQ(VINITCHUNK_FX[kBlock + b], 0) << b;
  // Read through the completed rows' accessors, as a section does.
  const CParamTable* completed = CParamTable::GetInstance(TABLEARRAY_FX[1], 0);
  // Keyed by name, so it lists names that occur once in this table. Source and Amount occur twice
  // and could not be told apart.
  const std::map<std::string, int> values = {
      {"Sensitivity", 50}, {"Attack", 50}, {"EQ Trim", 100}, {"Level", 35}, {"Wet/Dry", 100}};
  for (const PARAMDESC& row : completed->m_rows) {
    const auto it = values.find(row.name);
    if (it == values.end()) continue;
    // Rows without a listed name are skipped before this cast, so a row that gets here must have
    // an integer accessor.
    const auto* accessor = dynamic_cast<const IAccessorI*>(row.accessor);
    ASSERT_NE(accessor, nullptr) << row.name;
    EXPECT_EQ(accessor->GetRaw(VINITCHUNK_FX + kBlock, row.offset), it->second) << row.name;
  }
}

// Texts by content: a text of a row's own may be stored once per translation unit.
bool SameRow(const PARAMDESC& a, const PARAMDESC& b) {
  // Compares field by field because equal rows may point to different copies of a text, which a
  // comparison of bytes would report as a difference.
  return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.unit, b.unit) == 0 && std::strcmp(a.format, b.format) == 0 &&
         a.id == b.id && a.ptype == b.ptype && a.atype == b.atype && a.offset == b.offset && a.firstBit == b.firstBit &&
         a.lastBit == b.lastBit && a.defaultValue == b.defaultValue && a.minValue == b.minValue &&
         a.maxValue == b.maxValue && a.value == b.value && a.flags == b.flags;
}

TEST(EffectTables, CopiedTypesDifferOnlyInTheirTitle) {
  const struct {
    unsigned type, original;
  } copies[] = {{24, 23}, {71, 70}, {72, 70}, {73, 70}, {75, 74}, {154, 3}, {169, 65}};
  for (const auto& c : copies) {
    const TABLEDESC& a = TABLEARRAY_FX[c.type];
    const TABLEDESC& b = TABLEARRAY_FX[c.original];
    // Equal counts are required before the loop, which uses the same index in both tables. The
    // titles in row 1 must differ, and from row 2 on the rows must match, so an edit to one of the
    // originals has to be repeated in its copies: type 70 alone has three.
    ASSERT_EQ(a.count, b.count) << c.type;
    EXPECT_STRNE(TableRow(a, 1).name, TableRow(b, 1).name) << c.type;
    for (unsigned i = 2; i < a.count; ++i) {
      EXPECT_TRUE(SameRow(TableRow(a, i), TableRow(b, i))) << c.type << " row " << i;
    }
  }
}

}  // namespace
}  // namespace Z6200

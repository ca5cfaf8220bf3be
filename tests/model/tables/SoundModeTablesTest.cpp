// The program, combination and multi tables and the tone-adjust templates: their sizes, the rows
// whose numbers are given in full, where each block lies, the id windows that the sections route
// by, and the rows a program pins.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/ParamTable.h"
#include "model/tables/FormatTexts.h"
#include "model/tables/Tables.h"
#include "model/tables/ProgramOscTable.h"
#include "model/tables/ToneAdjustChoice.h"

namespace Z6200 {
namespace {

// Pins the parameter tables through two views that must not be mixed up. TableRow gives a row as
// its columns are written, while Find looks an id up in the completed table, where a format text
// may have replaced the range. The tests go from row counts and single rows to block borders, then
// to relations between tables, such as repeated oscillators, shifted ids and ids kept free for
// child sections. The last two exercise the functions that choose an oscillator table or a
// tone-adjust row. Ids are compared as signed numbers, so those starting with 0xFFFF are negative
// and sort below zero.
constexpr std::int32_t Id(std::uint32_t id) { return std::int32_t(id); }

// Returns a reference to the table's completed instance, not a copy, because Find hands out
// pointers into its rows.
const CParamTable& Completed(const TABLEDESC& table) { return *CParamTable::GetInstance(table, 0); }

// The completed row of an id, or null.
const PARAMDESC* Find(const TABLEDESC& table, std::uint32_t id) {
  // Null tells that the id is absent, and several tests use it to prove that a table lacks a row.
  // Where a present row is expected, a null has to be caught before its members are read.
  const CParamTable& done = Completed(table);
  const unsigned index = done.IndexOf(Id(id));
  return index == 0xFFFFFFFFu ? nullptr : &done.m_rows[index];
}

TEST(SoundModeTables, HaveTheirRowCounts) {
  const struct {
    const char* name;
    const TABLEDESC& table;
    std::uint32_t rows;
  } cases[] = {
      {"PROGPLAY", TABLEDESC_PROGPLAY, 1132},
      {"PROGEDIT", TABLEDESC_PROGEDIT, 1},
      {"PROGEDITPCM", TABLEDESC_PROGEDITPCM, 694},
      {"PROGEDITTESSEL", TABLEDESC_PROGEDITTESSEL, 264},
      {"COMBIPLAY", TABLEDESC_COMBIPLAY, 3098},
      {"COMBIPLAYTRK", TABLEDESC_COMBIPLAYTRK, 75},
      {"COMBITRKTADJ", TABLEDESC_COMBITRKTADJ, 40},
      {"COMBIEDIT", TABLEDESC_COMBIEDIT, 1},
      {"COMBIEDITTRK", TABLEDESC_COMBIEDITTRK, 63},
      {"MULTI", TABLEDESC_MULTI, 3748},
      {"MULTITRK", TABLEDESC_MULTITRK, 74},
      {"PARAMETERS_PCM", TABLEDESC_TONEADJUST_PARAMETERS_PCM_TEMPLATE, 40},
      {"PARAMETERS_TESSEL", TABLEDESC_TONEADJUST_PARAMETERS_TESSEL_TEMPLATE, 40},
      {"COMMON_VALUE", TABLEDESC_TONEADJUST_COMMON_VALUE_TEMPLATE, 35},
      {"PCMOSC_COMMON_VALUE", TABLEDESC_TONEADJUST_PCMOSC_COMMON_VALUE_TEMPLATE, 3},
      {"PCMOSC_VALUE", TABLEDESC_TONEADJUST_PCMOSC_VALUE_TEMPLATE, 20},
      {"TESSEL_COMMON_VALUE", TABLEDESC_TONEADJUST_TESSEL_COMMON_VALUE_TEMPLATE, 35},
      {"TESSEL_VALUE", TABLEDESC_TONEADJUST_TESSEL_VALUE_TEMPLATE, 34},
      {"TESSEL_OSCVALUE", TABLEDESC_TONEADJUST_TESSEL_OSCVALUE_TEMPLATE, 16},
  };
  // Row indexes are used directly in the tests below, so a wrong count here usually explains their
  // failures too. COMBIPLAY's 3098 rows, for example, end with index 3097.
  for (const auto& c : cases) EXPECT_EQ(c.table.count, c.rows) << c.name;
}

TEST(SoundModeTables, TellingRowsMatchColumnByColumn) {
  const struct {
    const char* table;
    const TABLEDESC* desc;
    unsigned index;
    std::uint32_t id;
    // These are the columns as written, not the completed range. Row 121 states -1 to 127 here,
    // while the completed row for the same id, 0x900, offers 0 to 128.
    int ptype, atype, offset, first, last, def, min, max;
    std::uint32_t flags;
    const char* format;
  } cases[] = {
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 0, 0xFFFF0000, 4, 30, 0, 0, 0, 0, 0, 0, 0, ""},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 1, 0x00, 5, 2, 3266, 0, 4, 0, 0, 17, 0, FMTSTR_FLOAT0},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 26, 0x118, 6, 8, 3284, 0, 7, 0, 0, 0, 0, FMTSTR_TONEADJUST_ASSIGNLIST_PCM},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 27, 0x119, 5, 20, 3286, 0, 15, 0, -16383, 16382, 0, FMTSTR_FLOAT0},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 67, 0x208, 8, 2, 0, 0, 0, 0, 0, 1, 0x10, FMTSTR_OFFON},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 121, 0x900, 6, 5, 1924, 0, 7, -1, -1, 127, 0x300, FMTSTR_MIDINOTE_WITHOFF},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 257, 0x1100, 5, 19, 1728, 0, 15, 12000, 4000, 30000, 0, FMTSTR_TEMPO},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 998, 0xFFFF0002, 5, 24, 0, 0, 31, 0, INT32_MIN, INT32_MAX, 0,
       FMTSTR_PLEXA_RANDOMSEEDS_VALUE},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 1030, 0x1A00, 5, 25, 3250, 0, 15, 0, 0, 0, 0, FMTSTR_BNKPGM},
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 1111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
      {"PCM", &TABLEDESC_PROGEDITPCM, 82, 0x302, 5, 16, 170, 0, 13, 0, 0, 999, 0, FMTSTR_MSSAMPLENO},
      {"TESSEL", &TABLEDESC_PROGEDITTESSEL, 22, 0x2600, 6, 10, 138, 0, 3, 0, 0, 0, 0,
       "Saw\nSquare\nTri\nSine\nFormant\nNoise\nVTRX\nAudio In"},
      {"TESSEL", &TABLEDESC_PROGEDITTESSEL, 231, 0x4006, 5, 26, 382, 0, 15, 0, 0, 32767, 0, FMTSTR_FLOAT050},
      {"TESSEL", &TABLEDESC_PROGEDITTESSEL, 258, 0xFEFF000B, 5, 3, 140, 0, 7, 1, 1, 32, 0, FMTSTR_FLOAT020},
      {"TESSEL", &TABLEDESC_PROGEDITTESSEL, 261, 0xFEFF000E, 5, 11, 140, 0, 7, 0, 0, 63, 0, FMTSTR_FLOAT020},
      {"TESSEL", &TABLEDESC_PROGEDITTESSEL, 263, 0xFC000000, 6, 11, 140, 0, 7, 0, 0, 63, 0, FMTSTR_TESSELVTRXSELECT},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 1, 0x4A00, 6, 2, 88, 0, 7, 0, 0, 0, 0, FMTSTR_EFFECTTYPE},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 48, 0x4A2F, 5, 2, 89, 0, 5, 0, 0, 17, 0, FMTSTR_MIDICH_WITH_GCH_ROUTE},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 463, 0x0DCE, 8, 2, 2212, 0, 0, 0, 0, 1, 0, FMTSTR_OFFON},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 1239, 0x1000, 5, 19, 2440, 0, 15, 0, 0, 3071, 0, FMTSTR_FLOAT040},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 2959, 0xFFFF0002, 5, 24, 0, 0, 31, 0, INT32_MIN, INT32_MAX, 0,
       FMTSTR_PLEXA_RANDOMSEEDS_VALUE},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 3022, 0x2300, 5, 12, 5660, 5, 7, 0, -2, 2, 0, FMTSTR_FLOAT0_SIGNED},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 3052, 0x4408, 5, 2, 0, 0, 0, 0, 0, 1, 0x10, FMTSTR_FLOAT0},
      {"COMBIPLAYTRK", &TABLEDESC_COMBIPLAYTRK, 1, 0x00, 5, 25, 0, 0, 15, 0, 0, 0, 0, FMTSTR_BNKPGM},
      {"COMBIPLAYTRK", &TABLEDESC_COMBIPLAYTRK, 4, 0x03, 6, 4, 2, 5, 7, 0, 0, 0, 0, FMTSTR_COMBI_MIDISTS},
      {"COMBIPLAYTRK", &TABLEDESC_COMBIPLAYTRK, 57, 0x38, 6, 2, 30, 0, 7, 0, 0, 127, 0x100, FMTSTR_MIDINOTE},
      {"COMBITRKTADJ", &TABLEDESC_COMBITRKTADJ, 0, 0x18, 6, 8, 0, 0, 7, 0, 0, 99, 0, FMTSTR_TONEADJUST_ASSIGNLIST_PCM},
      {"MULTI", &TABLEDESC_MULTI, 85, 0x4318, 5, 2, 5748, 0, 7, 0, 0, 99, 0, FMTSTR_FLOAT0},
      {"MULTI", &TABLEDESC_MULTI, 3730, 0xFFFF0005, 4, 30, 960, 0, 0, 0, 0, 0, 0, ""},
      {"MULTI", &TABLEDESC_MULTI, 3746, 0x5900, 5, 2, 0, 0, 7, 0, 0, 15, 0x80, "0~15\t1~16\t%.0f,v"},
      {"MULTI", &TABLEDESC_MULTI, 3747, 0x5901, 5, 19, 1728, 0, 15, 12000, 4000, 30000, 0, FMTSTR_TEMPO},
      {"MULTITRK", &TABLEDESC_MULTITRK, 4, 0x03, 6, 2, 2, 5, 7, 0, 0, 0, 0, FMTSTR_SEQ_MIDISTS},
  };
  for (const auto& c : cases) {
    const PARAMDESC r = TableRow(*c.desc, c.index);
    // Names the table and row in failure messages, since one loop serves rows of eight different
    // tables.
    const std::string where = std::string(c.table) + " row " + std::to_string(c.index);
    EXPECT_EQ(r.id, Id(c.id)) << where;
    EXPECT_EQ(r.ptype, c.ptype) << where;
    EXPECT_EQ(r.atype, c.atype) << where;
    EXPECT_EQ(r.offset, c.offset) << where;
    EXPECT_EQ(r.firstBit, c.first) << where;
    EXPECT_EQ(r.lastBit, c.last) << where;
    EXPECT_EQ(r.defaultValue, c.def) << where;
    EXPECT_EQ(r.minValue, c.min) << where;
    EXPECT_EQ(r.maxValue, c.max) << where;
    EXPECT_EQ(r.flags, c.flags) << where;
    // Compares the text and not the address, so an equal format written out in place also passes.
    EXPECT_STREQ(r.format, c.format) << where;
    EXPECT_STREQ(r.unit, "") << where;
  }
  // The common FX LFO tempo rows carry 1 in their value column; every other sound row 0 or its default.
  EXPECT_EQ(TableRow(TABLEDESC_PROGPLAY, 1008).id, 0x1704);
  // The value column is separate from the default, which is why it is checked outside the case
  // list.
  EXPECT_EQ(TableRow(TABLEDESC_PROGPLAY, 1008).value, 1);
  EXPECT_EQ(TableRow(TABLEDESC_PROGPLAY, 1015).id, 0x1804);
  EXPECT_EQ(TableRow(TABLEDESC_PROGPLAY, 1015).value, 1);
}

TEST(SoundModeTables, BlocksLieWhereTheirTablesPlaceThem) {
  // Each case: the first and last row of a block and the ids those rows carry.
  const struct {
    const char* table;
    const TABLEDESC* desc;
    // Only the two ends of a block are compared, and order inside it can differ from id order.
    // Tone adjust runs from 0x118 to 0x117 because its knob rows, 0x118 to 0x127, come before its
    // switch rows, 0x100 to 0x117.
    unsigned firstRow, lastRow;
    std::uint32_t firstId, lastId;
  } cases[] = {
      {"PROGPLAY tone adjust", &TABLEDESC_PROGPLAY, 26, 65, 0x118, 0x117},
      {"PROGPLAY audio inputs", &TABLEDESC_PROGPLAY, 66, 119, 0x207, 0x703},
      {"PROGPLAY pads", &TABLEDESC_PROGPLAY, 121, 256, 0x900, 0x1010},
      {"PROGPLAY module", &TABLEDESC_PROGPLAY, 728, 837, 0x1400, 0x146D},
      {"PROGPLAY routing", &TABLEDESC_PROGPLAY, 1064, 1110, 0x1C00, 0x1C2E},
      {"PROGPLAY solo", &TABLEDESC_PROGPLAY, 1124, 1126, 0x19, 0x1A15},
      {"PROGPLAY local switches", &TABLEDESC_PROGPLAY, 1127, 1131, 0xFFFF0003, 0xFFFF0007},
      {"PCM voice", &TABLEDESC_PROGEDITPCM, 1, 78, 0x00, 0x2206},
      {"PCM oscillator 1", &TABLEDESC_PROGEDITPCM, 80, 386, 0x300, 0x1114},
      {"PCM oscillator 2", &TABLEDESC_PROGEDITPCM, 387, 693, 0x1300, 0x2114},
      {"TESSEL vocoder", &TABLEDESC_PROGEDITTESSEL, 178, 246, 0x3E00, 0x4015},
      {"TESSEL controls", &TABLEDESC_PROGEDITTESSEL, 247, 262, 0xFEFF0000, 0xFEFF000F},
      {"COMBIPLAY common", &TABLEDESC_COMBIPLAY, 85, 118, 0x100, 0x121},
      {"COMBIPLAY module scenes", &TABLEDESC_COMBIPLAY, 727, 1238, 0x1300, 0x1F7F},
      {"COMBIPLAY modules", &TABLEDESC_COMBIPLAY, 1239, 1678, 0x1000, 0x1C6D},
      {"COMBIPLAY second sets", &TABLEDESC_COMBIPLAY, 1679, 2318, 0x1200, 0x1E9F},
      {"COMBIPLAY first sets", &TABLEDESC_COMBIPLAY, 2319, 2958, 0x1100, 0x1D9F},
      {"COMBIPLAY audio inputs", &TABLEDESC_COMBIPLAY, 3044, 3097, 0x4407, 0x4908},
      {"MULTI tone adjust", &TABLEDESC_MULTI, 85, 724, 0x4318, 0x5217},
      {"MULTI audio inputs", &TABLEDESC_MULTI, 725, 772, 0x5307, 0x5803},
      {"MULTI common", &TABLEDESC_MULTI, 773, 803, 0x00, 0x1E},
      {"MULTI Plexa common", &TABLEDESC_MULTI, 941, 1154, 0x0C01, 0x0CD5},
      {"MULTI modules", &TABLEDESC_MULTI, 1923, 2362, 0x0F00, 0x1B6D},
      {"MULTI random seeds", &TABLEDESC_MULTI, 3643, 3646, 0xFFFF0017, 0xFFFF001A},
      {"MULTI texts", &TABLEDESC_MULTI, 3730, 3745, 0xFFFF0005, 0xFFFF0014},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TableRow(*c.desc, c.firstRow).id, Id(c.firstId)) << c.table;
    EXPECT_EQ(TableRow(*c.desc, c.lastRow).id, Id(c.lastId)) << c.table;
  }
  // A Plexa module's blocks: module record at 2,440 + 792m, its sets at +32 and +436, its scenes at +336.
  for (std::uint32_t m = 0; m < 4; ++m) {
    const struct {
      std::uint32_t combiId, multiId;
      int offset;
    } blocks[] = {{0x1000, 0x0F00, 0}, {0x1160, 0x1060, 32}, {0x1260, 0x1160, 436}, {0x1300, 0x1200, 336}};
    // Modules are 0x400 ids and 792 bytes apart. The scenes of module 3 have combination ids from
    // 0x1300 + 0xC00 = 0x1F00 and lie at 2440 + 2376 + 336 = 5152.
    for (const auto& b : blocks) {
      EXPECT_EQ(Find(TABLEDESC_COMBIPLAY, b.combiId + 0x400 * m)->offset, int(2440 + 792 * m) + b.offset) << m;
      EXPECT_EQ(Find(TABLEDESC_MULTI, b.multiId + 0x400 * m)->offset, int(2440 + 792 * m) + b.offset) << m;
    }
  }
  // Each pair is a position in the tables list below and a row. MULTI stands there twice because
  // two of its rows, 53 and 3729, are separators.
  const unsigned separators[][2] = {{0, 1111}, {1, 79}, {2, 53}, {3, 53}, {4, 3729}};
  const TABLEDESC* tables[] = {&TABLEDESC_PROGPLAY, &TABLEDESC_PROGEDITPCM, &TABLEDESC_COMBIPLAY, &TABLEDESC_MULTI,
                               &TABLEDESC_MULTI};
  // Type 0 marks a separator, a row that still takes up an index. Removing one would shift the
  // rows after it.
  for (const auto& [t, row] : separators) EXPECT_EQ(TableRow(*tables[t], row).ptype, 0) << t << "/" << row;
}

TEST(SoundModeTables, OscillatorBlocksStartOnTheirRows) {
  const struct {
    const char* table;
    const TABLEDESC* desc;
    // Just the first row of a block is listed, so a row added to or lost from a block shows up at
    // the start of the next one.
    std::vector<std::pair<unsigned, std::uint32_t>> starts;  // row, id of the block's first row
  } cases[] = {
      {"PCM",
       &TABLEDESC_PROGEDITPCM,
       {{1, 0x00},    {23, 0x100},  {49, 0x200},  {65, 0x1200}, {72, 0x2200},  {80, 0x300},   {117, 0x400},
        {137, 0x500}, {157, 0x600}, {182, 0x700}, {187, 0x800}, {214, 0x900},  {241, 0xA00},  {275, 0xB00},
        {282, 0xC00}, {299, 0xD00}, {332, 0xE00}, {339, 0xF00}, {345, 0x1000}, {366, 0x1100}, {387, 0x1300}}},
      {"TESSEL",
       &TABLEDESC_PROGEDITTESSEL,
       {{1, 0x00},     {2, 0x2300},   {8, 0x2400},   {15, 0x2500},  {22, 0x2600},      {27, 0x2700},     {31, 0x2800},
        {34, 0x2900},  {38, 0x2A00},  {43, 0x2B00},  {48, 0x2C00},  {56, 0x2D00},      {64, 0x2E00},     {72, 0x2F00},
        {80, 0x3000},  {87, 0x3100},  {94, 0x3200},  {115, 0x3900}, {118, 0x3A00},     {124, 0x3B00},    {142, 0x3C00},
        {160, 0x3D00}, {178, 0x3E00}, {193, 0x3F00}, {225, 0x4000}, {247, 0xFEFF0000}, {263, 0xFC000000}}},
  };
  for (const auto& c : cases) {
    for (const auto& [row, id] : c.starts) EXPECT_EQ(TableRow(*c.desc, row).id, Id(id)) << c.table << " row " << row;
  }
  // The analog-modelling vocoder sits on the record at 336; its timbre row is pinned at 1.
  EXPECT_EQ(Find(TABLEDESC_PROGEDITTESSEL, 0x3E01)->offset, 415);
  EXPECT_EQ(Find(TABLEDESC_PROGEDITTESSEL, 0x3E01)->minValue, 1);
  EXPECT_EQ(Find(TABLEDESC_PROGEDITTESSEL, 0x3E01)->maxValue, 1);
  // The matching combination row stays adjustable up to 16, in contrast to the fixed one above.
  EXPECT_EQ(Find(TABLEDESC_COMBIPLAY, 0x2101)->maxValue, 16);
}

TEST(SoundModeTables, AudioInputsKeepTheirPageOrder) {
  const struct {
    const char* table;
    const TABLEDESC* desc;
    unsigned firstRow, perBlock;
    std::uint32_t firstBase;
    // The low id digits of one input's rows in table order. The digit 8 is the solo row: second in
    // a program, last in a combination, and missing in the multi, which is why that table has 8
    // rows per input and its ninth entry is never read.
    int order[9];
  } cases[] = {
      {"PROGPLAY", &TABLEDESC_PROGPLAY, 66, 9, 0x200, {7, 8, 1, 0, 4, 5, 6, 2, 3}},
      {"COMBIPLAY", &TABLEDESC_COMBIPLAY, 3044, 9, 0x4400, {7, 1, 0, 4, 5, 6, 2, 3, 8}},
      {"MULTI", &TABLEDESC_MULTI, 725, 8, 0x5300, {7, 1, 0, 4, 5, 6, 2, 3}},
  };
  for (const auto& c : cases) {
    for (unsigned n = 0; n < 6; ++n) {
      for (unsigned i = 0; i < c.perBlock; ++i) {
        // For COMBIPLAY's last input and last row this is 3044 + 45 + 8 = 3097, whose id must be
        // 0x4400 + 0x500 + 8 = 0x4908.
        const PARAMDESC r = TableRow(*c.desc, c.firstRow + c.perBlock * n + i);
        ASSERT_EQ(r.id, Id(c.firstBase + 0x100 * n + c.order[i])) << c.table << " input " << n << " row " << i;
        if (c.order[i] == 8) {
          // Solo: a bit of the section's own state, one per input.
          EXPECT_EQ(r.offset, 0) << c.table;
          EXPECT_EQ(r.firstBit, n) << c.table;
          EXPECT_EQ(r.flags, 0x10u) << c.table;
        } else {
          // The other rows must lie inside their input's own 8 bytes. Input 5, for example, has
          // bytes 684 to 691, so a row copied from another input without moving its offset fails.
          EXPECT_GE(r.offset, int(644 + 8 * n)) << c.table;
          EXPECT_LT(r.offset, int(652 + 8 * n)) << c.table;
        }
      }
    }
  }
}

TEST(SoundModeTables, SoloRowsAreExactlyTheStatedOnes) {
  const struct {
    const char* table;
    const TABLEDESC& desc;
    std::set<std::int32_t> ids;
  } cases[] = {
      {"PROGPLAY", TABLEDESC_PROGPLAY, {0x19, 0x1A, 0x1A15, 0x208, 0x308, 0x408, 0x508, 0x608, 0x708}},
      {"COMBIPLAY", TABLEDESC_COMBIPLAY, {0x4408, 0x4508, 0x4608, 0x4708, 0x4808, 0x4908}},
      {"COMBIPLAYTRK", TABLEDESC_COMBIPLAYTRK, {0x2A}},
      {"MULTI", TABLEDESC_MULTI, {}},
      {"MULTITRK", TABLEDESC_MULTITRK, {}},
  };
  for (const auto& c : cases) {
    std::set<std::int32_t> solo;
    for (unsigned i = 0; i < c.desc.count; ++i) {
      const PARAMDESC r = TableRow(c.desc, i);
      // Flag 0x10 marks solo rows. The other flag bits are ignored, so a row may carry further
      // flags and still count.
      if ((r.flags & 0x10) == 0) continue;
      solo.insert(r.id);
      EXPECT_EQ(r.offset, 0) << c.table << " row " << i;
      // A solo is a single bit of section state, hence equal first and last bits and, as checked
      // above, an offset that does not point into a record.
      EXPECT_EQ(r.firstBit, r.lastBit) << c.table << " row " << i;
    }
    // Comparing complete sets finds a missing solo row as well as an extra one. The empty sets
    // require that MULTI and MULTITRK have none.
    EXPECT_EQ(solo, c.ids) << c.table;
  }
}

TEST(SoundModeTables, PcmOscillatorTwoRepeatsOscillatorOne) {
  for (unsigned i = 80; i <= 386; ++i) {
    const PARAMDESC one = TableRow(TABLEDESC_PROGEDITPCM, i);
    // Oscillator 1 has 307 rows, 80 to 386, so the partner of row 80 is 387 and that of row 386 is
    // 693, the last row.
    const PARAMDESC two = TableRow(TABLEDESC_PROGEDITPCM, i + 307);
    EXPECT_EQ(two.id, one.id + 0x1000) << i;
    // The oscillators' records are 392 bytes apart. Row 82 has id 0x302 at offset 170, so row 389
    // must have id 0x1302 at offset 562.
    EXPECT_EQ(two.offset, one.offset + 392) << i;
    EXPECT_TRUE(two.ptype == one.ptype && two.atype == one.atype && two.firstBit == one.firstBit &&
                two.lastBit == one.lastBit && two.defaultValue == one.defaultValue && two.minValue == one.minValue &&
                two.maxValue == one.maxValue && two.flags == one.flags && std::string(two.format) == one.format)
        << "row " << i << " differs beyond id and offset";
  }
  // Inside an oscillator LFO 2, filter B and mixer 2 repeat their first copy 28, 36 and 24 bytes on.
  const struct {
    std::uint32_t first, second;
    int shift;
  } repeats[] = {{0x403, 0x503, 28}, {0x806, 0x906, 36}, {0x1005, 0x1105, 24}, {0x1012, 0x1112, 24}};
  for (const auto& r : repeats) {
    // Only a pair of rows per block is compared, enough to fix the distance between the two copies
    // but not the rows in between.
    EXPECT_EQ(Find(TABLEDESC_PROGEDITPCM, r.second)->offset, Find(TABLEDESC_PROGEDITPCM, r.first)->offset + r.shift);
  }
  // Mixer 2 shows its note-on-only bit as a switch and its gate outputs as lists.
  EXPECT_EQ(Find(TABLEDESC_PROGEDITPCM, 0x110D)->ptype, 8);
  EXPECT_EQ(Find(TABLEDESC_PROGEDITPCM, 0x110F)->ptype, 6);
  EXPECT_EQ(Find(TABLEDESC_PROGEDITPCM, 0x1111)->ptype, 6);
}

TEST(SoundModeTables, MultiBlocksSitOneIdBaseBelowTheCombinations) {
  // Every combination row of the FX LFO, pad, Plexa, drum-track and vocoder blocks has a multi twin
  // one id base lower over the same bytes; the combination's Plexa tempo is the multi's 0x5901.
  unsigned twins = 0;
  for (unsigned i = 0; i < TABLEDESC_COMBIPLAY.count; ++i) {
    const PARAMDESC combi = TableRow(TABLEDESC_COMBIPLAY, i);
    // Limits the walk to the blocks that have twins. The comparison is signed, so ids such as
    // 0xFFFF0002 are negative and drop out at the lower bound.
    if (combi.id < 0x0200 || combi.id >= 0x2400) continue;
    // The one id in this window without a twin at the usual distance. It is handled here and left
    // out of the count.
    if (combi.id == 0x0D00) {
      EXPECT_EQ(Find(TABLEDESC_MULTI, 0x0C00), nullptr) << "the multi's Plexa block has no tempo";
      EXPECT_EQ(Find(TABLEDESC_MULTI, 0x5901)->offset, combi.offset);
      continue;
    }
    // Combination id 0x1000 becomes 0x0F00, and both must point at offset 2440. Equal offsets,
    // first bits and accessor types mean that both tables read a record the same way.
    const PARAMDESC* multi = Find(TABLEDESC_MULTI, std::uint32_t(combi.id - 0x100));
    ASSERT_NE(multi, nullptr) << std::hex << combi.id;
    EXPECT_EQ(multi->offset, combi.offset) << std::hex << combi.id;
    EXPECT_EQ(multi->firstBit, combi.firstBit) << std::hex << combi.id;
    EXPECT_EQ(multi->atype, combi.atype) << std::hex << combi.id;
    ++twins;
  }
  // The sum is 2936 and guards against a window that skips rows unnoticed. The factor 4 stands for
  // the modules, with 128 scene rows, 110 module rows and two sets of 160 rows apiece.
  EXPECT_EQ(twins, 16 + 1 + 136 + 214 + 128 + 128 + 4 * (128 + 110 + 160 + 160) + 12 + 69);
  // Channel rows name the track channel in the multi.
  EXPECT_STREQ(Find(TABLEDESC_MULTI, 0x0F04)->format, FMTSTR_MIDICH_WITH_TCH3);
  EXPECT_STREQ(Find(TABLEDESC_MULTI, 0x0210)->format, FMTSTR_MIDICH_WITH_TCH2);
  EXPECT_STREQ(Find(TABLEDESC_MULTI, 0x1F0C)->format, FMTSTR_MIDICH_WITH_TCH);
  EXPECT_EQ(Find(TABLEDESC_MULTI, 0x1F0C)->offset, 702);
}

TEST(SoundModeTables, ChildIdWindowsHoldNoRowsOfTheParent) {
  // The play sections hand ids in these windows to their timbre, tone-adjust and effect children.
  const struct {
    const char* table;
    const TABLEDESC& desc;
    // Both bounds belong to the window. 0x2400 to 0x43FF covers 32 blocks of 256 ids: 16 timbres,
    // then 16 tone-adjust blocks.
    std::int32_t low, high;
  } windows[] = {
      {"PROGPLAY effects", TABLEDESC_PROGPLAY, 0x1D00, 0x21FF},
      {"PROGPLAY master effects", TABLEDESC_PROGPLAY, 0x2300, 0x24FF},
      {"PROGPLAY total effect", TABLEDESC_PROGPLAY, 0x2600, 0x26FF},
      {"COMBIPLAY timbres and tone adjust", TABLEDESC_COMBIPLAY, 0x2400, 0x43FF},
      {"COMBIPLAY effects", TABLEDESC_COMBIPLAY, 0x4B00, 0x4FFF},
      {"COMBIPLAY master effects", TABLEDESC_COMBIPLAY, 0x5100, 0x52FF},
      {"COMBIPLAY total effect", TABLEDESC_COMBIPLAY, 0x5400, 0x54FF},
      {"MULTI tracks", TABLEDESC_MULTI, 0x2300, 0x42FF},
      {"MULTI effects", TABLEDESC_MULTI, 0x8400, 0x88FF},
      {"MULTI master effects", TABLEDESC_MULTI, 0x8A00, 0x8BFF},
      {"MULTI total effect", TABLEDESC_MULTI, 0x8D00, 0x8DFF},
  };
  for (const auto& w : windows) {
    for (unsigned i = 0; i < w.desc.count; ++i) {
      const std::int32_t id = TableRow(w.desc, i).id;
      // A parent row inside a window would have the same id as one meant for a child, and the id
      // alone could no longer tell which of them should answer.
      EXPECT_FALSE(id >= w.low && id <= w.high) << w.table << ": row " << i << " id 0x" << std::hex << id;
    }
  }
  // A child's rows fit its 256-id window: timbre 15's program is 0x2400 + 0xF00 + 0 = 0x3300, and
  // 0x3400 is the first tone-adjust id of timbre 0.
  for (const TABLEDESC* child :
       {&TABLEDESC_COMBIPLAYTRK, &TABLEDESC_COMBIEDITTRK, &TABLEDESC_COMBITRKTADJ, &TABLEDESC_MULTITRK}) {
    for (unsigned i = 0; i < child->count; ++i) {
      // A child's id is added to the base of its own 256-id block, so 0x100 or more would reach
      // into the next timbre's block and a negative id into the one before.
      EXPECT_LT(TableRow(*child, i).id, 0x100) << i;
      EXPECT_GE(TableRow(*child, i).id, 0) << i;
    }
  }
  EXPECT_EQ(TableRow(TABLEDESC_COMBIPLAYTRK, 1).id, 0x3300 - 0x2400 - 0xF00);
  ASSERT_NE(Find(TABLEDESC_MULTI, 0x5901), nullptr);
  // The multi keeps its tone-adjust rows in its own table, starting at 0x4300, directly after the
  // track window that ends at 0x42FF. This id works out as 0x5218.
  EXPECT_NE(Find(TABLEDESC_MULTI, 0x4300 + 0xF00 + 0x18), nullptr) << "track 15's first knob";
  // The edit timbre has no EQ or zone rows; the multi track no solo row.
  for (std::uint32_t id : {0x2Fu, 0x32u, 0x38u, 0x3Bu, 0x3Cu, 0x3Fu})
    EXPECT_EQ(Find(TABLEDESC_COMBIEDITTRK, id), nullptr);
  // Without this row a track's solo id has nothing to resolve to, in line with the empty solo set
  // expected of MULTITRK.
  EXPECT_EQ(Find(TABLEDESC_MULTITRK, 0x2A), nullptr);
}

TEST(SoundModeTables, ProgramPinsWhatASingleProgramCannotChange) {
  // Completed ranges: a pinned row offers one value in the program and a range in the combination.
  const struct {
    std::uint32_t progId, combiId;
    // The single value that the program's row must offer, used for both ends of its range. For the
    // first pair that is 16 to 16.
    int pinnedAt;
  } cases[] = {
      {0x1404, 0x1004, 16}, {0x1406, 0x1006, 16}, {0x143D, 0x103D, 0}, {0x1442, 0x1042, 0}, {0x1445, 0x1045, 0},
      {0x144C, 0x104C, 0},  {0x1453, 0x1053, 0},  {0x1462, 0x1062, 0}, {0x1464, 0x1064, 0}, {0x1465, 0x1065, 1},
      {0x146B, 0x106B, 7},  {0x146C, 0x106C, 0},  {0x146D, 0x106D, 1}, {0x1105, 0x0D05, 0}, {0x13, 0x11F, 0},
  };
  for (const auto& c : cases) {
    const PARAMDESC* prog = Find(TABLEDESC_PROGPLAY, c.progId);
    const PARAMDESC* combi = Find(TABLEDESC_COMBIPLAY, c.combiId);
    // These two stop the test on a missing row, because the range checks below read through the
    // pointers.
    ASSERT_NE(prog, nullptr) << std::hex << c.progId;
    ASSERT_NE(combi, nullptr) << std::hex << c.combiId;
    EXPECT_EQ(prog->minValue, c.pinnedAt) << std::hex << c.progId;
    EXPECT_EQ(prog->maxValue, c.pinnedAt) << std::hex << c.progId;
    // The lower end must be strictly below the upper, so a combination row that got pinned by
    // mistake fails even though its values are not listed.
    EXPECT_LT(combi->minValue, combi->maxValue) << std::hex << c.combiId;
  }
}

TEST(SoundModeTables, RangesComeFromFormatsWhereTheColumnsSaySo) {
  const struct {
    const char* what;
    const TABLEDESC& desc;
    std::uint32_t id;
    // Completed ranges, which can differ from the columns. The chord note is written as -1 to 127
    // and becomes 0 to 128, the same 129 choices counted from 0. The FX LFO tempo starts at 3999,
    // one below the lowest tempo, to make room for its MIDI setting.
    int min, max;
  } cases[] = {
      {"bend range reaches 24 through its format", TABLEDESC_COMBIPLAYTRK, 0x0D, -25, 24},
      {"portamento", TABLEDESC_COMBIPLAYTRK, 0x0A, -1, 127},
      {"scene switch", TABLEDESC_COMBIPLAY, 0x0F00, 0, 1},
      {"FX LFO tempo accepts MIDI", TABLEDESC_COMBIPLAY, 0x0B04, 3999, 30000},
      {"pad chord note", TABLEDESC_PROGPLAY, 0x900, 0, 128},
      {"PCM oscillator mode", TABLEDESC_PROGEDITPCM, 0x00, 0, 2},
      {"analog-modelling oscillator mode", TABLEDESC_PROGEDITTESSEL, 0x00, 0, 3},
      {"multi track channel", TABLEDESC_MULTITRK, 0x04, 0, 15},
      {"mixer 1 note-on-only bit", TABLEDESC_PROGEDITPCM, 0x100D, 0, 1},
      {"edit timbre vector assignment bits", TABLEDESC_COMBIEDITTRK, 0x33, 0, 7},
  };
  for (const auto& c : cases) {
    const PARAMDESC* row = Find(c.desc, c.id);
    ASSERT_NE(row, nullptr) << c.what;
    EXPECT_EQ(row->minValue, c.min) << c.what;
    EXPECT_EQ(row->maxValue, c.max) << c.what;
  }
}

TEST(SoundModeTables, OnlyTheDrumTrackRunSwitchesAreNamed) {
  std::set<std::string> named;
  for (const TABLEDESC* t : {&TABLEDESC_PROGPLAY, &TABLEDESC_PROGEDITPCM, &TABLEDESC_PROGEDITTESSEL,
                             &TABLEDESC_COMBIPLAY, &TABLEDESC_COMBIPLAYTRK, &TABLEDESC_COMBITRKTADJ, &TABLEDESC_MULTI,
                             &TABLEDESC_MULTITRK, &TABLEDESC_COMBIEDITTRK}) {
    for (unsigned i = 0; i < t->count; ++i) {
      // A single space is the name of an unnamed row, so an empty name would be collected here and
      // fail the comparison.
      if (std::string(TableRow(*t, i).name) != " ") named.insert(TableRow(*t, i).name);
    }
  }
  EXPECT_EQ(named, (std::set<std::string>{"DT0Mute", "DT1Mute", "DT2Mute", "DT3Mute", "DT4Mute", "DT5Mute", "DT6Mute",
                                          "DT7Mute"}));
  for (unsigned s = 0; s < 8; ++s) {
    // The set above shows which names exist but not where they belong. This ties them to their
    // ids, with DT7Mute at 0x0DCE + 7 = 0x0DD5.
    EXPECT_STREQ(Find(TABLEDESC_COMBIPLAY, 0x0DCE + s)->name, ("DT" + std::to_string(s) + "Mute").c_str());
  }
}

TEST(SoundModeTables, ToneAdjustBlocksFollowTheKnobAndSwitchLayout) {
  // Knob k: assignment 0x18 + 2k at 4k, value 0x19 + 2k at 4k + 2; switch k: 3k, 3k + 1, 3k + 2 at 32 + 4k on.
  for (unsigned k = 0; k < 8; ++k) {
    const struct {
      std::uint32_t id;
      int offset;
    } layout[] = {{0x18 + 2 * k, int(4 * k)},
                  {0x19 + 2 * k, int(4 * k + 2)},
                  {3 * k, int(32 + 4 * k)},
                  {3 * k + 1, int(33 + 4 * k)},
                  {3 * k + 2, int(34 + 4 * k)}};
    // For k = 7 the knob rows 0x26 and 0x27 lie at 28 and 30, and the switch rows 0x15, 0x16 and
    // 0x17 at 60, 61 and 62. The same five rows are looked up in three tables that differ only in
    // id base and start offset.
    for (const auto& l : layout) {
      EXPECT_EQ(Find(TABLEDESC_COMBITRKTADJ, l.id)->offset, l.offset) << k;
      EXPECT_EQ(Find(TABLEDESC_PROGPLAY, 0x100 + l.id)->offset, 3284 + l.offset) << k;
      for (unsigned t : {0u, 15u}) {
        // A track's block starts 48 bytes into its 112-byte record, which makes 5700 + 48 = 5748
        // for track 0 and 5748 + 1680 = 7428 for track 15.
        EXPECT_EQ(Find(TABLEDESC_MULTI, 0x4300 + 0x100 * t + l.id)->offset, int(5748 + 112 * t) + l.offset) << k;
      }
    }
    EXPECT_EQ(Find(TABLEDESC_COMBITRKTADJ, 0x18 + 2 * k)->atype, 8);
    // The accessor type differs from the combination's although the bytes are laid out alike, so
    // rows cannot simply be copied from one table to the other.
    EXPECT_EQ(Find(TABLEDESC_MULTI, 0x4318 + 2 * k)->atype, 2) << "the multi's copies are plain numbers";
  }
  // The templates' assignment rows use the program type's list and accessor.
  for (const bool tessel : {false, true}) {
    const TABLEDESC& t = ToneAdjustParametersTemplate(tessel);
    EXPECT_EQ(TableRow(t, 0).atype, tessel ? 9 : 8);
    // Compares pointers and not text, so the row must refer to the very same list constant.
    EXPECT_EQ(TableRow(t, 0).format, tessel ? FMTSTR_TONEADJUST_ASSIGNLIST_TESSEL : FMTSTR_TONEADJUST_ASSIGNLIST_PCM);
    EXPECT_STREQ(TableRow(t, 39).name, "ToneAdjOnValSW0");
    EXPECT_EQ(TableRow(t, 39).offset, 33 + 4 * 7) << "one byte before the block layout's; never used";
  }
}

TEST(ProgramOscTable, ModeThreeSelectsTheAnalogModellingPart) {
  // Trying all 256 bytes proves that the upper five bits are ignored: 3, 11 and 251 all have 3 in
  // their low bits and choose the analog-modelling table.
  for (unsigned byte = 0; byte < 256; ++byte) {
    const SProgramOscTable chosen = ProgramOscTable(std::uint8_t(byte));
    const bool tessel = (byte & 7) == 3;
    EXPECT_EQ(chosen.table, tessel ? &TABLEDESC_PROGEDITTESSEL : &TABLEDESC_PROGEDITPCM) << byte;
    EXPECT_EQ(chosen.size, tessel ? 416u : 952u) << byte;
    // The init image's own mode must lead back to the same table. Otherwise a part freshly filled
    // from it would be served by the other one.
    EXPECT_EQ(chosen.init[0] & 7, tessel ? 3 : 0) << byte;
  }
  // The two parts share only the name row and the oscillator mode.
  std::set<std::int32_t> pcm;
  for (unsigned i = 0; i < TABLEDESC_PROGEDITPCM.count; ++i) pcm.insert(TableRow(TABLEDESC_PROGEDITPCM, i).id);
  std::set<std::int32_t> shared;
  for (unsigned i = 0; i < TABLEDESC_PROGEDITTESSEL.count; ++i) {
    // Sets collapse repeated ids, so an id that stands on several rows of a table is reported
    // once.
    if (pcm.count(TableRow(TABLEDESC_PROGEDITTESSEL, i).id) != 0)
      shared.insert(TableRow(TABLEDESC_PROGEDITTESSEL, i).id);
  }
  // Beyond these two, an id belongs to one part only. After a mode change an id of the former part
  // therefore has no row in the new table.
  EXPECT_EQ(shared, (std::set<std::int32_t>{Id(0xFFFF0000), 0}));
}

TEST(ToneAdjustChoice, PicksTheTemplateRowOfTheAssignment) {
  const struct {
    bool tessel;
    // Wave and modulation type matter for the analog control assignments. The wave is a position
    // in the waveform list, Saw being 0, so 4 is Formant, 5 is Noise and 6 is VTRX.
    int assignment, wave, mod;
    const char* name;  // nullptr: the row keeps its own description
    int min, max;
  } cases[] = {
      {false, 0, 0, 0, "Off", 0, 0},
      {false, 23, 0, 0, "LFO1 Fade", -99, 99},
      {true, 23, 0, 0, "LFO1 Fade  (N/A)", 0, 0},
      {false, 36, 0, 0, "Hold", 0, 1},
      {false, 38, 0, 0, "Tune", -1200, 1200},
      {false, 58, 0, 0, "Tune", -1200, 1200},
      {false, 77, 0, 0, "Pitch LFO2 AMS", -115, 115},
      {true, 35, 0, 0, "OSC1 Waveform", 0, 7},
      {true, 68, 0, 0, "MSEQ Resolution", 0, 15},
      {true, 69, 0, 0, nullptr, 0, 0},
      {true, 37, 4, 2, "Formant", 0, 127},
      {true, 38, 4, 2, "Formant", 1, 127},
      {true, 38, 0, 3, "VPM", 1, 32},
      {true, 37, 5, 0, "Noise", 0, 127},
      {true, 38, 5, 0, "Noise", 1, 127},
      {false, -1, 0, 0, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SToneAdjustTemplateRow found{};
    // PCM assignments 38 and 58 are 20 apart, the row count of the PCM oscillator template, and
    // both give Tune from -1200 to 1200. Assignment 23 exists for both program types but is fixed
    // at 0 for the analog one.
    const bool ok = FindToneAdjustValueTemplate(c.tessel, c.assignment, c.wave, c.mod, &found);
    const std::string where = (c.tessel ? "analog " : "PCM ") + std::to_string(c.assignment);
    ASSERT_EQ(ok, c.name != nullptr) << where;
    // When no template applies the output row has no meaning, so it must not be used for a lookup.
    if (!ok) continue;
    // Reads the columns as written, so the ranges in the cases are those stated by the template
    // row itself and not completed ones.
    const PARAMDESC row = TableRow(*found.table, found.row);
    EXPECT_STREQ(row.name, c.name) << where;
    EXPECT_EQ(row.minValue, c.min) << where;
    EXPECT_EQ(row.maxValue, c.max) << where;
  }
  // Control rows are counted from row 247 of the analog-modelling table, so 12 stands for row 259.
  // The cases above use modulation type 2 with this wave, and type 1 is tried here.
  EXPECT_EQ(TesselControlRow(2, 4, 1), 12u) << "Formant picks row 12 whatever the modulation type";
  EXPECT_EQ(TesselControlRow(2, 6, 0), 14u);
  // Row 247 + 14 = 261 is the one with id 0xFEFF000E and a range of 0 to 63.
  EXPECT_EQ(TableRow(TABLEDESC_PROGEDITTESSEL, 247 + 14).atype, 11)
      << "VTRX's control 2 writes through the VTRX accessor";
}

}  // namespace
}  // namespace Z6200

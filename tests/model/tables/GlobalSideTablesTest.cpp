// The global-side tables: their sizes, the rows whose numbers are given in full, and the block
// rules (audio inputs, scales, category names, drum-kit keys, setup and automation rows).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/tables/FormatTexts.h"
#include "model/tables/Tables.h"

namespace Z6200 {
namespace {

constexpr std::int32_t Id(std::uint32_t id) { return std::int32_t(id); }

TEST(GlobalSideTables, HaveTheirRowCounts) {
  const struct {
    const char* name;
    const TABLEDESC& table;
    std::uint32_t rows;
  } cases[] = {
      {"GLOBAL", TABLEDESC_GLOBAL, 945},        {"DRUMKIT", TABLEDESC_DRUMKIT, 11393},
      {"EXTCONTROL", TABLEDESC_EXTCONTROL, 58}, {"SETUP", TABLEDESC_SETUP, 54},
      {"RTCTL", TABLEDESC_RTCTL, 17},           {"FMOTION", TABLEDESC_FMOTION, 3},
      {"AUTOMATION", TABLEDESC_AUTOMATION, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table.count, c.rows) << c.name;
  }
}

struct SRowCase {
  const char* table;
  const TABLEDESC* desc;
  unsigned index;
  std::uint32_t id;
  int ptype, atype, offset, first, last, def, min, max, value;
  std::uint32_t flags;
  const char* format;
};

TEST(GlobalSideTables, TellingRowsMatchColumnByColumn) {
  const SRowCase cases[] = {
      {"GLOBAL", &TABLEDESC_GLOBAL, 1, 0x80000100, 5, 5, 0, 0, 7, 0, -50, 50, 0, 0, FMTSTR_FLOAT020_SIGNED},
      {"GLOBAL", &TABLEDESC_GLOBAL, 11, 0x8000010B, 6, 2, 5, 0, 7, 0, 0, 0, 0, 0, FMTSTR_FOOTSWASSIGN},
      {"GLOBAL", &TABLEDESC_GLOBAL, 13, 0x80000200, 6, 2, 27396, 4, 4, 0, 0, 0, 0, 0, "0\tVELD\n1\tGM(2)"},
      {"GLOBAL", &TABLEDESC_GLOBAL, 23, 0x80000500, 5, 5, 15373, 0, 7, -1, -1, 119, 0, 0, FMTSTR_GLOBAL_CCASSIGN},
      {"GLOBAL", &TABLEDESC_GLOBAL, 42, 0x80000513, 5, 20, 15392, 0, 15, -1, -1, 247, 0, 0, FMTSTR_GLOBAL_PADCCNOTE},
      {"GLOBAL", &TABLEDESC_GLOBAL, 54, 0x80000402, 8, 2, 27396, 0, 0, 0, 0, 0, 1, 0, FMTSTR_OFFON},
      {"GLOBAL", &TABLEDESC_GLOBAL, 55, 0x80000403, 6, 2, 27396, 1, 3, 0, 0, 4, 0, 0,
       "Internal\nExternal MIDI\nExternal USB\nExternal FireWire\nAuto\n"},
      // Play/Mute is a single bit: its range is 0 to 1, not 0 to 99.
      {"GLOBAL", &TABLEDESC_GLOBAL, 63, 0x407, 5, 2, 27409, 7, 7, 0, 0, 1, 0, 0, FMTSTR_FLOAT030},
      {"GLOBAL", &TABLEDESC_GLOBAL, 64, 0x408, 8, 2, 27410, 0, 0, 0, 0, 1, 0, 0x10, FMTSTR_OFFON},
      {"GLOBAL", &TABLEDESC_GLOBAL, 65, 0x401, 5, 2, 27405, 0, 7, 64, 0, 127, 0, 0, FMTSTR_PAN},
      {"GLOBAL", &TABLEDESC_GLOBAL, 119, 0x81000000, 5, 5, 15410, 0, 7, 0, -99, 99, 0, 0, FMTSTR_FLOAT020_SIGNED},
      {"GLOBAL", &TABLEDESC_GLOBAL, 458, 0x88000000, 6, 2, 0, 0, 7, 0, 0, 0, 0, 0x40,
       "0\tProgram\n1\tCombination\n2\tPLEXA"},
      {"GLOBAL", &TABLEDESC_GLOBAL, 459, 0x90000000, 4, 30, 15730, 0, 0, 0, 0, 0, 0, 0, ""},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 0, 0xFFFF0000, 4, 30, 0, 0, 0, 0, 0, 0, 0, 0, ""},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 1, 0x1, 5, 2, 0, 0, 7, 0, 0, 143, 0, 0x20, ""},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 2, 0x2, 6, 2, 0, 0, 7, 0, 0, 127, 0, 0x20, FMTSTR_MIDINOTE},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 3, 0x3, 8, 2, 121, 0, 0, 0, 0, 1, 0, 0, FMTSTR_OFFON},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 10, 0xA, 5, 2, 116, 0, 7, 64, 0, 127, 64, 0, FMTSTR_PAN_WITH_RND},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 11, 0xB, 6, 2, 117, 0, 4, 0, 0, 0, 0, 0, FMTSTR_EFFECTBUSSEL_WITHIFX},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 13, 0xD, 6, 2, 24, 0, 0, 0, 0, 0, 0, 0, FMTSTR_OFFON},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 14, 0xE, 5, 14, 25, 0, 7, 0, 0, 3, 0, 0, FMTSTR_PCMBANK},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 15, 0xF, 5, 17, 26, 0, 15, 0, 0, 3999, 0, 0, FMTSTR_SAMPLENO},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 16, 0x10, 6, 2, 29, 0, 3, 0, 0, 8, 0, 0, FMTSTR_STARTOFFSET},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 27, 0x1B, 5, 5, 36, 0, 7, 0, -72, 72, 0, 0, FMTSTR_EQGAIN_05_2},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 30, 0x1E, 5, 2, 104, 0, 7, 0, 1, 127, 0, 0, FMTSTR_FLOAT030},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 31, 0x1F, 6, 2, 106, 0, 1, 0, 0, 0, 0, 0, FMTSTR_XFADECURVE},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 32, 0x20, 5, 2, 105, 0, 7, 0, 0, 127, 0, 0, FMTSTR_FLOAT030_WITHOFF},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 90, 0x101, 5, 2, 0, 0, 7, 0, 0, 143, 0, 0x20, ""},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 92, 0x103, 8, 2, 221, 0, 0, 0, 0, 1, 0, 0, FMTSTR_OFFON},
      {"DRUMKIT", &TABLEDESC_DRUMKIT, 11392, 0x7F59, 5, 5, 12798, 0, 7, 0, -72, 72, 0, 0, FMTSTR_EQGAIN_05_2},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 0, 0, 5, 2, 15372, 0, 7, 0, 0, 127, 0, 0x40, FMTSTR_FLOAT030},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 2, 10, 5, 2, 24, 0, 7, 16, 0, 16, 0, 0, FMTSTR_MIDICH_WITH_GCH2},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 3, 34, 5, 5, 25, 0, 7, -1, -1, 119, 0, 0, FMTSTR_EXTCTRL_CC},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 18, 2, 5, 2, 56, 0, 7, 16, 0, 16, 0, 0, FMTSTR_MIDICH_WITH_GCH2},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 55, 25, 5, 2, 116, 0, 7, 16, 0, 16, 0, 0, FMTSTR_MIDICH_WITH_GCH2},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 56, 57, 5, 2, 117, 0, 7, 0, 0, 127, 0, 0, FMTSTR_FLOAT030},
      {"EXTCONTROL", &TABLEDESC_EXTCONTROL, 57, 49, 5, 20, 118, 0, 15, -1, -1, 247, 0, 0, FMTSTR_GLOBAL_PADCCNOTE},
      {"SETUP", &TABLEDESC_SETUP, 16, 0x80009000, 5, 5, 4, 0, 7, -1, -1, 127, 0, 0, "-1\tAll\n0~127\t%.0f,v"},
      {"SETUP", &TABLEDESC_SETUP, 51, 0x8000B500, 5, 19, 402, 0, 15, 0, 0, 6, 0, 0, FMTSTR_LATENCY},
      {"SETUP", &TABLEDESC_SETUP, 46, 0x8000B100, 5, 2, 16, 2, 3, 0, 0, 2, 0, 0,
       "0\tMain L/R\n1\tIndividual 1/2\n2\tIndividual 3/4"},
      {"RTCTL", &TABLEDESC_RTCTL, 0, 0x8000, 6, 2, 0, 0, 7, 1, 0, 0, 1, 0x10, "0\tA\n1\tB\n2\tC"},
      {"RTCTL", &TABLEDESC_RTCTL, 8, 0x8008, 5, 2, 8, 0, 6, 64, 0, 127, 0, 0x10, FMTSTR_FLOAT030},
      {"RTCTL", &TABLEDESC_RTCTL, 16, 0x8010, 8, 2, 16, 0, 7, 0, 0, 1, 0, 0x10, FMTSTR_OFFON},
      {"FMOTION", &TABLEDESC_FMOTION, 0, 0xFFFF0001, 5, 2, 0, 0, 7, 0, 0, 15, 0, 0x40, FMTSTR_FLOAT020},
      {"FMOTION", &TABLEDESC_FMOTION, 1, 0xFFFF0000, 4, 30, 0, 0, 0, 0, 0, 0, 0, 0, ""},
      {"FMOTION", &TABLEDESC_FMOTION, 2, 0xFFFF0002, 5, 23, 24, 0, 31, 0, 0, 750, 0, 0, "0~750\t0~7.5\t%.2f,v"},
      {"AUTOMATION", &TABLEDESC_AUTOMATION, 3, 0xA0000003, 5, 2, 3, 0, 6, 0, 0, 127, 0, 0, FMTSTR_FLOAT0},
      {"AUTOMATION", &TABLEDESC_AUTOMATION, 8, 0xA0000008, 8, 2, 8, 0, 0, 0, 0, 1, 0, 0, FMTSTR_OFFON},
      {"AUTOMATION", &TABLEDESC_AUTOMATION, 15, 0xA000000F, 8, 2, 8, 7, 7, 0, 0, 1, 0, 0, FMTSTR_OFFON},
  };
  for (const auto& c : cases) {
    const PARAMDESC r = TableRow(*c.desc, c.index);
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
    EXPECT_EQ(r.value, c.value) << where;
    EXPECT_EQ(r.flags, c.flags) << where;
    EXPECT_STREQ(r.format, c.format) << where;
  }
  // Rows share the one copy of a shared text.
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 1).format, FMTSTR_FLOAT020_SIGNED);
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 11392).format, FMTSTR_EQGAIN_05_2);
}

TEST(GlobalTable, LabelRowsSeparateTheGroups) {
  std::vector<unsigned> labels;
  for (unsigned i = 0; i < TABLEDESC_GLOBAL.count; ++i) {
    if (TableRow(TABLEDESC_GLOBAL, i).ptype == 0) labels.push_back(i);
  }
  std::vector<unsigned> expected = {0, 117, 118};
  for (unsigned o = 0; o < 15; ++o) expected.push_back(119 + 13 * o + 12);  // after octave scales 0 to 14
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 325).id, Id(0x810000BF)) << "scale 15 has no label after it";
}

TEST(GlobalTable, AudioInputBlocksRunInPageOrder) {
  const int order[] = {7, 8, 1, 0, 4, 5, 6, 2, 3};
  for (int n = 0; n < 6; ++n) {
    for (int i = 0; i < 9; ++i) {
      const PARAMDESC r = TableRow(TABLEDESC_GLOBAL, 63 + 9 * n + i);
      EXPECT_EQ(r.id, 0x400 + 256 * n + order[i]) << n << "/" << i;
      EXPECT_GE(r.offset, 27404 + 8 * n);
      EXPECT_LT(r.offset, 27404 + 8 * n + 8);
    }
  }
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 116).id, 0x903);
  // Only the audio inputs have ids a parameter change can carry.
  for (unsigned i = 0; i < TABLEDESC_GLOBAL.count; ++i) {
    const int id = TableRow(TABLEDESC_GLOBAL, i).id;
    if (TableRow(TABLEDESC_GLOBAL, i).ptype != 0 && id >= 0) {
      EXPECT_TRUE(id >= 0x400 && id <= 0x908) << i;
    }
  }
}

TEST(GlobalTable, ControllerRowsKeepByteOrderWhileIdsDiffer) {
  const std::uint32_t ids[] = {0x80000500, 0x80000502, 0x80000501};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 23 + i).id, Id(ids[i]));
    EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 23 + i).offset, 15373 + i);
  }
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 42 + p).atype, 20);
    EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 42 + p).offset, 15392 + 2 * p);
  }
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 50).offset, 15408);
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 51).offset, 15409);
}

TEST(GlobalTable, ScalesAndCategoryNamesShareTheirBoundary) {
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 326).id, Id(0x81000100));
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 457).id, Id(0x81000183));
  // The last four all-notes rows lie on the first category name.
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 454).offset, 15730);
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 459).offset, 15730);
  const PARAMDESC lastSub = TableRow(TABLEDESC_GLOBAL, 944);
  EXPECT_EQ(lastSub.id, Id(0x90000200 + 0x20 + 143));
  EXPECT_EQ(lastSub.offset + 24, 27394) << "the last Plexa sub category ends at byte 27,393";
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 459 + 18).offset, 16162) << "first sub category of the Program type";
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 459 + 162).id, Id(0x90000100));
  EXPECT_EQ(TableRow(TABLEDESC_GLOBAL, 459 + 162).offset, 15730 + 3888);
}

TEST(DrumKitTable, KeyBlocksRepeatWithTheirIdsAndOffsets) {
  for (unsigned k = 0; k < 128; ++k) {
    for (unsigned j = 1; j <= 89; ++j) {
      const PARAMDESC r = TableRow(TABLEDESC_DRUMKIT, 1 + 89 * k + (j - 1));
      const PARAMDESC first = TableRow(TABLEDESC_DRUMKIT, j);
      ASSERT_EQ(r.id, int(256 * k + j));
      const bool selection = j <= 2;
      EXPECT_EQ(r.flags, selection ? 0x20u : 0u);
      EXPECT_EQ(r.offset, selection ? 0 : first.offset + int(100 * k));
      EXPECT_EQ(r.atype, first.atype);
      EXPECT_EQ(r.format, first.format);
    }
  }
  // Bottom velocity: layer 0 unsigned, layers 1 and 2 signed.
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 30).atype, 2);
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 50).atype, 5);
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 70).atype, 5);
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 50).offset, 24 + 84);
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 89).id, 89) << "layer 3 ends at its 17th row";
  EXPECT_EQ(TableRow(TABLEDESC_DRUMKIT, 89).offset, 24 + 74);
}

TEST(SetupTable, NamesIdsAndTextFieldsFollowTheRecord) {
  const struct {
    unsigned index;
    const char* name;
    std::uint32_t id;
    int atype;
    int offset;
  } cases[] = {
      {1, "Filter.AllSw", 0x80008100, 2, 0},        {8, "Filter.ProgI-FSw", 0x80008800, 2, 2},
      {15, "Filter.ProgU-GSw", 0x80008F00, 2, 3},   {24, "Filter.CombiI-GSw", 0x80009800, 2, 6},
      {40, "AutoLocalCtrl", 0x8000A800, 2, 16},     {41, "AutoLoadData", 0x8000AA00, 2, 17},
      {42, "AutoLoadFileName", 0x8000AB00, 32, 18}, {43, "MIDIInName", 0x8000AC00, 33, 274},
      {44, "AudioOutName", 0x8000AF00, 31, 370},    {50, "AutoSyncUserDrumPat", 0x8000B800, 2, 16},
      {51, "Latency", 0x8000B500, 19, 402},         {52, "CPULoad", 0x8000B700, 2, 404},
      {53, "AudioLatency", 0x8000B600, 32, 405},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(TableRow(TABLEDESC_SETUP, c.index).name, c.name);
    EXPECT_EQ(TableRow(TABLEDESC_SETUP, c.index).id, Id(c.id)) << c.name;
    EXPECT_EQ(TableRow(TABLEDESC_SETUP, c.index).atype, c.atype) << c.name;
    EXPECT_EQ(TableRow(TABLEDESC_SETUP, c.index).offset, c.offset) << c.name;
  }
  for (unsigned i = 1; i < TABLEDESC_SETUP.count; ++i) {
    const std::uint32_t id = std::uint32_t(TableRow(TABLEDESC_SETUP, i).id);
    EXPECT_EQ(id & 0xFFFF00FFu, 0x80000000u) << i;
    EXPECT_TRUE(id != 0x8000A900u && id != 0x8000AD00u && id != 0x8000AE00u) << i;
  }
}

TEST(AutomationTable, NamesFitTheHostAndRowsNameTheirControl) {
  for (unsigned k = 0; k < 16; ++k) {
    const PARAMDESC r = TableRow(TABLEDESC_AUTOMATION, k);
    EXPECT_LE(std::strlen(r.name), 16u) << r.name;
    EXPECT_EQ(r.offset, k < 8 ? int(k) : 8);
    EXPECT_EQ(r.lastBit, k < 8 ? 6 : k - 8);
  }
  EXPECT_STREQ(TableRow(TABLEDESC_AUTOMATION, 1).name, "Filter Resonance");
  EXPECT_STREQ(TableRow(TABLEDESC_AUTOMATION, 15).name, "TFX On/Off");
}

TEST(GlobalSideTables, FlagsAndUnitsOccurWhereTheyBelong) {
  const TABLEDESC* tables[] = {&TABLEDESC_GLOBAL, &TABLEDESC_DRUMKIT, &TABLEDESC_EXTCONTROL, &TABLEDESC_SETUP,
                               &TABLEDESC_RTCTL,  &TABLEDESC_FMOTION, &TABLEDESC_AUTOMATION};
  unsigned flag10 = 0, flag20 = 0, flag40 = 0, cents = 0, other = 0;
  for (const TABLEDESC* t : tables) {
    for (unsigned i = 0; i < t->count; ++i) {
      const PARAMDESC r = TableRow(*t, i);
      flag10 += r.flags == 0x10;
      flag20 += r.flags == 0x20;
      flag40 += r.flags == 0x40;
      other += r.flags != 0 && r.flags != 0x10 && r.flags != 0x20 && r.flags != 0x40;
      if (std::strcmp(r.unit, "Cent") == 0) ++cents;
    }
  }
  EXPECT_EQ(flag10, 23u);
  EXPECT_EQ(flag20, 256u);
  EXPECT_EQ(flag40, 3u);
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(cents, 325u);
}

}  // namespace
}  // namespace Z6200

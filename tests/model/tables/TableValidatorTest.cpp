// Checks every generated description table for the faults a transcription or a generator rule can
// introduce: ids given twice, fields that leave their container or the section's slice, format
// lines whose conversions and expressions disagree, and enumeration values or ranges that the
// stored field cannot hold. A table is covered as soon as it is in the catalogue.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/ParamTable.h"
#include "model/TextHelpers.h"
#include "model/tables/TableCatalogue.h"

namespace Z6200 {
namespace {

// How the accessor of an ATYPE stores its field.
struct SField {
  unsigned bytes;  // container bytes; 0 for kinds without storage
  bool isSigned;
  bool isText;
  unsigned scaleBits;  // low bits the coding adds (raw x 16 for ATYPE 23)
  bool plain;          // the code is the raw value, so raw values must fit the field
};

SField FieldOf(ATYPE atype) {
  switch (atype) {
    case 1: return {16, false, true, 0, false};
    case 30: return {24, false, true, 0, false};
    case 31: return {32, false, true, 0, false};
    case 32: return {256, false, true, 0, false};
    case 33: return {96, false, true, 0, false};
    case 2:
    case 13:
    case 14: return {1, false, false, 0, true};
    case 5: return {1, true, false, 0, true};
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: return {1, false, false, 0, false};
    case 15:
    case 18:
    case 20:
    case 27: return {2, true, false, 0, true};
    case 16:
    case 17:
    case 19:
    case 26: return {2, false, false, 0, true};
    case 25: return {2, false, false, 0, false};
    case 21:
    case 28: return {3, false, false, 0, true};
    case 29: return {3, true, false, 0, true};
    case 22: return {4, false, false, 0, true};
    case 23: return {4, false, false, 4, true};
    case 24: return {4, true, false, 0, true};
    default: return {0, false, false, 0, false};
  }
}

bool FitsField(long long raw, const SField& field, unsigned firstBit, unsigned lastBit) {
  const unsigned width = lastBit - firstBit + 1 - field.scaleBits;
  if (width >= 32) return raw >= INT32_MIN && raw <= UINT32_MAX;
  if (field.isSigned) return raw >= -(1LL << (width - 1)) && raw < (1LL << (width - 1));
  return raw >= 0 && raw < (1LL << width);
}

// Pieces of text split at commas outside parentheses.
std::vector<std::string> SplitTopLevel(const std::string& text) {
  std::vector<std::string> pieces(1);
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// The problem with one continuous format line, or "" when its conversions and expressions agree:
// every conversion is a floating %f and each has one expression.
std::string CheckPrintfLine(const std::string& line) {
  const std::string field = line.substr(line.rfind('\t') == std::string::npos ? 0 : line.rfind('\t') + 1);
  const std::vector<std::string> pieces = SplitTopLevel(field);
  const std::string& pattern = pieces[0];
  unsigned conversions = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < pattern.size() && std::string("-+ #0123456789.lL").find(pattern[j]) != std::string::npos) ++j;
    if (j >= pattern.size() || pattern[j] != 'f') return "conversion other than %f";
    ++conversions;
    i = j;
  }
  if (conversions != pieces.size() - 1) return "conversions and expressions differ";
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    if (pieces[k].empty()) return "empty expression";
  }
  return "";
}

class TableValidator : public ::testing::TestWithParam<unsigned> {};

std::string Where(const STableEntry& entry, std::size_t row) {
  return std::string(entry.name) + " row " + std::to_string(row);
}

TEST_P(TableValidator, RowsHaveTextsAndUniqueIds) {
  const STableEntry& entry = kTableCatalogue[GetParam()];
  const std::set<std::int32_t> shared(entry.sharedIds, entry.sharedIds + entry.sharedIdCount);
  std::map<std::int32_t, std::size_t> seen;
  for (std::size_t i = 0; i < entry.table->count; ++i) {
    const PARAMDESC row = TableRow(*entry.table, i);
    ASSERT_NE(row.name, nullptr) << Where(entry, i);
    ASSERT_NE(row.unit, nullptr) << Where(entry, i);
    ASSERT_NE(row.format, nullptr) << Where(entry, i);
    EXPECT_TRUE(row.accessor == nullptr && row.converter == nullptr && row.data == nullptr) << Where(entry, i);
    if (row.ptype == kPTypeLabel) {
      // Labels carry id 0; the effect tables give every row that is no parameter id -1.
      EXPECT_TRUE(row.id == 0 || row.id == -1) << Where(entry, i) << ": a label row carries id 0 or -1";
      continue;
    }
    if (row.ptype >= 1 && row.ptype <= 3) continue;  // layout rows of the effect page
    const auto [it, fresh] = seen.emplace(row.id, i);
    EXPECT_TRUE(fresh || shared.count(row.id) != 0)
        << Where(entry, i) << ": id 0x" << std::hex << row.id << " already on row " << std::dec << it->second;
  }
}

TEST_P(TableValidator, FieldsStayInsideTheirContainerAndSlice) {
  const STableEntry& entry = kTableCatalogue[GetParam()];
  for (std::size_t i = 0; i < entry.table->count; ++i) {
    const PARAMDESC row = TableRow(*entry.table, i);
    if (row.ptype < kPTypeText || row.ptype > kPTypeLastKnown) continue;
    const SField field = FieldOf(row.atype);
    ASSERT_NE(field.bytes, 0u) << Where(entry, i) << ": ATYPE " << row.atype << " stores nothing";
    EXPECT_EQ(field.isText, row.ptype == kPTypeText) << Where(entry, i) << ": text rows and text kinds go together";
    if (!field.isText) {
      EXPECT_LE(row.firstBit, row.lastBit) << Where(entry, i);
      EXPECT_LT(row.lastBit, 8 * field.bytes) << Where(entry, i);
    }
    EXPECT_GE(row.offset, 0) << Where(entry, i);
    // Rows marked 0x40 read state outside the selected item; the section points them elsewhere.
    if (entry.dataSize != 0 && (row.flags & 0x40) == 0) {
      EXPECT_LE(std::uint64_t(row.offset) + field.bytes, entry.dataSize) << Where(entry, i);
    }
  }
}

TEST_P(TableValidator, FormatLinesMatchTheirFields) {
  const STableEntry& entry = kTableCatalogue[GetParam()];
  const CParamTable* completed = CParamTable::GetInstance(*entry.table, 0);
  for (std::size_t i = 0; i < entry.table->count; ++i) {
    const PARAMDESC row = TableRow(*entry.table, i);
    const SField field = FieldOf(row.atype);
    if (IsContinuousPType(row.ptype)) {
      for (const std::string& line : breakstring(row.format, '\n')) {
        if (line.find('%') == std::string::npos) continue;
        EXPECT_EQ(CheckPrintfLine(line), "") << Where(entry, i) << ": \"" << line << "\"";
      }
      if (field.plain) {
        const PARAMDESC& done = completed->m_rows[i];
        EXPECT_TRUE(FitsField(done.minValue, field, row.firstBit, row.lastBit) &&
                    FitsField(done.maxValue, field, row.firstBit, row.lastBit))
            << Where(entry, i) << ": range " << done.minValue << ".." << done.maxValue << " leaves the field";
      }
    } else if (IsEnumPType(row.ptype)) {
      std::vector<int> raw;
      breakenumstring(row.format, &raw, nullptr, nullptr);
      EXPECT_FALSE(raw.empty()) << Where(entry, i) << ": enumeration without lines";
      for (int value : raw) {
        EXPECT_TRUE(!field.plain || FitsField(value, field, row.firstBit, row.lastBit))
            << Where(entry, i) << ": raw value " << value << " does not fit bits " << row.firstBit << "-"
            << row.lastBit;
      }
    }
    if (row.ptype >= kPTypeText && row.ptype <= kPTypeLastKnown) {
      EXPECT_NE(completed->m_rows[i].accessor, nullptr) << Where(entry, i) << ": no accessor for the row";
      EXPECT_NE(completed->m_rows[i].converter, nullptr) << Where(entry, i) << ": no converter for the row";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, TableValidator, ::testing::Range(0u, kTableCatalogueSize),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return std::string(kTableCatalogue[info.param].name);
                         });

TEST(TableValidatorRules, PrintfLineCheckFindsMismatches) {
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"%03.0f,v", ""},
      {"0~15\t1~16\t%.0f,v", ""},
      {"%03.0f:Sample %03.0f,v,v", ""},
      {"0~4\t0~100\t%.0f%%,v", ""},
      {"\t%+011.0lf,v", ""},
      {"%.1f,max(v,1)", ""},
      {"%03.0f:Sample %03.0f,v", "conversions and expressions differ"},
      {"%.0f,v,v", "conversions and expressions differ"},
      {"%d,v", "conversion other than %f"},
      {"%.0f,", "empty expression"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPrintfLine(c.line), c.problem) << c.line;
}

TEST(TableValidatorRules, FieldWidthsFollowTheStorageKind) {
  EXPECT_TRUE(FitsField(1, FieldOf(2), 7, 7));
  EXPECT_FALSE(FitsField(99, FieldOf(2), 7, 7));
  EXPECT_TRUE(FitsField(-1, FieldOf(5), 0, 7));
  EXPECT_FALSE(FitsField(128, FieldOf(5), 0, 7));
  EXPECT_TRUE(FitsField(247, FieldOf(20), 0, 15));
  EXPECT_TRUE(FitsField(750, FieldOf(23), 0, 31));
}

}  // namespace
}  // namespace Z6200

/*
 * Replaces sample and pattern references by looking them up in sorted tables. Each table has a
 * shipped version, built on first use, and an active span that lookups go through and
 * SetReferenceTable can redirect. The converters choose a table from the sample sets or the
 * parameter version and leave the search to PatchReference; a reference without a row, or a change
 * without a table, stays as it is.
 */
#include "files/ReferenceTables.h"

#include "files/BigEndian.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {
constexpr std::size_t kTableCount = 5;

struct SPlaceholderShape {
  std::size_t rows;
  std::initializer_list<SReferenceRow> known;
};

// Placeholder rows: the known rows, then (bank, n) -> (bank, n + 1) for the smallest other numbers of banks 0 and
// 1 (half each), so that every row changes its reference and the rows stay sorted.
std::vector<SReferenceRow> makePlaceholder(const SPlaceholderShape& shape) {
  std::vector<SReferenceRow> rows(shape.known);
  // Bank 0 takes the odd row: 1461 rows give 731 for bank 0 and 730 for bank 1.
  std::size_t perBank[2] = {(shape.rows + 1) / 2, shape.rows / 2};
  for (std::uint16_t bank = 0; bank < 2; ++bank) {
    // Known rows count towards their bank's share, so the total stays at shape.rows.
    std::size_t added = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [bank](const SReferenceRow& r) { return r.bank == bank; }));
    for (std::uint16_t n = 0; added < perBank[bank]; ++n) {
      bool known = std::any_of(rows.begin(), rows.end(),
                               [&](const SReferenceRow& r) { return r.bank == bank && r.number == n; });
      // A second row for the same bank and number would make the lookup ambiguous.
      if (known) continue;
      rows.push_back({bank, n, static_cast<std::uint8_t>(bank), 0, static_cast<std::uint16_t>(n + 1)});
      ++added;
    }
  }
  // The known rows stand at the front until now; (0, 145) has to move behind (0, 144) for the
  // binary search to work.
  std::sort(rows.begin(), rows.end(), [](const SReferenceRow& a, const SReferenceRow& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.number < b.number;
  });
  return rows;
}

// Never destroyed: a plug-in's threads may convert data while the process exits.
const std::vector<SReferenceRow>& shippedTable(EReferenceTable table) {
  // The enumerator's value is the index here and in activeTable, so both lists must keep the
  // enum's order.
  static const auto& tables = *new std::array<std::vector<SReferenceRow>, kTableCount>{
      makePlaceholder({1461, {{0, 145, 0, 0, 146}}}),
      makePlaceholder({1464, {{0, 145, 0, 0, 134}}}),
      makePlaceholder({1025, {{0, 6, 0, 0, 4}, {1, 3, 1, 0, 2}}}),
      makePlaceholder({1071, {}}),
      makePlaceholder({514, {{0, 9, 0, 0, 11}}}),
  };
  return tables[static_cast<std::size_t>(table)];
}

std::span<const SReferenceRow>& activeTable(EReferenceTable table) {
  static std::array<std::span<const SReferenceRow>, kTableCount> tables = {
      shippedTable(EReferenceTable::DrumSamplesSet1To2), shippedTable(EReferenceTable::DrumSamplesToSet1),
      shippedTable(EReferenceTable::MultiSamplesSet1To2), shippedTable(EReferenceTable::MultiSamplesToSet1),
      shippedTable(EReferenceTable::DrumTrackPatternsV1ToV2)};
  return tables[static_cast<std::size_t>(table)];
}

bool rowBefore(const SReferenceRow& row, std::uint32_t key) {
  // Bank above number in one key gives the same order as the sort: (1, 3) becomes 0x10003, after
  // every row of bank 0.
  return (static_cast<std::uint32_t>(row.bank) << 16 | row.number) < key;
}

// Sample references change between sets 1 and 2 only; the sibling model's set is numbered like set 2.
std::optional<EReferenceTable> sampleTable(EPcmSet from, EPcmSet to, EReferenceTable towardsSet2,
                                           EReferenceTable towardsSet1) {
  if (from == kPcmSet1 && to == kPcmSet2) return towardsSet2;
  if ((from == kPcmSet2 || from == kPcmSetH47) && to == kPcmSet1) return towardsSet1;
  return std::nullopt;
}
}  // namespace

std::span<const SReferenceRow> ReferenceTable(EReferenceTable table) { return activeTable(table); }

bool SetReferenceTable(EReferenceTable table, std::span<const SReferenceRow> rows) {
  auto before = [](const SReferenceRow& a, const SReferenceRow& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.number < b.number;
  };
  // Lookups use a binary search, so unsorted rows are refused and the active table stays. Equal
  // keys pass; the first of them is then the one found.
  if (!std::is_sorted(rows.begin(), rows.end(), before)) return false;
  // Only the span is stored, not the rows, so the caller must keep them alive while the table is
  // in use. An empty span brings back the shipped table.
  activeTable(table) = rows.empty() ? std::span<const SReferenceRow>(shippedTable(table)) : rows;
  return true;
}

bool PatchReference(EReferenceTable table, unsigned char& bank, short& number) {
  std::span<const SReferenceRow> rows = activeTable(table);
  // The cast to 16 bits keeps a negative number from spreading its sign over the bank bits: -1
  // counts as 0xFFFF.
  std::uint32_t key = static_cast<std::uint32_t>(bank) << 16 | static_cast<std::uint16_t>(number);
  auto row = std::lower_bound(rows.begin(), rows.end(), key, rowBefore);
  // lower_bound gives the first row not before the key, which may belong to another reference, so
  // both parts are compared.
  if (row == rows.end() || row->bank != bank || row->number != static_cast<std::uint16_t>(number)) return false;
  bank = row->newBank;
  number = static_cast<short>(row->newNumber);
  return true;
}

// With the shipped rows, drum sample (0, 145) becomes (0, 146) from set 1 to 2, and (0, 134) from
// set 2 or the sibling model's set to 1.
void DrumSampleConverter::patch(EPcmSet from, EPcmSet to, unsigned char& bank, short& number) {
  if (std::optional<EReferenceTable> table =
          sampleTable(from, to, EReferenceTable::DrumSamplesSet1To2, EReferenceTable::DrumSamplesToSet1))
    PatchReference(*table, bank, number);
}

void MultiSampleConverter::patch(EPcmSet from, EPcmSet to, unsigned char& bank, short& number) {
  if (std::optional<EReferenceTable> table =
          sampleTable(from, to, EReferenceTable::MultiSamplesSet1To2, EReferenceTable::MultiSamplesToSet1))
    PatchReference(*table, bank, number);
}

void DrumTrackPatternConverter::convertToZ6200Version2(EParameterVersion version, unsigned char* field) {
  if (!field) return;
  // The field holds the number big-endian in bytes 0-1 and the bank in byte 2. With the shipped
  // rows, version 1 bytes 00 09 00 become 00 0B 00.
  unsigned char bank = field[2];
  short number = static_cast<short>(Z6200::ReadBE16(field));
  convertToZ6200Version2(version, bank, number);
  Z6200::WriteBE16(field, static_cast<std::uint16_t>(number));
  field[2] = bank;
}

void DrumTrackPatternConverter::convertToZ6200Version2(EParameterVersion version, unsigned char& bank, short& number) {
  // Other versions keep their reference, so the field overload writes back the bytes it read.
  if (version == kParamVersion1) PatchReference(EReferenceTable::DrumTrackPatternsV1ToV2, bank, number);
}

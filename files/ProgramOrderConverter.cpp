#include "files/ProgramOrderConverter.h"

#include <array>
#include <vector>

namespace {
// Placeholder of the factory table: rows for programs 0-127 of banks 0-3, 0-31 of bank 4, then 0-127 of banks
// 17-20 and 5, in that order; every target is used once. The known rows are kept, bank 4 keeps its block of
// bank 20 (4, n) -> (20, 32 + n); all other targets are handed out in order from what is left.
std::vector<SProgramOrderRow> makePlaceholder() {
  constexpr std::array<SProgramOrderRow, 4> kKnown = {{{0, 0, 0, 1}, {0, 1, 19, 52}, {17, 0, 0, 29}, {5, 0, 5, 83}}};
  constexpr std::array<std::uint8_t, 13> kBanks = {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23};

  std::vector<SProgramOrderRow> rows;
  auto addBank = [&rows](std::uint8_t bank, int count) {
    for (int n = 0; n < count; ++n) rows.push_back({bank, static_cast<std::uint8_t>(n), 0xFF, 0xFF});
  };
  for (std::uint8_t bank : {0, 1, 2, 3}) addBank(bank, 128);
  addBank(4, 32);
  for (std::uint8_t bank : {17, 18, 19, 20, 5}) addBank(bank, 128);

  bool used[24][128] = {};
  for (SProgramOrderRow& row : rows) {
    for (const SProgramOrderRow& known : kKnown)
      if (known.v1Bank == row.v1Bank && known.v1Number == row.v1Number) row = known;
    if (row.v1Bank == 4) {
      row.v2Bank = 20;
      row.v2Number = static_cast<std::uint8_t>(32 + row.v1Number);
    }
    if (row.v2Bank != 0xFF) used[row.v2Bank][row.v2Number] = true;
  }
  std::size_t next = 0;
  for (SProgramOrderRow& row : rows) {
    if (row.v2Bank != 0xFF) continue;
    for (;; ++next) {
      std::uint8_t bank = kBanks[next / 128];
      std::uint8_t number = static_cast<std::uint8_t>(next % 128);
      if (!used[bank][number]) {
        used[bank][number] = true;
        row.v2Bank = bank;
        row.v2Number = number;
        break;
      }
    }
  }
  return rows;
}

// Never destroyed: a plug-in's threads may convert data while the process exits.
const std::vector<SProgramOrderRow>& shippedTable() {
  static const auto& rows = *new std::vector<SProgramOrderRow>(makePlaceholder());
  return rows;
}

std::span<const SProgramOrderRow>& activeTable() {
  static std::span<const SProgramOrderRow> rows = shippedTable();
  return rows;
}
}  // namespace

void ProgramOrderConverter::patchV1PreloadToV2Preload(unsigned char& bank, unsigned char& number) {
  for (const SProgramOrderRow& row : activeTable()) {
    if (row.v1Bank == bank && row.v1Number == number) {
      bank = row.v2Bank;
      number = row.v2Number;
      return;
    }
  }
}

std::span<const SProgramOrderRow> ProgramOrderConverter::table() { return activeTable(); }

void ProgramOrderConverter::setTable(std::span<const SProgramOrderRow> rows) {
  activeTable() = rows.empty() ? std::span<const SProgramOrderRow>(shippedTable()) : rows;
}

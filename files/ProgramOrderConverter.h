#pragma once
// Maps a program reference from the factory program order of the first parameter version to that of the second.
// The table is data of the factory programs: a generated placeholder of the real size ships with the editor and
// keeps the known rows; the real table can be put in its place. Main thread.

#include <cstddef>
#include <cstdint>
#include <span>

struct SProgramOrderRow {
  std::uint8_t v1Bank;  // eBankID
  std::uint8_t v1Number;
  std::uint8_t v2Bank;
  std::uint8_t v2Number;
};
static_assert(sizeof(SProgramOrderRow) == 4);

class ProgramOrderConverter {
public:
  static constexpr std::size_t kTableRows = 1184;

  // The first row whose version-1 bank and number equal the reference gives the new ones; without a match the
  // reference stays.
  static void patchV1PreloadToV2Preload(unsigned char& bank, unsigned char& number);

  static std::span<const SProgramOrderRow> table();
  // Uses rows (kept by the caller) from now on; an empty span goes back to the shipped table.
  static void setTable(std::span<const SProgramOrderRow> rows);
};

/*
 * Tells which modulation sources a parameter accepts. Forbid builds one byte array per kind of
 * parameter at compile time, and the table rows point into these shared arrays, so changing one
 * array changes every parameter that uses it. GetAMSSRCList searches the table and returns the
 * address of the row itself, which stays valid for the whole run. All of it is constant data, so
 * lookups need no lock.
 */
#include "model/AMSValidList.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace Z6200 {

namespace {

using ValidArray = std::array<std::uint8_t, kAMSSourceCount>;

// All sources allowed except the given inclusive ranges.
constexpr ValidArray Forbid(std::initializer_list<std::pair<int, int>> ranges) {
  ValidArray valid{};
  for (auto& v : valid) v = 1;
  for (const auto& [from, to] : ranges) {
    // Both ends are included, so {3, 3} forbids a single source, while a reversed pair forbids
    // nothing. The arrays are evaluated at compile time, so a range reaching past source 50 stops
    // the build instead of writing outside the array.
    for (int v = from; v <= to; ++v) valid[unsigned(v)] = 0;
  }
  return valid;
}

constexpr std::pair<int, int> kGates{47, 50};  // Gate1 to Gate2+Damper

// Clears 3 to 7 and 47 to 50, which leaves 42 of the 51 sources allowed. Source 0 is in no range
// of any list here, so it is allowed everywhere.
constexpr ValidArray typeEG = Forbid({{3, 7}, kGates});
constexpr ValidArray typeEGReset = Forbid({kGates});
constexpr ValidArray typeCommonLFO = Forbid({{1, 10}, kGates});
// The one list without kGates: sources 47 to 50 stay allowed, and only 1 to 12 are forbidden.
constexpr ValidArray typeReset2 = Forbid({{1, 12}});
constexpr ValidArray typePitch = Forbid({{3, 3}, {6, 7}, {9, 13}, kGates});
constexpr ValidArray typeLFOInt = Forbid({{6, 7}, kGates});
constexpr ValidArray typeFilterEGInt = Forbid({{3, 7}, {9, 10}, {13, 13}, kGates});
constexpr ValidArray typeFilterMod = Forbid({{4, 4}, {6, 10}, {13, 13}, kGates});
constexpr ValidArray typeCommonLFOInt = Forbid({{8, 8}, kGates});
constexpr ValidArray typeAmp = Forbid({{5, 7}, {9, 14}, kGates});
constexpr ValidArray typeLFO = Forbid({{6, 6}, kGates});
// Forbids source 1 where the next list forbids source 2; the two are otherwise equal, so the rows
// from 0x1001 and those from 0x1101 must not swap lists.
constexpr ValidArray typeAMSMixer1 = Forbid({{1, 1}, kGates});
constexpr ValidArray typeAMSMixer2 = Forbid({{2, 2}, kGates});

constexpr std::int32_t kProgEdit = eModeProgEdit;

// Expands to the 50 rows of one oscillator, with base added to each id: 0x607 becomes 0x1607 for
// the second. The first block spans 0x406 to 0x1114 and the second 0x1406 to 0x2114, so their ids
// cannot collide. The last row has no trailing comma because the table supplies it. A row added
// here appears twice, so the table size of 108 (8 + 2 x 50) grows by two, here and in the header.
#define J7_OSC_ROWS(base)                                                                                     \
  {kProgEdit, (base) + 0x607, typeEG.data()}, {kProgEdit, (base) + 0xA09, typeEG.data()},                     \
      {kProgEdit, (base) + 0xA0D, typeEG.data()}, {kProgEdit, (base) + 0xA12, typeEG.data()},                 \
      {kProgEdit, (base) + 0xA17, typeEG.data()}, {kProgEdit, (base) + 0xD08, typeEG.data()},                 \
      {kProgEdit, (base) + 0xD0C, typeEG.data()}, {kProgEdit, (base) + 0xD11, typeEG.data()},                 \
      {kProgEdit, (base) + 0xD16, typeEG.data()}, {kProgEdit, (base) + 0x808, typeEGReset.data()},            \
      {kProgEdit, (base) + 0x908, typeEGReset.data()}, {kProgEdit, (base) + 0x804, typeEGReset.data()},       \
      {kProgEdit, (base) + 0x904, typeEGReset.data()}, {kProgEdit, (base) + 0xA1C, typeEGReset.data()},       \
      {kProgEdit, (base) + 0xC03, typeEGReset.data()}, {kProgEdit, (base) + 0xC06, typeEGReset.data()},       \
      {kProgEdit, (base) + 0xF01, typeEGReset.data()}, {kProgEdit, (base) + 0xD1B, typeEGReset.data()},       \
      {kProgEdit, (base) + 0x603, typePitch.data()}, {kProgEdit, (base) + 0x615, typeLFOInt.data()},          \
      {kProgEdit, (base) + 0x617, typeLFOInt.data()}, {kProgEdit, (base) + 0x702, typeLFOInt.data()},         \
      {kProgEdit, (base) + 0x703, typeLFOInt.data()}, {kProgEdit, (base) + 0xC0D, typeLFOInt.data()},         \
      {kProgEdit, (base) + 0xC0F, typeLFOInt.data()}, {kProgEdit, (base) + 0x506, typeLFOInt.data()},         \
      {kProgEdit, (base) + 0x50B, typeLFOInt.data()}, {kProgEdit, (base) + 0x50D, typeLFOInt.data()},         \
      {kProgEdit, (base) + 0x50F, typeLFOInt.data()}, {kProgEdit, (base) + 0x701, typeFilterEGInt.data()},    \
      {kProgEdit, (base) + 0x80B, typeFilterMod.data()}, {kProgEdit, (base) + 0x80D, typeFilterMod.data()},   \
      {kProgEdit, (base) + 0x90B, typeFilterMod.data()}, {kProgEdit, (base) + 0x90D, typeFilterMod.data()},   \
      {kProgEdit, (base) + 0x704, typeCommonLFOInt.data()}, {kProgEdit, (base) + 0xC09, typeAmp.data()},      \
      {kProgEdit, (base) + 0x406, typeLFO.data()}, {kProgEdit, (base) + 0x40B, typeLFO.data()},               \
      {kProgEdit, (base) + 0x40D, typeLFO.data()}, {kProgEdit, (base) + 0x40F, typeLFO.data()},               \
      {kProgEdit, (base) + 0x1001, typeAMSMixer1.data()}, {kProgEdit, (base) + 0x1003, typeAMSMixer1.data()}, \
      {kProgEdit, (base) + 0x100C, typeAMSMixer1.data()}, {kProgEdit, (base) + 0x1013, typeAMSMixer1.data()}, \
      {kProgEdit, (base) + 0x1014, typeAMSMixer1.data()}, {kProgEdit, (base) + 0x1101, typeAMSMixer2.data()}, \
      {kProgEdit, (base) + 0x1103, typeAMSMixer2.data()}, {kProgEdit, (base) + 0x110C, typeAMSMixer2.data()}, \
      {kProgEdit, (base) + 0x1113, typeAMSMixer2.data()}, {                                                   \
    kProgEdit, (base) + 0x1114, typeAMSMixer2.data()                                                          \
  }

}  // namespace

// Rows 0-7 the program's common parameters, 8-57 oscillator 1, 58-107 oscillator 2 (ids + 0x1000).
const SAMSValidRow TABLE_ValidList[108] = {
    {kProgEdit, 0x108, typeEG.data()},
    {kProgEdit, 0x10C, typeEG.data()},
    {kProgEdit, 0x110, typeEG.data()},
    {kProgEdit, 0x118, typeEGReset.data()},
    {kProgEdit, 0x205, typeCommonLFO.data()},
    {kProgEdit, 0x209, typeCommonLFO.data()},
    {kProgEdit, 0x20B, typeCommonLFO.data()},
    {kProgEdit, 0x208, typeReset2.data()},
    J7_OSC_ROWS(0),
    J7_OSC_ROWS(0x1000),
};

#undef J7_OSC_ROWS

const SAMSValidRow* GetAMSSRCList(eMode mode, int parameterId) {
  // Each row carries program edit, so the mode is tested once here and not per row.
  if (mode != eModeProgEdit) return nullptr;
  // The loop variable must stay a reference, since its address is returned; a copy would dangle.
  // Ids are unique, so the first match is the only one.
  for (const SAMSValidRow& row : TABLE_ValidList) {
    if (row.parameterId == parameterId) return &row;
  }
  return nullptr;
}

}  // namespace Z6200

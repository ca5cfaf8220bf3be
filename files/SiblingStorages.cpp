/*
 * Rebuilds H47 records in the own layout by moving byte ranges to new offsets. Programs and
 * combinations start from zeroes, take the shared head, their own ranges and the default Plexa
 * blocks, have their selectors clamped, and go to the target storage as version 1 so that its
 * upgrade runs. The global record is instead laid over a copy of the target's present data and
 * stored as version 2 at once. Version and size are checked first, because the fixed offsets used
 * afterwards are not.
 */
#include "files/SiblingStorages.h"

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "files/PlexaDefaults.h"

#include <algorithm>
#include <cstring>

namespace {
using Bytes = std::vector<unsigned char>;

// Selector tables of the own model, indexed by the sibling model's value.
constexpr unsigned char kBusSelect[13] = {0, 1, 2, 3, 4, 5, 12, 12, 12, 12, 12, 12, 12};
constexpr unsigned char kDrumTrackBusSelect[14] = {0, 1, 2, 3, 4, 5, 6, 13, 13, 13, 13, 13, 13, 13};
constexpr unsigned char kTimbreBusSelect[14] = {0, 1, 2, 3, 4, 5, 6, 13, 13, 13, 13, 13, 13, 13};
constexpr unsigned char kInsertFxBusSelect[8] = {0, 7, 7, 7, 7, 7, 7, 7};
constexpr unsigned char kProgramControlAssign[3] = {2, 3, 2};
constexpr unsigned char kCombiControlAssign[3] = {3, 4, 3};

// Foot switch functions 0-57 and foot pedal functions 0-31 of the sibling model; those the own model lacks are off.
unsigned char footSwitchAssign(unsigned char v) {
  bool missing = v == 15 || v == 16 || v == 18 || v == 19 || (v >= 38 && v <= 49) || (v >= 54 && v <= 57);
  return v > 57 || missing ? 0 : v;
}

unsigned char footPedalAssign(unsigned char v) { return v >= 28 ? 0 : v; }

void checkRecord(EParameterVersion version, std::size_t size, std::size_t expected) {
  if (version != kParamVersionH47) throw ImportPcgError("unknown parameter version");
  if (size != expected) throw ImportPcgError("illegal parameter size");
}

void copy(Bytes& d, std::size_t to, const Bytes& s, std::size_t from, std::size_t size) {
  std::memcpy(&d[to], &s[from], size);
}

// Replaces the bits of mask by the table's value for them, or by limit above the table.
template <std::size_t N>
void clampField(unsigned char& byte, unsigned mask, unsigned limit, const unsigned char (&table)[N]) {
  // The mask must begin at bit 0, since the field serves as an index without a shift, and the
  // table needs limit + 1 entries. With mask 0x1F, limit 12 and kBusSelect, 0x2A holds 10, which
  // becomes 12, and the byte ends as 0x2C.
  unsigned v = byte & mask;
  unsigned fixed = v > limit ? limit : table[v];
  byte = static_cast<unsigned char>((byte & ~mask) | fixed);
}

void clearFieldFrom(unsigned char& byte, unsigned mask, unsigned first) {
  if ((byte & mask) >= first) byte = static_cast<unsigned char>(byte & ~mask);
}

// Fields both records share in front of the Plexa blocks, and the values the sibling model has no room for.
void copyHead(Bytes& d, const Bytes& s) {
  copy(d, 0, s, 0, 632);
  copy(d, 640, s, 632, 4);
  copy(d, 692, s, 636, 12);
  // These two overwrite the end of the four bytes just copied to 640, so they must follow that
  // copy.
  d[642] = 0;
  d[643] = 1;
  // The six groups lie 8 bytes apart but only 6 bytes of each are written; the other two keep the
  // zeroes both callers start with.
  for (int g = 0; g < 6; ++g) {
    const unsigned char group[6] = {127, static_cast<unsigned char>(g % 2 ? 127 : 0), 0, 0, 12, 0};
    std::memcpy(&d[644 + 8 * g], group, sizeof group);
  }
  for (int i = 0; i < 256; ++i) {
    const unsigned char group[4] = {255, 255, 64, 64};
    std::memcpy(&d[704 + 4 * i], group, sizeof group);
  }
  const unsigned char fixed[7] = {1, 2, 3, 4, 15, 6, 68};
  std::memcpy(&d[632], fixed, sizeof fixed);
}

void fixInsertFxBuses(Bytes& d) {
  for (int e = 0; e < 5; ++e) clampField(d[93 + 76 * e], 0x0F, 7, kInsertFxBusSelect);
}

void foldBits1And2Of695(Bytes& d) {
  // Either bit leaves just bit 1 set: 0x04 and 0x06 both become 0x02.
  d[695] = static_cast<unsigned char>((d[695] & ~0x06) | ((d[695] & 0x06) ? 0x02 : 0x00));
}

// The sibling model's Plexa settings that land inside the default common block.
void copyPlexaSettings(Bytes& d, const Bytes& s) {
  copy(d, 1924, s, 648, 144);
  d[1728] = s[792];
  d[1729] = s[793];
}

bool foreignProgramBank(unsigned char bank) { return bank > 16 || bank == 5; }
}  // namespace

void W25880PcmProgramStorage::convertToZ6200Version2(EPcmSet target, Z6200PcmProgramStorage& out) const {
  checkRecord(m_version, m_data.size(), kSize);
  const Bytes& s = m_data;
  Bytes d(Z6200PcmProgramStorage::kSize, 0);
  copyHead(d, s);
  copy(d, 3232, s, 812, 976);
  std::memcpy(&d[1728], PlexaDefaults::common(), PlexaDefaults::kCommonSize);
  // A program has one Plexa module and takes a quarter of the defaults; a combination takes all
  // four.
  std::memcpy(&d[2440], PlexaDefaults::modules(), PlexaDefaults::kModulesSize / 4);
  fixInsertFxBuses(d);
  clampField(d[3263], 0x1F, 12, kBusSelect);
  clearFieldFrom(d[3270], 0x1F, 9);
  clearFieldFrom(d[3271], 0x1F, 9);
  clampField(d[3247], 0x3F, 13, kDrumTrackBusSelect);
  for (std::size_t i = 3242; i <= 3246; ++i) clampField(d[i], 0xFF, 12, kBusSelect);
  foldBits1And2Of695(d);
  if (foreignProgramBank(d[3251])) {
    d[3251] = 16;
    d[3250] = 0;
  }
  // A drum program's first multisample holds a drum kit: the sibling model numbers its kits from 32.
  if ((d[3256] & 0x07) == 2) {
    // Kits fold onto 16 numbers: a stored 50 gives 18, then 18 % 16 + 32 = 34. Values below 32 or
    // above 143 become 0.
    int kit = Z6200::ReadBE16(&d[3426]) - 32;
    Z6200::WriteBE16(&d[3426], static_cast<std::uint16_t>(kit >= 0 && kit <= 111 ? kit % 16 + 32 : 0));
  }
  unsigned assign = d[640] & 0x07;
  d[640] = assign <= 2 ? kProgramControlAssign[assign] : 2;
  // Must follow the copy of the common defaults, which would otherwise wipe these settings out.
  copyPlexaSettings(d, s);
  // The version-1 mark makes the upgrade convert the Plexa data and the drum-track pattern, and
  // m_pcmSet tells it which set the references come from.
  out.assign(d.data(), d.size(), kParamVersion1, m_pcmSet);
  out.convertToZ6200Version2(target);
}

void W25880CombinationStorage::convertToZ6200Version2(EPcmSet target, Z6200CombinationStorage& out) const {
  checkRecord(m_version, m_data.size(), kSize);
  const Bytes& s = m_data;
  Bytes d(Z6200CombinationStorage::kSize, 0);
  copyHead(d, s);
  copy(d, 5608, s, 824, 12);
  copy(d, 5700, s, 836, 1792);
  for (int t = 0; t < 16; ++t) {
    d[5628 + 2 * t] = t % 2 ? 127 : 0;
    d[5629 + 2 * t] = 127;
  }
  d[5621] = 100;
  d[5620] = 48;
  d[5627] = 64;
  d[5661] = 64;
  d[5662] = 20;
  d[5663] = 64;
  d[5664] = 30;
  d[5698] = 0;
  d[5626] = 127;
  d[5625] = 0;
  d[5660] = 3;
  d[5610] &= 0x01;
  for (int t = 0; t < 16; ++t) {
    d[5745 + 112 * t] &= 0x7F;
    d[5728 + 112 * t] &= 0x9F;
  }
  std::memcpy(&d[1728], PlexaDefaults::common(), PlexaDefaults::kCommonSize);
  std::memcpy(&d[2440], PlexaDefaults::modules(), PlexaDefaults::kModulesSize);
  fixInsertFxBuses(d);
  clearFieldFrom(d[5614], 0x1F, 9);
  clearFieldFrom(d[5615], 0x1F, 9);
  foldBits1And2Of695(d);
  for (int t = 0; t < 16; ++t) {
    std::size_t b = 5700 + 112 * t;
    for (std::size_t i = b + 17; i <= b + 21; ++i) clampField(d[i], 0xFF, 12, kBusSelect);
    clampField(d[b + 22], 0x1F, 13, kTimbreBusSelect);
    // A program falls back to bank 16 here, a timbre to bank 0; both take number 0.
    if (foreignProgramBank(d[b + 1])) {
      d[b + 1] = 0;
      d[b] = 0;
    }
  }
  unsigned assign = d[640] & 0x07;
  d[640] = assign <= 2 ? kCombiControlAssign[assign] : 3;
  copyPlexaSettings(d, s);
  // This class keeps no PCM set, so the references are taken as set 1; with set 1 as target,
  // changePcmSet does nothing.
  out.assign(d.data(), d.size(), kParamVersion1, kPcmSet1);
  out.convertToZ6200Version2(target);
}

void W25880GlobalStorage::convertToZ6200Version2(Z6200GlobalStorage& out) const {
  checkRecord(m_version, m_data.size(), kSize);
  if (!out.isSizeValid()) throw ImportPcgError("illegal parameter size");
  const Bytes& s = m_data;
  // Working on a copy leaves out unchanged until the final assign and keeps each byte that is not
  // written below.
  Bytes g = out.m_data;
  copy(g, 15730, s, 9558, 432);
  copy(g, 16162, s, 9990, 3456);
  copy(g, 19618, s, 13446, 432);
  copy(g, 20050, s, 13878, 3456);
  copy(g, 15410, s, 9238, 192);
  copy(g, 15602, s, 9430, 128);
  for (int n = 0; n < 128; ++n) {
    // Entries grow from 72 to 120 bytes. Bytes 0 to 55 keep their place in the entry, 56 to 71
    // move to 88 to 103, and the rest stays as out had it.
    copy(g, 12 + 120 * n, s, 8 + 72 * n, 56);
    copy(g, 100 + 120 * n, s, 64 + 72 * n, 16);
  }
  g[15372] = s[9224];
  copy(g, 0, s, 0, 4);
  // Source byte 17336 is passed over, so g[27396] keeps its present value.
  g[27394] = s[17334];
  g[27395] = s[17335];
  g[27397] = s[17337];
  g[27398] = s[17338];
  g[27399] = s[17339];
  g[5] = footSwitchAssign(s[5]);
  g[6] = footPedalAssign(s[6]);
  copy(g, 15392, s, 9230, 8);
  out.assign(g.data(), g.size(), kParamVersion2);
}

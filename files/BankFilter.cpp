/*
 * Converts between two descriptions of the banks an image carries: a set with one bit per bank,
 * and a filter with selection bytes and record counts. FilterOfBanks builds a filter from a set,
 * CarriedBanks reads one back, and WidenedFilter merges two. For banks chosen by bits, a count of
 * zero means that none is carried, whatever the bits say.
 */
#include "files/BankFilter.h"

#include <algorithm>

namespace Z6200 {
namespace {

// The low byte holds this many banks and the high byte takes the rest, starting again at bit 0.
constexpr int kProgLowSlots = 6;
constexpr int kCombiLowBanks = 7;
constexpr std::uint8_t kSongBankUnnamed = 0xFF;  // read as -1: the image's one song bank

// One kind of bank selected bank by bank. Bits without a count select nothing, and stay so.
void WidenBanks(std::uint8_t& low, std::uint8_t& high, std::uint8_t& count, std::uint8_t addedLow,
                std::uint8_t addedHigh, std::uint8_t addedCount, int lowCount, int banks) {
  if (addedCount == 0) return;
  // With a count of 0 the old bits selected nothing, so they are replaced; merging them would
  // bring stale banks to life.
  if (count == 0) {
    low = addedLow;
    high = addedHigh;
    count = addedCount;
    return;
  }
  // Covered means that the kept filter already has every added bank and at least as many records;
  // its bytes then stay exactly as they were.
  bool covered = addedCount <= count;
  for (int bank = 0; bank < banks && covered; ++bank)
    covered = !BankSelected(addedLow, addedHigh, lowCount, bank) || BankSelected(low, high, lowCount, bank);
  if (covered) return;
  low = static_cast<std::uint8_t>(low | addedLow);
  high = static_cast<std::uint8_t>(high | addedHigh);
  // One count serves all banks of the kind, so the larger one also applies to banks that came with
  // the smaller.
  count = std::max(count, addedCount);
}

void SelectBank(std::uint8_t& low, std::uint8_t& high, int lowCount, int bank) {
  // Program slot 7 with a lowCount of 6 sets bit 7 - 6 = 1 of the high byte.
  if (bank < lowCount)
    low = static_cast<std::uint8_t>(low | 1u << bank);
  else
    high = static_cast<std::uint8_t>(high | 1u << (bank - lowCount));
}

}  // namespace

ImageBankSet CarriedBanks(const FXBFILTERINFO& f) {
  ImageBankSet banks = 0;
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (f.progCount != 0 && ProgramSlotSelected(f, slot)) banks |= ProgramSlotBit(slot);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (f.combiCount != 0 && CombiBankSelected(f, bank)) banks |= CombiBankBit(bank);
  if (f.songCount != 0) banks |= ImageBankBit(kImageBankSongs);
  if (f.drumKitCount != 0) banks |= ImageBankBit(kImageBankDrumKits);
  if (f.formantMotionCount != 0) banks |= ImageBankBit(kImageBankFormantMotions);
  if (f.global != 0) banks |= ImageBankBit(kImageBankGlobal);
  return banks;
}

// The comparisons rely on the bank numbers running from programs to combinations to songs. Whether
// the bank is selected is not checked here; any bank not named, the Global one included, counts as
// one record.
int CarriedRecords(const FXBFILTERINFO& f, int bank) {
  if (bank < kImageBankCombi0) return f.progCount;
  if (bank < kImageBankSongs) return f.combiCount;
  if (bank == kImageBankSongs) return f.songCount;
  if (bank == kImageBankDrumKits) return f.drumKitCount;
  if (bank == kImageBankFormantMotions) return f.formantMotionCount;
  return 1;
}

FXBFILTERINFO FilterOfBanks(ImageBankSet banks) {
  FXBFILTERINFO f{};
  f.songBank = kSongBankUnnamed;
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (banks & ProgramSlotBit(slot)) SelectBank(f.progSlotsLow, f.progSlotsHigh, kProgLowSlots, slot);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (banks & CombiBankBit(bank)) SelectBank(f.combiBanksLow, f.combiBanksHigh, kCombiLowBanks, bank);
  // One selected slot is enough to set the full count for the kind.
  if (banks & kAllProgramSlots) f.progCount = kSoundsPerBank;
  if (banks & kAllCombiBanks) f.combiCount = kSoundsPerBank;
  if (banks & ImageBankBit(kImageBankSongs)) f.songCount = kSongCount;
  if (banks & ImageBankBit(kImageBankDrumKits)) f.drumKitCount = kDrumKitCount;
  if (banks & ImageBankBit(kImageBankFormantMotions)) f.formantMotionCount = kFormantMotionCount;
  if (banks & ImageBankBit(kImageBankGlobal)) f.global = 1;
  return f;
}

FXBFILTERINFO WidenedFilter(const FXBFILTERINFO& kept, const FXBFILTERINFO& added) {
  FXBFILTERINFO f = kept;
  WidenBanks(f.combiBanksLow, f.combiBanksHigh, f.combiCount, added.combiBanksLow, added.combiBanksHigh,
             added.combiCount, kCombiLowBanks, kCombiBankCount);
  WidenBanks(f.progSlotsLow, f.progSlotsHigh, f.progCount, added.progSlotsLow, added.progSlotsHigh, added.progCount,
             kProgLowSlots, kImageProgBankCount);
  if (added.songCount > f.songCount) {
    // The song bank must be settled before songCount is overwritten: it is taken over only if the
    // kept filter had no songs, otherwise the kept bank stays and just the count grows.
    if (f.songCount == 0) f.songBank = added.songBank;
    f.songCount = added.songCount;
  }
  f.drumKitCount = std::max(f.drumKitCount, added.drumKitCount);
  f.formantMotionCount = std::max(f.formantMotionCount, added.formantMotionCount);
  if (f.global == 0) f.global = added.global;
  return f;
}

}  // namespace Z6200

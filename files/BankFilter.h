#pragma once
// What the bank filter of the bank chunk selects, for the writer and the reader alike.

#include "files/PersistParams.h"
#include "model/ImageBanks.h"
#include "model/RemoteImage.h"

namespace Z6200 {
// The counts a bank chunk may carry; a filter beyond them is refused by both directions.
inline bool BankFilterInRange(const FXBFILTERINFO& f) {
  return f.combiCount <= kSoundsPerBank && f.songCount <= kSongCount && f.progCount <= kSoundsPerBank &&
         f.drumKitCount <= kDrumKitCount && f.formantMotionCount <= kFormantMotionCount;
}

// Bit 7 of the first byte selects every bank; otherwise bits 0..lowCount-1 of the first byte and bits 0..6 of the
// second select banks one by one.
inline bool BankSelected(std::uint8_t low, std::uint8_t high, int lowCount, int bank) {
  if (low & 0x80) return true;
  return bank < lowCount ? (low >> bank & 1) != 0 : (high >> (bank - lowCount) & 1) != 0;
}

inline bool CombiBankSelected(const FXBFILTERINFO& f, int bank) {
  return BankSelected(f.combiBanksLow, f.combiBanksHigh, 7, bank);
}

inline bool ProgramSlotSelected(const FXBFILTERINFO& f, int slot) {
  return BankSelected(f.progSlotsLow, f.progSlotsHigh, 6, slot);
}

// The banks a bank chunk of the filter carries: those it selects with a count of records.
ImageBankSet CarriedBanks(const FXBFILTERINFO& f);

// How many records of the bank a chunk of the filter carries (the global data has one).
int CarriedRecords(const FXBFILTERINFO& f, int bank);

// A filter that carries the banks whole, as the setup's switches select them.
FXBFILTERINFO FilterOfBanks(ImageBankSet banks);

// A filter that carries all that kept and added carry: kept's bytes as they are when they carry all of added, so
// that a chunk written again with kept is the same.
FXBFILTERINFO WidenedFilter(const FXBFILTERINFO& kept, const FXBFILTERINFO& added);
}  // namespace Z6200

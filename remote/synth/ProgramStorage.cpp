/*
 * Programs are looked up by bank number, either in the writable image or in a storage block whose
 * banks are filled from the tables on first use. SourceOf chooses the table record for a storage
 * slot, BuildBank copies a whole bank of them once, and CategoryOf can read the same source
 * without building. Building is guarded by its own mutex and a bit for each slot, so a finished
 * bank is read without locking.
 */
#include "remote/synth/ProgramStorage.h"

#include <cstring>

namespace Z6200 {

namespace {

constexpr int kVariationBanks = 9;
constexpr int kGMDrumsSlot = 10;

// Only the low five bits count, so the result is 0 to 31 and cannot clash with the -1 of
// CategoryOf.
int Category(const CHUNK_PROG& program) { return program.raw[kProgCategory] & 0x1F; }

}  // namespace

CProgramStorage::CProgramStorage(CHUNK_REMOTESYNTH* image, const SGMTables& tables)
    : m_image(image), m_tables(tables), m_rom(MakeLargeBlock<CHUNK_REMOTESYNTH_ROM>()) {
  // Only the pointer is copied; the kits stay in the tables' memory. The programs are left for
  // BuildBank to fill.
  m_rom->presetDrumKits = tables.presetDrumKits;
}

const CHUNK_PROG& CProgramStorage::SourceOf(int slot, int number, bool* marked) const {
  *marked = false;
  if (slot == kGMDrumsSlot) {
    // An index outside the nine drum programs falls back to the first one.
    const int drum = m_tables.drumIndices[number] < kVariationBanks ? m_tables.drumIndices[number] : 0;
    return m_tables.drums[drum];
  }
  if (slot > 0) {
    // Slot 0 has no row of its own, so slot 3 reads row 2. An index outside the variations leads
    // to the marked capital sound.
    const int index = m_tables.variationIndices[slot - 1][number];
    if (index >= 0 && index < m_tables.variationCount) return m_tables.variations[index];
    *marked = true;
  }
  return m_tables.capital[number];
}

void CProgramStorage::BuildBank(int slot) const {
  const std::uint32_t bit = 1u << slot;
  // The acquire pairs with the release at the end: a thread that sees the bit also sees the
  // finished programs.
  if (m_builtBanks.load(std::memory_order_acquire) & bit) return;
  const std::lock_guard<std::mutex> guard(m_buildLock);
  // Another thread may have built the bank while this one waited. The mutex already orders the
  // two, so a relaxed load is enough.
  if (m_builtBanks.load(std::memory_order_relaxed) & bit) return;
  for (int p = 0; p < kSoundsPerBank; ++p) {
    bool marked = false;
    CHUNK_PROG& program = m_rom->programs[slot][p];
    program = SourceOf(slot, p, &marked);
    if (!marked) continue;
    // No variation of its own: the capital sound, marked by a '*' before its name.
    std::memmove(program.raw + 1, program.raw, kNameSize - 1);
    // The shift has freed this byte: "Piano" becomes "*Piano", and a name that fills the field
    // loses its last character.
    program.raw[0] = '*';
  }
  // The bit is set only after the last program is written, and or-ing it in keeps the bits of
  // other slots.
  m_builtBanks.fetch_or(bit, std::memory_order_release);
}

int CProgramStorage::CategoryOf(int bank, int number) const {
  if (bank >= eBankGM && bank <= eBankGMDrums) {
    const int slot = bank - eBankGM;
    // A bank not built yet is read where it will be built from (the mark shifts only the name): a search by category
    // builds none. Banks are converted only once all are built, so the two agree.
    if ((m_builtBanks.load(std::memory_order_acquire) & (1u << slot)) == 0) {
      bool marked = false;
      return Category(SourceOf(slot, number & 0x7F, &marked));
    }
  }
  const CHUNK_PROG* program = GetProgramFromStorage(bank, number);
  return program != nullptr ? Category(*program) : -1;
}

const CHUNK_REMOTESYNTH_ROM* CProgramStorage::GetRawChunkROM() const {
  for (int slot = 0; slot < kStorageProgBankCount; ++slot) BuildBank(slot);
  return m_rom.get();
}

CHUNK_PROG* CProgramStorage::GetProgramFromStorage(int bank, int number) const {
  if (bank < 0 || bank > eBankUG) return nullptr;
  if (bank >= eBankGM && bank <= eBankGMDrums) {
    BuildBank(bank - eBankGM);
    // Masking keeps the index inside the bank: number 130 gives program 2.
    return &m_rom->programs[bank - eBankGM][number & 0x7F];
  }
  return GetProgramFromBuffer(m_image, bank, number);
}

CHUNK_PROG* CProgramStorage::GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, int bank, int number) {
  const int slot = ImageSlotOfBank(bank);
  if (slot < 0 || image == nullptr) return nullptr;
  return &image->programs[slot][number & 0x7F];
}

bool CProgramStorage::SetProgramToStorage(int bank, int number, const CHUNK_PROG* program) {
  // A null program skips the lookup, so one test of target covers both reasons to refuse.
  CHUNK_PROG* target = program ? GetProgramFromBuffer(m_image, bank, number) : nullptr;
  if (!target) return false;
  std::memmove(target->raw, program->raw, kProgSize);
  return true;
}

void CProgramStorage::LoadProgramFromStorage(CHUNK_PROG* destination, const CHUNK_PROG* source,
                                             bool hasTesselBoard) const {
  std::memmove(destination->raw, source->raw, kProgSize);
  // The test reads the copy, so the source is never altered. A reference that already names a
  // drums program is kept.
  if (CategoryOf(destination->raw[kProgDrumTrackBank], destination->raw[kProgDrumTrackNumber] & 0x7F) == kCategoryDrums)
    return;
  // Lower banks and then lower numbers win. If no drums program is found, the copied reference
  // stays as it was.
  for (int bank = 0; bank <= eBankUG; ++bank) {
    if (bank == eBankIF && !hasTesselBoard) continue;
    for (int number = 0; number < kSoundsPerBank; ++number) {
      if (CategoryOf(bank, number) == kCategoryDrums) {
        destination->raw[kProgDrumTrackBank] = static_cast<std::uint8_t>(bank);
        destination->raw[kProgDrumTrackNumber] = static_cast<std::uint8_t>(number);
        return;
      }
    }
  }
}

const std::uint8_t* CProgramStorage::GetDrumKit(int number) const {
  if (number >= 0 && number < kDrumKitCount) return m_image->drumKits[number];
  // Preset numbers follow directly after the image's kits: 146 - 144 = 2 selects the third preset
  // record. Without a preset table these numbers give null.
  if (number >= kDrumKitCount && number < kDrumKitCount + kPresetDrumKitCount && m_rom->presetDrumKits)
    return m_rom->presetDrumKits + static_cast<std::size_t>(number - kDrumKitCount) * kDrumKitSize;
  return nullptr;
}

}  // namespace Z6200

#include "remote/synth/ProgramStorage.h"

#include <cstring>

namespace Z6200 {

namespace {

constexpr int kVariationBanks = 9;
constexpr int kGMDrumsSlot = 10;

int Category(const CHUNK_PROG& program) { return program.raw[kProgCategory] & 0x1F; }

}  // namespace

CProgramStorage::CProgramStorage(CHUNK_REMOTESYNTH* image, const SGMTables& tables)
    : m_image(image), m_rom(MakeLargeBlock<CHUNK_REMOTESYNTH_ROM>()) {
  std::memcpy(m_rom->programs[0], tables.capital, sizeof m_rom->programs[0]);
  for (int p = 0; p < kSoundsPerBank; ++p) {
    const int drum = tables.drumIndices[p] < kVariationBanks ? tables.drumIndices[p] : 0;
    m_rom->programs[kGMDrumsSlot][p] = tables.drums[drum];
  }
  for (int v = 0; v < kVariationBanks; ++v) {
    for (int p = 0; p < kSoundsPerBank; ++p) {
      CHUNK_PROG& program = m_rom->programs[1 + v][p];
      const int index = tables.variationIndices[v][p];
      if (index >= 0 && index < tables.variationCount) {
        program = tables.variations[index];
        continue;
      }
      // No variation of its own: the capital sound, marked by a '*' before its name.
      program = tables.capital[p];
      std::memmove(program.raw + 1, program.raw, kNameSize - 1);
      program.raw[0] = '*';
    }
  }
  m_rom->presetDrumKits = tables.presetDrumKits;
}

CHUNK_PROG* CProgramStorage::GetProgramFromStorage(int bank, int number) const {
  if (bank < 0 || bank > eBankUG) return nullptr;
  if (bank >= eBankGM && bank <= eBankGMDrums) return &m_rom->programs[bank - eBankGM][number & 0x7F];
  return GetProgramFromBuffer(m_image, bank, number);
}

CHUNK_PROG* CProgramStorage::GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, int bank, int number) {
  const int slot = ImageSlotOfBank(bank);
  if (slot < 0 || image == nullptr) return nullptr;
  return &image->programs[slot][number & 0x7F];
}

bool CProgramStorage::SetProgramToStorage(int bank, int number, const CHUNK_PROG* program) {
  CHUNK_PROG* target = program ? GetProgramFromBuffer(m_image, bank, number) : nullptr;
  if (!target) return false;
  std::memmove(target->raw, program->raw, kProgSize);
  return true;
}

void CProgramStorage::LoadProgramFromStorage(CHUNK_PROG* destination, const CHUNK_PROG* source,
                                             bool hasTesselBoard) const {
  std::memmove(destination->raw, source->raw, kProgSize);
  const CHUNK_PROG* named =
      GetProgramFromStorage(destination->raw[kProgDrumTrackBank], destination->raw[kProgDrumTrackNumber] & 0x7F);
  if (named && Category(*named) == kCategoryDrums) return;
  for (int bank = 0; bank <= eBankUG; ++bank) {
    if (bank == eBankIF && !hasTesselBoard) continue;
    for (int number = 0; number < kSoundsPerBank; ++number) {
      if (Category(*GetProgramFromStorage(bank, number)) == kCategoryDrums) {
        destination->raw[kProgDrumTrackBank] = static_cast<std::uint8_t>(bank);
        destination->raw[kProgDrumTrackNumber] = static_cast<std::uint8_t>(number);
        return;
      }
    }
  }
}

const std::uint8_t* CProgramStorage::GetDrumKit(int number) const {
  if (number >= 0 && number < kDrumKitCount) return m_image->drumKits[number];
  if (number >= kDrumKitCount && number < kDrumKitCount + kPresetDrumKitCount && m_rom->presetDrumKits)
    return m_rom->presetDrumKits + static_cast<std::size_t>(number - kDrumKitCount) * kDrumKitSize;
  return nullptr;
}

}  // namespace Z6200

#include "remote/synth/ImageBankState.h"

#include <cstring>

namespace Z6200 {

void CImageBankState::Reset() {
  m_held = 0;
  m_fromProject = 0;
  m_received.Reset();
  Forget();
}

void CImageBankState::Restored(ImageBankSet carried, ImageBankSet held, ImageBankSet dropped) {
  m_held = (m_held & ~dropped) | (held & kAllImageBanks);
  m_fromProject = (m_fromProject & ~carried) | (held & kAllImageBanks);
  m_received.ForgetBanks(held | dropped);
}

void CImageBankState::Selected(const CHUNK_REMOTESYNTH& image, int bank, const CStoredBlocks& blocks) {
  if (m_generation.load() != m_knownGeneration || !m_currentKnown) return;
  bool known = bank >= 0 && bank < kImageBankCount && (m_known & ImageBankBit(bank)) != 0;
  if (known) {
    const auto at = static_cast<std::size_t>(bank);
    const std::uint64_t writes = blocks.BankWrites(bank);
    // The global data has no count: it is read each time.
    if (writes == 0 || writes != m_knownWrites[at]) {
      known = ImageBankFingerprint(image, bank) == m_fingerprints[at];
      if (known) m_knownWrites[at] = writes;
    }
  }
  if (!known) {
    // The synthesizer's current sound came from a record not known: the next restore sends the current sounds.
    m_currentKnown = false;
    return;
  }
  m_currentFingerprint = CurrentFingerprint(image);
}

ImageBankSet CImageBankState::HeldIn(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records) const {
  ImageBankSet held = m_held;
  // Only the banks not marked are compared: after a receive-all none is.
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((held & ImageBankBit(bank)) == 0 && !HoldsInitialBank(image, bank, records)) held |= ImageBankBit(bank);
  return held;
}

ImageBankSet CImageBankState::HeldAmong(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records,
                                        ImageBankSet banks, const CStoredBlocks& blocks) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const ImageBankSet bit = ImageBankBit(bank);
    if ((banks & bit) == 0 || (m_held & bit) != 0) continue;
    const auto at = static_cast<std::size_t>(bank);
    const std::uint64_t writes = blocks.BankWrites(bank);
    if (writes != 0 && m_comparedAt[at] == writes) continue;
    m_differs = HoldsInitialBank(image, bank, records) ? m_differs & ~bit : m_differs | bit;
    m_comparedAt[at] = writes;
  }
  return (m_held | m_differs) & banks;
}

void CImageBankState::TakeInitial(const CStoredBlocks& blocks) {
  m_differs = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    m_comparedAt[static_cast<std::size_t>(bank)] = blocks.BankWrites(bank);
}

void CImageBankState::Know(const CHUNK_REMOTESYNTH& image, ImageBankSet banks, bool current,
                           const CStoredBlocks& blocks) {
  const std::uint64_t generation = m_generation.load();
  if (generation != m_knownGeneration) {
    m_known = 0;
    m_currentKnown = false;
    m_knownGeneration = generation;
  }
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (banks & ImageBankBit(bank)) {
      m_fingerprints[static_cast<std::size_t>(bank)] = ImageBankFingerprint(image, bank);
      m_knownWrites[static_cast<std::size_t>(bank)] = blocks.BankWrites(bank);
    }
  m_known |= banks & kAllImageBanks;
  if (current) {
    m_currentFingerprint = CurrentFingerprint(image);
    m_currentKnown = true;
  }
}

ImageBankSet CImageBankState::Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted,
                                      ImageBankSet banks) const {
  banks &= kAllImageBanks;
  if (m_generation.load() != m_knownGeneration) return banks;
  ImageBankSet unknown = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const ImageBankSet bit = ImageBankBit(bank);
    if ((banks & bit) == 0) continue;
    const std::uint64_t known = m_fingerprints[static_cast<std::size_t>(bank)];
    if ((m_known & bit) == 0 || ImageBankFingerprint(image, bank) != known ||
        ImageBankFingerprint(wanted, bank) != known)
      unknown |= bit;
  }
  return unknown;
}

bool CImageBankState::CurrentUnknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted) const {
  if (m_generation.load() != m_knownGeneration || !m_currentKnown) return true;
  return CurrentFingerprint(image) != m_currentFingerprint || CurrentFingerprint(wanted) != m_currentFingerprint;
}

std::uint64_t CImageBankState::CurrentFingerprint(const CHUNK_REMOTESYNTH& image) {
  // The current records, the selections without the editor's page state, and the mode.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
  std::uint64_t hash = 0xCBF29CE484222325ull;
  const auto mix = [&hash](const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001B3ull;
  };
  mix(bytes + offsetof(CHUNK_REMOTESYNTH, currentProgram), sizeof image.currentProgram);
  mix(bytes + offsetof(CHUNK_REMOTESYNTH, currentCombi), sizeof image.currentCombi);
  mix(bytes + offsetof(CHUNK_REMOTESYNTH, currentSongTimbre), sizeof image.currentSongTimbre);
  for (const CURRENTSEL* selection : {&image.progSelection, &image.combiSelection, &image.songSelection}) {
    const unsigned char fields[3] = {selection->bank, selection->number, selection->currentTrack};
    mix(fields, sizeof fields);
  }
  mix(&image.mode, 1);
  return hash;
}

}  // namespace Z6200

/*
 * Two kinds of knowledge are kept side by side: sets of banks marked as holding data, and what the
 * synthesizer is taken to hold. Forget and ForgetCurrent only raise an atomic counter, so they
 * need no lock. The methods that read or write the second kind call Sync first, which clears it
 * once the counter has moved. The current sounds are kept as a single hash, which counts only
 * while m_currentKnown is set and their own counter is unchanged.
 */
#include "remote/synth/ImageBankState.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Z6200 {

void CImageBankState::Reset() {
  m_held = 0;
  m_fromProject = 0;
  m_received.Reset();
  Forget();
}

void CImageBankState::Restored(ImageBankSet carried, ImageBankSet held, ImageBankSet dropped) {
  // Dropped banks are cleared before the held ones are added, so a bank in both sets ends up
  // marked. With m_held 0110, dropped 0010 and held 1000, the result is 1100.
  m_held = (m_held & ~dropped) | (held & kAllImageBanks);
  m_fromProject = (m_fromProject & ~carried) | (held & kAllImageBanks);
  // Either way the bytes in these banks are no longer those the synthesizer sent.
  m_received.ForgetBanks(held | dropped);
}

void CImageBankState::Sync() {
  // The counter is read once. If Forget runs during the clearing, m_generation is already ahead of
  // the value stored below, and the next Sync clears again.
  const std::uint64_t generation = m_generation.load();
  if (generation == m_knownGeneration) return;
  m_records.Clear();
  m_currentKnown = false;
  m_knownGeneration = generation;
}

void CImageBankState::Selected(const CHUNK_REMOTESYNTH& image, int bank, int record) {
  Sync();
  // A selection cannot make unknown current sounds known, because the hash also covers the other
  // current records and the mode.
  if (!m_currentKnown || m_currentGeneration.load() != m_currentKnownGeneration) return;
  // The synthesizer's current sound came from a record not known: the next restore sends the current sounds.
  if (!m_records.Holds(image, bank, record)) {
    m_currentKnown = false;
    return;
  }
  // Only the hash is renewed, not the generation, so a ForgetCurrent that comes meanwhile still
  // takes effect.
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
    // An unchanged count lets the bit in m_differs stand: compared at count 7, a bank is skipped
    // while it stays 7 and compared again at 8. Zero never allows the skip.
    if (writes != 0 && m_comparedAt[at] == writes) continue;
    m_differs = HoldsInitialBank(image, bank, records) ? m_differs & ~bit : m_differs | bit;
    m_comparedAt[at] = writes;
  }
  // m_differs may carry bits from earlier calls with other banks, hence the mask.
  return (m_held | m_differs) & banks;
}

void CImageBankState::TakeInitial(const CStoredBlocks& blocks) {
  // With no differences noted and the present counts stored, HeldAmong skips each bank whose count
  // is not zero until that count changes.
  m_differs = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    m_comparedAt[static_cast<std::size_t>(bank)] = blocks.BankWrites(bank);
}

void CImageBankState::Know(const CHUNK_REMOTESYNTH& image, ImageBankSet banks, bool current) {
  Sync();
  m_records.KnowBanks(image, banks & kAllImageBanks);
  if (current) {
    m_currentFingerprint = CurrentFingerprint(image);
    m_currentKnownGeneration = m_currentGeneration.load();
    m_currentKnown = true;
  }
}

void CImageBankState::Dumped(std::size_t offset, const void* bytes, std::size_t size) {
  Sync();
  m_records.Know(offset, bytes, size);
  // Bytes outside the stored records are not compared with the image here, so the current sounds
  // become unknown.
  if (!CKnownRecords::Reaches(offset, size)) ForgetCurrent();
}

void CImageBankState::Acknowledged(std::uint64_t generation, std::size_t offset, const void* bytes, std::size_t size) {
  // A send begun at generation 5 is ignored here once a Forget has made it 6. The test stands
  // before the records are touched, so a late acknowledgement cannot bring back forgotten
  // knowledge.
  if (m_generation.load() != generation) return;
  Sync();
  m_records.Know(offset, bytes, size);
}

void CImageBankState::Touched(std::size_t offset, std::size_t size) {
  Sync();
  m_records.Forget(offset, size);
  if (!CKnownRecords::Reaches(offset, size)) ForgetCurrent();
}

SHeldRecords CImageBankState::Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted,
                                      ImageBankSet banks) {
  Sync();
  SHeldRecords unknown;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((banks & ImageBankBit(bank)) == 0) continue;
    std::vector<bool> records = m_records.Unknown(image, wanted, bank);
    const auto count = std::count(records.begin(), records.end(), true);
    if (count == 0) continue;
    unknown.banks |= ImageBankBit(bank);
    // Flags are kept only for a bank known in part. With 3 of 128 records unknown they are stored;
    // with all 128 unknown only the bank's bit is set and its part stays empty.
    if (count < static_cast<std::ptrdiff_t>(records.size()))
      unknown.parts[static_cast<std::size_t>(bank)] = std::move(records);
  }
  return unknown;
}

bool CImageBankState::CurrentUnknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted) {
  Sync();
  if (!m_currentKnown || m_currentGeneration.load() != m_currentKnownGeneration) return true;
  // Both must match: an image that moved away from the hash was changed since, even if wanted
  // still agrees.
  return CurrentFingerprint(image) != m_currentFingerprint || CurrentFingerprint(wanted) != m_currentFingerprint;
}

bool CImageBankState::Contradicts(const CHUNK_REMOTESYNTH& image, const SStateAnswers& answers) {
  Sync();
  if (!answers.mode || *answers.mode != image.mode) return true;
  // The length is tested before HoldsBytes, which hashes a whole record from the pointer it is
  // given.
  if (m_records.Holds(image, kImageBankGlobal, 0) &&
      (answers.global.size() < kGlobalSize || !m_records.HoldsBytes(kImageBankGlobal, 0, answers.global.data())))
    return true;
  const bool currentKnown = m_currentKnown && m_currentGeneration.load() == m_currentKnownGeneration &&
                            CurrentFingerprint(image) == m_currentFingerprint;
  // With the current sounds unknown there is nothing to hold the remaining answers against, so
  // they count as no contradiction.
  if (!currentKnown) return false;
  // A program of the board's kind comes shorter than its record.
  const std::vector<std::uint8_t>& program = answers.program;
  if (program.empty() || program.size() > kProgSize ||
      std::memcmp(program.data(), image.currentProgram.raw, program.size()) != 0)
    return true;
  if (answers.combination.size() < kCombiSize ||
      std::memcmp(answers.combination.data(), image.currentCombi, kCombiSize) != 0)
    return true;
  // The song's tempo is the sequencer's running one, which the image keeps apart.
  constexpr std::size_t kTempoByte = 1728;
  const std::vector<std::uint8_t>& song = answers.songTimbre;
  // Bytes 0 to 1727 and those from 1730 on are compared, which leaves out the two tempo bytes. The
  // size test comes first so that neither comparison reads past the answer.
  return song.size() < kCombiSize || std::memcmp(song.data(), image.currentSongTimbre, kTempoByte) != 0 ||
         std::memcmp(song.data() + kTempoByte + 2, image.currentSongTimbre + kTempoByte + 2,
                     kCombiSize - kTempoByte - 2) != 0;
}

std::uint64_t CImageBankState::CurrentFingerprint(const CHUNK_REMOTESYNTH& image) {
  // The current records, the selections without the editor's page state, and the mode.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
  std::uint64_t hash = 0xCBF29CE484222325ull;
  const auto mix = [&hash](const unsigned char* data, std::size_t size) {
    // Each byte is mixed into the running hash before the multiplication, so the order of the
    // bytes and of the mix calls below is part of the result.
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

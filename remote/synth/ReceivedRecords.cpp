/*
 * Keeps a mark and a fingerprint for each record of each image bank and compares them later with
 * the image passed in. Note and Refresh go through Take, which turns a byte range into record
 * indices with Reached and sets marks with Mark; NoteBanks marks by bank. Forget and ForgetBanks
 * clear marks but leave the fingerprints, so a fingerprint means something only while its mark is
 * set. The image must already hold the new bytes when a record is marked, since Mark reads them
 * there. Each bank's marked count must equal its set marks, as a zero makes Forget, ForgetBanks
 * and Drop skip the bank.
 */
#include "remote/synth/ReceivedRecords.h"

#include <algorithm>
#include <cstring>

namespace Z6200 {
namespace {

// Songs ignore offset and size. For the other banks the caller passes the bank's start and record
// size, and record must be below the bank's count, as nothing here checks it.
std::uint64_t RecordPrint(const CHUNK_REMOTESYNTH& image, int bank, std::size_t record, std::size_t offset,
                          std::size_t size) {
  if (bank == kImageBankSongs) {
    // Not its empty flag, which the plug-in sets as the timbre set arrives.
    const CHUNK_SONG& song = image.songs[record];
    // The track is added so that changing it alone changes the result: the same timbre set on
    // track 2 instead of 0 gives a value 2 higher.
    return BytesFingerprint(song.timbreSet, kCombiSize) * 31 + song.currentTrack;
  }
  return BytesFingerprint(reinterpret_cast<const unsigned char*>(&image) + offset + record * size, size);
}

}  // namespace

CReceivedRecords::CReceivedRecords() {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    SBank& b = m_banks[static_cast<std::size_t>(bank)];
    b.marks.assign(static_cast<std::size_t>(ImageBankRecordCount(bank)), false);
    b.prints.assign(b.marks.size(), 0);
    const SImageBankSpan span = ImageBankSpan(bank);
    b.offset = span.offset;
    b.size = span.size;
    // Derived by division, so a bank needs at least one record and records of equal size;
    // otherwise the indices from Reached would drift from the real records.
    b.record = span.size / b.marks.size();
  }
}

// Clips the range to the bank, then rounds outward to whole records. With a bank at 1000 and
// records of 100 bytes, offset 1150 and size 100 give [1, 3); ending at 1200 instead gives [1, 2),
// because the last byte is 1199.
CReceivedRecords::SRange CReceivedRecords::Reached(const SBank& b, std::size_t offset, std::size_t size) {
  const std::size_t from = std::max(offset, b.offset);
  const std::size_t to = std::min(offset + size, b.offset + b.size);
  if (size == 0 || from >= to) return {};
  return {(from - b.offset) / b.record, (to - 1 - b.offset) / b.record + 1};
}

void CReceivedRecords::Mark(const CHUNK_REMOTESYNTH& image, int bank, std::size_t record) {
  SBank& b = m_banks[static_cast<std::size_t>(bank)];
  // Counted before the mark is set, so marking a record again does not count it twice; its
  // fingerprint is still renewed.
  if (!b.marks[record]) ++b.marked;
  b.marks[record] = true;
  b.prints[record] = RecordPrint(image, bank, record, b.offset, b.record);
}

void CReceivedRecords::Note(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size) {
  Take(image, offset, size, true);
}

void CReceivedRecords::Refresh(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size) {
  Take(image, offset, size, false);
}

void CReceivedRecords::Take(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size, bool whole) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SBank& b = m_banks[static_cast<std::size_t>(bank)];
    const auto [first, end] = Reached(b, offset, size);
    for (std::size_t i = first; i < end; ++i) {
      // A dump of a record begins at its first byte (a program of the board's, shorter than the record, too).
      const bool begun = whole && offset <= b.offset + i * b.record;
      // With records of 100 bytes from 1000, a whole dump of 100 bytes at 1150 marks record 2,
      // which starts at 1200, but renews record 1 only if it was marked.
      if (begun || b.marks[i]) Mark(image, bank, i);
    }
  }
}

void CReceivedRecords::NoteBanks(const CHUNK_REMOTESYNTH& image, ImageBankSet banks) {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((banks & ImageBankBit(bank)) != 0)
      for (std::size_t i = 0; i < m_banks[static_cast<std::size_t>(bank)].marks.size(); ++i) {
        // A song the synthesizer has not came with no dump: its record holds what the image held, nothing it sent.
        if (bank == kImageBankSongs && image.songs[i].empty != 0) continue;
        Mark(image, bank, i);
      }
}

// Touching a single byte clears the whole record's mark, even when the bytes written equal the old
// ones.
void CReceivedRecords::Forget(std::size_t offset, std::size_t size) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    SBank& b = m_banks[static_cast<std::size_t>(bank)];
    if (b.marked == 0) continue;
    const auto [first, end] = Reached(b, offset, size);
    for (std::size_t i = first; i < end; ++i)
      if (b.marks[i]) {
        b.marks[i] = false;
        --b.marked;
      }
  }
}

void CReceivedRecords::ForgetBanks(ImageBankSet banks) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    SBank& b = m_banks[static_cast<std::size_t>(bank)];
    if ((banks & ImageBankBit(bank)) == 0 || b.marked == 0) continue;
    // The size is kept because Holds and Drop use it as the bank's record count.
    b.marks.assign(b.marks.size(), false);
    b.marked = 0;
  }
}

bool CReceivedRecords::Holds(const CHUNK_REMOTESYNTH& image, int bank, std::size_t record) const {
  if (bank < 0 || bank >= kImageBankCount) return false;
  const SBank& b = m_banks[static_cast<std::size_t>(bank)];
  // The index is tested before the mark is read, and the mark before the fingerprint, which may be
  // stale without it.
  return record < b.marks.size() && b.marks[record] &&
         RecordPrint(image, bank, record, b.offset, b.record) == b.prints[record];
}

void CReceivedRecords::Drop(const CHUNK_REMOTESYNTH& image, SHeldRecords& held) const {
  const std::size_t currentSong = image.songSelection.number & 0x7F;
  const bool currentSongOwn = std::memcmp(image.currentSongTimbre, image.songs[currentSong].timbreSet, kCombiSize) == 0;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const auto at = static_cast<std::size_t>(bank);
    const SBank& b = m_banks[at];
    if ((held.banks & ImageBankBit(bank)) == 0 || b.marked == 0) continue;
    // An empty part list stands for the whole bank, so it is spelled out as all true before single
    // records can be taken out.
    std::vector<bool> sent = held.parts[at].empty() ? std::vector<bool>(b.marks.size(), true) : held.parts[at];
    bool dropped = false;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (!sent[i] || !b.marks[i] || (bank == kImageBankSongs && i == currentSong && !currentSongOwn)) continue;
      if (RecordPrint(image, bank, i, b.offset, b.record) != b.prints[i]) continue;
      sent[i] = false;
      dropped = true;
    }
    // Leaving here keeps an empty part list empty, so a whole bank stays whole.
    if (!dropped) continue;
    const auto left = std::count(sent.begin(), sent.end(), true);
    // With four records held and 1 and 3 matching, records 0 and 2 are left and the list is
    // stored. With none left the bank itself is dropped.
    if (left == 0) {
      held.Drop(ImageBankBit(bank));
    } else {
      held.parts[at] = std::move(sent);
    }
  }
}

}  // namespace Z6200

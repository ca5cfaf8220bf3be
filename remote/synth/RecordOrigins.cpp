/*
 * Keeps one bit per image record in 64-bit words per bank and returns from each change whether a
 * bit really moved. Mark turns a byte range into records and sets them one by one through Set,
 * while MarkBanks, ClearBanks and Reset replace whole banks through TakeBanks. Set and TakeBanks
 * both keep bits past a bank's record count out, so comparing words compares real marks only.
 */
#include "remote/synth/RecordOrigins.h"

#include <algorithm>

namespace Z6200 {
namespace {

// The words of a bank whose records are all marked.
std::array<std::uint64_t, SImageRecordFlags::kWordsPerBank> AllMarked(int bank) {
  std::array<std::uint64_t, SImageRecordFlags::kWordsPerBank> words{};
  const int count = ImageBankRecordCount(bank);
  for (int word = 0; word < SImageRecordFlags::kWordsPerBank; ++word) {
    // For 100 records, word 0 gets 64 and word 1 gets 36; words past the count clamp to 0 and stay
    // empty.
    const int records = std::clamp(count - 64 * word, 0, 64);
    // A full word is handled apart because shifting a 64-bit value by 64 is undefined.
    words[static_cast<std::size_t>(word)] = records == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << records) - 1;
  }
  return words;
}

}  // namespace

bool CRecordOrigins::Reset() { return ClearBanks(kAllImageBanks); }

bool CRecordOrigins::Mark(std::size_t offset, std::size_t size) {
  if (size == 0) return false;
  bool changed = false;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    const std::size_t first = std::max(offset, span.offset);
    const std::size_t end = std::min(offset + size, span.offset + span.size);
    if (first >= end) continue;
    const std::size_t record = span.size / static_cast<std::size_t>(ImageBankRecordCount(bank));
    // The last record is found from end - 1, so a range that stops exactly on a record boundary
    // does not mark the next one.
    for (std::size_t i = (first - span.offset) / record; i <= (end - 1 - span.offset) / record; ++i)
      changed |= Set(bank, static_cast<int>(i), true);
  }
  return changed;
}

bool CRecordOrigins::MarkBanks(ImageBankSet banks) {
  SImageRecordFlags all;
  for (int bank = 0; bank < kImageBankCount; ++bank) all.words[static_cast<std::size_t>(bank)] = AllMarked(bank);
  return TakeBanks(all, banks);
}

bool CRecordOrigins::ClearBanks(ImageBankSet banks) { return TakeBanks(SImageRecordFlags{}, banks); }

bool CRecordOrigins::TakeBanks(const SImageRecordFlags& flags, ImageBankSet banks) {
  bool changed = false;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((banks & ImageBankBit(bank)) == 0) continue;
    const auto index = static_cast<std::size_t>(bank);
    // Only the bank's records: flags beyond them are never marks.
    auto words = flags.words[index];
    const auto all = AllMarked(bank);
    for (std::size_t word = 0; word < words.size(); ++word) words[word] &= all[word];
    // Compared before the assignment, which would hide the difference.
    changed |= m_flags.words[index] != words;
    m_flags.words[index] = words;
  }
  return changed;
}

bool CRecordOrigins::Marked(int bank, int record) const {
  if (bank < 0 || bank >= kImageBankCount || record < 0 || record >= ImageBankRecordCount(bank)) return false;
  return m_flags.Get(bank, record);
}

bool CRecordOrigins::Set(int bank, int record, bool marked) {
  if (bank < 0 || bank >= kImageBankCount || record < 0 || record >= ImageBankRecordCount(bank)) return false;
  // False means that nothing moved, which covers a mark already in that state as well as an index
  // out of range.
  if (m_flags.Get(bank, record) == marked) return false;
  m_flags.Put(bank, record, marked);
  return true;
}

}  // namespace Z6200

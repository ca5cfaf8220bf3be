/*
 * Stored records are remembered as one fingerprint each, never as bytes, and are reached either by
 * bank and index or by a byte range of the image. The constructor fixes each bank's layout, which
 * the range methods use to turn offsets into record indices. Set and Drop change single records
 * and keep the bank's count in step, so that a count of zero can stand for an empty bank and save
 * work.
 */
#include "remote/synth/KnownRecords.h"

#include <algorithm>

namespace Z6200 {

CKnownRecords::CKnownRecords() {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    SBank& b = m_banks[static_cast<std::size_t>(bank)];
    const std::size_t records = static_cast<std::size_t>(ImageBankRecordCount(bank));
    b.known.assign(records, false);
    b.prints.assign(records, 0);
    const SImageBankSpan span = ImageBankSpan(bank);
    b.offset = span.offset;
    b.size = span.size;
    // The range methods divide by this size, so it must not be zero, and the records must fill the
    // span evenly for indices to fit.
    b.record = span.size / records;
  }
}

void CKnownRecords::Set(SBank& b, std::size_t record, std::uint64_t print) {
  // Setting a known record again only replaces its print; counting it twice would break the tests
  // for zero.
  if (!b.known[record]) ++b.count;
  b.known[record] = true;
  b.prints[record] = print;
}

void CKnownRecords::Drop(SBank& b, std::size_t record) {
  // The old print stays behind, which does no harm because prints are read only for known records.
  if (!b.known[record]) return;
  b.known[record] = false;
  --b.count;
}

void CKnownRecords::Clear() {
  for (SBank& b : m_banks) {
    if (b.count == 0) continue;
    b.known.assign(b.known.size(), false);
    b.count = 0;
  }
}

void CKnownRecords::KnowBanks(const CHUNK_REMOTESYNTH& image, ImageBankSet banks) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((banks & ImageBankBit(bank)) == 0) continue;
    SBank& b = m_banks[static_cast<std::size_t>(bank)];
    for (std::size_t i = 0; i < b.known.size(); ++i) Set(b, i, BytesFingerprint(RecordBytes(image, b, i), b.record));
  }
}

void CKnownRecords::Know(std::size_t offset, const void* bytes, std::size_t size) {
  const auto* data = static_cast<const unsigned char*>(bytes);
  for (SBank& b : m_banks) {
    const std::size_t from = std::max(offset, b.offset);
    const std::size_t to = std::min(offset + size, b.offset + b.size);
    if (size == 0 || from >= to) continue;
    // Taking to - 1 keeps a range that ends on a boundary out of the next record. With the bank at
    // 1000 and records of 100, 200 bytes at 1150 reach records 1 to 3: record 2 is covered whole
    // and set, 1 and 3 are dropped.
    for (std::size_t i = (from - b.offset) / b.record; i <= (to - 1 - b.offset) / b.record; ++i) {
      const std::size_t begin = b.offset + i * b.record;
      if (begin >= offset && begin + b.record <= offset + size)
        Set(b, i, BytesFingerprint(data + (begin - offset), b.record));
      else
        Drop(b, i);
    }
  }
}

void CKnownRecords::Forget(std::size_t offset, std::size_t size) {
  for (SBank& b : m_banks) {
    const std::size_t from = std::max(offset, b.offset);
    const std::size_t to = std::min(offset + size, b.offset + b.size);
    if (size == 0 || from >= to || b.count == 0) continue;
    for (std::size_t i = (from - b.offset) / b.record; i <= (to - 1 - b.offset) / b.record; ++i) Drop(b, i);
  }
}

bool CKnownRecords::Reaches(std::size_t offset, std::size_t size) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    // Both ranges are half-open, so bytes that merely touch a bank's end do not reach it.
    if (size != 0 && offset < span.offset + span.size && span.offset < offset + size) return true;
  }
  return false;
}

std::vector<bool> CKnownRecords::Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted,
                                         int bank) const {
  const SBank& b = m_banks[static_cast<std::size_t>(bank)];
  std::vector<bool> unknown(b.known.size(), true);
  if (b.count == 0) return unknown;
  // The known flag is tested first, which spares the hashing for unknown records and keeps their
  // stale prints out of the comparison.
  for (std::size_t i = 0; i < b.known.size(); ++i)
    unknown[i] = !b.known[i] || BytesFingerprint(RecordBytes(wanted, b, i), b.record) != b.prints[i] ||
                 BytesFingerprint(RecordBytes(image, b, i), b.record) != b.prints[i];
  return unknown;
}

bool CKnownRecords::Holds(const CHUNK_REMOTESYNTH& image, int bank, int record) const {
  // This lookup must come first: it checks the indices before RecordBytes computes an address from
  // them.
  const SBank* b = KnownBank(bank, record);
  return b && HoldsBytes(bank, record, RecordBytes(image, *b, static_cast<std::size_t>(record)));
}

bool CKnownRecords::HoldsBytes(int bank, int record, const void* bytes) const {
  const SBank* b = KnownBank(bank, record);
  return b && BytesFingerprint(bytes, b->record) == b->prints[static_cast<std::size_t>(record)];
}

const CKnownRecords::SBank* CKnownRecords::KnownBank(int bank, int record) const {
  // Signs are checked before the casts to unsigned. Bank -1, which Selected may pass, ends here as
  // not known.
  if (bank < 0 || bank >= kImageBankCount || record < 0) return nullptr;
  const SBank& b = m_banks[static_cast<std::size_t>(bank)];
  const auto at = static_cast<std::size_t>(record);
  return at < b.known.size() && b.known[at] ? &b : nullptr;
}

}  // namespace Z6200

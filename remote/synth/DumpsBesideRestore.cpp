/*
 * Sorts the dumps that arrive during a restore into those the send writes over and those to be
 * written back later. Begin starts the collecting, Sending and Put report what the send covers and
 * what it has written, Note checks each dump against both, and Take hands over the pieces after
 * Applied. Pieces never overlap, because Keep cuts a range out of the old ones before adding it.
 */
#include "remote/synth/DumpsBesideRestore.h"

#include <algorithm>
#include <utility>

namespace Z6200 {
namespace {

// 0 for a bank without records, which Note skips before it would divide by the size.
std::size_t RecordSize(int bank) {
  const int count = ImageBankRecordCount(bank);
  return count > 0 ? ImageBankSpan(bank).size / static_cast<std::size_t>(count) : 0;
}

}  // namespace

void CDumpsBesideRestore::Begin() {
  m_state = EState::kRunning;
  m_sentBanks = 0;
  m_sentParts = {};
  m_put.clear();
  m_pieces.clear();
}

void CDumpsBesideRestore::Note(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size) {
  // An older piece left over these bytes would put stale data back when the taken pieces are
  // written.
  if (m_state == EState::kApplied) Cut(offset, offset + size);
  if (m_state != EState::kRunning) return;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    const std::size_t from = std::max(offset, span.offset);
    const std::size_t to = std::min(offset + size, span.offset + span.size);
    const std::size_t recordSize = RecordSize(bank);
    if (from >= to || recordSize == 0) continue;
    // Runs of records the send leaves out or has put already, each kept as one piece.
    std::size_t run = from;
    // With records of 100 bytes from offset 1000, a dump of 1050 to 1350 and only record 1 still
    // to be sent, this keeps 1050 to 1100 and 1200 to 1350.
    for (std::size_t at = from; at < to;) {
      const std::size_t record = (at - span.offset) / recordSize;
      const std::size_t end = std::min(to, span.offset + (record + 1) * recordSize);
      if (Sent(bank, record) && !PutAlready(at)) {
        if (run < at) Keep(image, run, at);
        run = end;
      }
      at = end;
    }
    if (run < to) Keep(image, run, to);
  }
}

void CDumpsBesideRestore::Sending(ImageBankSet banks, const Parts& parts) {
  if (m_state != EState::kRunning) return;
  m_sentBanks = banks;
  m_sentParts = parts;
  // Dumps noted before this call were kept whole, as no bank counted as sent yet; what the send
  // will write over is dropped now.
  CutSent();
}

void CDumpsBesideRestore::Put(std::size_t offset, std::size_t size) {
  if (m_state != EState::kRunning || size == 0) return;
  m_put.emplace_back(offset, offset + size);
  Cut(offset, offset + size);
}

void CDumpsBesideRestore::Applied() {
  if (m_state == EState::kRunning) m_state = EState::kApplied;
}

void CDumpsBesideRestore::End() {
  // Does nothing once Applied has been called, so the pieces survive until Take.
  if (m_state != EState::kRunning) return;
  m_state = EState::kIdle;
  m_pieces.clear();
}

std::vector<CDumpsBesideRestore::SPiece> CDumpsBesideRestore::Take() {
  std::vector<SPiece> pieces;
  // Called before Applied, this returns nothing, yet still drops the pieces and ends the
  // collecting.
  if (m_state == EState::kApplied) pieces = std::exchange(m_pieces, {});
  m_state = EState::kIdle;
  m_pieces.clear();
  return pieces;
}

bool CDumpsBesideRestore::Sent(int bank, std::size_t record) const {
  if ((m_sentBanks & ImageBankBit(bank)) == 0) return false;
  const std::vector<bool>& part = m_sentParts[static_cast<std::size_t>(bank)];
  // An empty list stands for the whole bank; a record beyond the end of a filled one counts as not
  // sent.
  return part.empty() || (record < part.size() && part[record]);
}

bool CDumpsBesideRestore::PutAlready(std::size_t offset) const {
  return std::any_of(m_put.begin(), m_put.end(),
                     [offset](const auto& put) { return offset >= put.first && offset < put.second; });
}

void CDumpsBesideRestore::Cut(std::size_t from, std::size_t to) {
  std::vector<SPiece> left;
  for (SPiece& piece : m_pieces) {
    const std::size_t begin = piece.offset;
    const std::size_t end = begin + piece.bytes.size();
    if (end <= from || begin >= to) {
      left.push_back(std::move(piece));
      continue;
    }
    // Both ends can remain: cutting 130 to 160 out of a piece of 100 to 200 leaves 100 to 130 and
    // 160 to 200.
    if (begin < from) left.push_back({begin, {piece.bytes.begin(), piece.bytes.begin() + (from - begin)}});
    if (end > to) left.push_back({to, {piece.bytes.begin() + (to - begin), piece.bytes.end()}});
  }
  m_pieces = std::move(left);
}

void CDumpsBesideRestore::Keep(const CHUNK_REMOTESYNTH& image, std::size_t from, std::size_t to) {
  Cut(from, to);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&image);
  m_pieces.push_back({from, {bytes + from, bytes + to}});
}

void CDumpsBesideRestore::CutSent() {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((m_sentBanks & ImageBankBit(bank)) == 0) continue;
    const SImageBankSpan span = ImageBankSpan(bank);
    const std::vector<bool>& part = m_sentParts[static_cast<std::size_t>(bank)];
    // Must be told apart from a list without set flags: empty cuts the whole bank, all false cuts
    // nothing.
    if (part.empty()) {
      Cut(span.offset, span.offset + span.size);
      continue;
    }
    const std::size_t recordSize = RecordSize(bank);
    for (std::size_t record = 0; record < part.size(); ++record)
      if (part[record]) Cut(span.offset + record * recordSize, span.offset + (record + 1) * recordSize);
  }
}

}  // namespace Z6200

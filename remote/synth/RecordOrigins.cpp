#include "remote/synth/RecordOrigins.h"

#include <algorithm>

namespace Z6200 {

CRecordOrigins::CRecordOrigins() {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    m_marks[static_cast<std::size_t>(bank)].assign(static_cast<std::size_t>(ImageBankRecordCount(bank)), false);
}

void CRecordOrigins::Reset() { ClearBanks(kAllImageBanks); }

void CRecordOrigins::Mark(std::size_t offset, std::size_t size) {
  if (size == 0) return;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    const std::size_t first = std::max(offset, span.offset);
    const std::size_t end = std::min(offset + size, span.offset + span.size);
    if (first >= end) continue;
    std::vector<bool>& marks = m_marks[static_cast<std::size_t>(bank)];
    const std::size_t record = span.size / marks.size();
    for (std::size_t i = (first - span.offset) / record; i <= (end - 1 - span.offset) / record; ++i) marks[i] = true;
  }
}

void CRecordOrigins::MarkBanks(ImageBankSet banks) {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (banks & ImageBankBit(bank)) {
      std::vector<bool>& marks = m_marks[static_cast<std::size_t>(bank)];
      marks.assign(marks.size(), true);
    }
}

void CRecordOrigins::ClearBanks(ImageBankSet banks) {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (banks & ImageBankBit(bank)) {
      std::vector<bool>& marks = m_marks[static_cast<std::size_t>(bank)];
      marks.assign(marks.size(), false);
    }
}

bool CRecordOrigins::Marked(int bank, int record) const {
  if (bank < 0 || bank >= kImageBankCount) return false;
  const std::vector<bool>& marks = m_marks[static_cast<std::size_t>(bank)];
  return record >= 0 && static_cast<std::size_t>(record) < marks.size() && marks[static_cast<std::size_t>(record)];
}

void CRecordOrigins::Set(int bank, int record, bool marked) {
  if (bank < 0 || bank >= kImageBankCount) return;
  std::vector<bool>& marks = m_marks[static_cast<std::size_t>(bank)];
  if (record >= 0 && static_cast<std::size_t>(record) < marks.size()) marks[static_cast<std::size_t>(record)] = marked;
}

}  // namespace Z6200

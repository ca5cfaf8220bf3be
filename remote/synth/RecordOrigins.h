#pragma once
// Which records of the image hold data by where their bytes came from: the editor's initial fill holds none; a dump
// from the synthesizer, an edit, a write of a current sound into its record and a file hold data, whatever their bytes
// (a record set to the initial one on purpose is the user's). A host's project cannot say record by record (its chunk
// carries bytes, and a word of banks): its records hold data where their bytes differ from the initial records, or
// all of a bank its word says holds data while none differs. A record whose bytes differ from the initial one holds
// data however they came; these marks tell the others apart (HeldRecordsOf). Guarded by the owner's model lock.

#include <array>
#include <cstddef>
#include <vector>

#include "model/ImageBanks.h"

namespace Z6200 {

class CRecordOrigins {
public:
  CRecordOrigins();

  // The initial fill: no record holds data by its origin.
  void Reset();
  // Data reached size bytes at offset of the image: every record the range touches holds data.
  void Mark(std::size_t offset, std::size_t size);
  void MarkBanks(ImageBankSet banks);
  // A bank's records now hold what a source that says nothing of them brought: their bytes alone tell.
  void ClearBanks(ImageBankSet banks);
  bool Marked(int bank, int record) const;
  void Set(int bank, int record, bool marked);

private:
  std::array<std::vector<bool>, kImageBankCount> m_marks;
};

}  // namespace Z6200

#pragma once
// Which records of the image hold data by where their bytes came from: the editor's initial fill holds none; a dump
// from the synthesizer, an edit, a write of a current sound into its record and a file hold data, whatever their bytes
// (a record set to the initial one on purpose is the user's). A host's chunk carries these marks of its records
// (files/RecordFlagsBlock.h), and a restore takes them back; a chunk written before it did cannot say: its records
// hold data where their bytes differ from the initial records, or all of a bank its word says holds data while none
// differs. A record whose bytes differ from the initial one holds data however they came; these marks tell the others
// apart (HeldRecordsOf). Guarded by the owner's model lock. Each change says whether a mark moved: a chunk that carries
// the record changes with it, which the owner tells the host of.

#include <cstddef>

#include "model/ImageBanks.h"
#include "model/ImageRecordFlags.h"

namespace Z6200 {

class CRecordOrigins {
public:
  // The initial fill: no record holds data by its origin.
  bool Reset();
  // Data reached size bytes at offset of the image: every record the range touches holds data.
  bool Mark(std::size_t offset, std::size_t size);
  bool MarkBanks(ImageBankSet banks);
  // A bank's records now hold what a source that says nothing of them brought: their bytes alone tell.
  bool ClearBanks(ImageBankSet banks);
  // The banks' marks as flags holds them (a restored chunk's).
  bool TakeBanks(const SImageRecordFlags& flags, ImageBankSet banks);
  bool Marked(int bank, int record) const;
  bool Set(int bank, int record, bool marked);
  const SImageRecordFlags& Flags() const { return m_flags; }

private:
  SImageRecordFlags m_flags;
};

}  // namespace Z6200

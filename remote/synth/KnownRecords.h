#pragma once
// Which stored records the synthesizer is known to hold, and as what: one fingerprint a record (a kit, a motion, a
// sound, a song, the global data), taken from the bytes the synthesizer is known to hold there (what the receive-all
// brought, a dump it sent since). A record is known to be wanted's only where wanted and the image both give its
// fingerprint: an image that differs there was written since by something the synthesizer may or may not have taken
// (an edit of a stored record, a Write, a file, a project kept unsent), and the record goes. Guarded by the owner's
// model lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ImageBanks.h"

namespace Z6200 {

class CKnownRecords {
public:
  CKnownRecords();

  // Nothing is known.
  void Clear();
  // The synthesizer holds the records of banks as image holds them.
  void KnowBanks(const CHUNK_REMOTESYNTH& image, ImageBankSet banks);
  // The synthesizer holds bytes (size of them) where they lie at offset of the image: each record they cover whole is
  // known as they hold it; one they reach only in part (a song's control data, a board program shorter than its
  // record) is known no more.
  void Know(std::size_t offset, const void* bytes, std::size_t size);
  // The records that size bytes at offset of the image reach are known no more.
  void Forget(std::size_t offset, std::size_t size);
  // Whether size bytes at offset reach any stored record.
  static bool Reaches(std::size_t offset, std::size_t size);
  // Of bank, the records the synthesizer is not known to hold as both image and wanted hold them, one flag a record in
  // the bank's order.
  std::vector<bool> Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted, int bank) const;
  // Whether the synthesizer holds record of bank as image holds it.
  bool Holds(const CHUNK_REMOTESYNTH& image, int bank, int record) const;
  // Whether record of bank is known as bytes (a whole record of it) hold it.
  bool HoldsBytes(int bank, int record, const void* bytes) const;

private:
  struct SBank {
    std::vector<bool> known;
    std::vector<std::uint64_t> prints;
    std::size_t count = 0;                         // records known
    std::size_t offset = 0, size = 0, record = 0;  // where the bank lies in the image, and each record's size
  };
  const unsigned char* RecordBytes(const CHUNK_REMOTESYNTH& image, const SBank& b, std::size_t record) const {
    return reinterpret_cast<const unsigned char*>(&image) + b.offset + record * b.record;
  }
  // The bank, when record of it is known (as whatever bytes); else null.
  const SBank* KnownBank(int bank, int record) const;
  void Set(SBank& b, std::size_t record, std::uint64_t print);
  void Drop(SBank& b, std::size_t record);

  std::array<SBank, kImageBankCount> m_banks;
};

}  // namespace Z6200

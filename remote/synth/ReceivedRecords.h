#pragma once
// Which records of the image hold what the synthesizer last sent there, as it sent it: each record a dump from the
// synthesizer brought is marked, with the fingerprint of its bytes then (a bank received whole marks all its records);
// data from anywhere else written to a record since (an edit, a file, a current sound written into it, a project) takes
// its mark away. A record still marked whose bytes still give its fingerprint holds nothing the synthesizer has not
// had: Transmit All over a project that waits does not send it back over what the synthesizer may have changed since
// (on its panel, without a dump). Fingerprints are taken as the dumps land, and compared only when a transfer is
// planned. A song's fingerprint covers its timbre set (its tempo with it), which its dump brings whole; the global data
// is one record. Guarded by the owner's model lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ImageBanks.h"
#include "remote/synth/HeldRecords.h"

namespace Z6200 {

class CReceivedRecords {
public:
  CReceivedRecords();

  // No record holds what the synthesizer sent.
  void Reset() { ForgetBanks(kAllImageBanks); }
  // A dump from the synthesizer wrote size bytes at offset of image: each record it begins at holds what the
  // synthesizer sent (a record's dump begins at its first byte; one of the board's programs is shorter than the
  // record). A record it reaches only after its start keeps a mark it had, taken again, and gets none.
  void Note(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size);
  // Data from the synthesizer that is only part of its records (a song's control data) reached size bytes at offset:
  // the records marked keep their marks, taken again.
  void Refresh(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size);
  // Banks received whole: every record of theirs, but the songs the synthesizer has not (empty in image).
  void NoteBanks(const CHUNK_REMOTESYNTH& image, ImageBankSet banks);
  // Data from another source reached size bytes at offset: the records it touched hold more than was received.
  void Forget(std::size_t offset, std::size_t size);
  void ForgetBanks(ImageBankSet banks);
  // Leaves out of held each record that holds only what the synthesizer sent, as it sent it: a bank left with none
  // goes out whole, one left with all of its records stays whole. The song the send fills with the current song
  // timbre set stays unless that set is the song's own.
  void Drop(const CHUNK_REMOTESYNTH& image, SHeldRecords& held) const;
  // Whether the record of the bank holds what the synthesizer sent, as it sent it.
  bool Holds(const CHUNK_REMOTESYNTH& image, int bank, std::size_t record) const;

private:
  struct SBank {
    std::vector<bool> marks;
    std::vector<std::uint64_t> prints;
    std::size_t marked = 0;
    std::size_t offset = 0, size = 0, record = 0;  // where the bank lies in the image, and each record's size
  };
  // The records of a bank that the size bytes at offset reach: [first, end); none when first is not below end.
  struct SRange {
    std::size_t first = 0;
    std::size_t end = 0;
  };
  static SRange Reached(const SBank& b, std::size_t offset, std::size_t size);
  void Mark(const CHUNK_REMOTESYNTH& image, int bank, std::size_t record);
  // Note (whole) or Refresh.
  void Take(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size, bool whole);

  std::array<SBank, kImageBankCount> m_banks;
};

}  // namespace Z6200

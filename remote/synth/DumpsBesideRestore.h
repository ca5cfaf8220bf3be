#pragma once
// What the synthesizer dumped on its own while a host's restore of a project ran: the restore applies its copy of the
// image, taken before its send, over the image the dumps wrote. A record the send puts on the synthesizer after the
// dump is the project's on both sides (the send writes over the dump); a record it left out, or had put already when
// the dump came, holds on the synthesizer what the dump brought, so the dump's bytes are kept aside here and written
// back once the host holds the restored state, as a dump that came then, which the host is told of. Only the stored
// memory and the global data count: the current sounds and selections are the project's.
// Guarded by the owner's model lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/ImageBanks.h"
#include "model/RemoteImage.h"

namespace Z6200 {

class CDumpsBesideRestore {
public:
  // Bytes of a dump, at offset of the image.
  struct SPiece {
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
  };
  // Of a bank, which records go, one flag a record in its order; empty: the whole bank (SSendLimit::parts).
  using Parts = std::array<std::vector<bool>, kImageBankCount>;

  // A host's restore takes its copy of the image: from now on dumps are kept aside, those an earlier restore kept
  // are dropped, and nothing is taken for sent yet.
  void Begin();
  // A dump wrote size bytes at offset of image. While the restore runs, its bytes in records the send leaves out or
  // has put already are kept aside (a later dump of the same bytes replacing an earlier one's); once it has been
  // applied, the image holds them itself, and what was kept aside of them is dropped.
  void Note(const CHUNK_REMOTESYNTH& image, std::size_t offset, std::size_t size);
  // The restore's send puts these banks on the synthesizer, whole or the records parts flags.
  void Sending(ImageBankSet banks, const Parts& parts);
  // The send has put size bytes at offset on the synthesizer (a bank or a record, whole): a dump of them from now on
  // holds there, and what was kept of them before is written over.
  void Put(std::size_t offset, std::size_t size);
  // The restore has been applied: what is kept aside waits for Take.
  void Applied();
  // The restore ends: unless it was applied after its send (Applied), nothing is kept aside.
  void End();
  // What is kept aside, handed over once; nothing is kept aside any more.
  std::vector<SPiece> Take();

private:
  enum class EState : std::uint8_t { kIdle, kRunning, kApplied };
  // Whether record of bank is among those the send puts on the synthesizer, and whether it has put the one at offset.
  bool Sent(int bank, std::size_t record) const;
  bool PutAlready(std::size_t offset) const;
  // Leaves the bytes [from, to) of the image out of what is kept aside.
  void Cut(std::size_t from, std::size_t to);
  // Keeps the bytes [from, to) of image aside, over what was kept of them.
  void Keep(const CHUNK_REMOTESYNTH& image, std::size_t from, std::size_t to);
  // Leaves out what the send puts on the synthesizer.
  void CutSent();

  EState m_state = EState::kIdle;
  ImageBankSet m_sentBanks = 0;
  Parts m_sentParts;
  std::vector<std::pair<std::size_t, std::size_t>> m_put;  // [from, to) of the image, in the send's order
  std::vector<SPiece> m_pieces;
};

}  // namespace Z6200

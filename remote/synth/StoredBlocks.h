#pragma once
// The image's stored memory (the kits, motions, program slots, combination banks and songs) in blocks of at most
// kBlockSize bytes, each within one bank: a block counts the writes made to it and keeps the fingerprint of its bytes
// as they were at its count's last reading. What a saved chunk carries of the stored memory is then told by the
// fingerprints of the blocks of the banks it carries, and only the blocks written since are read again: a write
// that leaves the bytes as they were (data received as held, a file holding what the image holds, a write undone
// before anyone asked) gives the same fingerprints, and a bank the chunk leaves out is not read at all. The counts are
// written on any thread under the owner's model lock, after the write; the fingerprints are read under it too.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/ImageBanks.h"

namespace Z6200 {

class CStoredBlocks {
public:
  static constexpr std::size_t kBlockSize = 16 * 1024;

  CStoredBlocks();

  // Counts a write of size bytes at offset of the image: the blocks it touches. Bytes outside the stored memory are
  // not counted here (the global data and the current-state area are read whole).
  void CountRange(std::size_t offset, std::size_t size);
  void CountBank(int bank);
  void CountAll();
  // The image was reset to its initial records, the same in every instance: each block is taken as read, with a value
  // of its own, so that an instance never written does not read its 23 MB. (A block written back to its initial bytes
  // later reads as changed: the host is told once more than needed.) Model lock held.
  void MarkInitial();
  // The writes counted in a bank so far, from 1; 0 for the global data, which has no count. Any thread.
  std::uint64_t BankWrites(int bank) const;
  // One value for the bytes of the stored banks in banks: equal bytes give equal values. Model lock held.
  std::uint64_t Digest(const CHUNK_REMOTESYNTH& image, ImageBankSet banks);

private:
  struct SBlock {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::atomic<std::uint64_t> writes{1};
    std::uint64_t readAt = 0;  // the count the fingerprint was taken at; 0 never
    std::uint64_t fingerprint = 0;
  };
  // The stored banks: kits to songs, each a run of blocks in the order of the image.
  static bool Stored(int bank) { return bank >= 0 && bank < kImageBankCount && bank != kImageBankGlobal; }

  std::unique_ptr<SBlock[]> m_blocks;
  std::size_t m_count = 0;
  std::array<std::size_t, kImageBankCount + 1> m_first{};  // the bank's first block; m_first[bank + 1] ends it
  // Each bank's writes, its blocks' in all, and the value of its blocks at the count last read: a stamp with nothing
  // written since reads one count a bank.
  std::array<std::atomic<std::uint64_t>, kImageBankCount> m_bankWrites{};
  std::array<std::uint64_t, kImageBankCount> m_bankReadAt{};
  std::array<std::uint64_t, kImageBankCount> m_bankDigests{};
};

}  // namespace Z6200

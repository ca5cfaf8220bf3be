/*
 * Computes a digest over chosen banks of the image while reading again only the blocks written
 * since the last time. Each block keeps a write count, a fingerprint and the count at which that
 * was taken; each bank keeps the same one level up. Whoever changes the image reports it through
 * CountRange, CountBank or CountAll, and Digest compares the counts. A change that is not counted
 * stays unseen.
 */
#include "remote/synth/StoredBlocks.h"

#include <algorithm>
#include <cstring>

namespace Z6200 {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// The rotation makes the result depend on order, so the same words in another sequence give a
// different hash in general.
inline std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word * kMultiplier;
  return (hash << 27 | hash >> 37) * 0xC2B2AE3D27D4EB4Full;
}

// Four lanes, so that the multiplies of one block do not wait for each other.
std::uint64_t Fingerprint(const unsigned char* bytes, std::size_t size) {
  // The size goes into the first lane, so that blocks of equal bytes but different lengths start
  // apart.
  std::uint64_t lanes[4] = {0x6A09E667F3BCC908ull ^ size, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                            0xA54FF53A5F1D36F1ull};
  std::size_t at = 0;
  for (; at + 32 <= size; at += 32)
    for (std::size_t i = 0; i < 4; ++i) {
      std::uint64_t word;
      // Copied rather than read through a cast pointer, since a block need not be aligned for
      // 64-bit words.
      std::memcpy(&word, bytes + at + 8 * i, 8);
      lanes[i] = Mix(lanes[i], word);
    }
  // The tail goes byte by byte into the first lane: of 70 bytes, two rounds take 64 and this loop
  // the last 6.
  for (; at < size; ++at) lanes[0] = Mix(lanes[0], bytes[at]);
  std::uint64_t hash = lanes[0];
  for (std::size_t i = 1; i < 4; ++i) hash = Mix(hash, lanes[i]);
  return hash;
}

}  // namespace

CStoredBlocks::CStoredBlocks() {
  std::size_t count = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if (Stored(bank)) count += (ImageBankSpan(bank).size + kBlockSize - 1) / kBlockSize;
  m_blocks = std::make_unique<SBlock[]>(count);
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    // Set for banks that are not stored as well: their range from m_first[bank] to m_first[bank +
    // 1] is then empty.
    m_first[static_cast<std::size_t>(bank)] = m_count;
    if (!Stored(bank)) continue;
    const SImageBankSpan span = ImageBankSpan(bank);
    for (std::size_t at = 0; at < span.size; at += kBlockSize) {
      m_blocks[m_count].offset = span.offset + at;
      // The last block of a bank may be shorter; no block reaches into the next bank.
      m_blocks[m_count].size = std::min(kBlockSize, span.size - at);
      ++m_count;
    }
  }
  m_first[kImageBankCount] = m_count;
  for (auto& writes : m_bankWrites) writes.store(1);
}

void CStoredBlocks::CountRange(std::size_t offset, std::size_t size) {
  // An empty range inside a bank would pass the overlap test below and count a write that never
  // happened.
  if (size == 0) return;
  const std::size_t end = offset + size;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if (!Stored(bank)) continue;
    const SImageBankSpan span = ImageBankSpan(bank);
    if (end <= span.offset || offset >= span.offset + span.size) continue;
    const std::size_t first = (std::max(offset, span.offset) - span.offset) / kBlockSize;
    // The end is exclusive, hence the 1 taken off: a write of exactly kBlockSize bytes at the
    // bank's start gives last = 0, one byte more gives 1.
    const std::size_t last = (std::min(end, span.offset + span.size) - 1 - span.offset) / kBlockSize;
    for (std::size_t block = first; block <= last; ++block)
      m_blocks[m_first[static_cast<std::size_t>(bank)] + block].writes.fetch_add(1);
    // Counted after the blocks, while Digest reads the bank's count before theirs. The other way
    // round, Digest could note the new bank count with old block counts and skip the bank next
    // time.
    m_bankWrites[static_cast<std::size_t>(bank)].fetch_add(1);
  }
}

void CStoredBlocks::CountBank(int bank) {
  if (!Stored(bank)) return;
  for (std::size_t block = m_first[static_cast<std::size_t>(bank)]; block < m_first[static_cast<std::size_t>(bank) + 1];
       ++block)
    m_blocks[block].writes.fetch_add(1);
  // The bank's own count too: the digest reads a bank again only when that moved.
  m_bankWrites[static_cast<std::size_t>(bank)].fetch_add(1);
}

void CStoredBlocks::CountAll() {
  for (int bank = 0; bank < kImageBankCount; ++bank) CountBank(bank);
}

// Gives every block a fingerprint made from its index alone and marks it as read. Until a block's
// next counted write, Digest uses that mark whatever the image holds there; CountAll first moves
// the bank counts so that the bank digests are rebuilt from the marks.
void CStoredBlocks::MarkInitial() {
  CountAll();
  for (std::size_t i = 0; i < m_count; ++i) {
    m_blocks[i].readAt = m_blocks[i].writes.load();
    m_blocks[i].fingerprint = Mix(0x510E527FADE682D1ull, i);
  }
}

std::uint64_t CStoredBlocks::BankWrites(int bank) const {
  return Stored(bank) ? m_bankWrites[static_cast<std::size_t>(bank)].load() : 0;
}

std::uint64_t CStoredBlocks::Digest(const CHUNK_REMOTESYNTH& image, ImageBankSet banks) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
  std::uint64_t digest = 0x243F6A8885A308D3ull;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if (!Stored(bank) || (banks & ImageBankBit(bank)) == 0) continue;
    const auto at = static_cast<std::size_t>(bank);
    // Never read yet (0, as no count is) or written since: the blocks written are read again.
    const std::uint64_t bankWrites = m_bankWrites[at].load();
    if (m_bankReadAt[at] != bankWrites) {
      // Seeded with the bank's number, so that equal contents in two banks do not start from the
      // same value.
      std::uint64_t value = static_cast<std::uint64_t>(bank) + 1;
      for (std::size_t i = m_first[at]; i < m_first[at + 1]; ++i) {
        SBlock& block = m_blocks[i];
        // Taken before the bytes are read: a write counted meanwhile leaves readAt behind, and the
        // next Digest reads the block again.
        const std::uint64_t writes = block.writes.load();
        if (block.readAt != writes) {
          block.fingerprint = Fingerprint(bytes + block.offset, block.size);
          block.readAt = writes;
        }
        value = Mix(value, block.fingerprint);
      }
      m_bankDigests[at] = value;
      m_bankReadAt[at] = bankWrites;
    }
    digest = Mix(digest, m_bankDigests[at]);
  }
  return digest;
}

}  // namespace Z6200

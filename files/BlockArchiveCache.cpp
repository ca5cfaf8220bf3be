#include "files/BlockArchiveCache.h"

#include "files/CVeldArchiver.h"
#include "files/VstChunk.h"

#include <cstring>
#include <memory>

namespace Z6200 {
namespace {
constexpr std::uint64_t kPrime1 = 11400714785074694791ull;
constexpr std::uint64_t kPrime2 = 14029467366897019727ull;

inline std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// For a fixed lane this is one-to-one in both the lane and the word, so a block that differs in a single word (the
// usual edit) always ends with another lane value; several differences would have to cancel by chance.
inline std::uint64_t mix(std::uint64_t lane, std::uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }

inline std::uint64_t word(const unsigned char* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}
}  // namespace

CBlockArchiveCache::Fingerprint CBlockArchiveCache::fingerprintOf(const unsigned char* bytes, std::size_t size) {
  Fingerprint lanes = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t at = 0;
  for (; at + 32 <= size; at += 32)
    for (int i = 0; i < 4; ++i) lanes[i] = mix(lanes[i], word(bytes + at + 8 * i));
  unsigned char tail[32] = {};
  std::memcpy(tail, bytes + at, size - at);
  for (int i = 0; i < 4; ++i) lanes[i] = mix(lanes[i], word(tail + 8 * i));
  return lanes;
}

void CBlockArchiveCache::write(std::ostream& stream, const unsigned char* image, std::size_t offset, std::size_t size) {
  const unsigned char* source = image + offset;
  const Fingerprint fingerprint = fingerprintOf(source, size);
  std::lock_guard<std::mutex> guard(m_lock);
  Entry& entry = m_entries[offset];
  if (entry.archive.empty() || entry.size != size || entry.fingerprint != fingerprint) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(source, size, length));
    entry.archive.assign(archive.get(), archive.get() + length);
    entry.size = size;
    entry.fingerprint = fingerprint;
    ++m_compressions;
  }
  SaveVSTParameterArchive(stream, entry.archive.data(), entry.archive.size());
}

std::size_t CBlockArchiveCache::compressions() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_compressions;
}
}  // namespace Z6200

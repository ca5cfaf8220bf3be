#pragma once
// The archives of the bank chunk's compressed blocks, kept from one save to the next: a block whose bytes are those
// of its last save is written from its kept archive, any other is compressed again. The coder's output depends on
// the bytes alone, so the stream is the same as one compressed whole. A block is known by its place in the image
// and its bytes by their length and a fingerprint of them, so that a change by any writer (an edit, a receive, a
// load) is seen without the writers telling. Blocks are at most a few dozen places, so the cache never grows past
// one archive per place. Any thread; saves are taken one at a time.
// The archives a restored chunk brought are not kept: neither the chunk nor an archive says which coder wrote it,
// the format allows many archives of the same data, and only compressing the data again tells whether an archive
// is the one this coder writes, which costs what the save would.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <mutex>
#include <vector>

namespace Z6200 {
class CBlockArchiveCache {
public:
  // Writes the archive length and the archive of size bytes at image + offset, as SaveVSTParameterBlock does.
  void write(std::ostream& stream, const unsigned char* image, std::size_t offset, std::size_t size);
  // How many blocks were compressed since the cache was made.
  std::size_t compressions() const;

private:
  using Fingerprint = std::array<std::uint64_t, 4>;
  struct Entry {
    std::size_t size = 0;
    Fingerprint fingerprint{};
    std::vector<unsigned char> archive;
  };

  static Fingerprint fingerprintOf(const unsigned char* bytes, std::size_t size);

  mutable std::mutex m_lock;
  std::map<std::size_t, Entry> m_entries;  // by offset in the image
  std::size_t m_compressions = 0;
};
}  // namespace Z6200

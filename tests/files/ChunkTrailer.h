#pragma once
// Where a bank chunk's trailer lies for the tests that read or change its set: before the origins block that follows
// it (files/RecordFlagsBlock.h), or at the end of a chunk without one. A bare native chunk (its header at 0) taken back
// to what a version before the block wrote: the block cut off, and the header's length with it.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/BigEndian.h"

namespace Z6200::test {

// Where the origins block that ends the chunk begins; the chunk's size when none ends it.
template <typename Bytes>
std::size_t OriginsBlockAt(const Bytes& chunk) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
  for (std::size_t at = chunk.size() < 8 ? 0 : chunk.size() - 8; at > 32; --at)
    if (std::memcmp(bytes + at, "orgn", 4) == 0 && at + 8 + ReadBE32(bytes + at + 4) == chunk.size()) return at;
  return chunk.size();
}

template <typename Bytes>
std::uint32_t WordOf(const Bytes& chunk) {
  return ReadBE32(reinterpret_cast<const unsigned char*>(chunk.data()) + OriginsBlockAt(chunk) - 4);
}

template <typename Bytes>
Bytes WithWord(Bytes chunk, std::uint32_t word) {
  WriteBE32(reinterpret_cast<unsigned char*>(chunk.data()) + OriginsBlockAt(chunk) - 4, word);
  return chunk;
}

template <typename Bytes>
Bytes WithoutOrigins(Bytes chunk) {
  const std::size_t at = OriginsBlockAt(chunk);
  auto* length = reinterpret_cast<unsigned char*>(chunk.data()) + 4;
  WriteBE32(length, ReadBE32(length) - static_cast<std::uint32_t>(chunk.size() - at));
  chunk.resize(at);
  return chunk;
}

}  // namespace Z6200::test

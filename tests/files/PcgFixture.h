#pragma once
// Builds PCG files from their layout for the importer's tests and fuzz seeds: a 28-byte file header, then chunks
// of a 12-byte header {tag, length, word} and their data. Every length can be given wrong on purpose.

#include "files/BigEndian.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PcgFixture {
using Bytes = std::vector<unsigned char>;

inline constexpr unsigned char kOwn = 0x75;
inline constexpr unsigned char kH47 = 0x85;

inline void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

inline Bytes be32(std::uint32_t v) {
  Bytes b(4);
  Z6200::WriteBE32(b.data(), v);
  return b;
}

// A chunk header and its data; length -1 means the data's own length.
inline Bytes chunk(const char* tag, const Bytes& data, std::uint16_t word, std::int64_t length = -1) {
  Bytes c(12, 0);
  std::memcpy(c.data(), tag, 4);
  Z6200::WriteBE32(&c[4], static_cast<std::uint32_t>(length < 0 ? static_cast<std::int64_t>(data.size()) : length));
  Z6200::WriteBE16(&c[8], word);
  append(c, data);
  return c;
}

// A bank sub-chunk: the bank header {count, size, bank id}, then the records.
inline Bytes bank(const char* tag, std::uint16_t word, std::int32_t count, std::int32_t size, std::uint32_t bankId,
                  const Bytes& records) {
  Bytes data = be32(static_cast<std::uint32_t>(count));
  append(data, be32(static_cast<std::uint32_t>(size)));
  append(data, be32(bankId));
  append(data, records);
  return chunk(tag, data, word);
}

// count records of size bytes; record n is filled with first + n.
inline Bytes records(int count, std::size_t size, unsigned char first) {
  Bytes r;
  for (int n = 0; n < count; ++n) r.insert(r.end(), size, static_cast<unsigned char>(first + n));
  return r;
}

struct SHeader {
  unsigned char product = kOwn;
  unsigned char version1 = 2;
  unsigned char version2 = 1;
  unsigned char pcmSet = 0;
  const char* magic = "VELD";
  const char* pcgTag = "PCG1";
  std::uint16_t pcgVersion = 0;
};

// The file of a body; bodyLength -1 means the body's own length.
inline std::string file(const SHeader& h, const Bytes& body, std::int64_t bodyLength = -1) {
  Bytes f(28, 0);
  std::memcpy(f.data(), h.magic, 4);
  f[4] = h.product;
  f[6] = h.version1;
  f[7] = h.version2;
  f[8] = h.pcmSet;
  std::memcpy(&f[16], h.pcgTag, 4);
  Z6200::WriteBE32(&f[20],
                   static_cast<std::uint32_t>(bodyLength < 0 ? static_cast<std::int64_t>(body.size()) : bodyLength));
  Z6200::WriteBE16(&f[24], h.pcgVersion);
  append(f, body);
  return std::string(f.begin(), f.end());
}

inline SHeader h47() {
  SHeader h;
  h.product = kH47;
  h.version2 = 0;
  return h;
}
}  // namespace PcgFixture

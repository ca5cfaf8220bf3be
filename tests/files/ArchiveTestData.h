#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Inputs for the archive tests, all reproducible from a seed.
namespace ArchiveTestData {
using Bytes = std::vector<unsigned char>;

Bytes randomBytes(std::size_t size, uint32_t seed);
// Words from a small vocabulary with numbers in between: compresses like a parameter dump with names.
Bytes textLike(std::size_t size, uint32_t seed);
// Runs of one byte value of 1 to 600 bytes, so that matches of every length up to 256 appear.
Bytes runs(std::size_t size, uint32_t seed);
// Mostly zeros with a few scattered values.
Bytes sparse(std::size_t size, uint32_t seed);

// The archive of data as the coder's first form, over a suffix tree of the window, writes it: the reference for the
// coder's output. Like the archives of old, it keeps a coded body as long as the input rather than storing the data.
Bytes compressWithSuffixTree(const Bytes& data);

// Small inputs whose coded body is exactly as long as the input (found by search): a 31-byte repeat, and runs of 1 to
// 6 bytes of any value.
struct EqualLengthInput {
  std::string name;
  Bytes data;
};
const std::vector<EqualLengthInput>& equalLengthInputs();

// A test name made of the letters and digits of a case's description.
std::string testName(const char* description);

// An archive made by hand from a header and a body.
Bytes makeArchive(const Bytes& body, uint32_t uncompressedSize, uint16_t crc);

// Most significant bit first, as the archive body is written; the last byte is padded with zeros.
class BitWriter {
public:
  void put(int bits, unsigned value);
  Bytes finish();

private:
  Bytes m_bytes;
  unsigned m_pending = 0;
  int m_used = 0;
};
}  // namespace ArchiveTestData

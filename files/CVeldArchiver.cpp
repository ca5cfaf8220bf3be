/*
 * Reads and writes the 16-byte archive header and unpacks an archive after checking that header.
 * Extraction tests the header's sizes against the buffers, then hands the body to a
 * CVeldArchiverDecoder; a refusal from either stage ends in one debug message and a result of 0.
 * No state is kept between calls.
 */
#include "files/CVeldArchiver.h"

#include "files/CMakeTree.h"
#include "files/CVeldArchiverDecoder.h"
#include "platform/HfcSystem.h"

#include <cstring>

namespace {
constexpr char kMagic[4] = {'V', 'E', 'L', 'D'};

uint32_t readLE32(const unsigned char* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more cannot reach the sign bit
  // of an int. The bytes 10 27 00 00 (hex) give 10,000.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void writeLE32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void reportExtractFailure(const char* reason) { HfcDebugPrintf("CVeldArchiver::extractData() - %s", reason); }
}  // namespace

std::size_t CVeldArchiver::getHeaderSize() { return kHeaderSize; }

bool CVeldArchiver::getHeaderInfo(const unsigned char* archive, uint32_t& compressedSize, uint32_t& uncompressedSize,
                                  uint16_t& crc) {
  if (!archive || std::strncmp(reinterpret_cast<const char*>(archive), kMagic, sizeof kMagic) != 0) return false;
  compressedSize = readLE32(archive + 4);
  uncompressedSize = readLE32(archive + 8);
  crc = static_cast<uint16_t>(archive[12] | archive[13] << 8);
  return true;
}

unsigned char* CVeldArchiver::setHeaderInfo(unsigned char* buffer, uint32_t compressedSize, uint32_t uncompressedSize,
                                            uint16_t crc) {
  if (!buffer) return buffer;
  std::memcpy(buffer, kMagic, sizeof kMagic);
  writeLE32(buffer + 4, compressedSize);
  writeLE32(buffer + 8, uncompressedSize);
  buffer[12] = static_cast<unsigned char>(crc);
  buffer[13] = static_cast<unsigned char>(crc >> 8);
  buffer[14] = 0;
  buffer[15] = 0;
  return buffer;
}

std::size_t CVeldArchiver::extractData(const unsigned char* archive, std::size_t archiveLength,
                                       unsigned char* destination, std::size_t capacity) {
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t crc = 0;
  const char* reason = nullptr;
  // The order of these tests matters: the length test comes first because getHeaderInfo reads 14
  // bytes unchecked and the subtraction below would wrap for a short archive. Size zero is
  // answered before the destination is tested, so an empty archive returns 0 silently even with a
  // null destination.
  if (!archive || archiveLength < kHeaderSize)
    reason = "archive shorter than its header";
  else if (!getHeaderInfo(archive, compressedSize, uncompressedSize, crc))
    reason = "not an archive (no VELD magic)";
  // The header's compressed size is never trusted beyond the bytes actually given.
  else if (compressedSize > archiveLength - kHeaderSize)
    reason = "archive shorter than its compressed size";
  else if (uncompressedSize > capacity)
    reason = "uncompressed size exceeds the destination";
  else if (uncompressedSize == 0)
    return 0;
  else if (!destination)
    reason = "no destination";
  else {
    CVeldArchiverDecoder decoder(archive + kHeaderSize, compressedSize, uncompressedSize, crc, destination);
    if (decoder.extract()) return uncompressedSize;
    // The decoder's reasons are string literals, so the pointer stays valid after the decoder is
    // destroyed at the end of this block.
    reason = decoder.error();
  }
  reportExtractFailure(reason);
  return 0;
}

// A symbol count outside 1 to 510 makes the CMakeTree constructor throw before any of the arrays
// is touched.
int CVeldArchiver::makeTree(int symbolCount, uint16_t* frequencies, unsigned char* lengths, uint16_t* codes) {
  CMakeTree tree(symbolCount, frequencies, lengths);
  return tree.makeTree(codes);
}

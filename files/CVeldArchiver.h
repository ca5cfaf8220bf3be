#pragma once

#include <cstddef>
#include <cstdint>

// The archive that carries a compressed parameter block of the bank chunk: a 16-byte little-endian header
//   0 "VELD" | 4 compressed size | 8 uncompressed size | 12 CRC-16/ARC of the uncompressed data | 14 zero
// followed by an -lh5- body (LZSS over an 8 KiB window with static Huffman codes per block), or by the
// uncompressed data itself when coding would not make it smaller (then both sizes are equal).
class CVeldArchiver {
public:
  static constexpr std::size_t kHeaderSize = 16;

  static std::size_t getHeaderSize();

  // archive holds at least 16 bytes. False, and the outputs untouched, when it does not start with "VELD".
  static bool getHeaderInfo(const unsigned char* archive, uint32_t& compressedSize, uint32_t& uncompressedSize,
                            uint16_t& crc);

  // Writes a header into buffer (16 bytes); a null buffer is returned unchanged and nothing is written.
  static unsigned char* setHeaderInfo(unsigned char* buffer, uint32_t compressedSize, uint32_t uncompressedSize,
                                      uint16_t crc);

  // Returns a new array of size + 16 bytes (free it with delete[]) holding the archive of size bytes of
  // source; length receives the archive's length. Throws std::length_error above 4 GiB − 1, which the
  // header cannot describe. The encoder's working tables are static: concurrent calls run one at a time.
  static unsigned char* compressData(const unsigned char* source, std::size_t size, std::size_t& length);

  // Extracts the archive of archiveLength bytes into destination and returns the uncompressed size; 0 when
  // the archive is not one, is shorter than its header says, would not fit into capacity bytes, is corrupt
  // or fails its CRC (the reason goes to the debug print). An empty archive also gives 0. Re-entrant.
  static std::size_t extractData(const unsigned char* archive, std::size_t archiveLength, unsigned char* destination,
                                 std::size_t capacity);

  // Builds a length-limited canonical Huffman code: see CMakeTree.
  static int makeTree(int symbolCount, uint16_t* frequencies, unsigned char* lengths, uint16_t* codes);
};

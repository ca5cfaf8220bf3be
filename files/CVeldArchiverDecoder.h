#pragma once

#include "files/VeldLh5Format.h"

// One extraction of an archive body. Reads never go past the body's compressed size (zero bits are fed
// beyond it) and writes never go past the uncompressed size, whatever the body holds; a body that does not
// describe valid codes is refused instead of being decoded into garbage.
class CVeldArchiverDecoder {
public:
  // body holds compressedSize bytes; destination has room for uncompressedSize bytes.
  CVeldArchiverDecoder(const unsigned char* body, uint32_t compressedSize, uint32_t uncompressedSize, uint16_t crc,
                       unsigned char* destination);

  // Decodes the whole body into the destination. False when the body is invalid or the CRC differs; the
  // destination may then hold part of the data. error() says why.
  bool extract();
  const char* error() const { return m_pError; }

private:
  struct SInvalid {
    const char* reason;
  };

  void fillbuf(int bits);
  unsigned getbits(int bits);
  void make_table(int symbolCount, const unsigned char* lengths, int tableBits, uint16_t* table);
  void read_pt_len(int symbolCount, int countBits, int zeroRunIndex);
  void read_c_len();
  unsigned walkTree(unsigned node, int symbolCount, unsigned mask);
  unsigned decode_c();
  unsigned decode_p();
  void decompm();
  void copyMatch(uint32_t pos, uint32_t distance, uint32_t length);
  bool extractCoded();

  const unsigned char* m_pSource;
  unsigned char* m_pDest;
  uint32_t m_compressedLeft;
  const uint32_t m_compressedSize;
  const uint32_t m_uncompressedSize;
  const uint16_t m_crc;
  uint16_t m_left[2 * VeldLh5::kNC - 1] = {};
  uint16_t m_right[2 * VeldLh5::kNC - 1] = {};
  unsigned char m_cLen[VeldLh5::kNC] = {};
  unsigned char m_ptLen[VeldLh5::kNPT] = {};
  unsigned m_blockSize = 0;
  unsigned m_bitbuf = 0;  // the next 16 bits of the body
  uint16_t m_cTable[4096] = {};
  uint16_t m_ptTable[256] = {};
  uint64_t m_acc = 0;  // body bits read ahead, the unread ones at the bottom
  int m_accBits = 16;  // unread bits in m_acc; the first fillbuf(16) starts from none
  const char* m_pError = nullptr;
};

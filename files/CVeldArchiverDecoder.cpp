#include "files/CVeldArchiverDecoder.h"

#include <algorithm>
#include <iterator>
#include <cstring>

using namespace VeldLh5;

CVeldArchiverDecoder::CVeldArchiverDecoder(const unsigned char* body, uint32_t compressedSize,
                                           uint32_t uncompressedSize, uint16_t crc, unsigned char* destination)
    : m_pSource(body),
      m_pDest(destination),
      m_compressedLeft(compressedSize),
      m_compressedSize(compressedSize),
      m_uncompressedSize(uncompressedSize),
      m_crc(crc) {}

// The accumulator keeps at least 16 unread bits after every call; beyond the body it takes in zero bits.
void CVeldArchiverDecoder::fillbuf(int bits) {
  m_accBits -= bits;
  if (m_accBits < 16) {
    while (m_accBits <= 56) {
      unsigned next = 0;
      if (m_compressedLeft != 0) {
        --m_compressedLeft;
        next = *m_pSource++;
      }
      m_acc = (m_acc << 8) | next;
      m_accBits += 8;
    }
  }
  m_bitbuf = static_cast<unsigned>(m_acc >> (m_accBits - 16)) & 0xFFFF;
}

unsigned CVeldArchiverDecoder::getbits(int bits) {
  if (bits == 0) return 0;
  const unsigned x = m_bitbuf >> (16 - bits);
  fillbuf(bits);
  return x;
}

// Turns code lengths into a direct lookup table of tableBits bits plus, for longer codes, a binary tree in
// m_left/m_right whose nodes are numbered from symbolCount up.
void CVeldArchiverDecoder::make_table(int symbolCount, const unsigned char* lengths, int tableBits, uint16_t* table) {
  uint32_t count[kMaxCodeLength + 1] = {};
  for (int i = 0; i < symbolCount; ++i) ++count[lengths[i]];

  // The lengths must fill the code space exactly; counted in 32 bits, so that an over-full table cannot
  // wrap around to look complete.
  uint32_t start[kMaxCodeLength + 2];
  start[1] = 0;
  for (int i = 1; i <= kMaxCodeLength; ++i) start[i + 1] = start[i] + (count[i] << (kMaxCodeLength - i));
  if (start[kMaxCodeLength + 1] != (1u << kMaxCodeLength)) throw SInvalid{"Huffman table does not fill its code space"};

  const int jutBits = kMaxCodeLength - tableBits;
  uint32_t weight[kMaxCodeLength + 1];
  for (int i = 1; i <= kMaxCodeLength; ++i) {
    if (i <= tableBits) {
      start[i] >>= jutBits;
      weight[i] = 1u << (tableBits - i);
    } else
      weight[i] = 1u << (kMaxCodeLength - i);
  }

  const uint32_t tableSize = 1u << tableBits;
  for (uint32_t i = start[tableBits + 1] >> jutBits; i < tableSize; ++i) table[i] = 0;

  unsigned avail = static_cast<unsigned>(symbolCount);
  const unsigned nodeLimit = 2u * static_cast<unsigned>(symbolCount) - 1;
  const uint32_t mask = 1u << (kMaxCodeLength - 1 - tableBits);
  for (int ch = 0; ch < symbolCount; ++ch) {
    const int len = lengths[ch];
    if (len == 0) continue;
    const uint32_t nextCode = start[len] + weight[len];
    if (len <= tableBits) {
      for (uint32_t i = start[len]; i < nextCode; ++i) table[i] = static_cast<uint16_t>(ch);
    } else {
      uint32_t k = start[len];
      uint16_t* p = &table[k >> jutBits];
      for (int i = len - tableBits; i != 0; --i) {
        if (*p == 0) {
          if (avail >= nodeLimit) throw SInvalid{"Huffman table does not fill its code space"};
          m_right[avail] = m_left[avail] = 0;
          *p = static_cast<uint16_t>(avail++);
        }
        p = (k & mask) ? &m_right[*p] : &m_left[*p];
        k <<= 1;
      }
      *p = static_cast<uint16_t>(ch);
    }
    start[len] = nextCode;
  }
}

void CVeldArchiverDecoder::read_pt_len(int symbolCount, int countBits, int zeroRunIndex) {
  const int n = static_cast<int>(getbits(countBits));
  if (n > symbolCount) throw SInvalid{"table count above the symbol count"};
  if (n == 0) {
    const unsigned only = getbits(countBits);
    if (only >= static_cast<unsigned>(symbolCount)) throw SInvalid{"table count above the symbol count"};
    std::fill(m_ptLen, m_ptLen + symbolCount, 0);
    std::fill(std::begin(m_ptTable), std::end(m_ptTable), static_cast<uint16_t>(only));
    return;
  }

  int i = 0;
  while (i < n) {
    // 3 bits; the value 7 continues in unary: one more per one-bit, up to a zero-bit.
    unsigned len = m_bitbuf >> 13;
    if (len == 7) {
      for (unsigned mask = 1u << 12; mask & m_bitbuf; mask >>= 1) ++len;
      if (len > static_cast<unsigned>(kMaxCodeLength)) throw SInvalid{"code length above 16"};
    }
    fillbuf(len < 7 ? 3 : static_cast<int>(len) - 3);
    m_ptLen[i++] = static_cast<unsigned char>(len);
    if (i == zeroRunIndex) {
      const int zeros = static_cast<int>(getbits(2));
      if (i + zeros > symbolCount) throw SInvalid{"zero run past the end of the table"};
      for (int z = 0; z < zeros; ++z) m_ptLen[i++] = 0;
    }
  }
  while (i < symbolCount) m_ptLen[i++] = 0;
  make_table(symbolCount, m_ptLen, 8, m_ptTable);
}

unsigned CVeldArchiverDecoder::walkTree(unsigned node, int symbolCount, unsigned mask) {
  while (node >= static_cast<unsigned>(symbolCount)) {
    if (mask == 0) throw SInvalid{"Huffman table does not fill its code space"};
    node = (m_bitbuf & mask) ? m_right[node] : m_left[node];
    mask >>= 1;
  }
  return node;
}

void CVeldArchiverDecoder::read_c_len() {
  const int n = static_cast<int>(getbits(kCBit));
  if (n > kNC) throw SInvalid{"table count above the symbol count"};
  if (n == 0) {
    const unsigned only = getbits(kCBit);
    if (only >= static_cast<unsigned>(kNC)) throw SInvalid{"table count above the symbol count"};
    std::fill(std::begin(m_cLen), std::end(m_cLen), 0);
    std::fill(std::begin(m_cTable), std::end(m_cTable), static_cast<uint16_t>(only));
    return;
  }

  int i = 0;
  while (i < n) {
    const unsigned c = walkTree(m_ptTable[m_bitbuf >> 8], kNT, 1u << 7);
    fillbuf(m_ptLen[c]);
    if (c <= 2) {
      const unsigned run = c == 0 ? 1 : c == 1 ? getbits(4) + 3 : getbits(kCBit) + 20;
      if (static_cast<unsigned>(i) + run > static_cast<unsigned>(kNC))
        throw SInvalid{"zero run past the end of the table"};
      std::fill(m_cLen + i, m_cLen + i + run, 0);
      i += static_cast<int>(run);
    } else
      m_cLen[i++] = static_cast<unsigned char>(c - 2);
  }
  std::fill(m_cLen + i, m_cLen + kNC, 0);
  make_table(kNC, m_cLen, 12, m_cTable);
}

unsigned CVeldArchiverDecoder::decode_c() {
  if (m_blockSize == 0) {
    m_blockSize = getbits(16);
    read_pt_len(kNT, kTBit, kTSpecial);
    read_c_len();
    read_pt_len(kNP, kPBit, -1);
  }
  // A block count of 0 stands for 65,536 codes, as in the classic readers.
  m_blockSize = (m_blockSize - 1) & 0xFFFF;
  const unsigned c = walkTree(m_cTable[m_bitbuf >> 4], kNC, 1u << 3);
  fillbuf(m_cLen[c]);
  return c;
}

unsigned CVeldArchiverDecoder::decode_p() {
  unsigned j = walkTree(m_ptTable[m_bitbuf >> 8], kNP, 1u << 7);
  fillbuf(m_ptLen[j]);
  if (j != 0) j = (1u << (j - 1)) + getbits(static_cast<int>(j) - 1);
  return j;
}

// Decodes the whole body straight into the destination: a match copies from the output already written, and a
// position before the output's start reads as zero, as the classic window of 8,192 zeros gives.
void CVeldArchiverDecoder::decompm() {
  unsigned char* const out = m_pDest;
  const uint32_t size = m_uncompressedSize;
  uint32_t pos = 0;
  while (pos < size) {
    const unsigned c = decode_c();
    if (c <= 0xFF) {
      out[pos++] = static_cast<unsigned char>(c);
      continue;
    }
    const uint32_t length = c - (256 - kThreshold);
    const uint32_t distance = decode_p() + 1;
    if (length > size - pos) throw SInvalid{"a match runs past the end of the data"};
    copyMatch(pos, distance, length);
    pos += length;
  }
}

// length bytes at pos, each the byte distance before it (runs of a short pattern overlap their source).
void CVeldArchiverDecoder::copyMatch(uint32_t pos, uint32_t distance, uint32_t length) {
  unsigned char* to = m_pDest + pos;
  if (distance > pos) {
    const uint32_t zeros = std::min(distance - pos, length);
    std::memset(to, 0, zeros);
    to += zeros;
    length -= zeros;
  }
  if (length == 0) return;
  if (distance == 1) {
    std::memset(to, to[-1], length);
    return;
  }
  // Pieces of at most distance bytes never overlap their source.
  while (length > 0) {
    const uint32_t piece = std::min(distance, length);
    std::memcpy(to, to - distance, piece);
    to += piece;
    length -= piece;
  }
}

bool CVeldArchiverDecoder::extractCoded() {
  try {
    fillbuf(16);
    decompm();
  } catch (const SInvalid& invalid) {
    m_pError = invalid.reason;
    return false;
  }
  if (VeldCrc16(0, m_pDest, m_uncompressedSize) != m_crc) {
    m_pError = "CRC mismatch";
    return false;
  }
  return true;
}

bool CVeldArchiverDecoder::extract() {
  m_pError = nullptr;
  // The writer stores data that coding would not shrink, with both sizes equal and no other mark. Archives
  // written before it kept to that may hold a coded body that fills the size exactly: a body of equal size is
  // taken as stored when its CRC matches, else decoded below.
  if (m_compressedSize == m_uncompressedSize && VeldCrc16(0, m_pSource, m_compressedSize) == m_crc) {
    std::memcpy(m_pDest, m_pSource, m_compressedSize);
    return true;
  }
  return extractCoded();
}

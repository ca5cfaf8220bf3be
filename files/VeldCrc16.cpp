#include "files/VeldLh5Format.h"

#include <array>

namespace {
// kCrcTables[k][b]: the CRC register after byte b followed by k zero bytes, so that sixteen bytes are folded in
// with sixteen independent look-ups (8 KiB of tables, which stay in the first-level cache).
using CrcTables = std::array<std::array<uint16_t, 256>, 16>;

constexpr CrcTables makeCrcTables() {
  CrcTables tables{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    tables[0][i] = static_cast<uint16_t>(r);
  }
  for (std::size_t k = 1; k < tables.size(); ++k)
    for (unsigned i = 0; i < 256; ++i)
      tables[k][i] = static_cast<uint16_t>(tables[0][tables[k - 1][i] & 0xFF] ^ (tables[k - 1][i] >> 8));
  return tables;
}

constexpr CrcTables kCrcTables = makeCrcTables();
}  // namespace

uint16_t VeldCrc16(uint16_t crc, const unsigned char* data, std::size_t count) {
  const auto& t = kCrcTables;
  for (; count >= 16; count -= 16, data += 16) {
    const unsigned c = crc ^ (data[0] | data[1] << 8);
    crc = static_cast<uint16_t>(t[15][c & 0xFF] ^ t[14][c >> 8] ^ t[13][data[2]] ^ t[12][data[3]] ^ t[11][data[4]] ^
                                t[10][data[5]] ^ t[9][data[6]] ^ t[8][data[7]] ^ t[7][data[8]] ^ t[6][data[9]] ^
                                t[5][data[10]] ^ t[4][data[11]] ^ t[3][data[12]] ^ t[2][data[13]] ^ t[1][data[14]] ^
                                t[0][data[15]]);
  }
  for (std::size_t i = 0; i < count; ++i) crc = static_cast<uint16_t>(t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

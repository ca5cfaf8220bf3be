#include "files/VeldLh5Format.h"

#include <array>

namespace {
constexpr std::array<uint16_t, 256> makeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
    table[i] = static_cast<uint16_t>(r);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();
}  // namespace

uint16_t VeldCrc16(uint16_t crc, const unsigned char* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) crc = static_cast<uint16_t>(kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

#pragma once
// Big-endian numbers as the data image and the editor's files store them. Any thread.

#include <cstdint>

namespace Z6200 {
inline std::uint16_t ReadBE16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

inline std::uint32_t ReadBE32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline void WriteBE16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

inline void WriteBE32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
}  // namespace Z6200

/*
 * Computes a digest in one call. HfcMd5Calc feeds the full 64-byte blocks to Block straight from
 * the caller's data, then builds the padded tail on the stack and feeds that too. Block updates
 * the four state words, which Store32 finally writes out. Load32 and Store32 fix the byte order,
 * so the host's own order does not matter.
 */
#include "platform/HfcMd5.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                            14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                            4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

uint32_t Load32(const unsigned char* p) {
  // Each byte is widened before its shift, since a plain int could overflow at 24 bits. Bytes 01
  // 02 03 04 give 0x04030201.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void Store32(uint32_t v, unsigned char* p) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// s must be 1 to 31, as a shift by 32 is undefined; kShift holds values from 4 to 23.
uint32_t Rotate(uint32_t v, int s) { return (v << s) | (v >> (32 - s)); }

void Block(uint32_t state[4], const unsigned char* block) {
  uint32_t m[16];
  for (int k = 0; k < 16; ++k) m[k] = Load32(block + 4 * k);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f = 0;
    int g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each round reads all 16 words once in its own order: here i = 16, 17, 18 picks words 1, 6,
      // 11.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // The unsigned sums wrap modulo 2^32, as the algorithm requires.
    const uint32_t next = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void HfcMd5Calc(const void* data, std::size_t length, unsigned char* digest, const unsigned char* initial) {
  if (!digest) return;
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  if (initial)
    for (int k = 0; k < 4; ++k) state[k] = Load32(initial + 4 * k);
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Null data counts as empty input, whatever length was passed.
  if (!bytes) length = 0;
  std::size_t done = 0;
  for (; length - done >= 64; done += 64) Block(state, bytes + done);
  // The tail, the 0x80 byte, zeros and the bit length: one block up to 55 tail bytes, two from 56.
  unsigned char tail[128] = {};
  const std::size_t rest = length - done;
  // With no tail bytes the pointer may be null, which memcpy must not receive.
  if (rest) std::memcpy(tail, bytes + done, rest);
  tail[rest] = 0x80;
  const std::size_t tailLength = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(length) * 8;
  // The length goes into the last 8 bytes, low byte first: 3 input bytes are 24 bits, so byte 56
  // is 0x18.
  for (int k = 0; k < 8; ++k) tail[tailLength - 8 + k] = static_cast<unsigned char>(bits >> (8 * k));
  for (std::size_t at = 0; at < tailLength; at += 64) Block(state, tail + at);
  // The digest is written only after all input has been read, so it may overlap data or initial.
  for (int k = 0; k < 4; ++k) Store32(state[k], digest + 4 * k);
}

void HfcMd5CalcFromCString(const char* text, unsigned char* digest, const unsigned char* initial) {
  HfcMd5Calc(text, text ? std::strlen(text) : 0, digest, initial);
}

int HfcMd5ToCString(const unsigned char* digest, char* buffer) {
  static const char kDigits[] = "0123456789abcdef";
  for (int k = 0; k < 16; ++k) {
    // The high half comes first: 0xAF becomes "af".
    buffer[2 * k] = kDigits[digest[k] >> 4];
    buffer[2 * k + 1] = kDigits[digest[k] & 15];
  }
  buffer[32] = 0;
  return 32;
}

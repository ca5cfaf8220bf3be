/*
 * Reverses 32-bit words in place and converts between zero-terminated and length-prefixed strings,
 * byte by byte in the caller's buffers.
 */
#include "platform/HfcBytes.h"

#include <cstring>
#include <utility>

void* HfcSwap32(void* p) {
  auto* b = static_cast<unsigned char*>(p);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  return p;
}

void* HfcSwap32Array(void* p, size_t n) {
  auto* b = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) HfcSwap32(b + 4 * i);
  return p;
}

void HfcMacC2PStringCopy(unsigned char* out, const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  if (length > 255) length = 255;
  out[0] = static_cast<unsigned char>(length);
  if (length) std::memcpy(out + 1, text, length);
}

void HfcMacP2CStringCopy(char* out, const unsigned char* in) {
  size_t length = in[0];  // unsigned: a count of 128..255 is a length, not a negative number
  // The count is read beforehand and memmove allows overlap, so out and in may be the same buffer.
  std::memmove(out, in + 1, length);
  out[length] = '\0';
}

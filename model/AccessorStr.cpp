#include "model/AccessorStr.h"

#include <cstdint>
#include <cstring>

#include "model/TextHelpers.h"

namespace Z6200 {

namespace {
const char* Bytes(const void* data, unsigned offset) { return static_cast<const char*>(data) + offset; }
char* Bytes(void* data, unsigned offset) { return static_cast<char*>(data) + offset; }
// Copies at most cap bytes of a zero-ended text (null counts as empty); returns how many.
size_t CopyText(char* p, const char* text, size_t cap) {
  const size_t n = text == nullptr ? 0 : strnlen(text, cap);
  if (n > 0) std::memcpy(p, text, n);
  return n;
}
bool IsNameByte(char c) { return uint8_t(c) >= 0x20 && uint8_t(c) <= 0x7F; }
}  // namespace

template <unsigned N>
std::string CAccessorStr<N>::Get(const void* data, unsigned offset) const {
  const char* p = Bytes(data, offset);
  unsigned n = 0;
  while (n < N && IsNameByte(p[n])) ++n;
  std::string text(p, n);
  text.resize(N, ' ');
  return makemultisz(text, text);
}

template <unsigned N>
std::string CAccessorStr<N>::Put(void* data, unsigned offset, const char* text) const {
  char* p = Bytes(data, offset);
  const size_t n = CopyText(p, text, N);
  std::memset(p + n, ' ', N - n);
  const std::string stored(p, N);
  return makemultisz(stored, stored);
}

template <unsigned N>
std::string CAccessorStrV<N>::Get(const void* data, unsigned offset) const {
  const char* p = Bytes(data, offset);
  size_t n = N;
  while (n > 0 && p[n - 1] == ' ') --n;
  const std::string text(p, strnlen(p, n));
  return makemultisz(text, text);
}

// An empty text clears the field to spaces, so a saved setting can be emptied again.
template <unsigned N>
std::string CAccessorStrV<N>::Put(void* data, unsigned offset, const char* text) const {
  char* p = Bytes(data, offset);
  std::memset(p, ' ', N);
  const std::string written(p, CopyText(p, text, N));
  return makemultisz(written, written);
}

template <unsigned N>
std::string CAccessorStrVZ<N>::Get(const void* data, unsigned offset) const {
  const char* p = Bytes(data, offset);
  size_t n = N;
  while (n > 0 && (p[n - 1] == '\0' || p[n - 1] == ' ')) --n;
  return std::string(p, n);
}

// An empty text clears the field to zeros, so a saved setting can be emptied again.
template <unsigned N>
std::string CAccessorStrVZ<N>::Put(void* data, unsigned offset, const char* text) const {
  char* p = Bytes(data, offset);
  std::memset(p, 0, N);
  return std::string(p, CopyText(p, text, N));
}

template class CAccessorStr<16>;
template class CAccessorStr<24>;
template class CAccessorStrV<256>;
template class CAccessorStrVZ<32>;
template class CAccessorStrVZ<96>;

}  // namespace Z6200

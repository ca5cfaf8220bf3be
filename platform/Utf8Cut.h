#pragma once
// Cutting text to a byte limit at a character's start: a UTF-8 character of two to four bytes is kept whole or left
// out, never split (a split one is invalid UTF-8 in an alert, a window title and a log line). Bytes that are
// no UTF-8 are cut as plain bytes. Any thread.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The length of the text's longest start of at most max bytes that ends at a character boundary.
inline std::size_t HfcUtf8CutLength(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text.size();
  // The first byte left out may continue a character: the cut moves back to the lead byte, at most three bytes, when
  // that character reaches past the limit (continuation bytes with no such lead are no UTF-8: cut where the limit is).
  std::size_t cut = max;
  while (cut > 0 && max - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  const auto lead = static_cast<unsigned char>(text[cut]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return cut + length > max ? cut : max;
}

inline std::string HfcUtf8Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, HfcUtf8CutLength(text, max)));
}

// Copies at most size - 1 bytes of the text (null: empty) into the buffer, so cut, and terminates it.
inline void HfcUtf8CopyCut(char* buffer, std::size_t size, const char* text) {
  if (buffer == nullptr || size == 0) return;
  const std::size_t length = text != nullptr ? HfcUtf8CutLength(text, size - 1) : 0;
  if (length > 0) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

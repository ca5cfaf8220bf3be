/*
 * Keeps a name as 24 characters padded with spaces, with a terminator at index 24.
 */
#include "model/UserPatternName.h"

#include <algorithm>
#include <cstring>

namespace Z6200 {

std::atomic<CUserPatternName*> CUserPatternNameHolder::theInstance{nullptr};

CUserPatternName::CUserPatternName(const char* text) {
  clear();
  // Copies no terminator, so the spaces from clear remain behind a shorter name.
  if (text != nullptr) std::memcpy(m_text, text, std::min<std::size_t>(std::strlen(text), 24));
}

void CUserPatternName::clear() {
  std::memset(m_text, ' ', 24);
  m_text[24] = '\0';
}

bool CUserPatternName::SetString(const char* text) {
  // Tested before clear, so a rejected text leaves the old name in place.
  if (text == nullptr || *text == '\0') return false;
  clear();
  std::memcpy(m_text, text, std::min<std::size_t>(std::strlen(text), 24));
  return true;
}

}  // namespace Z6200

/*
 * Runs a small state machine on m_length: 0 waits for 0xF0, and any other value is the number of
 * bytes gathered.
 */
#include "host/SysExAssembler.h"

int CSysExAssembler::Feed(std::uint8_t b) {
  // A new start drops an unfinished message.
  if (b == 0xF0) {
    m_bytes[0] = 0xF0;
    m_length = 1;
    return 0;
  }
  if (m_length == 0) return 0;
  if (m_length == kMaxBytes) {  // no room for this byte, not even the closing one
    m_length = 0;
    return 0;
  }
  if (b == 0xF7) {
    m_bytes[std::size_t(m_length++)] = 0xF7;
    const int complete = m_length;
    m_length = 0;
    return complete;
  }
  if (m_length == 1 && b != 0x7E && b != 0x42) {
    m_length = 0;
    return 0;
  }
  m_bytes[std::size_t(m_length++)] = b;
  return 0;
}

#pragma once
// Assembles one source's System Exclusive messages from its bytes as they arrive: a message
// begins at 0xF0, its second byte must be 0x7E or 0x42, and it ends at 0xF7 within 128 bytes;
// anything else is dropped. Other bytes between messages are ignored.

#include <array>
#include <cstdint>

class CSysExAssembler {
public:
  static constexpr int kMaxBytes = 128;

  // The length of the message this byte completed (0xF0 and 0xF7 included), else 0. The message
  // stays in Data() until the next byte.
  int Feed(std::uint8_t b);
  const std::uint8_t* Data() const { return m_bytes.data(); }
  void Reset() { m_length = 0; }

private:
  std::array<std::uint8_t, kMaxBytes> m_bytes{};
  int m_length = 0;
};

#pragma once
// The length of the short MIDI message a status byte begins.

#include <cstdint>

// Bytes the short message begun by status takes on the wire; 0 for a byte that begins none. There
// is no running status: a data byte where a status byte belongs is not a message.
inline unsigned ShortMessageLength(std::uint8_t status) {
  if (status >= 0x80 && status <= 0xBF) return 3;
  if (status >= 0xC0 && status <= 0xDF) return 2;
  if (status >= 0xE0 && status <= 0xEF) return 3;
  switch (status) {
    case 0xF2: return 3;
    case 0xF3: return 2;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF: return 1;
    default: return 0;
  }
}

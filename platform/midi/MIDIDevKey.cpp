/*
 * Builds a key with its own copies of the name and endpoint bytes, independent of the caller's
 * buffers.
 */
#include "platform/midi/MIDIDevKey.h"

MIDIDevKey::MIDIDevKey(eDevType type, const char* displayName, const void* bytes, int count)
    : devType(type), name(displayName ? displayName : "") {
  if (bytes && count > 0) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    inst.assign(first, first + count);
  }
}

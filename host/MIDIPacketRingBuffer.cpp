/*
 * Keeps a start index and a length over fixed slots, so packets are never moved. A returned
 * reference holds its packet only until the slot is written again, and the class does no locking
 * itself.
 */
#include "host/MIDIPacketRingBuffer.h"

#include "platform/ZWTException.h"

const MIDIPacketRingBuffer::Slot& MIDIPacketRingBuffer::Push(std::span<const std::uint8_t> bytes,
                                                             std::uint64_t timeNanos, MidiEndpointRef source) {
  int index = m_start + m_length;
  // One subtraction is enough: start 1000 and length 30 give 1030, which becomes slot 6.
  if (index >= kCapacity) index -= kCapacity;
  Slot& slot = m_slots[std::size_t(index)];
  slot.timeNanos = timeNanos;
  slot.source = source;
  std::size_t length = 0;
  for (std::uint8_t b : bytes) {
    if (b == 0xF8 || length == kSlotBytes) continue;
    slot.data[length++] = b;
  }
  slot.length = std::uint16_t(length);
  // In a full ring the slot just written was the oldest, so the start moves on instead.
  if (m_length < kCapacity)
    ++m_length;
  else
    m_start = m_start + 1 == kCapacity ? 0 : m_start + 1;
  return slot;
}

const MIDIPacketRingBuffer::Slot& MIDIPacketRingBuffer::Front() const {
  if (m_length <= 0) throw ZWTIfNotException("mLength > 0", nullptr);
  return m_slots[std::size_t(m_start)];
}

void MIDIPacketRingBuffer::PopFront() {
  if (m_length <= 0) throw ZWTIfNotException("mLength > 0", nullptr);
  m_start = m_start + 1 == kCapacity ? 0 : m_start + 1;
  --m_length;
}

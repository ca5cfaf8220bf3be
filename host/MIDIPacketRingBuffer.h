#pragma once
// Received packets waiting for System Exclusive assembly: a fixed ring of slots, each one packet
// with its arrival time and the source it came from. Timing clocks are not stored; when the ring
// is full the newest packet takes the oldest one's slot.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/midi/MidiSystem.h"

class MIDIPacketRingBuffer {
public:
  static constexpr int kCapacity = 1024;
  static constexpr std::size_t kSlotBytes = 256;

  struct Slot {
    std::uint64_t timeNanos = 0;
    MidiEndpointRef source = 0;
    std::uint16_t length = 0;
    std::array<std::uint8_t, kSlotBytes> data{};
    std::span<const std::uint8_t> Bytes() const { return {data.data(), length}; }
  };

  MIDIPacketRingBuffer() : m_slots(kCapacity) {}

  // Bytes past the slot's room are left out.
  const Slot& Push(std::span<const std::uint8_t> bytes, std::uint64_t timeNanos, MidiEndpointRef source);
  // Both throw ZWTIfNotException "mLength > 0" on an empty ring.
  const Slot& Front() const;
  void PopFront();

  int Length() const { return m_length; }
  bool Empty() const { return m_length == 0; }

private:
  std::vector<Slot> m_slots;  // allocated once
  int m_start = 0;
  int m_length = 0;
};

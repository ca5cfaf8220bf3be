#pragma once
// A bounded queue of MIDI events that any number of threads push to and one render thread
// drains, without locks: each cell carries a sequence number that tells pushers and the drainer
// whose turn it is. A push into a full queue drops the event.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/component/ComponentInterface.h"

template <std::size_t Capacity>
class CMidiEventQueue {
  static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
  CMidiEventQueue() {
    for (std::size_t i = 0; i < Capacity; ++i) m_cells[i].sequence.store(i, std::memory_order_relaxed);
  }

  // Any thread. False when the queue was full.
  bool Push(const J7ComponentMidiEvent& event) {
    std::size_t position = m_tail.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = m_cells[position & (Capacity - 1)];
      const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
      const std::intptr_t lag = std::intptr_t(sequence) - std::intptr_t(position);
      if (lag == 0) {
        if (m_tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          cell.event = event;
          cell.sequence.store(position + 1, std::memory_order_release);
          return true;
        }
      } else if (lag < 0) {
        return false;
      } else {
        position = m_tail.load(std::memory_order_relaxed);
      }
    }
  }

  // The draining thread only. False when nothing is ready.
  bool Pop(J7ComponentMidiEvent* event) {
    Cell& cell = m_cells[m_head & (Capacity - 1)];
    if (cell.sequence.load(std::memory_order_acquire) != m_head + 1) return false;
    *event = cell.event;
    cell.sequence.store(m_head + Capacity, std::memory_order_release);
    ++m_head;
    return true;
  }

private:
  struct Cell {
    std::atomic<std::size_t> sequence;
    J7ComponentMidiEvent event;
  };
  std::array<Cell, Capacity> m_cells;
  alignas(64) std::atomic<std::size_t> m_tail{0};
  alignas(64) std::size_t m_head = 0;
};

#include "plugin/CMidiFifo.h"

namespace {

// At least two slots: with one, a slot's sequence cannot tell a full ring from an empty one.
int32_t RoundUpToPowerOfTwo(int32_t size) {
  int32_t rounded = 2;
  while (rounded < size && rounded < (1 << 30)) rounded <<= 1;
  return rounded;
}

}  // namespace

CMidiFifo::CMidiFifo(int32_t size)
    : m_slots(new Slot[size_t(RoundUpToPowerOfTwo(size))]),
      m_size(RoundUpToPowerOfTwo(size)),
      m_mask(uint32_t(m_size) - 1) {
  for (int32_t i = 0; i < m_size; ++i) {
    m_slots[i].sequence.store(uint32_t(i), std::memory_order_relaxed);
    m_slots[i].data = {};
  }
}

CMidiFifo::~CMidiFifo() = default;

bool CMidiFifo::Push(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time) {
  uint32_t position = m_writeIndex.load(std::memory_order_relaxed);
  for (;;) {
    Slot& slot = m_slots[position & m_mask];
    uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
    int32_t turn = int32_t(sequence - position);
    if (turn == 0) {
      // The slot is free for this position; claim the position before writing it.
      if (m_writeIndex.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        slot.data = {status, data1, data2, time};
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (turn < 0) {
      return false;  // the consumer has not freed this slot yet: full
    } else {
      position = m_writeIndex.load(std::memory_order_relaxed);
    }
  }
}

bool CMidiFifo::Pop(tagMidiData* out) {
  uint32_t position = m_readIndex.load(std::memory_order_relaxed);
  Slot& slot = m_slots[position & m_mask];
  uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
  if (int32_t(sequence - (position + 1)) < 0)
    return false;  // empty, or a producer has claimed the slot but not finished writing it
  if (out) *out = slot.data;
  m_readIndex.store(position + 1, std::memory_order_relaxed);
  // Hands the slot to the producer one lap ahead.
  slot.sequence.store(position + uint32_t(m_size), std::memory_order_release);
  return true;
}

int32_t CMidiFifo::GetCount() const {
  uint32_t written = m_writeIndex.load(std::memory_order_acquire);
  uint32_t read = m_readIndex.load(std::memory_order_acquire);
  int32_t count = int32_t(written - read);
  return count < 0 ? 0 : (count > m_size ? m_size : count);
}

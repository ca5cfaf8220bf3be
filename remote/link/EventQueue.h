#pragma once
// The time-ordered ring of short messages waiting in the timed output: a fixed array allocated once per open, so
// pushing and popping never allocate. Equal times keep their pushing order. Every operation takes the queue's lock.

#include <cstdint>
#include <memory>

#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class EventQueue {
public:
  struct Event {
    std::int64_t time;     // microseconds
    std::uint8_t data[4];  // bytes beyond the length are zero
    std::uint32_t length;  // 1 to 4
  };

  // Allocates capacity zeroed events and empties the queue; a previous array is released. Any thread.
  bool commit(int capacity);
  void decommit();
  // False when full. Any thread.
  bool push(const Event& event);
  // The earliest event; false when empty. Any thread.
  bool pop(Event* out);
  bool peeknext(std::int64_t* time);
  // Drops every event. Any thread.
  void clear();
  int count();
  int capacity();

private:
  CHfcCriticalSection m_lock;
  std::unique_ptr<Event[]> m_events;
  int m_capacity = 0;
  int m_count = 0;
  int m_tail = 0;  // the slot after the latest event
  int m_head = 0;  // the earliest event
};

}  // namespace Z6200

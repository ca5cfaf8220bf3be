/*
 * Sorts on insertion, so pop and peeknext only look at the slot at m_head. Until commit has given
 * a capacity above zero, push returns false. Both indices wrap at m_capacity, and m_count tells a
 * full ring from an empty one, since m_head equals m_tail in both.
 */
#include "remote/link/EventQueue.h"

#include "remote/link/CriticalSectionLock.h"

namespace Z6200 {

bool EventQueue::commit(int capacity) {
  CCriticalSectionLock lock(m_lock);
  m_capacity = capacity > 0 ? capacity : 0;
  m_events = m_capacity ? std::make_unique<Event[]>(static_cast<std::size_t>(m_capacity)) : nullptr;
  m_head = m_tail = m_count = 0;
  return true;
}

void EventQueue::decommit() {
  CCriticalSectionLock lock(m_lock);
  m_events.reset();
  m_capacity = m_count = m_head = m_tail = 0;
}

bool EventQueue::push(const Event& event) {
  CCriticalSectionLock lock(m_lock);
  if (m_count >= m_capacity) return false;
  // Walk back from the latest event past those later than the new one; they move one slot toward the tail.
  int slot = m_tail;
  for (int i = 0; i < m_count; ++i) {
    const int before = slot == 0 ? m_capacity - 1 : slot - 1;
    // Stopping at an equal time puts the new event behind it: with 10, 20, 30 queued, a new 20
    // moves only the 30.
    if (m_events[before].time <= event.time) break;
    m_events[slot] = m_events[before];
    slot = before;
  }
  m_events[slot] = event;
  m_tail = m_tail + 1 == m_capacity ? 0 : m_tail + 1;
  ++m_count;
  return true;
}

bool EventQueue::pop(Event* out) {
  CCriticalSectionLock lock(m_lock);
  if (m_count == 0) return false;
  *out = m_events[m_head];
  m_head = m_head + 1 == m_capacity ? 0 : m_head + 1;
  --m_count;
  return true;
}

bool EventQueue::peeknext(std::int64_t* time) {
  CCriticalSectionLock lock(m_lock);
  if (m_count == 0) return false;
  *time = m_events[m_head].time;
  return true;
}

void EventQueue::clear() {
  CCriticalSectionLock lock(m_lock);
  // Old contents stay in the slots; push overwrites a slot before pop can reach it.
  m_head = m_tail = m_count = 0;
}

int EventQueue::count() {
  CCriticalSectionLock lock(m_lock);
  return m_count;
}

int EventQueue::capacity() {
  CCriticalSectionLock lock(m_lock);
  return m_capacity;
}

}  // namespace Z6200

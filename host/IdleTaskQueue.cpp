/*
 * Passes task ids, oldest first, from the threads that demand them to the one that pops them,
 * under one mutex.
 */
#include "host/IdleTaskQueue.h"

#include <algorithm>

void CIdleTaskQueue::DemandIdleTask(std::int32_t id) {
  ZWTStMutexLock lock(m_mutex, false);
  // Other ids may be queued again during their own run and then get one more pass.
  if (id >= 1 && id <= 4 && id == m_doing) return;
  if (std::find(m_queue.begin(), m_queue.end(), id) != m_queue.end()) return;
  m_queue.push_back(id);
  // Refused ids have returned by now, so only an id really added wakes the main thread.
  if (m_wake) m_wake();
}

void CIdleTaskQueue::SetWake(std::function<void()> wake) {
  ZWTStMutexLock lock(m_mutex, false);
  m_wake = std::move(wake);
}

std::optional<std::int32_t> CIdleTaskQueue::PopIdleTask() {
  ZWTStMutexLock lock(m_mutex, false);
  if (m_queue.empty()) return std::nullopt;
  const std::int32_t id = m_queue.front();
  m_queue.pop_front();
  return id;
}

void CIdleTaskQueue::SetDoingIdleTaskID(std::int32_t id) {
  ZWTStMutexLock lock(m_mutex, false);
  m_doing = id;
}

std::int32_t CIdleTaskQueue::DoingIdleTaskID() {
  ZWTStMutexLock lock(m_mutex, false);
  return m_doing;
}

CIdleTaskQueue& gIdleTaskQueue() {
  static CIdleTaskQueue queue;
  return queue;
}

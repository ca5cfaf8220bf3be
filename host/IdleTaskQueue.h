#pragma once
// Deferred tasks: notification threads queue task ids and the main thread runs them from its
// idle timer. An id is queued at most once; the alert tasks (1 to 4) are not queued again while
// they run, so an open alert does not ask for itself once more.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ZWTMutex.h"

class CIdleTaskQueue {
public:
  CIdleTaskQueue() : m_mutex(2) {}

  // Any thread.
  void DemandIdleTask(std::int32_t id);
  // Called, on the demanding thread and with the queue's lock held, whenever an id is queued; it must not block.
  // Null: nobody is told (the main thread looks on its own).
  void SetWake(std::function<void()> wake);
  // Main thread: the oldest queued id, taken off the queue.
  std::optional<std::int32_t> PopIdleTask();
  // Main thread, around each task it runs (0: none).
  void SetDoingIdleTaskID(std::int32_t id);
  std::int32_t DoingIdleTaskID();

private:
  ZWTMutex m_mutex;
  std::deque<std::int32_t> m_queue;
  std::int32_t m_doing = 0;
  std::function<void()> m_wake;
};

// The process's queue.
CIdleTaskQueue& gIdleTaskQueue();
inline void DemandIdleTask(std::int32_t id) { gIdleTaskQueue().DemandIdleTask(id); }

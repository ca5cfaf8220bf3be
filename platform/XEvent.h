#pragma once
// Auto-reset event with a millisecond time-out: one Set releases one Wait; a Set with no
// waiter is kept for the next Wait.

#include <pthread.h>

class XEvent {
public:
  static constexpr unsigned kInfinite = 0xFFFFFFFFu;

  XEvent() = default;
  ~XEvent();
  XEvent(const XEvent&) = delete;
  XEvent& operator=(const XEvent&) = delete;

  // Tears down any previous state (pending sets are lost), then creates the lock and condition.
  bool Create();
  int Destroy();  // any number of times; the pthread result of the last destroy

  // Any thread. True when signalled (and the signal is consumed), false on time-out or error.
  // kInfinite waits for ever; 0 only takes a set that is already pending.
  bool Wait(unsigned timeoutMs);
  // Any thread.
  void Set();
  // Any thread.
  bool Reset();

private:
  pthread_mutex_t m_mutex{};
  pthread_cond_t m_cond{};
  bool m_mutexCreated = false;
  bool m_condCreated = false;
  bool m_signalled = false;
};

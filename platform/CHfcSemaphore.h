#pragma once
// A counting semaphore with a timed wait, for applications built on the framework. Any thread may
// wait or signal; the semaphore itself is the synchronisation.

#include <semaphore.h>
#include <time.h>

class CHfcSemaphore {
public:
  // Queueing policy by index: 0 first in first out, 1 fixed priority. POSIX semaphores queue
  // by scheduling priority in both cases; the table is kept for callers that name the policy.
  static constexpr long sm_aiMacPolicies[2] = {0, 1};

  // An index outside 0..1 means 0. A negative count, or a failed creation, leaves no semaphore:
  // every wait and signal then fails.
  CHfcSemaphore(long policy, long initialCount);
  virtual ~CHfcSemaphore();
  CHfcSemaphore(const CHfcSemaphore&) = delete;
  CHfcSemaphore& operator=(const CHfcSemaphore&) = delete;

  // Blocks until the count can be taken; true on success.
  bool Wait();
  // Waits at most ms milliseconds: 0 when taken, -1 on time-out or error (not the bool above).
  int Wait(unsigned long ms);
  // Adds one to the count, waking one waiter.
  bool Signal();

  // The time ms milliseconds after now on the same clock, as the timed wait ends; a time beyond
  // what the clock can count is its last second.
  static timespec Deadline(timespec now, unsigned long ms);

private:
  sem_t m_sem;
  bool m_bValid = false;
};

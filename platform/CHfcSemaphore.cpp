#include "platform/CHfcSemaphore.h"

#include <cerrno>
#include <climits>
#include <ctime>

CHfcSemaphore::CHfcSemaphore(long policy, long initialCount) {
  // Both policies come to the same POSIX semaphore; the index only picks the table entry.
  (void)sm_aiMacPolicies[(policy == 1) ? 1 : 0];
  if (initialCount >= 0 && initialCount <= long(SEM_VALUE_MAX))
    m_bValid = sem_init(&m_sem, 0, unsigned(initialCount)) == 0;
}

CHfcSemaphore::~CHfcSemaphore() {
  if (m_bValid) sem_destroy(&m_sem);
}

bool CHfcSemaphore::Wait() {
  if (!m_bValid) return false;
  int rc;
  while ((rc = sem_wait(&m_sem)) != 0 && errno == EINTR) {
  }
  return rc == 0;
}

int CHfcSemaphore::Wait(unsigned long ms) {
  if (!m_bValid) return -1;
  // Measured on the monotonic clock, so a change of the wall clock neither shortens nor
  // lengthens the wait.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = Deadline(now, ms);
  int rc;
  while ((rc = sem_clockwait(&m_sem, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR) {
  }
  return rc == 0 ? 0 : -1;
}

timespec CHfcSemaphore::Deadline(timespec now, unsigned long ms) {
  const unsigned long seconds = ms / 1000;
  const long nanos = long(ms % 1000) * 1000000L;
  timespec deadline = now;
  if (seconds > static_cast<unsigned long>(LONG_MAX - now.tv_sec - 1)) {
    deadline.tv_sec = LONG_MAX;
    deadline.tv_nsec = 0;
    return deadline;
  }
  deadline.tv_sec += time_t(seconds);
  deadline.tv_nsec += nanos;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_nsec -= 1000000000L;
    ++deadline.tv_sec;
  }
  return deadline;
}

bool CHfcSemaphore::Signal() { return m_bValid && sem_post(&m_sem) == 0; }

#include "platform/XEvent.h"

#include <cerrno>
#include <ctime>

XEvent::~XEvent() { Destroy(); }

bool XEvent::Create() {
  Destroy();
  m_signalled = false;
  if (pthread_mutex_init(&m_mutex, nullptr) != 0) return false;
  m_mutexCreated = true;
  // Time-outs are measured on the monotonic clock so that a change of the wall clock
  // neither cuts a wait short nor stretches it.
  pthread_condattr_t attr;
  if (pthread_condattr_init(&attr) != 0) return false;
  bool ok = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 && pthread_cond_init(&m_cond, &attr) == 0;
  pthread_condattr_destroy(&attr);
  m_condCreated = ok;
  return ok;
}

int XEvent::Destroy() {
  int result = 0;
  if (m_condCreated) result = pthread_cond_destroy(&m_cond);
  if (m_mutexCreated) result = pthread_mutex_destroy(&m_mutex);
  m_condCreated = false;
  m_mutexCreated = false;
  return result;
}

bool XEvent::Wait(unsigned timeoutMs) {
  if (!m_condCreated) return false;
  timespec deadline{};
  if (timeoutMs != kInfinite) {
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    long long nanos = deadline.tv_nsec + static_cast<long long>(timeoutMs % 1000) * 1000000;
    deadline.tv_sec += timeoutMs / 1000 + nanos / 1000000000;
    deadline.tv_nsec = nanos % 1000000000;
  }
  pthread_mutex_lock(&m_mutex);
  // Loop on the flag: a wake-up without a set (spurious, or another waiter took the set
  // first) goes back to waiting until the deadline.
  int result = 0;
  while (!m_signalled && result == 0) {
    if (timeoutMs == kInfinite)
      result = pthread_cond_wait(&m_cond, &m_mutex);
    else
      result = pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
  }
  bool signalled = m_signalled;
  m_signalled = false;
  pthread_mutex_unlock(&m_mutex);
  return signalled;
}

void XEvent::Set() {
  if (!m_condCreated) return;
  pthread_mutex_lock(&m_mutex);
  m_signalled = true;
  pthread_cond_signal(&m_cond);
  pthread_mutex_unlock(&m_mutex);
}

bool XEvent::Reset() {
  if (!m_mutexCreated) return true;
  pthread_mutex_lock(&m_mutex);
  m_signalled = false;
  pthread_mutex_unlock(&m_mutex);
  return true;
}

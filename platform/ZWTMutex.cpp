/*
 * Wraps pthread mutexes and conditions. The guards change the lock state in their constructors and
 * undo it in their destructors, so it is restored on each way out of a scope, exceptions included.
 */
#include "platform/ZWTMutex.h"

#include "platform/BuildVariant.h"
#include "platform/ZWTException.h"

#include <cerrno>

namespace {

int PthreadKind(int type) {
  switch (type) {
    case 1: return PTHREAD_MUTEX_ERRORCHECK;
    case 2: return PTHREAD_MUTEX_RECURSIVE;
    default: return PTHREAD_MUTEX_NORMAL;
  }
}

}  // namespace

ZWTMutex::ZWTMutex(int type) : m_type(type) {
  if (type == 3) {
    pthread_mutex_init(&m_mutex, nullptr);
    return;
  }
  pthread_mutexattr_t attr;
  int result = pthread_mutexattr_init(&attr);
  if (result == 0) result = pthread_mutexattr_settype(&attr, PthreadKind(type));
  if constexpr (kJ7HostBuild) {
    if (result != 0) {
      pthread_mutexattr_destroy(&attr);
      throw ZWTIfNotException("result == 0", nullptr);
    }
  }
  pthread_mutex_init(&m_mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

ZWTMutex::~ZWTMutex() { pthread_mutex_destroy(&m_mutex); }

// When the holder locks again, type 1 returns false, type 2 succeeds and needs one more Unlock,
// and type 0 waits for ever.
bool ZWTMutex::Lock() { return pthread_mutex_lock(&m_mutex) != EDEADLK; }

bool ZWTMutex::Trylock() { return pthread_mutex_trylock(&m_mutex) != EBUSY; }

int ZWTMutex::Unlock() { return pthread_mutex_unlock(&m_mutex); }

ZWTStMutexLock::ZWTStMutexLock(ZWTMutex& mutex, bool tryOnly) : m_mutex(mutex) {
  m_locked = tryOnly ? m_mutex.Trylock() : m_mutex.Lock();
}

ZWTStMutexLock::~ZWTStMutexLock() {
  // After a failed try the mutex belongs to another holder and must not be released here.
  if (m_locked) m_mutex.Unlock();
}

// Gives up one level: a recursive mutex locked twice stays held.
ZWTStMutexUnlock::ZWTStMutexUnlock(ZWTMutex& mutex) : m_mutex(mutex) { m_mutex.Unlock(); }

ZWTStMutexUnlock::~ZWTStMutexUnlock() { m_mutex.Lock(); }

ZWTCondition::ZWTCondition() { pthread_cond_init(&m_cond, nullptr); }

ZWTCondition::~ZWTCondition() { pthread_cond_destroy(&m_cond); }

int ZWTCondition::Signal() { return pthread_cond_signal(&m_cond); }

int ZWTCondition::Broadcast() { return pthread_cond_broadcast(&m_cond); }

// Releases the mutex while asleep and holds it again on return. Wake-ups may be spurious, so
// callers recheck their condition in a loop.
int ZWTCondition::Wait(ZWTMutex& heldMutex) { return pthread_cond_wait(&m_cond, heldMutex.Native()); }

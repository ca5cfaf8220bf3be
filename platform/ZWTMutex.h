#pragma once
// The general mutex of the platform layers with its scope guards, and a condition variable.
// Any thread: each object may be shared between threads exactly as the pthread object it wraps.

#include <pthread.h>

// Type 3: default attributes; 0 normal, 1 error-checking, 2 recursive, any other value normal.
// The host build throws ZWTIfNotException("result == 0") when the attribute cannot be set up.
class ZWTMutex {
public:
  explicit ZWTMutex(int type);
  ~ZWTMutex();
  ZWTMutex(const ZWTMutex&) = delete;
  ZWTMutex& operator=(const ZWTMutex&) = delete;

  bool Lock();     // false only when the lock reports EDEADLK
  bool Trylock();  // false only when the mutex is busy (EBUSY)
  int Unlock();    // the pthread result, 0 on success

  int Type() const { return m_type; }
  pthread_mutex_t* Native() { return &m_mutex; }

private:
  pthread_mutex_t m_mutex;
  int m_type;
};

// Locks (or with tryOnly, tries to lock) for the guard's lifetime.
class ZWTStMutexLock {
public:
  ZWTStMutexLock(ZWTMutex& mutex, bool tryOnly);
  ~ZWTStMutexLock();
  ZWTStMutexLock(const ZWTStMutexLock&) = delete;
  ZWTStMutexLock& operator=(const ZWTStMutexLock&) = delete;

  bool IsLocked() const { return m_locked; }

protected:
  ZWTMutex& m_mutex;
  bool m_locked;
};

class ZWTStMutexTrylock : public ZWTStMutexLock {
public:
  explicit ZWTStMutexTrylock(ZWTMutex& mutex) : ZWTStMutexLock(mutex, true) {}
};

// Releases a held mutex for the guard's lifetime and takes it back at the end.
class ZWTStMutexUnlock {
public:
  explicit ZWTStMutexUnlock(ZWTMutex& mutex);
  ~ZWTStMutexUnlock();
  ZWTStMutexUnlock(const ZWTStMutexUnlock&) = delete;
  ZWTStMutexUnlock& operator=(const ZWTStMutexUnlock&) = delete;

private:
  ZWTMutex& m_mutex;
};

class ZWTCondition {
public:
  ZWTCondition();
  ~ZWTCondition();
  ZWTCondition(const ZWTCondition&) = delete;
  ZWTCondition& operator=(const ZWTCondition&) = delete;

  int Signal();
  int Broadcast();
  int Wait(ZWTMutex& heldMutex);  // the caller holds heldMutex; results are pthread codes

private:
  pthread_cond_t m_cond;
};

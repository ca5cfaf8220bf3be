#pragma once
// The recursive locks of the plug-in. Any thread; each thread that locks must unlock as often.

#include <pthread.h>

// The lock used throughout the plug-in (every section guards its sink list with one).
// Usable from construction to destruction. Lock and Unlock return the pthread result
// (0 on success) while TryLock returns true on success. Virtual, so that a lock with work of
// its own at its release (the model lock) is held through the same guards.
class CHfcCriticalSection {
public:
  CHfcCriticalSection();
  virtual ~CHfcCriticalSection();
  CHfcCriticalSection(const CHfcCriticalSection&) = delete;
  CHfcCriticalSection& operator=(const CHfcCriticalSection&) = delete;

  virtual int Lock();
  virtual int Unlock();
  virtual bool TryLock();

private:
  pthread_mutex_t m_mutex;
};

// Created and destroyed explicitly by its owner; each operation is true when pthread returned 0.
class CHfcMutex {
public:
  CHfcMutex();
  virtual ~CHfcMutex();
  CHfcMutex(const CHfcMutex&) = delete;
  CHfcMutex& operator=(const CHfcMutex&) = delete;

  bool Create();
  bool Destroy();
  bool Lock();
  bool Unlock();

private:
  pthread_mutex_t m_mutex;
  bool m_created = false;
};

// A recursive mutex that its owner creates and then locks and unlocks directly.
class XMutex {
public:
  XMutex() = default;
  ~XMutex();
  XMutex(const XMutex&) = delete;
  XMutex& operator=(const XMutex&) = delete;

  bool Create();
  int Lock() { return pthread_mutex_lock(&m_mutex); }
  int Unlock() { return pthread_mutex_unlock(&m_mutex); }
  bool IsCreated() const { return m_created; }

private:
  pthread_mutex_t m_mutex{};
  bool m_created = false;
};

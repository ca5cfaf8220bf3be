/*
 * Wraps recursive pthread mutexes in classes that differ in lifetime: one mutex lives as long as
 * its object, the others begin with Create. They share one initialiser, and a flag tells the
 * explicitly created kinds whether there is a mutex to destroy.
 */
#include "platform/CHfcCriticalSection.h"

#include <cstring>

namespace {

int InitRecursive(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attr;
  int result = pthread_mutexattr_init(&attr);
  if (result != 0) return result;
  result = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  if (result == 0) result = pthread_mutex_init(mutex, &attr);
  // The attributes are needed only during initialisation; destroying them does not affect the
  // mutex.
  pthread_mutexattr_destroy(&attr);
  return result;
}

}  // namespace

CHfcCriticalSection::CHfcCriticalSection() { InitRecursive(&m_mutex); }

CHfcCriticalSection::~CHfcCriticalSection() { pthread_mutex_destroy(&m_mutex); }

int CHfcCriticalSection::Lock() { return pthread_mutex_lock(&m_mutex); }

int CHfcCriticalSection::Unlock() { return pthread_mutex_unlock(&m_mutex); }

bool CHfcCriticalSection::TryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

CHfcMutex::CHfcMutex() { std::memset(&m_mutex, 0, sizeof m_mutex); }

// The owner destroys the mutex with Destroy; one still created here is released so
// that a forgotten Destroy does not leak it.
CHfcMutex::~CHfcMutex() {
  if (m_created) pthread_mutex_destroy(&m_mutex);
}

bool CHfcMutex::Create() {
  if (m_created) return true;
  m_created = InitRecursive(&m_mutex) == 0;
  return m_created;
}

bool CHfcMutex::Destroy() {
  if (!m_created) return false;
  // Cleared first, so the destructor does not destroy the mutex a second time even if this call
  // reports an error.
  m_created = false;
  return pthread_mutex_destroy(&m_mutex) == 0;
}

bool CHfcMutex::Lock() { return pthread_mutex_lock(&m_mutex) == 0; }

bool CHfcMutex::Unlock() { return pthread_mutex_unlock(&m_mutex) == 0; }

XMutex::~XMutex() {
  if (m_created) pthread_mutex_destroy(&m_mutex);
}

bool XMutex::Create() {
  // Unlike CHfcMutex, a second Create replaces the mutex, so no thread may hold it or wait on it
  // then.
  if (m_created) pthread_mutex_destroy(&m_mutex);
  m_created = InitRecursive(&m_mutex) == 0;
  return m_created;
}

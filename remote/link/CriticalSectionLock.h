/*
 * Ties the unlock to the destructor, so early returns release the lock too; the section is held by
 * reference and must outlive the guard.
 */
#pragma once
// Holds a CHfcCriticalSection for a scope.

#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class CCriticalSectionLock {
public:
  explicit CCriticalSectionLock(CHfcCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
  ~CCriticalSectionLock() { m_lock.Unlock(); }
  CCriticalSectionLock(const CCriticalSectionLock&) = delete;
  CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
  CHfcCriticalSection& m_lock;
};

}  // namespace Z6200

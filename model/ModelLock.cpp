#include "model/ModelLock.h"

#include <utility>

namespace Z6200 {

void CModelLock::Acquired() {
  if (m_depth++ == 0) m_owner.store(std::this_thread::get_id());
}

int CModelLock::Lock() {
  const int result = CHfcCriticalSection::Lock();
  if (result == 0) Acquired();
  return result;
}

bool CModelLock::TryLock() {
  if (!CHfcCriticalSection::TryLock()) return false;
  Acquired();
  return true;
}

int CModelLock::Unlock() {
  std::vector<std::function<void()>> work;
  if (HeldByCaller() && --m_depth == 0) {
    m_owner.store(std::thread::id());
    work.swap(m_deferred);
  }
  const int result = CHfcCriticalSection::Unlock();
  for (std::function<void()>& item : work) {
    try {
      item();
    } catch (...) {
      // Runs inside a guard's release: a send that failed to start must not end the program.
    }
  }
  return result;
}

void CModelLock::RunUnlocked(std::function<void()> work) {
  if (HeldByCaller())
    m_deferred.push_back(std::move(work));
  else
    work();
}

}  // namespace Z6200

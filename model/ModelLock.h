#pragma once
// The model lock of one remote synthesizer (HostProxy.h): recursive, and never held while its
// holder waits for the link. A send waits for the MIDI system, whose read thread may itself be
// waiting for this lock to hand over a received change before the system gets to the send; so a
// send asked for under the lock is kept here and made by the same thread right after its
// outermost Unlock, in the order asked for.

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class CModelLock final : public CHfcCriticalSection {
public:
  int Lock() override;
  int Unlock() override;
  bool TryLock() override;

  // Any thread: whether the calling thread holds the lock.
  bool HeldByCaller() const { return m_owner.load() == std::this_thread::get_id(); }
  // Any thread: whether the calling thread holds the lock and has work waiting for its release;
  // what the thread sends now belongs behind that work.
  bool DeferredByCaller() const { return HeldByCaller() && !m_deferred.empty(); }
  // Any thread. Runs work now when the calling thread does not hold the lock; otherwise once the
  // thread's outermost Unlock has released it, on that thread, after the work deferred before.
  void RunUnlocked(std::function<void()> work);

private:
  void Acquired();  // lock just taken

  std::atomic<std::thread::id> m_owner{};
  unsigned m_depth = 0;                           // the holder's
  std::vector<std::function<void()>> m_deferred;  // the holder's
};

}  // namespace Z6200

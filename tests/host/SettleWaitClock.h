#pragma once
// A wait clock for the host's tests: instead of watching the time, a wait lets the virtual MIDI
// system deliver everything queued so far (the request, the simulated controller's reply and its
// arrival at the host) and then ends: a reply that has not come by then never comes, which is
// what a time-out means. Records the time-out of every wait.

#include <mutex>
#include <utility>
#include <vector>

#include "host/HostWaitClock.h"
#include "platform/midi/VirtualMidiSystem.h"

class CSettleWaitClock : public IHostWaitClock {
public:
  explicit CSettleWaitClock(CVirtualMidiSystem& system) : m_system(system) {}

  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable&, const std::function<bool()>& done,
               std::uint64_t timeoutMicros) override {
    {
      std::lock_guard record(m_lock);
      m_waits.push_back(timeoutMicros);
    }
    lock.unlock();
    m_system.Flush();
    lock.lock();
    return done();
  }

  std::vector<std::uint64_t> TakeWaits() {
    std::lock_guard record(m_lock);
    return std::exchange(m_waits, {});
  }

private:
  CVirtualMidiSystem& m_system;
  std::mutex m_lock;
  std::vector<std::uint64_t> m_waits;
};

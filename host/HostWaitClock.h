#pragma once
// How the host's exchanges and searches wait for controller replies: up to a time-out, woken as
// soon as the reply's condition holds. Tests give a clock that lets the MIDI system settle
// instead of watching wall-clock time.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class IHostWaitClock {
public:
  virtual ~IHostWaitClock() = default;
  // The lock is held on entry and on return. True when done() held before the time-out.
  virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                       const std::function<bool()>& done, std::uint64_t timeoutMicros) = 0;
};

class CSteadyWaitClock : public IHostWaitClock {
public:
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, const std::function<bool()>& done,
               std::uint64_t timeoutMicros) override {
    return wake.wait_for(lock, std::chrono::microseconds(timeoutMicros), done);
  }
};

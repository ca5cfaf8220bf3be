/*
 * Implements the host clock on std::chrono::steady_clock, which never runs backwards, so
 * differences between two readings can be used as durations.
 */
#include "host/audio/HostClock.h"

#include <chrono>
#include <thread>

namespace {

class CSystemHostClock : public IHostClock {
public:
  std::uint64_t NowNanoseconds() const override {
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  void SleepMicroseconds(std::uint64_t microseconds) override {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }
};

}  // namespace

IHostClock& SystemHostClock() {
  // Created on the first call and shared by all callers.
  static CSystemHostClock clock;
  return clock;
}

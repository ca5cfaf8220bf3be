#pragma once
// The host's clocks: the microsecond clock of its waits and start time, the nanosecond host
// time of its load meter, and the sleep between polls. Tests hand in a clock whose sleeps move
// its time, so that no wait depends on the wall clock.

#include <cstdint>

class IHostClock {
public:
  virtual ~IHostClock() = default;
  // Any thread. Monotonic.
  virtual std::uint64_t NowNanoseconds() const = 0;
  std::uint64_t NowMicroseconds() const { return NowNanoseconds() / 1000; }
  // Calling thread.
  virtual void SleepMicroseconds(std::uint64_t microseconds) = 0;
};

// The monotonic system clock.
IHostClock& SystemHostClock();

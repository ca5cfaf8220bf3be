#pragma once
// A test's wait for a condition it can only poll (what another process draws, what a thread of the code under test
// leaves). The bound only guards against a hang: no machine, however slow or loaded, comes near it. The poll is quick
// at first and grows sparser as the wait goes on, so that a long wait (a transfer on a busy two-core machine) leaves
// the processor to what it waits for rather than to the polling, whose condition may be costly (a whole chunk made,
// a window tree read from the X server).

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

inline constexpr std::chrono::minutes kPollPatience{5};

// True once done() holds; false only when it still does not once the bound has passed.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration bound = kPollPatience) {
  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > bound) return false;
    // An eighth of the time waited so far: a wait stretched by the machine's load costs at most an eighth more.
    std::this_thread::sleep_for(std::clamp<std::chrono::steady_clock::duration>(waited / 8, 5ms, 100ms));
  }
  return true;
}

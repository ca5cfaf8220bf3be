// The counting semaphore: counts, blocking, the timed wait's two results, and a semaphore that
// could not be made.

#include "platform/CHfcSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST(Semaphore, CountOneLetsOneWaiterThroughAndBlocksTheNextUntilASignal) {
  CHfcSemaphore sem(0, 1);
  EXPECT_TRUE(sem.Wait());
  std::atomic<bool> through{false};
  std::thread waiter([&] {
    EXPECT_TRUE(sem.Wait());
    through = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(through.load());
  EXPECT_TRUE(sem.Signal());
  waiter.join();
  EXPECT_TRUE(through.load());
}

// No upper bound on any time here: a loaded machine may stall a thread for seconds. How long a
// timed wait lasts is the deadline's arithmetic, tested on its own below.
TEST(Semaphore, TimedWaitAnswersZeroWhenTakenAndMinusOneOnTimeOut) {
  for (long policy : {0L, 1L, 5L, -3L}) {
    CHfcSemaphore sem(policy, 0);
    EXPECT_EQ(sem.Wait(0ul), -1) << policy;
    EXPECT_TRUE(sem.Signal());
    EXPECT_TRUE(sem.Signal());
    EXPECT_EQ(sem.Wait(0ul), 0);
    EXPECT_EQ(sem.Wait(10ul), 0);
    EXPECT_EQ(sem.Wait(0ul), -1);
  }

  CHfcSemaphore sem(0, 0);
  auto start = Clock::now();
  EXPECT_EQ(sem.Wait(1500ul), -1);
  EXPECT_GE(MsSince(start), 1500);

  // A signal during a timed wait ends it: taken (0), not timed out, long before the ten minutes.
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sem.Signal();
  });
  EXPECT_EQ(sem.Wait(600000ul), 0);
  signaller.join();

  // A very long time-out is not wrapped into one in the past.
  sem.Signal();
  EXPECT_EQ(sem.Wait(~0ul), 0);
}

TEST(Semaphore, TheDeadlineCarriesNanosecondsAndEndsAtTheClocksLastSecond) {
  struct Case {
    timespec now;
    unsigned long ms;
    timespec deadline;
  } cases[] = {
      {{10, 0}, 0, {10, 0}},
      {{10, 999000000}, 1, {11, 0}},
      {{10, 500000000}, 1500, {12, 0}},
      {{10, 999999999}, 999, {11, 998999999}},
      {{10, 0}, 86400000, {86410, 0}},
      {{10, 0}, ~0ul, {10 + long(~0ul / 1000), long(~0ul % 1000) * 1000000}},
      {{LONG_MAX - 100, 0}, ~0ul, {LONG_MAX, 0}},
      {{LONG_MAX - 5, 0}, 10000, {LONG_MAX, 0}},
      {{LONG_MAX - 5, 500000000}, 4000, {LONG_MAX - 1, 500000000}},
  };
  for (const Case& c : cases) {
    const timespec d = CHfcSemaphore::Deadline(c.now, c.ms);
    EXPECT_EQ(d.tv_sec, c.deadline.tv_sec) << c.now.tv_sec << " + " << c.ms;
    EXPECT_EQ(d.tv_nsec, c.deadline.tv_nsec) << c.now.tv_sec << " + " << c.ms;
  }
}

TEST(Semaphore, ANegativeInitialCountMakesNoSemaphoreAndEveryCallFails) {
  CHfcSemaphore sem(0, -1);
  EXPECT_FALSE(sem.Signal());
  EXPECT_FALSE(sem.Wait());
  EXPECT_EQ(sem.Wait(10ul), -1);
}

}  // namespace

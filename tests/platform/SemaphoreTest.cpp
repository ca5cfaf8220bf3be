// The counting semaphore: counts, blocking, the timed wait's two results, and a semaphore that
// could not be made.

#include "platform/CHfcSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST(Semaphore, TimedWaitAnswersZeroWhenTakenAndMinusOneOnTimeOut) {
  for (long policy : {0L, 1L, 5L, -3L}) {
    CHfcSemaphore sem(policy, 0);
    auto start = Clock::now();
    EXPECT_EQ(sem.Wait(0ul), -1) << policy;
    EXPECT_LT(MsSince(start), 100) << "Wait(0) returns at once";
    EXPECT_TRUE(sem.Signal());
    EXPECT_TRUE(sem.Signal());
    EXPECT_EQ(sem.Wait(0ul), 0);
    EXPECT_EQ(sem.Wait(10ul), 0);
    EXPECT_EQ(sem.Wait(0ul), -1);
  }

  CHfcSemaphore sem(0, 0);
  auto start = Clock::now();
  EXPECT_EQ(sem.Wait(1500ul), -1);
  const long waited = MsSince(start);
  EXPECT_GE(waited, 1500);
  EXPECT_LT(waited, 2500);

  // A signal during a timed wait ends it early.
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sem.Signal();
  });
  start = Clock::now();
  EXPECT_EQ(sem.Wait(5000ul), 0);
  EXPECT_LT(MsSince(start), 2000);
  signaller.join();

  // A very long time-out is not wrapped into one in the past.
  sem.Signal();
  EXPECT_EQ(sem.Wait(~0ul), 0);
}

TEST(Semaphore, ANegativeInitialCountMakesNoSemaphoreAndEveryCallFails) {
  CHfcSemaphore sem(0, -1);
  EXPECT_FALSE(sem.Signal());
  EXPECT_FALSE(sem.Wait());
  EXPECT_EQ(sem.Wait(10ul), -1);
}

}  // namespace

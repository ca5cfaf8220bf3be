#include "platform/LoopWake.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono;

namespace {

// Passes of the loop until the wake's handler ran, as the loop would sleep for them: no
// timer limits the wait, only the guard against a hang does.
bool RunUntilHandled(RunLoop& loop, const int& runs, int expected) {
  for (int pass = 0; pass < 100 && runs < expected; ++pass) loop.RunOnce(seconds(20));
  return runs == expected;
}

}  // namespace

TEST(LoopWake, ARaiseFromAnotherThreadWakesALoopThatWaitsForNothingElse) {
  CManualClock clock;
  RunLoop loop(&clock);
  CLoopWake wake;
  int runs = 0;
  ASSERT_TRUE(wake.Attach(loop, milliseconds(0), [&] { ++runs; }));
  EXPECT_FALSE(loop.NextTimerDue());
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 0);
  std::thread([&] { wake.Raise(); }).join();
  EXPECT_TRUE(RunUntilHandled(loop, runs, 1));
  // Raises before the loop looks are taken by one run.
  std::thread([&] {
    for (int i = 0; i < 5; ++i) wake.Raise();
  }).join();
  EXPECT_TRUE(RunUntilHandled(loop, runs, 2));
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(loop.NextTimerDue());
}

TEST(LoopWake, RunsAreAnIntervalApartAndRaisesMeanwhileWaitForTheNextOne) {
  CManualClock clock;
  RunLoop loop(&clock);
  CLoopWake wake;
  int runs = 0;
  ASSERT_TRUE(wake.Attach(loop, milliseconds(20), [&] { ++runs; }));
  const auto start = clock.Now();
  wake.Raise();
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 1) << "the first raise runs at once";
  clock.Advance(milliseconds(5));
  wake.Raise();
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(loop.NextTimerDue());
  EXPECT_EQ(*loop.NextTimerDue(), start + milliseconds(20));
  wake.Raise();
  clock.Advance(milliseconds(14));
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 1);
  clock.Advance(milliseconds(1));
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 2) << "one run for the raises of the interval";
  EXPECT_FALSE(loop.NextTimerDue());
  // After a quiet interval a raise runs at once again.
  clock.Advance(milliseconds(50));
  wake.Raise();
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 3);
}

TEST(LoopWake, ARaiseBeforeAttachRunsThenAndNoneAfterDetach) {
  CManualClock clock;
  RunLoop loop(&clock);
  CLoopWake wake;
  int runs = 0;
  wake.Raise();
  ASSERT_TRUE(wake.Attach(loop, milliseconds(20), [&] { ++runs; }));
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 1);
  clock.Advance(milliseconds(1));
  wake.Raise();
  loop.RunUntilIdle();
  ASSERT_TRUE(loop.NextTimerDue()) << "a run waits for its interval";
  wake.Detach();
  EXPECT_FALSE(loop.NextTimerDue());
  wake.Raise();
  clock.Advance(milliseconds(100));
  loop.RunUntilIdle();
  EXPECT_EQ(runs, 1);
}

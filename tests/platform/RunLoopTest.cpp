/*
 * Exercises the run loop's ownership, posted calls, timers, descriptor watches, nesting and
 * shutdown. Callbacks run on the thread that created the loop, inside one of its run calls, so the
 * tests change plain locals from them and use atomics where threads meet. Timer tests that count
 * exact ticks move a manual clock and then run the loop until idle; the others use real time and
 * end by Quit.
 */
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

TEST(RunLoop, OwnsTheThreadThatCreatedIt) {
  EXPECT_EQ(RunLoop::Current(), nullptr);
  {
    RunLoop loop;
    EXPECT_EQ(RunLoop::Current(), &loop);
    EXPECT_TRUE(loop.IsOwnerThread());
    std::thread([&] {
      EXPECT_FALSE(loop.IsOwnerThread());
      EXPECT_EQ(RunLoop::Current(), nullptr);
    }).join();
  }
  EXPECT_EQ(RunLoop::Current(), nullptr);
}

TEST(RunLoop, PostedCallsFromManyThreadsRunOnTheOwnerInEachThreadsOrder) {
  RunLoop loop;
  constexpr int kThreads = 4, kEach = 2000;
  // Filled only by posted calls, which all run on the owner thread, so the inner vectors need no
  // lock.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> total{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        loop.Post([&, t, i] {
          EXPECT_TRUE(loop.IsOwnerThread());
          seen[t].push_back(i);
          ++total;
        });
    });
  loop.RunUntil([&] { return total == kThreads * kEach; });
  for (auto& p : posters) p.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t{kEach});
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

// The steps add up to 0, 99, 100, 150, 200, 550, 649 and 650 ms. The jump to 550 passes several
// periods but gives one tick, and the next is due a full period after that late tick, at 650
// rather than 600.
TEST(RunLoop, TimerTicksFirstAfterOnePeriodAndDoesNotMakeUpMissedTicks) {
  CManualClock clock;
  RunLoop loop(&clock);
  int ticks = 0;
  auto id = loop.AddTimer(milliseconds(100), [&] { ++ticks; });
  struct Step {
    int advanceMs;
    int ticksAfter;
  };
  for (Step s :
       {Step{0, 0}, Step{99, 0}, Step{1, 1}, Step{50, 1}, Step{50, 2}, Step{350, 3}, Step{99, 3}, Step{1, 4}}) {
    clock.Advance(milliseconds(s.advanceMs));
    loop.RunUntilIdle();
    EXPECT_EQ(ticks, s.ticksAfter) << "after +" << s.advanceMs;
  }
  EXPECT_TRUE(loop.RemoveTimer(id));
  EXPECT_FALSE(loop.RemoveTimer(id));
  clock.Advance(milliseconds(1000));
  loop.RunUntilIdle();
  EXPECT_EQ(ticks, 4);
}

TEST(RunLoop, TimerCanRemoveItselfAndIsNotReenteredByANestedRun) {
  CManualClock clock;
  RunLoop loop(&clock);
  int ticks = 0, other = 0;
  RunLoop::TimerId self = 0;
  loop.AddTimer(milliseconds(10), [&] { ++other; });
  // The callback reads self by reference when it runs, by which time the assignment has stored the
  // id.
  self = loop.AddTimer(milliseconds(10), [&] {
    ++ticks;
    clock.Advance(milliseconds(10));
    loop.RunUntilIdle();  // nested: the other timer ticks, this one does not re-enter
    loop.RemoveTimer(self);
  });
  clock.Advance(milliseconds(10));
  loop.RunUntilIdle();
  EXPECT_EQ(ticks, 1);
  // One tick at 10 ms before the self-removing timer runs, and one at 20 ms from the nested run.
  EXPECT_EQ(other, 2);
  clock.Advance(milliseconds(10));
  loop.RunUntilIdle();
  EXPECT_EQ(ticks, 1);
}

TEST(RunLoop, RealClockTimerWakesABlockedRun) {
  RunLoop loop;
  auto start = steady_clock::now();
  int ticks = 0;
  loop.AddTimer(milliseconds(20), [&] {
    if (++ticks == 2) loop.Quit();
  });
  loop.Run();
  // The first tick comes one period after the timer is added, so the second cannot come before 2 x
  // 20 ms.
  EXPECT_GE(steady_clock::now() - start, milliseconds(40));
}

TEST(RunLoop, WatchReportsAReadableDescriptorUntilRemoved) {
  RunLoop loop;
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  std::string got;
  auto id = loop.AddWatch(fds[0], POLLIN, [&](short revents) {
    EXPECT_TRUE(revents & POLLIN);
    char buffer[16];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
  });
  // The pipe is still empty, so with no time-out given the call returns false without running the
  // watch.
  EXPECT_FALSE(loop.RunOnce());
  std::thread writer([&] { ASSERT_EQ(write(fds[1], "abc", 3), 3); });
  EXPECT_TRUE(loop.RunOnce(milliseconds(5000)));  // wakes when the byte arrives
  writer.join();
  EXPECT_EQ(got, "abc");
  EXPECT_TRUE(loop.RemoveWatch(id));
  // This byte stays unread and keeps the descriptor readable, so the false that follows shows the
  // removed watch is no longer served.
  ASSERT_EQ(write(fds[1], "d", 1), 1);
  EXPECT_FALSE(loop.RunOnce());
  EXPECT_FALSE(loop.RemoveWatch(id));
  close(fds[0]);
  close(fds[1]);
}

// A modal loop inside a posted call keeps running later posted calls (in order) and timers;
// Quit ends only the innermost run.
TEST(RunLoop, NestedRunKeepsPostedCallsAndTimersGoing) {
  RunLoop loop;
  std::vector<std::string> log;
  loop.Post([&] {
    log.push_back("modal begins");
    EXPECT_EQ(loop.Depth(), 1);
    auto timer = loop.AddTimer(milliseconds(5), [&] {
      log.push_back("tick");
      loop.Quit();
    });
    // The second and third calls are already queued when this inner run starts, so it runs them
    // before the 5 ms tick quits it.
    loop.Run();
    loop.RemoveTimer(timer);
    EXPECT_EQ(loop.Depth(), 1);
    log.push_back("modal ends");
    // The timer's Quit ended only the inner run; without this one the outer Run would not return.
    loop.Quit();
  });
  loop.Post([&] { log.push_back("second"); });
  loop.Post([&] { log.push_back("third"); });
  loop.Run();
  const std::vector<std::string> expected{"modal begins", "second", "third", "tick", "modal ends"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(loop.Depth(), 0);
}

TEST(RunLoop, QuitFromAnotherThreadEndsTheRun) {
  RunLoop loop;
  loop.Quit();  // no run in progress: nothing to end, nothing remembered
  // The quit is asked for once the run is under way: one asked for before it would end nothing.
  std::atomic<bool> running{false};
  // A posted call runs only within a run, so the flag proves that Run has begun.
  loop.Post([&] { running = true; });
  std::thread quitter([&] {
    while (!running) std::this_thread::yield();
    loop.Quit();
  });
  loop.Run();
  quitter.join();
}

TEST(RunLoop, DestroyingTheLoopDropsCallsThatNeverRan) {
  auto token = std::make_shared<int>(0);
  bool ran = false;
  {
    RunLoop loop;
    loop.Post([token, &ran] { ran = true; });
    // One reference is the local token, the other the copy held by the queued call.
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(token.use_count(), 1);
}

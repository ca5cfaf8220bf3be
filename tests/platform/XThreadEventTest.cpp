#include "platform/XEvent.h"
#include "platform/XThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono;

TEST(XEvent, ASetWithoutWaiterIsKeptForOneWait) {
  XEvent e;
  ASSERT_TRUE(e.Create());
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  e.Set();  // sets do not count up
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Reset());
  EXPECT_FALSE(e.Wait(0));
}

TEST(XEvent, TimesOutAfterRoughlyTheTimeout) {
  XEvent e;
  ASSERT_TRUE(e.Create());
  auto start = steady_clock::now();
  EXPECT_FALSE(e.Wait(30));
  EXPECT_GE(steady_clock::now() - start, milliseconds(30));
  EXPECT_FALSE(e.Wait(1));
}

TEST(XEvent, CreateDropsAPendingSetAndDestroyIsRepeatable) {
  XEvent e;
  EXPECT_FALSE(e.Wait(0));  // not created: fails instead of touching an uninitialised lock
  ASSERT_TRUE(e.Create());
  e.Set();
  ASSERT_TRUE(e.Create());
  EXPECT_FALSE(e.Wait(0));
  EXPECT_EQ(e.Destroy(), 0);
  EXPECT_EQ(e.Destroy(), 0);
}

TEST(XEvent, InfiniteWaitReturnsWhenSetFromAnotherThread) {
  XEvent e;
  ASSERT_TRUE(e.Create());
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(20));
    e.Set();
  });
  EXPECT_TRUE(e.Wait(XEvent::kInfinite));
  setter.join();
}

// Two threads hand a token back and forth: a lost wake-up hangs, a doubled one breaks the count.
TEST(XEvent, PingPongLosesNoSet) {
  XEvent ping, pong;
  ASSERT_TRUE(ping.Create());
  ASSERT_TRUE(pong.Create());
  constexpr int kRounds = 5000;
  int counter = 0;
  std::thread other([&] {
    for (int i = 0; i < kRounds; ++i) {
      ASSERT_TRUE(ping.Wait(XEvent::kInfinite));
      ++counter;
      pong.Set();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    ping.Set();
    ASSERT_TRUE(pong.Wait(10000));
    EXPECT_EQ(counter, i + 1);
  }
  other.join();
}

// One set releases exactly one of several waiters; the others go on waiting until they get a set of their own.
TEST(XEvent, OneSetReleasesOneWaiter) {
  XEvent e;
  ASSERT_TRUE(e.Create());
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      if (e.Wait(XEvent::kInfinite)) ++released;
    });
  e.Set();
  while (released < 1) std::this_thread::yield();
  // A second release would show within this time on most runs; a slow machine can only hide it, never fail.
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(released, 1);
  while (released < 4) {
    e.Set();
    std::this_thread::yield();
  }
  for (auto& t : waiters) t.join();
}

namespace {

struct StepProc : IXThreadProc {
  std::atomic<bool>* firstDone;
  bool sawFirstDone = false;
  intptr_t tag;
  StepProc(std::atomic<bool>* done, intptr_t t) : firstDone(done), tag(t) {}
  void* ThreadProc() override {
    if (tag == 1) {
      std::this_thread::sleep_for(milliseconds(30));
      *firstDone = true;
    } else {
      sawFirstDone = *firstDone;
    }
    return reinterpret_cast<void*>(tag);
  }
};

}  // namespace

TEST(XThread, RunJoinsThePreviousThreadFirst) {
  std::atomic<bool> firstDone{false};
  StepProc first(&firstDone, 1), second(&firstDone, 2);
  XThread thread;
  EXPECT_FALSE(thread.HasThread());
  EXPECT_FALSE(thread.IsCurrent());
  ASSERT_TRUE(thread.Run(&first));
  ASSERT_TRUE(thread.Run(&second));
  EXPECT_EQ(thread.Join(), reinterpret_cast<void*>(2));
  EXPECT_TRUE(second.sawFirstDone);
  EXPECT_FALSE(thread.HasThread());
  EXPECT_EQ(thread.Join(), nullptr);
}

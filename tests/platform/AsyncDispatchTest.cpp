/*
 * Drives an event and timer dispatcher through a RunLoop on a manual clock, so order and timing
 * are checked without sleeping. Handlers append strings to a log, and the tests compare that log,
 * or its length, with the expected sequence. An event sent on the owner thread with a false last
 * argument reaches its handler before NotifyEvent returns. An event sent from another thread, or
 * with true, waits in a queue until the loop runs. Timers likewise tick only while the loop runs
 * after the clock has moved.
 */
#include "platform/AsyncDispatch.h"
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

// Records "<name><id>:<param>" per event and "<name>t<id>" per timer tick; an optional hook
// runs inside OnAsyncEvent.
struct Handler : IAsyncDispatchHandler {
  std::string name;
  std::vector<std::string>* log;
  std::function<void(long, long)> hook;
  Handler(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void OnAsyncTimer(long id) override { log->push_back(name + "t" + std::to_string(id)); }
  void OnAsyncEvent(long id, long param) override {
    log->push_back(name + std::to_string(id) + ":" + std::to_string(param));
    // The hook runs after the event is logged, so anything a nested run logs comes after this
    // event's own entry.
    if (hook) hook(id, param);
  }
};

// Member order matters: the loop needs the clock, and AsyncDispatchCreate needs a loop already
// present on this thread. Destruction goes in reverse, so the dispatcher dies before the loop.
class Dispatch : public ::testing::Test {
protected:
  CManualClock clock;
  RunLoop loop{&clock};
  std::unique_ptr<IAsyncDispatch> dispatch{AsyncDispatchCreate()};
  std::vector<std::string> log;
  Handler h{"H", &log};
  Handler g{"G", &log};

  void Tick(int ms) {
    clock.Advance(milliseconds(ms));
    loop.RunUntilIdle();
  }
  // Joining before returning means the worker's calls are complete and their queue order is
  // settled before the test goes on.
  void FromWorker(const std::function<void()>& fn) { std::thread(fn).join(); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(DispatchCreate, NeedsARunLoopOnTheCallingThread) {
  // The new thread has no RunLoop of its own, so creation returns null there.
  std::thread([] { EXPECT_EQ(AsyncDispatchCreate(), nullptr); }).join();
}

TEST_F(Dispatch, OwnerThreadCallsInlineUnlessForcedToQueue) {
  dispatch->NotifyEvent(&h, 1, 10, false);
  EXPECT_EQ(log, (Log{"H1:10"}));  // before NotifyEvent returned
  dispatch->NotifyEvent(&h, 2, 20, true);
  // The false flag gives an inline call only on the owner thread; from a worker the event is
  // queued between H2 and H4.
  FromWorker([&] { dispatch->NotifyEvent(&g, 3, 30, false); });
  dispatch->NotifyEvent(&h, 4, 40, true);
  EXPECT_EQ(log.size(), 1u);
  loop.RunUntilIdle();
  EXPECT_EQ(log, (Log{"H1:10", "H2:20", "G3:30", "H4:40"}));
}

// The first wake-up drains every queued record; the later wake-ups find the queue empty.
TEST_F(Dispatch, FirstWakeUpRunsEveryRecordQueuedSoFar) {
  FromWorker([&] {
    dispatch->NotifyEvent(&h, 1, 0, false);
    // This call enters the loop after the wake-up for record 1 but before records 2 and 3 are
    // queued, yet it is logged last.
    loop.Post([&] { log.push_back("other posted call"); });
    dispatch->NotifyEvent(&h, 2, 0, false);
    dispatch->NotifyEvent(&h, 3, 0, false);
  });
  loop.RunUntilIdle();
  EXPECT_EQ(log, (Log{"H1:0", "H2:0", "H3:0", "other posted call"}));
}

TEST_F(Dispatch, EventsFromManyThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kEach = 1000;
  std::vector<std::unique_ptr<Handler>> handlers;
  // Sized once and never grown, because each handler keeps a pointer to its own element.
  std::vector<std::vector<std::string>> logs(kThreads);
  for (int t = 0; t < kThreads; ++t) handlers.push_back(std::make_unique<Handler>("W", &logs[t]));
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      // The flag alternates to show that forcing makes no difference to order when the caller is
      // not the owner thread.
      for (int i = 0; i < kEach; ++i) dispatch->NotifyEvent(handlers[t].get(), 7, i, i % 2 == 0);
    });
  size_t total = 0;
  // Handlers run on this thread, inside the loop, so the condition can read the logs without a
  // lock while the workers are still sending.
  loop.RunUntil([&] {
    total = 0;
    for (auto& l : logs) total += l.size();
    return total == size_t{kThreads * kEach};
  });
  for (auto& w : workers) w.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(logs[t][i], "W7:" + std::to_string(i));
}

// Inside the handler of {H,5} a nested run sees the queued records below; the stop rule
// keeps {H,5} queued, lets other {handler, id} pairs through, and (one flag, cleared after
// every dispatch) stops protecting {H,5} once a nested dispatch has happened.
TEST_F(Dispatch, NestedRunStopsOnlyAtTheTwinOfTheRunningRecord) {
  struct Case {
    const char* name;
    std::vector<std::pair<Handler*, long>> queuedInside;
    Log expected;
  };
  const Case cases[] = {
      {"twin stays queued", {{&h, 5}}, {"H5:1", "nested done", "H5:2"}},
      {"other id runs", {{&h, 6}}, {"H5:1", "H6:2", "nested done"}},
      {"other handler runs", {{&g, 5}}, {"H5:1", "G5:2", "nested done"}},
      {"twin behind another record runs", {{&g, 1}, {&h, 5}}, {"H5:1", "G1:2", "H5:3", "nested done"}},
  };
  for (const Case& c : cases) {
    log.clear();
    bool nested = false;
    h.hook = [&](long id, long param) {
      // Events queued inside pass through this same hook, so only the first {H,5} with parameter 1
      // may start a nested run.
      if (id != 5 || param != 1 || nested) return;
      nested = true;
      long p = 2;
      // Queueing must be forced: on the owner thread a false flag would call the handler inline.
      // Parameters count from 2, so in the last case G1 gets 2 and H5 gets 3.
      for (auto& [handler, eventId] : c.queuedInside) dispatch->NotifyEvent(handler, eventId, p++, true);
      loop.RunUntilIdle();
      log.push_back("nested done");
    };
    dispatch->NotifyEvent(&h, 5, 1, true);
    // The outer run also delivers what the nested one left behind, such as H5:2 in the first case.
    loop.RunUntilIdle();
    EXPECT_EQ(log, c.expected) << c.name;
  }
  h.hook = nullptr;
}

TEST_F(Dispatch, TimerIdsAreTheLowestFreeFrom128To1151) {
  long id = 0;
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  EXPECT_EQ(id, 128);
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  EXPECT_EQ(id, 129);
  EXPECT_TRUE(dispatch->DestroyTimer(128));
  EXPECT_FALSE(dispatch->DestroyTimer(128));
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  EXPECT_EQ(id, 128);  // reusable at once

  // Ids 128 and 129 are in use, so 1,022 more timers fill all 1,024 places and the last id is 128
  // + 1023 = 1151.
  for (int i = 2; i < 1024; ++i) ASSERT_TRUE(dispatch->CreateTimer(&h, &id)) << i;
  EXPECT_EQ(id, 1151);
  long untouched = -7;
  EXPECT_FALSE(dispatch->CreateTimer(&h, &untouched));  // the 1,025th
  EXPECT_EQ(untouched, -7);
  EXPECT_TRUE(dispatch->DestroyTimer(600));
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  EXPECT_EQ(id, 600);

  EXPECT_FALSE(dispatch->SetTimerPeriod(127, 100));
  EXPECT_FALSE(dispatch->SetTimerPeriod(1152, 100));
  EXPECT_FALSE(dispatch->DestroyTimer(5000));
}

TEST_F(Dispatch, TimerTicksEveryPeriodAndRestartsOnANewPeriod) {
  long id = 0;
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  Tick(1000);
  EXPECT_TRUE(log.empty());  // no period yet
  ASSERT_TRUE(dispatch->SetTimerPeriod(id, 100));
  Tick(99);
  EXPECT_TRUE(log.empty());
  Tick(1);
  Tick(100);
  EXPECT_EQ(log, (Log{"Ht128", "Ht128"}));
  // Restarting after 60 ms discards that time: 60 ms more gives no tick, though 120 ms have passed
  // since the last one, and the final 40 ms complete the new period.
  Tick(60);
  ASSERT_TRUE(dispatch->SetTimerPeriod(id, 100));  // restart: the next tick is a full period away
  Tick(60);
  EXPECT_EQ(log.size(), 2u);
  Tick(40);
  EXPECT_EQ(log.size(), 3u);
  // Zero and negative periods stop the timer but still return true, and the id stays valid for a
  // later positive period.
  for (long stop : {0L, -5L}) {
    ASSERT_TRUE(dispatch->SetTimerPeriod(id, stop));
    Tick(500);
    EXPECT_EQ(log.size(), 3u) << stop;
    ASSERT_TRUE(dispatch->SetTimerPeriod(id, 100));
    ASSERT_TRUE(dispatch->SetTimerPeriod(id, stop));
  }
  ASSERT_TRUE(dispatch->SetTimerPeriod(id, 100));
  EXPECT_TRUE(dispatch->DestroyTimer(id));
  Tick(500);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Dispatch, HandlerMayDestroyItsOwnTimerWhileTicking) {
  long a = 0, b = 0;
  struct SelfStopping : IAsyncDispatchHandler {
    IAsyncDispatch* dispatch;
    int ticks = 0;
    void OnAsyncTimer(long id) override {
      ++ticks;
      // Runs while the dispatcher is still delivering this timer's tick. The other timer, 129,
      // must keep ticking afterwards.
      dispatch->DestroyTimer(id);
    }
    void OnAsyncEvent(long, long) override {}
  } stopper;
  stopper.dispatch = dispatch.get();
  ASSERT_TRUE(dispatch->CreateTimer(&stopper, &a));
  ASSERT_TRUE(dispatch->CreateTimer(&h, &b));
  dispatch->SetTimerPeriod(a, 10);
  dispatch->SetTimerPeriod(b, 10);
  Tick(10);
  Tick(10);
  EXPECT_EQ(stopper.ticks, 1);
  EXPECT_EQ(log, (Log{"Ht129", "Ht129"}));
}

// Destroying drops queued records uncalled; its wake-ups and timers, still in the loop, then
// do nothing, also when another dispatcher lives on (ASan reports any use after free).
TEST_F(Dispatch, LateWakeUpsAndTimersAfterDestructionAreHarmless) {
  std::unique_ptr<IAsyncDispatch> survivor(AsyncDispatchCreate());
  long id = 0;
  ASSERT_TRUE(dispatch->CreateTimer(&h, &id));
  dispatch->SetTimerPeriod(id, 10);
  FromWorker([&] {
    dispatch->NotifyEvent(&h, 1, 0, false);
    dispatch->NotifyEvent(&g, 2, 0, false);
    survivor->NotifyEvent(&g, 3, 0, false);
  });
  dispatch.reset();
  std::unique_ptr<IAsyncDispatch> newcomer(AsyncDispatchCreate());  // may reuse the address
  Tick(50);
  // Only the survivor's event arrives. The 50 ms cover five periods of the destroyed timer, yet no
  // Ht128 appears.
  EXPECT_EQ(log, (Log{"G3:0"}));
}

TEST_F(Dispatch, HandlerMayDeleteTheDispatcherWhileItDrainsTheQueue) {
  // Ownership is released because the hook deletes the object; the fixture would otherwise delete
  // it a second time.
  IAsyncDispatch* raw = dispatch.release();
  h.hook = [&](long id, long) {
    // The drain is still on the call stack here. Once the handler returns it must stop without
    // touching the deleted object, so event 2 is never delivered.
    if (id == 1) delete raw;
  };
  FromWorker([&] {
    raw->NotifyEvent(&h, 1, 0, false);
    raw->NotifyEvent(&h, 2, 0, false);
  });
  loop.RunUntilIdle();
  EXPECT_EQ(log, (Log{"H1:0"}));
  h.hook = nullptr;
}

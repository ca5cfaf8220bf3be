#pragma once
// The event loop of a "main" thread: the plug-in's message thread or the standalone host's
// main thread. It runs calls posted from any thread in posting order, periodic timers and
// file-descriptor watches, and can be run nested (a modal window runs it again from inside a
// callback; posted calls and timers keep running there). Tests run it explicitly, step by
// step, with a clock they move by hand.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class IRunLoopClock {
public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~IRunLoopClock() = default;
  // Any thread.
  virtual TimePoint Now() const = 0;
};

// A clock that only moves when told to. After Advance, call RunLoop::Wake (or step the loop).
class CManualClock : public IRunLoopClock {
public:
  TimePoint Now() const override;
  // Any thread.
  void Advance(std::chrono::milliseconds by);

private:
  mutable std::mutex m_mutex;
  TimePoint m_now{};
};

class RunLoop {
public:
  using Task = std::function<void()>;
  using TimerId = uint64_t;
  using WatchId = uint64_t;

  // The constructing thread owns the loop and is the only one that may run it. A null
  // clock means the monotonic system clock; a given clock must outlive the loop.
  explicit RunLoop(IRunLoopClock* clock = nullptr);
  // Owner thread. Posted calls that never ran are destroyed without running.
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The loop owned by the calling thread, or null.
  static RunLoop* Current();
  // Any thread.
  bool IsOwnerThread() const { return std::this_thread::get_id() == m_owner; }

  using PostId = uint64_t;
  // Any thread. Calls run on the owner thread in posting order. The id names the call for Withdraw.
  PostId Post(Task task);
  // Any thread. Takes back a posted call the loop has not taken yet: it never runs, and is destroyed here (outside
  // the loop's lock). False when it was taken already (it runs, or ran) or dropped.
  bool Withdraw(PostId id);
  // Any thread. Makes a waiting run look at the clock and its queues again.
  void Wake();

  // Any thread. The first tick comes one period after this call, then one every period;
  // ticks missed while the loop was busy are not made up. A timer does not tick again
  // while its own callback runs (a nested run inside it).
  TimerId AddTimer(std::chrono::milliseconds period, Task tick);
  // Any thread. False for an unknown id; a tick already running finishes.
  bool RemoveTimer(TimerId id);
  // Any thread. When the earliest timer not running now is due; nothing when there is none, and
  // then a run sleeps until it is woken.
  std::optional<IRunLoopClock::TimePoint> NextTimerDue() const;
  // Any thread. The loop's clock.
  IRunLoopClock::TimePoint Now() const { return m_clock->Now(); }

  // Any thread. Calls ready(revents) on the owner thread whenever poll reports one of the
  // events on fd; not again while that callback runs.
  WatchId AddWatch(int fd, short events, std::function<void(short revents)> ready);
  bool RemoveWatch(WatchId id);

  // Owner thread. Runs until Quit ends this run (or, for RunUntil, done() returns true;
  // it is checked before waiting and after every pass; whoever makes it true from another
  // thread calls Wake). Runs may nest.
  void Run();
  void RunUntil(const std::function<bool()>& done);
  // Any thread. Ends the innermost run in progress; nothing happens when none is.
  void Quit();
  // Owner thread. One pass: waits up to maxWait for work, then runs due timers, ready
  // watches and the calls posted before the pass began. True when anything ran.
  bool RunOnce(std::chrono::milliseconds maxWait = std::chrono::milliseconds(0));
  // Owner thread. Passes without waiting until one runs nothing.
  void RunUntilIdle();
  // Owner thread. How many runs are in progress.
  int Depth() const { return m_depth; }

private:
  struct Timer;
  struct Watch;

  template <typename Entry>
  uint64_t Insert(std::map<uint64_t, std::shared_ptr<Entry>>& entries, std::shared_ptr<Entry> entry);
  template <typename Entry>
  bool Erase(std::map<uint64_t, std::shared_ptr<Entry>>& entries, uint64_t id);
  bool Pass(int timeoutMs);
  int TimeoutFor(std::chrono::milliseconds maxWait);
  bool RunDueTimers();
  bool RunPosted();

  IRunLoopClock* m_clock;
  std::unique_ptr<IRunLoopClock> m_ownClock;
  const std::thread::id m_owner;
  int m_wakeFd = -1;

  mutable std::mutex m_mutex;  // guards everything below except m_depth
  struct SPosted {
    PostId id;
    Task task;
  };
  std::deque<SPosted> m_posted;
  std::map<TimerId, std::shared_ptr<Timer>> m_timers;
  std::map<WatchId, std::shared_ptr<Watch>> m_watches;
  uint64_t m_nextId = 1;
  std::vector<bool> m_quit;  // one flag per run in progress, innermost last

  int m_depth = 0;
};

#pragma once
// A wake-up of a RunLoop that any thread may raise, the audio thread included: raising takes no
// lock and allocates nothing, it is one write to an eventfd. The loop's thread then runs the
// handler once for all raises since its last run, and no sooner than the given interval after that
// run, so that a stream of raises costs one run per interval. A raiser keeps its own pending
// state and raises when it goes from clear to set (the handler clears it), so that a busy raiser
// makes one write per run and not one per change.

#include "platform/RunLoop.h"

#include <chrono>
#include <functional>

class CLoopWake {
public:
  // Makes the eventfd; until Attach, raises are only remembered.
  CLoopWake();
  // The owner thread of the attached loop, or any thread when detached.
  ~CLoopWake();
  CLoopWake(const CLoopWake&) = delete;
  CLoopWake& operator=(const CLoopWake&) = delete;

  // Owner thread of loop, which must outlive the attachment. A raise that came before runs the
  // handler on the loop's next pass. False when the eventfd could not be made.
  bool Attach(RunLoop& loop, std::chrono::milliseconds minInterval, std::function<void()> handler);
  // Owner thread of the loop. The handler does not run again; raises after this wake nobody.
  void Detach();

  // Any thread. Never blocks: one write to a non-blocking eventfd (a full counter is still a wake).
  void Raise();

private:
  // Owner thread: the eventfd was written, or the interval's timer ended.
  void OnReadable();
  void RunHandler();

  int m_fd = -1;
  RunLoop* m_loop = nullptr;
  RunLoop::WatchId m_watch = 0;
  RunLoop::TimerId m_timer = 0;  // 0: no run waits for the interval
  std::chrono::milliseconds m_minInterval{0};
  std::function<void()> m_handler;
  bool m_ranBefore = false;
  IRunLoopClock::TimePoint m_lastRun{};
};

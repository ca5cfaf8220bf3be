#pragma once
// A message thread of a test, as each plug-in instance runs one: a loop of its own and a window system made and
// installed on it (HfcGetWindowSystem there), deleted with the thread. The test has the thread run calls for it, which
// also run inside a modal run the thread is in. Every wait is bounded only as a guard against a hang.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "gui/window/IHfcWindowSystem.h"
#include "platform/RunLoop.h"
#include "tests/platform/PolledWait.h"

class CUiThread {
public:
  using Make = std::function<IHfcWindowSystem*(RunLoop*)>;

  explicit CUiThread(Make make) {
    std::promise<RunLoop*> started;
    auto loop = started.get_future();
    m_thread = std::thread([this, make = std::move(make), &started] {
      RunLoop own;
      std::unique_ptr<IHfcWindowSystem> system(make(&own));
      m_system = system.get();
      HfcSetWindowSystem(m_system);
      started.set_value(&own);
      own.RunUntil([this] { return m_quit.load(); });
      HfcSetWindowSystem(nullptr);
      system.reset();
      m_ended = true;
    });
    m_loop = loop.get();
  }
  ~CUiThread() {
    m_quit = true;
    m_loop->Wake();
    // A thread held in a run that never looks at its loop's end again is stuck for good: the join would never return.
    if (!PollUntil([this] { return m_ended.load(); })) {
      std::fprintf(stderr, "the test's message thread never ended\n");
      std::abort();
    }
    m_thread.join();
  }
  CUiThread(const CUiThread&) = delete;
  CUiThread& operator=(const CUiThread&) = delete;

  // The thread's window system (null when none could be made); used on the thread only.
  IHfcWindowSystem* System() const { return m_system; }
  // Runs the call on the thread and returns its result once it has run there.
  template <typename Call>
  auto Run(Call call) -> decltype(call()) {
    auto task = std::make_shared<std::packaged_task<decltype(call())()>>(std::move(call));
    auto result = task->get_future();
    m_loop->Post([task] { (*task)(); });
    if (!PollUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; })) {
      // The thread is stuck for good: nothing after this could end either.
      std::fprintf(stderr, "a call on the test's message thread never ran to its end\n");
      std::abort();
    }
    return result.get();
  }
  // Starts the call on the thread without waiting for it (one that runs a modal run of its own).
  void Start(std::function<void()> call) { m_loop->Post(std::move(call)); }

private:
  std::thread m_thread;
  RunLoop* m_loop = nullptr;
  IHfcWindowSystem* m_system = nullptr;
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_ended{false};
};

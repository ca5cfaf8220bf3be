#include "platform/MessageThread.h"

#include <atomic>
#include <condition_variable>
#include <exception>

namespace {

std::atomic<bool> g_holdInNestedRuns{false};

// The caller's side of a handed-over call. Finished exactly once: when the call has run, or
// when the queued call is destroyed without running (the thread ended).
struct Handover {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool ran = false;
  std::exception_ptr error;

  void Finish(bool didRun, std::exception_ptr e) {
    std::lock_guard lock(mutex);
    if (done) return;
    done = true;
    ran = didRun;
    error = std::move(e);
    finished.notify_all();
  }
};

struct QueuedCall {
  std::shared_ptr<Handover> handover;
  const std::function<void()>* fn;  // the waiting caller keeps it alive until Finish

  QueuedCall(std::shared_ptr<Handover> h, const std::function<void()>* f) : handover(std::move(h)), fn(f) {}
  QueuedCall(const QueuedCall&) = delete;
  QueuedCall& operator=(const QueuedCall&) = delete;
  ~QueuedCall() { handover->Finish(false, nullptr); }

  // Message thread.
  void Run() {
    try {
      (*fn)();
      handover->Finish(true, nullptr);
    } catch (...) {
      handover->Finish(true, std::current_exception());
    }
  }
};

}  // namespace

CMessageThread::CMessageThread() {
  std::promise<void> started;
  auto ready = started.get_future();
  m_thread = std::thread(&CMessageThread::Main, this, &started);
  ready.wait();
}

CMessageThread::~CMessageThread() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    if (m_loop) m_loop->Wake();
  }
  m_thread.join();
}

void CMessageThread::Main(std::promise<void>* started) {
  RunLoop loop;
  {
    std::lock_guard lock(m_mutex);
    m_loop = &loop;
  }
  started->set_value();
  loop.RunUntil([this] {
    // Back in the outermost run: what nested runs held goes on now.
    ReleaseHeld();
    std::lock_guard lock(m_mutex);
    return m_stop;
  });
  m_held.clear();
  // Nobody can post any more once m_loop is cleared; what is still queued is dropped with
  // the loop, which releases the waiters of handed-over calls.
  std::lock_guard lock(m_mutex);
  m_loop = nullptr;
}

bool CMessageThread::EndRequested() {
  std::lock_guard lock(m_mutex);
  return m_stop;
}

bool CMessageThread::Post(RunLoop::Task task) {
  std::lock_guard lock(m_mutex);
  if (!m_loop) return false;
  m_loop->Post(std::move(task));
  return true;
}

bool CMessageThread::CallAndWait(const std::function<void()>& fn) {
  if (IsCurrent()) {
    fn();
    return true;
  }
  auto handover = std::make_shared<Handover>();
  auto call = std::make_shared<QueuedCall>(handover, &fn);
  if (!PostHostCall([call] { call->Run(); })) return false;
  call.reset();
  std::unique_lock lock(handover->mutex);
  handover->finished.wait(lock, [&] { return handover->done; });
  if (handover->error) std::rethrow_exception(handover->error);
  return handover->ran;
}

void CMessageThread::HoldHostCallsInNestedRuns(bool hold) { g_holdInNestedRuns = hold; }

bool CMessageThread::PostHostCall(RunLoop::Task task) {
  return Post([this, task = std::move(task)]() mutable { RunOrHold(std::move(task)); });
}

void CMessageThread::RunOrHold(RunLoop::Task task) {
  // Behind calls still held, so that the host's calls keep their order.
  const bool holding = m_loop->Depth() > 1 && g_holdInNestedRuns.load();
  if (holding || !m_held.empty()) {
    m_held.push_back(std::move(task));
    // Once the hold is lifted the calls go on at once, also inside a nested run that outlives it
    // (an alert): they never wait for more than the progress window that held them.
    if (!holding) ReleaseHeld();
    return;
  }
  task();
}

void CMessageThread::ReleaseHeld() {
  if (m_held.empty() || m_drainPosted) return;
  m_drainPosted = true;
  m_loop->Post([this] {
    m_drainPosted = false;
    RunHeld();
  });
}

void CMessageThread::RunHeld() {
  while (!m_held.empty()) {
    // Taken by a nested run that holds them: the outermost run posts them again.
    if (m_loop->Depth() > 1 && g_holdInNestedRuns.load()) return;
    RunLoop::Task task = std::move(m_held.front());
    m_held.pop_front();
    task();
  }
}

#include "platform/MessageThread.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <utility>
#include <vector>

namespace {

std::atomic<bool> g_holdInNestedRuns{false};
std::atomic<int> g_transferHolds{0};
std::atomic<std::size_t> g_queuedHostCalls{0};

// The message thread this thread is, if any.
thread_local CMessageThread* tCurrent = nullptr;
// The innermost CBeforeReleasedCalls's task, until it has run.
thread_local std::function<void()>* tBeforeReleased = nullptr;

// Every message thread, so that lifting the hold reaches the calls each one holds. Never destroyed: a message thread
// that a plug-in left running ends (and leaves the list) after the process's exit has begun.
std::mutex g_threadsMutex;
std::vector<CMessageThread*>& g_threads = *new std::vector<CMessageThread*>;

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

struct CMessageThread::SHostCall {
  RunLoop::Task task;
  const EHostCall kind;
  RunLoop::Task onHeld;
  RunLoop::PostId posted = 0;  // m_mutex
  bool begun = false;          // m_heldMutex, as withdrawn
  bool withdrawn = false;

  SHostCall(RunLoop::Task t, EHostCall k, RunLoop::Task h) : task(std::move(t)), kind(k), onHeld(std::move(h)) {
    ++g_queuedHostCalls;
  }
  SHostCall(const SHostCall&) = delete;
  SHostCall& operator=(const SHostCall&) = delete;
  // Dropped unrun: the thread ended.
  ~SHostCall() {
    if (!begun && !withdrawn) --g_queuedHostCalls;
  }
};

CMessageThread::CMessageThread() {
  std::promise<void> started;
  auto ready = started.get_future();
  m_thread = std::thread(&CMessageThread::Main, this, &started);
  ready.wait();
  std::lock_guard lock(g_threadsMutex);
  g_threads.push_back(this);
}

CMessageThread::~CMessageThread() { Stop(); }

void CMessageThread::Stop() {
  {
    std::lock_guard lock(g_threadsMutex);
    g_threads.erase(std::remove(g_threads.begin(), g_threads.end(), this), g_threads.end());
  }
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    if (m_loop) m_loop->Wake();
  }
  if (m_thread.joinable()) m_thread.join();
}

void CMessageThread::Main(std::promise<void>* started) {
  // The plug-in's windows write to the X server from here. A write to a server that has just gone must fail and reach
  // Xlib's IO error handling, never end the host by a broken pipe's signal: the signal's disposition is the host's,
  // this thread's mask is ours. (Blocked, a broken pipe raised here stays pending on this thread and goes with it.)
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  RunLoop loop;
  tCurrent = this;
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
  std::deque<std::shared_ptr<SHostCall>> dropped;
  {
    std::lock_guard lock(m_heldMutex);
    dropped.swap(m_held);
  }
  dropped.clear();
  tCurrent = nullptr;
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

bool CMessageThread::CallAndWait(const std::function<void()>& fn, EHostCall kind) {
  if (IsCurrent()) {
    fn();
    return true;
  }
  auto handover = std::make_shared<Handover>();
  auto call = std::make_shared<QueuedCall>(handover, &fn);
  if (!PostHostCall([call] { call->Run(); }, kind)) return false;
  call.reset();
  std::unique_lock lock(handover->mutex);
  handover->finished.wait(lock, [&] { return handover->done; });
  if (handover->error) std::rethrow_exception(handover->error);
  return handover->ran;
}

void CMessageThread::HoldHostCallsInNestedRuns(bool hold) {
  if (g_holdInNestedRuns.exchange(hold) == hold || hold) return;
  ReleaseHeldEverywhere();
}

void CMessageThread::AddTransferHold() { ++g_transferHolds; }

void CMessageThread::RemoveTransferHold() {
  if (--g_transferHolds == 0) ReleaseHeldEverywhere();
}

void CMessageThread::RunReleasedHostCalls() {
  if (tCurrent) tCurrent->RunReleasedWrites();
}

void CMessageThread::RunReleasedWrites() {
  // Only the host's writes and reads: a window's call or the close's would take the editor down under the caller,
  // which goes on after this. They, and what follows them, run at the loop's next turn, in their order.
  for (;;) {
    RunLoop::Task task;
    {
      std::lock_guard lock(m_heldMutex);
      if (m_held.empty()) return;
      const EHostCall kind = m_held.front()->kind;
      if ((kind != EHostCall::kModel && kind != EHostCall::kRead) || HoldsNow(kind)) return;
      task = Take(*m_held.front());
      m_held.pop_front();
    }
    if (tBeforeReleased && *tBeforeReleased) std::exchange(*tBeforeReleased, {})();
    task();
  }
}

CMessageThread::CBeforeReleasedCalls::CBeforeReleasedCalls(std::function<void()> before)
    : m_before(std::move(before)), m_outer(tBeforeReleased) {
  tBeforeReleased = &m_before;
}

CMessageThread::CBeforeReleasedCalls::~CBeforeReleasedCalls() { tBeforeReleased = m_outer; }

CMessageThread::CModalHold::CModalHold() : m_thread(tCurrent) {
  if (m_thread) ++m_thread->m_modalHolds;
}

CMessageThread::CModalHold::~CModalHold() {
  if (m_thread && --m_thread->m_modalHolds == 0) m_thread->ReleaseHeld();
}

bool CMessageThread::HoldsNow(EHostCall kind) const {
  // Only the calls that need the model wait: the editor's own go on, also while a transfer's progress window stands
  // alone, since a closed window has nothing to draw and one opened meanwhile shows the transfer's progress over it,
  // as a window open all along does.
  if (kind == EHostCall::kEditor) return false;
  if ((kind == EHostCall::kModel || kind == EHostCall::kFile) && m_modalHolds > 0) return true;
  if (kind == EHostCall::kFile && m_loop->Depth() > 1) return true;
  return m_loop->Depth() > 1 && (g_holdInNestedRuns.load() || g_transferHolds.load() > 0);
}

void CMessageThread::ReleaseHeldEverywhere() {
  // Lifted: what is held goes on now, also inside a nested run that outlives the hold (an alert), rather than
  // wait for that run's end or for the host's next call.
  std::lock_guard lock(g_threadsMutex);
  for (CMessageThread* thread : g_threads) thread->Post([thread] { thread->ReleaseHeld(); });
}

bool CMessageThread::PostHostCall(RunLoop::Task task, EHostCall kind, RunLoop::Task onHeld, HostCallRef* ref) {
  auto call = std::make_shared<SHostCall>(std::move(task), kind, std::move(onHeld));
  std::lock_guard lock(m_mutex);
  if (!m_loop) return false;
  call->posted = m_loop->Post([this, call] { RunOrHold(call); });
  if (ref) *ref = call;
  return true;
}

bool CMessageThread::WithdrawHostCall(const HostCallRef& ref) {
  const std::shared_ptr<SHostCall> call = ref.lock();
  if (!call) return false;
  RunLoop::Task task, onHeld;
  {
    std::lock_guard lock(m_heldMutex);
    if (call->begun || call->withdrawn) return false;
    call->withdrawn = true;
    --g_queuedHostCalls;
    task = std::move(call->task);
    onHeld = std::move(call->onHeld);
    m_held.erase(std::remove(m_held.begin(), m_held.end(), call), m_held.end());
  }
  // Still queued unless the loop has taken it, whose run then finds it withdrawn.
  std::lock_guard lock(m_mutex);
  if (m_loop) m_loop->Withdraw(call->posted);
  return true;
}

std::size_t CMessageThread::QueuedHostCalls() { return g_queuedHostCalls.load(); }

RunLoop::Task CMessageThread::Take(SHostCall& call) {
  call.begun = true;
  --g_queuedHostCalls;
  return std::move(call.task);
}

void CMessageThread::RunOrHold(const std::shared_ptr<SHostCall>& call) {
  RunLoop::Task task, onHeld;
  bool release = false;
  {
    std::lock_guard lock(m_heldMutex);
    if (call->withdrawn) return;
    // Behind calls still held, so that the host's calls keep their order. An editor's call the nested run takes goes
    // past the other calls held (those of other threads, or posted unwaited): behind them it would wait for the whole
    // transfer, and a host closing its window and then the instance would stand still for as long.
    // So do the reads and the close's calls past a question's: they need nothing it keeps waiting.
    const EHostCall kind = call->kind;
    const bool holding = HoldsNow(kind);
    const bool heldAhead = !m_held.empty() && HoldsNow(m_held.front()->kind);
    const bool goesPast =
        !holding && kind != EHostCall::kModel && kind != EHostCall::kFile && (m_loop->Depth() > 1 || heldAhead) &&
        std::none_of(m_held.begin(), m_held.end(), [kind](const auto& held) { return held->kind == kind; });
    if (!goesPast && (holding || !m_held.empty())) {
      m_held.push_back(call);
      // Behind calls the lifted hold has not yet let go.
      release = !holding;
      if (holding) onHeld = std::move(call->onHeld);
    } else {
      task = Take(*call);
    }
  }
  if (release) ReleaseHeld();
  if (onHeld) onHeld();
  if (task) task();
}

void CMessageThread::ReleaseHeld() {
  {
    // Nothing to post while the first is still held: the outermost run asks at each turn.
    std::lock_guard lock(m_heldMutex);
    if (m_held.empty() || m_drainPosted || HoldsNow(m_held.front()->kind)) return;
  }
  m_drainPosted = true;
  m_loop->Post([this] {
    m_drainPosted = false;
    RunHeld();
  });
}

void CMessageThread::RunHeld() {
  for (;;) {
    RunLoop::Task task;
    {
      std::lock_guard lock(m_heldMutex);
      // Taken by a nested run that holds them, or under a question: the outermost run, or the question's end, posts
      // them again.
      if (m_held.empty() || HoldsNow(m_held.front()->kind)) return;
      task = Take(*m_held.front());
      m_held.pop_front();
    }
    task();
  }
}

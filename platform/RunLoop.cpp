/*
 * Drives one thread's work from a single poll call. Other threads queue calls, timers and watches
 * under m_mutex and write to an eventfd, which ends the poll so that the owner looks again. Each
 * pass runs ready watches, then due timers, then queued calls. No callback runs with the lock
 * held, so a callback may post, remove entries or run the loop again. The running flags keep such
 * a nested run from entering a timer or watch that is still busy.
 */
#include "platform/RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

class SteadyClock : public IRunLoopClock {
public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

thread_local RunLoop* tCurrent = nullptr;

}  // namespace

IRunLoopClock::TimePoint CManualClock::Now() const {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void CManualClock::Advance(std::chrono::milliseconds by) {
  std::lock_guard lock(m_mutex);
  m_now += by;
}

struct RunLoop::Timer {
  std::chrono::milliseconds period;
  IRunLoopClock::TimePoint due;
  Task tick;
  bool running = false;
};

struct RunLoop::Watch {
  int fd;
  short events;
  std::function<void(short)> ready;
  bool running = false;
};

RunLoop::RunLoop(IRunLoopClock* clock) : m_clock(clock), m_owner(std::this_thread::get_id()) {
  if (!m_clock) {
    m_ownClock = std::make_unique<SteadyClock>();
    m_clock = m_ownClock.get();
  }
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // The first loop built on a thread stays its current one; a second does not replace it.
  if (!tCurrent) tCurrent = this;
}

RunLoop::~RunLoop() {
  if (tCurrent == this) tCurrent = nullptr;
  std::deque<SPosted> dropped;
  {
    std::lock_guard lock(m_mutex);
    dropped.swap(m_posted);
    m_timers.clear();
    m_watches.clear();
  }
  dropped.clear();  // outside the lock: a task's destructor may post or wake
  if (m_wakeFd >= 0) close(m_wakeFd);
}

RunLoop* RunLoop::Current() { return tCurrent; }

RunLoop::PostId RunLoop::Post(Task task) {
  PostId id = 0;
  {
    std::lock_guard lock(m_mutex);
    // Taking the id and the queue place under one lock keeps ids rising in queue order.
    id = m_nextId++;
    m_posted.push_back({id, std::move(task)});
  }
  Wake();
  return id;
}

bool RunLoop::Withdraw(PostId id) {
  Task withdrawn;
  {
    std::lock_guard lock(m_mutex);
    // From the back: a call is withdrawn soon after it was posted.
    const auto found =
        std::find_if(m_posted.rbegin(), m_posted.rend(), [id](const SPosted& posted) { return posted.id == id; });
    if (found == m_posted.rend()) return false;
    withdrawn = std::move(found->task);
    // The base of a reverse iterator lies one element further on, so the iterator is advanced
    // first to erase the found call itself.
    m_posted.erase(std::next(found).base());
  }
  return true;
}

void RunLoop::Wake() {
  uint64_t one = 1;
  ssize_t written = write(m_wakeFd, &one, sizeof one);
  (void)written;  // a full counter already means "wake up"
}

// Posts, timers and watches draw ids from the same counter. The wake is needed because a poll
// already waiting has an older timeout and descriptor list.
template <typename Entry>
uint64_t RunLoop::Insert(std::map<uint64_t, std::shared_ptr<Entry>>& entries, std::shared_ptr<Entry> entry) {
  uint64_t id;
  {
    std::lock_guard lock(m_mutex);
    id = m_nextId++;
    entries.emplace(id, std::move(entry));
  }
  Wake();
  return id;
}

template <typename Entry>
bool RunLoop::Erase(std::map<uint64_t, std::shared_ptr<Entry>>& entries, uint64_t id) {
  // Declared before the lock, so destroyed after it: the callback's captures may then call back
  // into the loop.
  std::shared_ptr<Entry> removed;  // released outside the lock
  std::lock_guard lock(m_mutex);
  auto it = entries.find(id);
  if (it == entries.end()) return false;
  removed = std::move(it->second);
  entries.erase(it);
  return true;
}

RunLoop::TimerId RunLoop::AddTimer(std::chrono::milliseconds period, Task tick) {
  auto timer = std::make_shared<Timer>();
  // A period of zero would leave the timer due again at once, and RunUntilIdle would never end
  // under a clock that stands still.
  timer->period = std::max(period, std::chrono::milliseconds(1));
  timer->due = m_clock->Now() + timer->period;
  timer->tick = std::move(tick);
  return Insert(m_timers, std::move(timer));
}

bool RunLoop::RemoveTimer(TimerId id) { return Erase(m_timers, id); }

std::optional<IRunLoopClock::TimePoint> RunLoop::NextTimerDue() const {
  std::lock_guard lock(m_mutex);
  std::optional<IRunLoopClock::TimePoint> next;
  for (auto& [id, timer] : m_timers)
    if (!timer->running && (!next || timer->due < *next)) next = timer->due;
  return next;
}

RunLoop::WatchId RunLoop::AddWatch(int fd, short events, std::function<void(short)> ready) {
  return Insert(m_watches, std::make_shared<Watch>(Watch{fd, events, std::move(ready)}));
}

bool RunLoop::RemoveWatch(WatchId id) { return Erase(m_watches, id); }

void RunLoop::Run() { RunUntil(nullptr); }

void RunLoop::RunUntil(const std::function<bool()>& done) {
  size_t level;
  {
    std::lock_guard lock(m_mutex);
    // This run's flag keeps its index: nested runs push theirs behind it and pop them before
    // control returns here. Quit marks just the last flag, so outer runs go on.
    level = m_quit.size();
    m_quit.push_back(false);
  }
  ++m_depth;
  for (;;) {
    {
      std::lock_guard lock(m_mutex);
      if (m_quit[level]) break;
    }
    if (done && done()) break;
    Pass(TimeoutFor(std::chrono::milliseconds(-1)));
  }
  --m_depth;
  std::lock_guard lock(m_mutex);
  m_quit.pop_back();
}

void RunLoop::Quit() {
  {
    std::lock_guard lock(m_mutex);
    if (m_quit.empty()) return;
    m_quit.back() = true;
  }
  Wake();
}

bool RunLoop::RunOnce(std::chrono::milliseconds maxWait) { return Pass(TimeoutFor(maxWait)); }

void RunLoop::RunUntilIdle() {
  while (Pass(0)) {
  }
}

// Milliseconds poll may wait: none when calls are queued, at most until the next timer is
// due, and for a negative maxWait no other limit.
int RunLoop::TimeoutFor(std::chrono::milliseconds maxWait) {
  std::lock_guard lock(m_mutex);
  if (!m_posted.empty() || (!m_quit.empty() && m_quit.back())) return 0;
  long long wait = maxWait.count() < 0 ? -1 : maxWait.count();
  auto now = m_clock->Now();
  for (auto& [id, timer] : m_timers) {
    if (timer->running) continue;
    // Rounded up: with 2.3 ms left the wait is 3 ms. Rounding down would end the poll before the
    // timer is due and cost an extra pass. An overdue timer gives a negative value, raised to 0
    // below.
    auto until = std::chrono::ceil<std::chrono::milliseconds>(timer->due - now).count();
    until = std::max<long long>(until, 0);
    if (wait < 0 || until < wait) wait = until;
  }
  // Capped so that it fits poll's int; a run that wakes at the cap just works out a new wait.
  return static_cast<int>(std::min<long long>(wait, 1 << 30));
}

bool RunLoop::Pass(int timeoutMs) {
  // Slot 0 is the wake descriptor, so fds[i] belongs to polled[i - 1]. The shared pointers keep a
  // watch alive even when a callback removes it during the pass. When poll fails, the watches are
  // skipped but timers and calls still run.
  std::vector<pollfd> fds{{m_wakeFd, POLLIN, 0}};
  std::vector<std::pair<WatchId, std::shared_ptr<Watch>>> polled;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [id, watch] : m_watches) {
      if (watch->running) continue;
      fds.push_back({watch->fd, watch->events, 0});
      polled.emplace_back(id, watch);
    }
  }
  int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    // One read sets the counter back to zero, however many wakes it holds. It comes before the
    // queues are looked at, so a later post makes the next poll return at once.
    uint64_t count;
    ssize_t got = read(m_wakeFd, &count, sizeof count);
    (void)got;
  }

  bool ran = false;
  for (size_t i = 1; ready > 0 && i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    auto& [id, entry] = polled[i - 1];
    Watch& watch = *entry;
    {
      std::lock_guard lock(m_mutex);
      if (!m_watches.count(id) || watch.running) continue;  // removed, or busy in a nested pass, by an earlier callback
      watch.running = true;
    }
    watch.ready(fds[i].revents);
    std::lock_guard lock(m_mutex);
    watch.running = false;
    ran = true;
  }
  // The call stands left of the || so that it runs even when ran is already true.
  ran = RunDueTimers() || ran;
  ran = RunPosted() || ran;
  return ran;
}

bool RunLoop::RunDueTimers() {
  auto now = m_clock->Now();
  // Ids are collected first and looked up again before each tick, since a tick may remove timers
  // or run the loop. Sorting puts the earliest due first, and equal times in order of id.
  std::vector<std::pair<IRunLoopClock::TimePoint, TimerId>> due;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [id, timer] : m_timers)
      if (!timer->running && timer->due <= now) due.emplace_back(timer->due, id);
  }
  std::sort(due.begin(), due.end());
  bool ran = false;
  for (auto& [when, id] : due) {
    std::shared_ptr<Timer> timer;
    {
      std::lock_guard lock(m_mutex);
      auto it = m_timers.find(id);
      if (it == m_timers.end() || it->second->running || it->second->due > now)
        continue;  // removed or restarted by an earlier callback
      timer = it->second;
      // With a period of 10 and due at 100, a pass at 105 sets 110 and keeps the rhythm. A pass at
      // 135 finds 110 already past and sets 145, dropping the missed ticks.
      timer->due += timer->period;
      if (timer->due <= now) timer->due = now + timer->period;
      timer->running = true;
    }
    timer->tick();
    std::lock_guard lock(m_mutex);
    timer->running = false;
    ran = true;
  }
  return ran;
}

bool RunLoop::RunPosted() {
  size_t count;
  {
    std::lock_guard lock(m_mutex);
    // Calls posted by these calls wait for the next pass, so a call that reposts itself cannot
    // hold up timers and watches.
    count = m_posted.size();
  }
  // Taken one at a time from the shared queue, so that a nested run inside one of these
  // calls continues with the next call in order.
  bool ran = false;
  for (size_t i = 0; i < count; ++i) {
    Task task;
    {
      std::lock_guard lock(m_mutex);
      // A nested run or Withdraw may have emptied the queue since it was counted.
      if (m_posted.empty()) break;
      task = std::move(m_posted.front().task);
      m_posted.pop_front();
    }
    task();
    ran = true;
  }
  return ran;
}

// The dispatcher on our RunLoop: each queued event posts one wake-up call to the loop; timers
// are RunLoop timers.

#include "platform/AsyncDispatch.h"
#include "platform/RunLoop.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

constexpr long kFirstTimerId = 128;
constexpr long kTimerIdEnd = 1152;

class CAsyncDispatchRunLoop;

// Live dispatchers by serial number. A wake-up names its dispatcher by serial, not by address,
// so one that outlives its dispatcher (or meets a new one at the same address) does nothing.
class DispatcherRegistry {
public:
  static DispatcherRegistry& Instance() {
    static DispatcherRegistry* registry = new DispatcherRegistry;  // never destroyed: late wake-ups at exit
    return *registry;
  }
  uint64_t Add(CAsyncDispatchRunLoop* dispatcher) {
    std::lock_guard lock(m_mutex);
    uint64_t serial = ++m_lastSerial;
    m_live.emplace(serial, dispatcher);
    return serial;
  }
  void Remove(uint64_t serial) {
    std::lock_guard lock(m_mutex);
    m_live.erase(serial);
  }
  CAsyncDispatchRunLoop* Find(uint64_t serial) {
    std::lock_guard lock(m_mutex);
    auto it = m_live.find(serial);
    return it == m_live.end() ? nullptr : it->second;
  }

private:
  std::mutex m_mutex;
  uint64_t m_lastSerial = 0;
  std::unordered_map<uint64_t, CAsyncDispatchRunLoop*> m_live;
};

class CAsyncDispatchRunLoop final : public IAsyncDispatch {
public:
  explicit CAsyncDispatchRunLoop(RunLoop& loop)
      : m_loop(loop), m_owner(std::this_thread::get_id()), m_serial(DispatcherRegistry::Instance().Add(this)) {}

  ~CAsyncDispatchRunLoop() override {
    DispatcherRegistry::Instance().Remove(m_serial);
    std::deque<Record> dropped;
    {
      std::lock_guard lock(m_queueLock);
      m_closed = true;
      dropped.swap(m_pending);
    }
    for (auto& [id, installed] : m_installed)
      if (installed) m_loop.RemoveTimer(installed);
  }

  bool CreateTimer(IAsyncDispatchHandler* handler, long* timerId) override {
    for (long id = kFirstTimerId; id < kTimerIdEnd; ++id) {
      if (m_timers.count(id)) continue;
      m_installed[id] = 0;
      m_timers[id] = TimerEvent{handler, 0};
      if (timerId) *timerId = id;
      return true;
    }
    return false;
  }

  bool SetTimerPeriod(long timerId, long periodMs) override {
    auto it = m_timers.find(timerId);
    if (it == m_timers.end()) return false;
    if (periodMs > 0) {
      ReStartTimer(timerId, periodMs);
      it->second.periodMs = periodMs;
    } else {
      KillTimer(timerId);
      it->second.periodMs = 0;
    }
    return true;
  }

  bool DestroyTimer(long timerId) override {
    auto it = m_timers.find(timerId);
    if (it == m_timers.end()) return false;
    if (it->second.periodMs != 0) KillTimer(timerId);
    m_timers.erase(it);
    return true;
  }

  void NotifyEvent(IAsyncDispatchHandler* handler, long eventId, long param, bool forcePost) override {
    if (!forcePost && std::this_thread::get_id() == m_owner) {
      if (!m_closed && handler) handler->OnAsyncEvent(eventId, param);
      return;
    }
    {
      std::lock_guard lock(m_queueLock);
      if (m_closed) return;
      m_pending.push_back(Record{handler, eventId, param});
    }
    // One wake-up per queued record, also when the queue already held records.
    uint64_t serial = m_serial;
    m_loop.Post([serial] {
      if (CAsyncDispatchRunLoop* dispatcher = DispatcherRegistry::Instance().Find(serial)) dispatcher->OnFlushQueue();
    });
  }

private:
  struct Record {
    IAsyncDispatchHandler* handler;
    long eventId;
    long param;
  };
  struct TimerEvent {
    IAsyncDispatchHandler* handler;
    long periodMs;  // 0: stopped
  };

  // Owner thread. Runs queued records one at a time outside the lock, including records
  // queued meanwhile. A nested run (a modal loop inside a handler) leaves a record queued
  // when it has the handler and id of the record being dispatched; every dispatch clears
  // that mark when its handler returns.
  void OnFlushQueue() {
    const uint64_t serial = m_serial;
    for (;;) {
      Record record;
      {
        std::lock_guard lock(m_queueLock);
        if (m_closed || m_pending.empty()) return;
        const Record& first = m_pending.front();
        if (m_dispatching && first.handler == m_currentHandler && first.eventId == m_currentEventId) return;
        record = first;
        m_pending.pop_front();
        m_currentHandler = record.handler;
        m_currentEventId = record.eventId;
      }
      m_dispatching = true;
      if (record.handler) record.handler->OnAsyncEvent(record.eventId, record.param);
      if (!DispatcherRegistry::Instance().Find(serial)) return;  // the handler deleted this dispatcher
      m_currentEventId = 0;
      m_currentHandler = nullptr;
      m_dispatching = false;
    }
  }

  void ReStartTimer(long timerId, long periodMs) {
    KillTimer(timerId);
    m_installed[timerId] = m_loop.AddTimer(std::chrono::milliseconds(periodMs), [this, timerId] { OnTimer(timerId); });
  }

  void KillTimer(long timerId) {
    auto it = m_installed.find(timerId);
    if (it == m_installed.end() || !it->second) return;
    m_loop.RemoveTimer(it->second);
    it->second = 0;
  }

  // Owner thread. Installed timers are removed by the destructor, so this object is live.
  void OnTimer(long timerId) {
    auto it = m_timers.find(timerId);
    if (it != m_timers.end() && it->second.handler) it->second.handler->OnAsyncTimer(timerId);
  }

  RunLoop& m_loop;
  const std::thread::id m_owner;
  const uint64_t m_serial;

  std::recursive_mutex m_queueLock;  // guards m_pending and m_closed
  std::deque<Record> m_pending;
  bool m_closed = false;

  // Owner thread only.
  std::map<long, RunLoop::TimerId> m_installed;  // 0: not installed
  std::map<long, TimerEvent> m_timers;
  bool m_dispatching = false;
  long m_currentEventId = 0;
  IAsyncDispatchHandler* m_currentHandler = nullptr;
};

}  // namespace

IAsyncDispatch* AsyncDispatchCreate() {
  RunLoop* loop = RunLoop::Current();
  return loop ? new CAsyncDispatchRunLoop(*loop) : nullptr;
}

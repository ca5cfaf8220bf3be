#pragma once
// Small stand-ins for what a section needs of its remote synthesizer: a dispatcher that runs
// handlers inline on its owner thread and queues everything else until the test runs the loop, a
// MIDI transport that records parameter changes, and a host proxy with its model lock.

#include <deque>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "model/HostProxy.h"
#include "platform/AsyncDispatch.h"

namespace Z6200::test {

class CFakeDispatch : public IAsyncDispatch {
public:
  bool CreateTimer(IAsyncDispatchHandler*, long*) override { return false; }
  bool SetTimerPeriod(long, long) override { return false; }
  bool DestroyTimer(long) override { return false; }

  // Any thread.
  void NotifyEvent(IAsyncDispatchHandler* handler, long eventId, long param, bool forcePost) override {
    if (!forcePost && std::this_thread::get_id() == m_owner) {
      handler->OnAsyncEvent(eventId, param);
      return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.emplace_back(handler, eventId, param);
  }

  // Owner thread: runs every queued event in order; returns how many ran.
  int RunLoop() {
    int ran = 0;
    for (;;) {
      std::tuple<IAsyncDispatchHandler*, long, long> record;
      {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty()) return ran;
        record = m_queue.front();
        m_queue.pop_front();
      }
      std::get<0>(record)->OnAsyncEvent(std::get<1>(record), std::get<2>(record));
      ++ran;
    }
  }

  size_t Pending() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
  }

private:
  std::thread::id m_owner = std::this_thread::get_id();
  std::mutex m_mutex;
  std::deque<std::tuple<IAsyncDispatchHandler*, long, long>> m_queue;
};

struct SSentChange {
  unsigned section;
  int id;
  int value;
  bool operator==(const SSentChange&) const = default;
};

class CFakeRemoteMIDI : public IRemoteMIDI {
public:
  std::uint32_t SendParamChange(unsigned char section, int id, int value) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.push_back({section, id, value});
    return 0;
  }
  std::vector<SSentChange> Sent() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
  }

private:
  std::mutex m_mutex;
  std::vector<SSentChange> m_sent;
};

class CFakeHostProxy : public IHostProxy {
public:
  explicit CFakeHostProxy(unsigned pmid = 0) : m_pmid(pmid) {}
  IAsyncDispatch* GetDisp() override { return &m_dispatch; }
  unsigned GetPMID() override { return m_pmid; }
  IRemoteMIDI* GetRemoteMidi() override { return &m_midi; }
  CHfcCriticalSection& GetModelLock() override { return m_modelLock; }

  CFakeDispatch m_dispatch;
  CFakeRemoteMIDI m_midi;
  CHfcCriticalSection m_modelLock;
  unsigned m_pmid;
};

}  // namespace Z6200::test

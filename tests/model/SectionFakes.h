#pragma once
// Small stand-ins for what a section needs of its remote synthesizer: a MIDI transport that records
// parameter changes, and a host proxy with a real dispatcher on the test thread's run loop and its
// model lock.

#include <memory>
#include <mutex>
#include <vector>

#include "model/HostProxy.h"
#include "platform/AsyncDispatch.h"
#include "platform/RunLoop.h"

namespace Z6200::test {

// The test thread plays the main thread: its run loop serves every dispatcher the tests make, and
// a test runs it to deliver what other threads posted.
inline RunLoop& MainLoop() {
  static RunLoop loop;
  return loop;
}

struct SSentChange {
  unsigned section;
  int id;
  int value;
  bool operator==(const SSentChange&) const = default;
};

class CFakeRemoteMIDI : public ISectionMIDI {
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
  explicit CFakeHostProxy(unsigned pmid = 0) : m_pmid(pmid) {
    MainLoop();
    m_dispatch.reset(AsyncDispatchCreate());
  }
  IAsyncDispatch* GetDisp() override { return m_dispatch.get(); }
  unsigned GetPMID() override { return m_pmid; }
  ISectionMIDI* GetRemoteMidi() override { return &m_midi; }
  CHfcCriticalSection& GetModelLock() override { return m_modelLock; }

  // Runs what other threads posted. Main thread.
  void RunMainLoop() { MainLoop().RunUntilIdle(); }

  std::unique_ptr<IAsyncDispatch> m_dispatch;
  CFakeRemoteMIDI m_midi;
  CHfcCriticalSection m_modelLock;
  unsigned m_pmid;
};

}  // namespace Z6200::test

#pragma once
// The timed MIDI output of one connection: short messages stamped in microseconds leave in time order from the
// output's own thread once due; system-exclusive blocks go to the port at once from the transport's sender thread.
// The send lock keeps a short message out of a running system-exclusive transmission.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/CHfcCriticalSection.h"
#include "platform/XEvent.h"
#include "platform/XThread.h"
#include "platform/midi/MIDIPorts.h"
#include "remote/link/EventQueue.h"

namespace Z6200 {

class CMIDIOut : public IXThreadProc {
public:
  static constexpr int kCapacity = 1024;  // what the transport opens with
  // How long one system-exclusive block may take to go out before the port counts as failed.
  static constexpr unsigned kLongTimeoutMs = 10000;

  // Makes the port object on the process's MIDI system; not yet open. Main thread.
  CMIDIOut();
  ~CMIDIOut() override;
  CMIDIOut(const CMIDIOut&) = delete;
  CMIDIOut& operator=(const CMIDIOut&) = delete;

  // Opens the key's destination, allocates the queue and starts the output thread; nothing starts on failure.
  // Main thread.
  bool Open(const MIDIDevKey* key, int a, int b, int capacity);
  // Stops the thread (messages still queued are dropped) and closes the port. Main thread.
  void Close();
  eDevType GetDevType() const { return m_devType; }

  // Queues one short message (at most 4 bytes): 0, 0x80000001 when not open, 0x80000005 when the queue is full.
  // Any thread.
  std::int32_t SendShort(std::int64_t timeUs, const void* data, std::uint32_t length);
  // Sends system-exclusive bytes now and waits (bounded) for the port to finish: 0, or 0x80000001 when not open or
  // the port did not complete. Sender thread.
  std::int32_t SendLong(const void* data, std::uint32_t length);
  // Drops every queued message; false when not open. Any thread.
  bool ClearPendings();

  // The lock held while one message goes out; the sender thread holds it for a whole system-exclusive message.
  // Any thread.
  void LockSend() { m_sendLock.Lock(); }
  void UnlockSend() { m_sendLock.Unlock(); }

  // Waits up to timeoutMs until no queued message is due by the clock reading untilUs and none is being sent.
  // Any thread but the output's.
  bool DrainDue(std::uint64_t untilUs, unsigned timeoutMs);
  // Makes the output thread look at the clock again (after a test moved it). Any thread.
  void Wake() { m_wake.Set(); }
  // Bounds each system-exclusive block's wait for completion (tests shorten it). Main thread, before Open.
  void SetLongTimeout(unsigned ms) { m_longTimeoutMs = ms; }

  // Milliseconds to sleep before a message stamped timeUs is due at clock reading nowUs; 0 or less: due now.
  // A stamp before the end of the clock's current millisecond counts as due.
  static std::int64_t DueWaitMs(std::int64_t timeUs, std::uint64_t nowUs);

  // Output thread.
  void* ThreadProc() override;

private:
  bool HasDue(std::uint64_t untilUs);  // any thread

  eDevType m_devType = kDevTypeNone;
  std::unique_ptr<IMIDIOut> m_port;
  EventQueue m_queue;
  CHfcCriticalSection m_sendLock;
  XEvent m_wake;
  XThread m_thread;
  std::atomic<bool> m_running{false};
  unsigned m_longTimeoutMs = kLongTimeoutMs;

  std::mutex m_drainLock;  // guards m_sending; m_drained tells DrainDue to look again
  std::condition_variable m_drained;
  bool m_sending = false;
};

}  // namespace Z6200

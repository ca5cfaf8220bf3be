/*
 * Sends short messages at their time stamps from its own thread, and long blocks directly on the
 * caller's thread. SendShort fills the queue and sets the wake event; ThreadProc sleeps until the
 * earliest message is due, then sends it under the send lock. The running flag gates both paths,
 * and DrainDue waits on the queue and the sending flag together.
 */
#include "remote/link/CMIDIOut.h"

#include <chrono>
#include <cstring>

#include "remote/link/LinkTime.h"
#include "remote/link/RemoteStatus.h"

namespace Z6200 {

CMIDIOut::CMIDIOut() : m_port(MIDIOutCreate()) {}

CMIDIOut::~CMIDIOut() { Close(); }

bool CMIDIOut::Open(const MIDIDevKey* key, int a, int b, int capacity) {
  if (m_running.load()) Close();
  // Only the synthesizer's own endpoints and those of its maker have a port here.
  if (!key || !m_port || (key->devType != kDevTypeSynth && key->devType != kDevTypeMaker)) return false;
  m_devType = key->devType;
  if (!m_port->Open(key, a, b)) return false;
  // Queue, event and running flag must be ready before the thread starts: it uses them at once and
  // would exit if the flag were still false.
  m_queue.commit(capacity);
  m_wake.Create();
  m_running = true;
  m_wake.Reset();
  if (!m_thread.Run(this)) {
    m_running = false;
    m_port->Close();
    m_queue.decommit();
    return false;
  }
  return true;
}

void CMIDIOut::Close() {
  // The exchange makes a second Close do nothing, as when the destructor follows an explicit one.
  // Clearing the flag before the wake lets the thread see it and leave; the join must precede
  // releasing what the thread uses.
  if (!m_running.exchange(false)) return;
  m_wake.Set();
  m_thread.Join();
  m_wake.Destroy();
  m_port->Close();
  m_queue.decommit();
  m_drained.notify_all();
}

std::int32_t CMIDIOut::SendShort(std::int64_t timeUs, const void* data, std::uint32_t length) {
  if (!m_running.load()) return kStatusFailed;
  if (!data || length == 0 || length > 4) return kStatusFailed;
  if (m_queue.count() >= m_queue.capacity()) return kStatusQueueFull;
  EventQueue::Event event{timeUs, {0, 0, 0, 0}, length};
  std::memcpy(event.data, data, length);
  // Another sender may take the last place after the check above, so the push is tested too.
  if (!m_queue.push(event)) return kStatusQueueFull;
  // The new message may be due before the one the thread is sleeping for.
  m_wake.Set();
  return kStatusOK;
}

std::int32_t CMIDIOut::SendLong(const void* data, std::uint32_t length) {
  if (!m_running.load()) return kStatusFailed;
  // Takes no send lock itself; a caller keeping short messages out holds LockSend around its
  // blocks.
  const bool done = m_port->SendLong(data, length, m_longTimeoutMs);
  m_wake.Set();
  return done ? kStatusOK : kStatusFailed;
}

bool CMIDIOut::ClearPendings() {
  if (!m_running.load()) return false;
  m_queue.clear();
  m_wake.Set();
  m_drained.notify_all();
  return true;
}

std::int64_t CMIDIOut::DueWaitMs(std::int64_t timeUs, std::uint64_t nowUs) {
  // At clock 5700 the floor is 5000: a stamp of 5900 gives 0 and is due, 7200 gives 2 ms.
  const auto floorMs = static_cast<std::int64_t>(nowUs / 1000) * 1000;
  return (timeUs - floorMs) / 1000;
}

bool CMIDIOut::HasDue(std::uint64_t untilUs) {
  std::int64_t time = 0;
  return m_running.load() && m_queue.peeknext(&time) && DueWaitMs(time, untilUs) <= 0;
}

bool CMIDIOut::DrainDue(std::uint64_t untilUs, unsigned timeoutMs) {
  std::unique_lock lock(m_drainLock);
  // The output thread announces each message it sent; the slice also catches a test clock moved meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_sending || HasDue(untilUs)) {
    if (m_drained.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                          std::chrono::milliseconds(5))) == std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= deadline)
      return false;
  }
  return true;
}

void* CMIDIOut::ThreadProc() {
  unsigned wait = XEvent::kInfinite;
  while (m_running.load()) {
    if (wait != 0) {
      m_wake.Wait(wait);
      if (!m_running.load()) break;
    }
    wait = XEvent::kInfinite;
    std::int64_t time = 0;
    if (!m_queue.peeknext(&time)) continue;
    const std::int64_t due = DueWaitMs(time, LinkMicroseconds());
    if (due > 0) {
      // Capped one below kInfinite, so a far-off message never turns into an endless wait.
      wait = static_cast<unsigned>(due < XEvent::kInfinite - 1 ? due : XEvent::kInfinite - 1);
      continue;
    }
    m_sendLock.Lock();
    {
      std::lock_guard lock(m_drainLock);
      m_sending = true;  // before the pop, so that DrainDue never sees the message in neither place
    }
    EventQueue::Event event{};
    // The pop finds nothing if ClearPendings emptied the queue after the peek; then nothing is
    // sent.
    if (m_queue.pop(&event)) m_port->SendShort(event.data, event.length);
    m_sendLock.Unlock();
    {
      std::lock_guard lock(m_drainLock);
      m_sending = false;
    }
    m_drained.notify_all();
    // Skips the next wait, so further due messages follow without a new wake.
    wait = 0;
  }
  return nullptr;
}

}  // namespace Z6200

/*
 * Carries notifications from a producer thread to a callback on a separate thread. Put fills a
 * slot, the event wakes ThreadProc, and Get drains the ring. A null m_callback ends the loop, so
 * Start sets it before running the thread.
 */
#include "remote/link/NotifyReceiver.h"

#include "remote/link/IRemoteMIDICallback.h"

namespace Z6200 {

CNotificationBuffer::CNotificationBuffer() {
  for (std::int32_t& type : m_types) type = -1;
}

bool CNotificationBuffer::Get(std::int32_t* type, std::uint8_t* parameter) {
  const int write = m_write.load(std::memory_order_acquire);
  while (m_read != write) {
    const int slot = m_read;
    m_read = (m_read + 1) % kSlots;
    if (m_types[slot] >= 0) {
      *type = m_types[slot];
      *parameter = m_parameters[slot];
      return true;
    }
  }
  return false;
}

void CNotificationBuffer::Put(std::int32_t type, std::uint8_t parameter) {
  const int write = m_write.load(std::memory_order_relaxed);
  m_types[write] = type;
  m_parameters[write] = parameter;
  // The release pairs with the acquire in Get: a reader that sees the new index also sees the
  // slot's contents.
  m_write.store((write + 1) % kSlots, std::memory_order_release);
}

bool CNotifyReceiver::Start(IRemoteMIDICallback* callback) {
  Stop();
  if (!callback || !m_event.Create()) return false;
  m_callback = callback;
  m_event.Reset();
  if (!m_thread.Run(this)) {
    m_callback = nullptr;
    return false;
  }
  return true;
}

void CNotifyReceiver::Stop() {
  if (m_thread.HasThread()) {
    // Must precede Set: a thread woken while the callback was still set could go back to waiting,
    // and Join would never return.
    m_callback = nullptr;
    m_event.Set();
    m_thread.Join();
  }
  m_event.Destroy();
}

void* CNotifyReceiver::ThreadProc() {
  while (m_callback.load()) {
    m_event.Wait(XEvent::kInfinite);
    IRemoteMIDICallback* callback = m_callback.load();
    if (!callback) break;
    std::int32_t type = -1;
    std::uint8_t parameter = 0;
    while (m_buffer.Get(&type, &parameter)) {
      if (type == 1)
        callback->OnRcvNotifyUserGEChanged(parameter);
      else if (type == 0)
        callback->OnRcvNotifyExPCMBankChanged();
    }
  }
  return nullptr;
}

}  // namespace Z6200

#pragma once
// The notification thread of the transport and its ring of 128 slots. Nothing in the link fills the ring (the
// synthesizer's notifications arrive through the transport's event 2), so it stays the minimal reader below.

#include <atomic>
#include <cstdint>

#include "platform/XEvent.h"
#include "platform/XThread.h"

namespace Z6200 {

class IRemoteMIDICallback;

class CNotificationBuffer {
public:
  static constexpr int kSlots = 128;

  CNotificationBuffer();  // every slot empty (type -1)

  // Reader's thread. Steps past empty slots to the next filled one before the write index; false when none.
  // Slots are not emptied by reading.
  bool Get(std::int32_t* type, std::uint8_t* parameter);

  // Producer's thread: stores a slot at the write index and advances it.
  void Put(std::int32_t type, std::uint8_t parameter);

private:
  std::int32_t m_types[kSlots] = {};
  std::uint8_t m_parameters[kSlots] = {};
  std::atomic<int> m_write{0};
  int m_read = 0;
};

class CNotifyReceiver : public IXThreadProc {
public:
  ~CNotifyReceiver() override { Stop(); }

  // Main thread: hands slots to callback (type 0: expansion PCM banks changed, 1: a user GE bank changed).
  bool Start(IRemoteMIDICallback* callback);
  // Main thread. Clears the callback, wakes and joins the thread.
  void Stop();
  CNotificationBuffer& Buffer() { return m_buffer; }
  // Producer's thread: announces a filled slot.
  void Wake() { m_event.Set(); }

  // Notification thread.
  void* ThreadProc() override;

private:
  XThread m_thread;
  XEvent m_event;
  std::atomic<IRemoteMIDICallback*> m_callback{nullptr};
  CNotificationBuffer m_buffer;
};

}  // namespace Z6200

/*
 * Opens an ALSA sequencer client and carries MIDI both ways through it, with two threads that
 * start when first needed. Incoming events wake the read thread, which decodes them, groups them
 * by input port and source, and hands each group to the port's read procedure. Short messages
 * leave on the caller's thread, while system exclusive is queued for the sender thread, which cuts
 * it up and paces it. Separate locks guard the output side, the ports with their procedures, and
 * the transfer queue.
 */
#include "platform/midi/AlsaMidiClient.h"

#include "platform/midi/AlsaErrorCapture.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr std::size_t kShortEncoderSize = 256;  // one packet of a short-message send
// System exclusive leaves in pieces of this size, paced at the wire rate of a MIDI cable
// (31,250 baud, ten bits a byte): the sequencer's bridge to a device drops bytes that do not
// fit the device's buffer instead of waiting for room.
constexpr std::uint32_t kSysexPiece = 256;
// Ten bits at 31,250 baud take 320 microseconds, so a full piece of 256 bytes takes 81.92 ms.
constexpr std::chrono::microseconds kWireTimePerByte{320};
// How long a full sequencer output pool may stall a transfer before it is given up.
constexpr std::chrono::milliseconds kStallLimit{2000};
constexpr std::chrono::milliseconds kStallRetry{5};

// Packs an ALSA address into one map key: client 128, port 1 gives 128 * 256 + 1 = 32769.
int SourceKey(int client, int port) { return client << 8 | port; }

}  // namespace

// Sets *client only on success. Until the object exists, each error path closes what was opened;
// from then on the destructor owns the sequencer handle and the eventfd.
MidiStatus CAlsaMidiClient::Open(const std::string& name, std::unique_ptr<CAlsaMidiClient>* client) {
  snd_seq_t* seq = nullptr;
  int result = 0;
  {
    CAlsaErrorCapture quiet;  // the caller tells the user in its own words
    // Both threads rely on non-blocking mode: DispatchPending reads until nothing is left, and
    // RunTransfer gets -EAGAIN from a full pool, so it can still notice a shutdown.
    result = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
  }
  if (result < 0) return result;
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    const int error = -errno;
    snd_seq_close(seq);
    return error;
  }
  snd_seq_set_client_name(seq, name.c_str());
  std::unique_ptr<CAlsaMidiClient> made(new CAlsaMidiClient(seq, wakeFd));
  if (!made->m_encoder || !made->m_decoder) return -ENOMEM;
  *client = std::move(made);
  return kMidiNoError;
}

CAlsaMidiClient::CAlsaMidiClient(snd_seq_t* seq, int wakeFd)
    : m_seq(seq), m_clientId(snd_seq_client_id(seq)), m_wakeFd(wakeFd) {
  if (snd_midi_event_new(kShortEncoderSize, &m_encoder) < 0) m_encoder = nullptr;
  if (snd_midi_event_new(kShortEncoderSize, &m_decoder) < 0)
    m_decoder = nullptr;
  else
    snd_midi_event_no_status(m_decoder, 1);  // the input parser knows no running status
}

// The threads use the coders, the eventfd and the sequencer handle, so they are joined before
// these are released.
CAlsaMidiClient::~CAlsaMidiClient() {
  Shutdown();
  if (m_encoder) snd_midi_event_free(m_encoder);
  if (m_decoder) snd_midi_event_free(m_decoder);
  close(m_wakeFd);
  snd_seq_close(m_seq);
}

// A second call does no harm, as a joined thread is skipped. It must not come from a read, notify
// or completion procedure: those run on the threads joined here, and a thread cannot join itself.
void CAlsaMidiClient::Shutdown() {
  {
    // Set under the lock, so that the sender cannot test m_stopping just before the change and
    // then sleep through the notification.
    std::lock_guard lock(m_sendLock);
    m_stopping = true;
    m_transfers.clear();
  }
  m_sendWake.notify_all();
  // Wakes the read thread's poll; an eventfd write of 1 cannot fail short of overflow.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
  if (m_reader.joinable()) m_reader.join();
  if (m_sender.joinable()) m_sender.join();
}

// Capabilities are seen from the other client's side: an input port is one that others may write
// to, an output port one they may read from.
MidiStatus CAlsaMidiClient::CreatePort(const std::string& name, bool input, MidiReadProc readProc, void* refCon,
                                       int* port) {
  const unsigned caps =
      input ? SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
  const int made = snd_seq_create_simple_port(m_seq, name.c_str(), caps,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (made < 0) return made;
  *port = made;
  if (!input) return kMidiNoError;
  std::lock_guard lock(m_portsLock);
  m_inputs[made] = InputPort{readProc, refCon, {}};
  StartReader();
  return kMidiNoError;
}

void CAlsaMidiClient::StartReader() {
  if (!m_reader.joinable()) m_reader = std::thread([this] { ReadLoop(); });
}

MidiStatus CAlsaMidiClient::DisconnectSource(int port, int sourceClient, int sourcePort) {
  {
    std::lock_guard lock(m_portsLock);
    auto it = m_inputs.find(port);
    if (it == m_inputs.end()) return -EINVAL;
    // Events still on their way after this reach the read procedure with a null connRefCon.
    it->second.connRefCons.erase(SourceKey(sourceClient, sourcePort));
  }
  const int result = snd_seq_disconnect_from(m_seq, port, sourceClient, sourcePort);
  return result < 0 ? result : kMidiNoError;
}

// The procedure is stored before the subscription is made, so the first announcement finds it.
// Once subscribed, later calls only swap the procedure, and a null one silences it.
MidiStatus CAlsaMidiClient::SetNotifyProc(MidiNotifyProc proc, void* refCon) {
  std::lock_guard lock(m_portsLock);
  m_notify = proc;
  m_notifyRefCon = refCon;
  if (m_announcePort >= 0 || !proc) return kMidiNoError;
  const int made = snd_seq_create_simple_port(
      m_seq, "announcements", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, SND_SEQ_PORT_TYPE_APPLICATION);
  if (made < 0) return made;
  if (const int result = snd_seq_connect_from(m_seq, made, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
      result < 0)
    return result;
  m_announcePort = made;
  StartReader();
  return kMidiNoError;
}

MidiStatus CAlsaMidiClient::ConnectSource(int port, int sourceClient, int sourcePort, void* connRefCon) {
  {
    std::lock_guard lock(m_portsLock);
    auto it = m_inputs.find(port);
    if (it == m_inputs.end()) return -EINVAL;
    // Stored before subscribing, so that the source's first event already carries it; connecting
    // the same source again replaces it.
    it->second.connRefCons[SourceKey(sourceClient, sourcePort)] = connRefCon;
  }
  return snd_seq_connect_from(m_seq, port, sourceClient, sourcePort);
}

// Bypasses both the sequencer's queues and the library's output buffer. ALSA returns a byte count
// on success, which becomes kMidiNoError here.
MidiStatus CAlsaMidiClient::OutputEvent(int port, int destClient, int destPort, snd_seq_event_t* event) {
  snd_seq_ev_set_source(event, port);
  snd_seq_ev_set_dest(event, destClient, destPort);
  snd_seq_ev_set_direct(event);
  const int result = snd_seq_event_output_direct(m_seq, event);
  return result < 0 ? result : kMidiNoError;
}

MidiStatus CAlsaMidiClient::Send(int port, int destClient, int destPort, const MidiPacketList& list) {
  std::lock_guard lock(m_outputLock);
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const std::span<const std::uint8_t> packet = list.Packet(i);
    // Each packet is encoded on its own: a partial message does not carry into the next send.
    snd_midi_event_reset_encode(m_encoder);
    const unsigned char* bytes = packet.data();
    long left = static_cast<long>(packet.size());
    while (left > 0) {
      snd_seq_event_t event;
      snd_seq_ev_clear(&event);
      // Each call yields at most one event. For 90 3C 64 3E 64 the first call takes three bytes
      // for a note-on, the second takes two for another by running status.
      const long used = snd_midi_event_encode(m_encoder, bytes, left, &event);
      if (used <= 0) return used < 0 ? static_cast<MidiStatus>(used) : -EINVAL;
      bytes += used;
      left -= used;
      if (event.type == SND_SEQ_EVENT_NONE) continue;
      if (const MidiStatus status = OutputEvent(port, destClient, destPort, &event)) return status;
    }
  }
  return kMidiNoError;
}

// Only the pointer is queued, so the request and its data must stay valid until the completion
// procedure has run or Shutdown has returned.
MidiStatus CAlsaMidiClient::SendSysex(int port, int destClient, int destPort, MidiSysexSendRequest* request) {
  std::lock_guard lock(m_sendLock);
  if (m_stopping) return -ESHUTDOWN;
  m_transfers.push_back({port, destClient, destPort, request});
  if (!m_sender.joinable()) m_sender = std::thread([this] { SendLoop(); });
  m_sendWake.notify_all();
  return kMidiNoError;
}

// Runs one transfer at a time. The lock is released around the completion procedure, so that it
// may call SendSysex again.
void CAlsaMidiClient::SendLoop() {
  std::unique_lock lock(m_sendLock);
  for (;;) {
    m_sendWake.wait(lock, [this] { return m_stopping || !m_transfers.empty(); });
    if (m_stopping) return;
    const Transfer transfer = m_transfers.front();
    m_transfers.pop_front();
    lock.unlock();
    const bool sent = RunTransfer(transfer);
    lock.lock();
    if (m_stopping) return;  // disposed during the transfer: the owner takes the request back uncompleted
    lock.unlock();
    transfer.request->complete = sent;
    if (transfer.request->completionProc) transfer.request->completionProc(transfer.request);
    lock.lock();
  }
}

// wait_for returns the predicate's value, so a notification from SendSysex does not cut the pause
// short; a shutdown does.
bool CAlsaMidiClient::PauseSender(std::chrono::microseconds delay) {
  std::unique_lock lock(m_sendLock);
  return !m_sendWake.wait_for(lock, delay, [this] { return m_stopping; });
}

// 600 bytes leave as 256, 256 and 88, with a pause before the second and the third. A request of 0
// bytes sends nothing and counts as complete.
bool CAlsaMidiClient::RunTransfer(const Transfer& transfer) {
  const MidiSysexSendRequest& request = *transfer.request;
  for (std::uint32_t sent = 0; sent < request.bytesToSend;) {
    const std::uint32_t length = std::min(kSysexPiece, request.bytesToSend - sent);
    if (sent > 0 && !PauseSender(kWireTimePerByte * kSysexPiece)) return false;
    // The limit starts anew for each piece, so a long transfer may stall more than once and still
    // finish.
    const auto stallDeadline = std::chrono::steady_clock::now() + kStallLimit;
    for (;;) {
      snd_seq_event_t event;
      snd_seq_ev_clear(&event);
      snd_seq_ev_set_sysex(&event, length, const_cast<std::uint8_t*>(request.data + sent));
      MidiStatus status;
      {
        std::lock_guard lock(m_outputLock);
        status = OutputEvent(transfer.port, transfer.destClient, transfer.destPort, &event);
      }
      if (status == kMidiNoError) break;
      if (status != -EAGAIN || std::chrono::steady_clock::now() >= stallDeadline) return false;
      if (!PauseSender(kStallRetry)) return false;
    }
    sent += length;
  }
  return true;
}

// The eventfd sits last, after ALSA's own descriptors. Nothing reads it, so once Shutdown has
// written to it, it stays readable and the next poll ends the loop.
void CAlsaMidiClient::ReadLoop() {
  const int count = snd_seq_poll_descriptors_count(m_seq, POLLIN);
  std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)) + 1);
  snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned>(count), POLLIN);
  fds.back() = pollfd{m_wakeFd, POLLIN, 0};
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds.back().revents) return;
    DispatchPending();
  }
}

// Drains the sequencer first and calls the procedures afterwards, so each pair of port and source
// gets one list per wake. Between pairs, arrival order is not kept.
void CAlsaMidiClient::DispatchPending() {
  std::map<std::pair<int, int>, MidiPacketList> lists;  // by our input port and the source
  std::vector<unsigned char> bytes(kShortEncoderSize);
  bool endpointsChanged = false;
  for (;;) {
    snd_seq_event_t* event = nullptr;
    const int result = snd_seq_event_input(m_seq, &event);
    if (result == -ENOSPC) continue;  // the kernel's input pool overran: events were lost, the rest still comes
    if (result < 0 || !event) break;
    switch (event->type) {
      case SND_SEQ_EVENT_CLIENT_START:
      case SND_SEQ_EVENT_CLIENT_EXIT:
      case SND_SEQ_EVENT_PORT_START:
      case SND_SEQ_EVENT_PORT_EXIT:
      // Only noted here, so that a device announcing several ports in one drain causes a single
      // notification.
      case SND_SEQ_EVENT_PORT_CHANGE: endpointsChanged = true; continue;
      default: break;
    }
    if (event->type == SND_SEQ_EVENT_SYSEX && event->data.ext.len > bytes.size()) bytes.resize(event->data.ext.len);
    const long length = snd_midi_event_decode(m_decoder, bytes.data(), static_cast<long>(bytes.size()), event);
    if (length > 0)
      lists[{event->dest.port, SourceKey(event->source.client, event->source.port)}].Add(
          bytes.data(), static_cast<std::size_t>(length), MidiNowNanos());
    // Anything else (announcements, subscriptions) is no MIDI for the ports.
  }
  for (const auto& [route, list] : lists) {
    MidiReadProc readProc = nullptr;
    void* refCon = nullptr;
    void* connRefCon = nullptr;
    {
      // The procedures are copied out and called without the lock. CAlsaMidiSystem calls this
      // class with its own lock held, and CCoreMIDIIn's notify procedure asks that system for its
      // sources; keeping m_portsLock meanwhile could leave two threads waiting for each other.
      std::lock_guard lock(m_portsLock);
      auto it = m_inputs.find(route.first);
      if (it == m_inputs.end()) continue;
      readProc = it->second.readProc;
      refCon = it->second.refCon;
      auto connection = it->second.connRefCons.find(route.second);
      if (connection != it->second.connRefCons.end()) connRefCon = connection->second;
    }
    if (readProc) readProc(list, refCon, connRefCon);
  }
  if (endpointsChanged) {
    MidiNotifyProc notify = nullptr;
    void* notifyRefCon = nullptr;
    {
      std::lock_guard lock(m_portsLock);
      notify = m_notify;
      notifyRefCon = m_notifyRefCon;
    }
    if (notify) notify(notifyRefCon);
  }
}

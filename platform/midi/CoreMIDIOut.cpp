#include "platform/midi/CoreMIDIOut.h"

#include "platform/ZWTException.h"
#include "platform/midi/MIDIEndpoints.h"

namespace {

constexpr unsigned kMaxShortPacket = 256;  // the capacity of one packet

}  // namespace

CoreMIDIOut::CoreMIDIOut(std::shared_ptr<IMidiSystem> system) : m_system(std::move(system)) {}

CoreMIDIOut::~CoreMIDIOut() { Close(); }

void CoreMIDIOut::AppendEnumDevices(std::vector<MIDIDevKey>* keys) { AppendSynthEndpoints(*m_system, true, keys); }

bool CoreMIDIOut::Open(const MIDIDevKey* key, int, int) {
  Close();
  try {
    m_completion.Create();
    if (const MidiStatus status = m_system->CreateClient("MIDIClient", &m_client))
      throw ZWTMacOSException(status, nullptr);
    if (const MidiStatus status = m_system->CreateOutputPort(m_client, "Output Port", &m_port))
      throw ZWTMacOSException(status, nullptr);
    m_destination = EndpointFromKey(key);
    return m_destination != 0;
  } catch (...) {
    // A client or port made before the failure stays until the next Close or Open.
    return false;
  }
}

void CoreMIDIOut::Close() {
  if (m_client) m_system->DisposeClient(m_client);  // after this no completion of ours runs any more
  m_client = 0;
  m_port = 0;
  m_destination = 0;
  {
    std::lock_guard lock(m_requestLock);
    m_inFlight.clear();
    m_awaitedToken = 0;
  }
  m_completion.Destroy();
}

bool CoreMIDIOut::IsOpen() { return m_port != 0 && m_destination != 0; }

bool CoreMIDIOut::SendShort(const void* bytes, unsigned length) {
  if (!m_destination || length > kMaxShortPacket || (!bytes && length > 0)) return false;
  MidiPacketList list;
  list.Add(static_cast<const std::uint8_t*>(bytes), length);
  return m_system->Send(m_port, m_destination, list) == kMidiNoError;
}

bool CoreMIDIOut::SendLong(const void* bytes, unsigned length, unsigned timeoutMs) {
  if (!m_destination || !bytes || length == 0) return false;
  auto owned = std::make_unique<Request>();
  Request* request = owned.get();
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  request->bytes.assign(first, first + length);
  request->destination = m_destination;
  request->data = request->bytes.data();
  request->bytesToSend = length;
  request->completionProc = &CoreMIDIOut::Completion;
  request->completionRefCon = this;
  {
    // The new token is in place before the reset, so a late completion of an earlier
    // request either lands before the reset or is ignored.
    std::lock_guard lock(m_requestLock);
    request->token = ++m_lastToken;
    m_awaitedToken = request->token;
    m_awaitedComplete = false;
    m_inFlight.push_back(std::move(owned));
  }
  m_completion.Reset();
  if (m_system->SendSysex(m_port, request) != kMidiNoError) {
    std::lock_guard lock(m_requestLock);
    m_inFlight.remove_if([request](const std::unique_ptr<Request>& held) { return held.get() == request; });
    m_awaitedToken = 0;
    return false;
  }
  bool completed = m_completion.Wait(timeoutMs);
  {
    std::lock_guard lock(m_requestLock);
    completed = completed && m_awaitedComplete;
    m_awaitedToken = 0;
  }
  m_completion.Reset();
  return completed;
}

void CoreMIDIOut::Completion(MidiSysexSendRequest* request) {
  if (request && request->completionRefCon)
    static_cast<CoreMIDIOut*>(request->completionRefCon)->OnCompletion(static_cast<Request*>(request));
}

void CoreMIDIOut::OnCompletion(Request* request) {
  std::lock_guard lock(m_requestLock);
  if (request->token == m_awaitedToken) {
    // A transfer the system gave up on also ends the wait, as a failure: otherwise a send
    // without time-out would wait for ever.
    m_awaitedComplete = request->complete;
    m_completion.Set();
  }
  m_inFlight.remove_if([request](const std::unique_ptr<Request>& held) { return held.get() == request; });
}

#include "platform/midi/CCoreMIDIIn.h"

#include <algorithm>

#include "platform/ZWTException.h"
#include "platform/midi/MIDIEndpoints.h"
#include "platform/midi/MidiMessageLength.h"

namespace {

// A system-exclusive message still open with more than this many bytes pending at the end of a
// packet list is handed on in pieces, so that a long transfer does not pile up here.
constexpr std::size_t kSysexPieceThreshold = 4096;

class BufferLock {
public:
  explicit BufferLock(CHfcMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
  ~BufferLock() { m_mutex.Unlock(); }
  BufferLock(const BufferLock&) = delete;
  BufferLock& operator=(const BufferLock&) = delete;

private:
  CHfcMutex& m_mutex;
};

}  // namespace

CCoreMIDIIn::CCoreMIDIIn(std::shared_ptr<IMidiSystem> system) : m_system(std::move(system)) { m_bufferLock.Create(); }

CCoreMIDIIn::~CCoreMIDIIn() {
  Close();
  m_bufferLock.Destroy();
}

void CCoreMIDIIn::AppendEnumDevices(std::vector<MIDIDevKey>* keys) { AppendSynthEndpoints(*m_system, false, keys); }

bool CCoreMIDIIn::Open(const MIDIDevKey* key, IMIDIInCallback* callback, int, int) {
  Close();
  try {
    if (const MidiStatus status = m_system->CreateClient("MIDIClient", &m_client))
      throw ZWTMacOSException(status, nullptr);
    m_inSysex = false;
    // The source and callback are settled before the port exists: anything may send to
    // the port as soon as it does, and the read thread reads the callback from then on.
    const MidiEndpointRef source = EndpointFromKey(key);
    if (!source) return false;
    m_callback = callback;
    if (const MidiStatus status =
            m_system->CreateInputPort(m_client, "Input Port", &CCoreMIDIIn::MIDIReadProcStatic, this, &m_port))
      throw ZWTMacOSException(status, nullptr);
    m_source = source;
    if (const MidiStatus status = m_system->ConnectSource(m_port, m_source, nullptr))
      throw ZWTMacOSException(status, nullptr);
    // Whether the source is still there is asked whenever endpoints come or go. A system that cannot tell leaves
    // a lost source to the link's time-outs.
    m_sourceGone = false;
    m_system->SetNotifyProc(m_client, &CCoreMIDIIn::MIDINotifyProcStatic, this);
    return true;
  } catch (...) {
    // A client or port made before the failure stays until the next Close or Open.
    m_source = 0;
    return false;
  }
}

void CCoreMIDIIn::Close() {
  if (m_client) m_system->DisposeClient(m_client);  // after this the read procedure no longer runs for us
  m_client = 0;
  m_port = 0;
  m_source = 0;
  m_callback = nullptr;
}

bool CCoreMIDIIn::IsOpen() { return m_port != 0 && m_source != 0; }

void CCoreMIDIIn::MIDIReadProcStatic(const MidiPacketList& list, void* readProcRefCon, void*) {
  if (readProcRefCon) static_cast<CCoreMIDIIn*>(readProcRefCon)->MIDIReadProc(list);
}

void CCoreMIDIIn::MIDINotifyProcStatic(void* refCon) {
  if (refCon) static_cast<CCoreMIDIIn*>(refCon)->MIDINotifyProc();
}

void CCoreMIDIIn::MIDINotifyProc() {
  if (m_sourceGone || !m_source) return;
  try {
    const std::size_t count = m_system->GetNumberOfSources();
    for (std::size_t index = 0; index < count; ++index)
      if (m_system->GetSource(index) == m_source) return;
    m_sourceGone = true;
    if (m_callback) m_callback->OnMIDISourceGone(this);
  } catch (...) {
    // A failing callback must not reach the system's thread.
  }
}

void CCoreMIDIIn::MIDIReadProc(const MidiPacketList& list) {
  try {
    for (std::size_t index = 0; index < list.Count(); ++index) {
      const std::span<const std::uint8_t> packet = list.Packet(index);
      if (packet.empty()) continue;
      BufferLock lock(m_bufferLock);
      ParsePacket(packet);
    }
    BufferLock lock(m_bufferLock);
    if (m_buffer.size() > kSysexPieceThreshold) {
      // The message stays open: its remainder is collected anew.
      if (m_callback) m_callback->OnMIDILong(this, 0, m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
      m_buffer.clear();
    }
  } catch (...) {
    // A failing buffer or callback ends this packet list; the next one is parsed afresh.
  }
}

void CCoreMIDIIn::ParsePacket(std::span<const std::uint8_t> packet) {
  std::size_t position = 0;
  while (position < packet.size()) {
    if (m_inSysex) {
      position = CollectSysex(packet, position);
      continue;
    }
    const std::uint8_t status = packet[position];
    if (status == 0xF0) {
      m_inSysex = true;  // CollectSysex starts the message at this byte
      continue;
    }
    const unsigned length = ShortMessageLength(status);
    if (length == 0 || packet.size() - position < length)
      return;  // no status byte here, or a partial message: the rest of the packet is dropped
    if (m_callback) m_callback->OnMIDIShort(this, 0, packet.data() + position, length);
    position += length;
  }
}

std::size_t CCoreMIDIIn::CollectSysex(std::span<const std::uint8_t> packet, std::size_t position) {
  const auto begin = packet.begin() + static_cast<std::ptrdiff_t>(position);
  const auto special =
      std::find_if(begin, packet.end(), [](std::uint8_t byte) { return byte == 0xF0 || byte >= 0xF7; });
  m_buffer.insert(m_buffer.end(), begin, special);
  if (special == packet.end()) return packet.size();
  const std::uint8_t byte = *special;
  const std::size_t next = static_cast<std::size_t>(special - packet.begin()) + 1;
  if (byte == 0xF0) {
    // A new message begins: the one without its F7 is incomplete. What came of it is delivered as a piece, which the
    // reader ends unfinished at the new F0 (a dump cut on the way still says that it began).
    if (m_buffer.size() > 1) DeliverSysex();
    m_buffer.assign(1, byte);
  } else if (byte == 0xF7) {
    m_buffer.push_back(byte);
    m_inSysex = false;
    DeliverSysex();
  } else if (ShortMessageLength(byte) == 1 && m_callback) {
    // Real-time messages may interleave with system exclusive and keep their timing.
    m_callback->OnMIDIShort(this, 0, &*special, 1);
  }
  return next;
}

void CCoreMIDIIn::DeliverSysex() {
  if (m_callback && !m_buffer.empty())
    m_callback->OnMIDILong(this, 0, m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
  m_buffer.clear();
}

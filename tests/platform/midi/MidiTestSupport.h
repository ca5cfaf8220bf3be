#pragma once
// Shared pieces of the MIDI port tests: a callback that records what an input delivers, and
// virtual endpoints that look like the synthesizer.

#include <cstdint>
#include <mutex>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/midi/MIDIPorts.h"
#include "platform/midi/VirtualMidiSystem.h"

using Bytes = std::vector<std::uint8_t>;

struct MidiCall {
  bool sysex;  // OnMIDILong, else OnMIDIShort
  Bytes bytes;
  bool operator==(const MidiCall&) const = default;
};

inline MidiCall Short(Bytes bytes) { return {false, std::move(bytes)}; }

inline MidiCall Long(Bytes bytes) { return {true, std::move(bytes)}; }

inline std::ostream& operator<<(std::ostream& out, const MidiCall& call) {
  out << (call.sysex ? "Long(" : "Short(") << call.bytes.size() << " bytes:";
  for (std::size_t i = 0; i < call.bytes.size() && i < 8; ++i)
    out << ' ' << std::hex << static_cast<int>(call.bytes[i]) << std::dec;
  return out << (call.bytes.size() > 8 ? " ...)" : ")");
}

class RecordingCallback : public IMIDIInCallback {
public:
  // MIDI read thread.
  void OnMIDIShort(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) override {
    Record(false, port, time, bytes, length);
  }
  // MIDI read thread.
  void OnMIDILong(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) override {
    Record(true, port, time, bytes, length);
  }

  // A MIDI system thread.
  void OnMIDISourceGone(IMIDIIn* port) override {
    std::lock_guard lock(m_lock);
    m_gone.push_back(port);
  }
  // The ports told that their source left, in order.
  std::vector<const IMIDIIn*> SourcesGone() {
    std::lock_guard lock(m_lock);
    return m_gone;
  }

  std::vector<MidiCall> Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
  }
  void Clear() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
    m_origins.clear();
  }
  // Every call so far named this port and had time 0.
  bool AllFromWithTimeZero(const IMIDIIn* port) {
    std::lock_guard lock(m_lock);
    for (const auto& [from, time] : m_origins) {
      if (from != port || time != 0) return false;
    }
    return true;
  }

private:
  void Record(bool sysex, IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) {
    std::lock_guard lock(m_lock);
    m_origins.emplace_back(port, time);
    m_calls.push_back({sysex, Bytes(bytes, bytes + length)});
  }

  std::mutex m_lock;
  std::vector<MidiCall> m_calls;
  std::vector<std::pair<const IMIDIIn*, std::int64_t>> m_origins;
  std::vector<const IMIDIIn*> m_gone;
};

inline VirtualEndpointProperties SynthEndpoint(const char* endpointName) {
  return {"VELD INC.", "J7", "J7", endpointName, true};
}

inline MIDIDevKey KeyOf(MidiEndpointRef endpoint) { return MIDIDevKey(kDevTypeSynth, "", &endpoint, sizeof endpoint); }

inline MidiPacketList PacketList(const std::vector<Bytes>& packets) {
  MidiPacketList list;
  for (const Bytes& packet : packets) list.Add(packet.data(), packet.size());
  return list;
}

// F0, count - 2 data bytes of a repeating pattern, F7.
inline Bytes SysexOf(std::size_t count) {
  Bytes message(count);
  for (std::size_t i = 0; i < count; ++i) message[i] = static_cast<std::uint8_t>(i % 0x7F);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

/*
 * Holds the packet list's storage, the clock and id helpers, and the process-wide choice of MIDI
 * system. The system is made on first request and then shared; g_systemLock guards both the
 * pointer and the flag telling an installed system from one made here. Renewing only drops an
 * ended system, leaving creation to the next GetMidiSystem.
 */
#include "platform/midi/MidiSystem.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/midi/AlsaMidiSystem.h"
#include "platform/midi/SocketMidiSystem.h"

void MidiPacketList::Add(const std::uint8_t* bytes, std::size_t length, std::uint64_t timeNanos) {
  // An offset stays valid when the insert below reallocates the bytes; a pointer would not.
  const std::size_t offset = m_bytes.size();
  if (length > 0) m_bytes.insert(m_bytes.end(), bytes, bytes + length);
  m_packets.push_back({offset, length, timeNanos});
}

void MidiPacketList::Add(std::vector<std::uint8_t>&& bytes, std::uint64_t timeNanos) {
  // Earlier zero-length packets do not prevent the takeover, since their extents refer to no
  // bytes.
  if (!m_bytes.empty()) {
    Add(bytes.data(), bytes.size(), timeNanos);
    return;
  }
  const std::size_t length = bytes.size();
  m_bytes = std::move(bytes);
  m_packets.push_back({0, length, timeNanos});
}

void MidiPacketList::Clear() {
  m_bytes.clear();
  m_packets.clear();
}

void MidiPacketList::StampUnset(std::uint64_t timeNanos) {
  for (Extent& extent : m_packets) {
    if (extent.time == 0) extent.time = timeNanos;
  }
}

std::uint64_t MidiNowNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

std::int32_t MidiUniqueIdFromNames(const std::string& deviceName, const std::string& endpointName) {
  // FNV-1a over "<device>\0<endpoint>": the same names give the same id in every run.
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](const std::string& text) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 16777619u;
    }
  };
  mix(deviceName);
  // The XOR with the separator's zero changes nothing, but the multiplication does: "ab" with "c"
  // and "a" with "bc" feed different sequences to the hash.
  hash ^= 0;
  hash *= 16777619u;
  mix(endpointName);
  return hash == 0 ? 1 : static_cast<std::int32_t>(hash);
}

std::span<const std::uint8_t> MidiPacketList::Packet(std::size_t index) const {
  const Extent& extent = m_packets.at(index);
  return {m_bytes.data() + extent.offset, extent.length};
}

namespace {

std::mutex g_systemLock;
std::shared_ptr<IMidiSystem> g_system;
bool g_installed = false;  // g_system came from SetMidiSystem

}  // namespace

std::shared_ptr<IMidiSystem> GetMidiSystem() {
  std::lock_guard lock(g_systemLock);
  if (!g_system) {
    // The development backend, when asked for, in place of the sequencer.
    const char* socketPath = std::getenv(kMidiSocketVariable);
    // A variable set to empty text counts as unset.
    g_system = socketPath && *socketPath ? CreateSocketMidiSystem(socketPath) : CreateAlsaMidiSystem();
    g_installed = false;
  }
  return g_system;
}

void RenewEndedMidiSystem() {
  // Declared before the lock guard, so destroyed after it: locals go in reverse order.
  std::shared_ptr<IMidiSystem> ended;  // released outside the lock: its threads end with it
  std::lock_guard lock(g_systemLock);
  // The next GetMidiSystem makes the new one.
  if (g_system && !g_installed && g_system->Ended()) ended = std::exchange(g_system, nullptr);
}

void SetMidiSystem(std::shared_ptr<IMidiSystem> system) {
  std::lock_guard lock(g_systemLock);
  // Null clears the flag too, so the next GetMidiSystem chooses a backend again.
  g_installed = system != nullptr;
  g_system = std::move(system);
}

#pragma once
// Test seams of the link: a microsecond clock moved by hand, a recorder that shortens the link's pauses, and a
// virtual cable to a device whose received bytes the test reads.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/MIDIPorts.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "remote/link/LinkTime.h"

namespace Z6200::test {

using Bytes = std::vector<std::uint8_t>;

class ManualLinkClock : public ILinkClock {
public:
  explicit ManualLinkClock(std::uint64_t startUs) : m_now(startUs) { m_previous = SetLinkClock(this); }
  ~ManualLinkClock() override { SetLinkClock(m_previous); }
  std::uint64_t Microseconds() override { return m_now.load(); }
  void Set(std::uint64_t us) { m_now = us; }
  void Advance(std::uint64_t us) { m_now += us; }

private:
  std::atomic<std::uint64_t> m_now;
  ILinkClock* m_previous = nullptr;
};

// How long a test waits for something that must happen: only what never comes runs into it, never a slow, busy
// machine.
inline constexpr std::chrono::seconds kPatience{60};

// Polls until done() holds or the patience has run out; returns done().
template <typename Done>
bool PollUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The system's clock for the link while it lives, over a clock a test froze: for a time-out that no answer can
// pre-empt, however slowly the machine runs.
class SystemLinkClock {
public:
  SystemLinkClock() : m_previous(SetLinkClock(nullptr)) {}
  ~SystemLinkClock() { SetLinkClock(m_previous); }
  SystemLinkClock(const SystemLinkClock&) = delete;
  SystemLinkClock& operator=(const SystemLinkClock&) = delete;

private:
  ILinkClock* m_previous;
};

// Records every pause the link asks for and sleeps none of them.
class PauseRecorder : public ILinkPauseHook {
public:
  PauseRecorder() { m_previous = SetLinkPauseHook(this); }
  ~PauseRecorder() override { SetLinkPauseHook(m_previous); }
  unsigned OnLinkPause(unsigned requestedMs) override {
    std::lock_guard lock(m_lock);
    m_requested.push_back(requestedMs);
    return 0;
  }
  std::vector<unsigned> Requested() {
    std::lock_guard lock(m_lock);
    return m_requested;
  }

private:
  std::mutex m_lock;
  std::vector<unsigned> m_requested;
  ILinkPauseHook* m_previous = nullptr;
};

inline VirtualEndpointProperties SynthEndpoint(const char* endpointName) {
  return {"VELD INC.", "J7", "J7", endpointName, true};
}

inline MIDIDevKey KeyOf(MidiEndpointRef endpoint, eDevType type = kDevTypeSynth) {
  return MIDIDevKey(type, "", &endpoint, sizeof endpoint);
}

// The synthesizer's side of a virtual cable: what the computer sends arrives here packet by packet.
class VirtualDevice {
public:
  VirtualDevice() {
    m_destination = m_system->AddDestination(SynthEndpoint("SOUND"), [this](const MidiPacketList& list) {
      std::vector<Bytes> packets;
      for (std::size_t i = 0; i < list.Count(); ++i) packets.emplace_back(list.Packet(i).begin(), list.Packet(i).end());
      {
        std::lock_guard lock(m_lock);
        for (const Bytes& packet : packets) m_received.push_back(packet);
      }
      m_arrived.notify_all();
      for (const Bytes& packet : packets) OnPacket(packet);
    });
    m_source = m_system->AddSource(SynthEndpoint("KEYBOARD"));
  }
  virtual ~VirtualDevice() = default;

  // Delivery thread: one packet that reached the device.
  virtual void OnPacket(const Bytes&) {}

  std::vector<Bytes> Received() {
    std::lock_guard lock(m_lock);
    return m_received;
  }
  Bytes ReceivedBytes() {
    Bytes all;
    for (const Bytes& packet : Received()) all.insert(all.end(), packet.begin(), packet.end());
    return all;
  }
  void ClearReceived() {
    std::lock_guard lock(m_lock);
    m_received.clear();
  }
  // Waits (bounded) until count packets arrived.
  bool WaitPackets(std::size_t count, std::chrono::milliseconds bound = kPatience) {
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(lock, bound, [&] { return m_received.size() >= count; });
  }
  // The device sends bytes to the computer as one packet.
  void Emit(const Bytes& bytes) {
    MidiPacketList list;
    list.Add(bytes.data(), bytes.size());
    m_system->Emit(m_source, list);
  }

  // Ports made on this cable's system.
  std::unique_ptr<IMIDIOut> MakeOutput() {
    SetMidiSystem(m_system);
    std::unique_ptr<IMIDIOut> port(MIDIOutCreate());
    SetMidiSystem(nullptr);
    return port;
  }
  std::unique_ptr<IMIDIIn> MakeInput() {
    SetMidiSystem(m_system);
    std::unique_ptr<IMIDIIn> port(MIDIInCreate());
    SetMidiSystem(nullptr);
    return port;
  }
  // Makes an object whose constructor creates ports on this cable's system.
  template <typename T>
  std::unique_ptr<T> MakeWithPorts() {
    SetMidiSystem(m_system);
    auto object = std::make_unique<T>();
    SetMidiSystem(nullptr);
    return object;
  }

  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  MidiEndpointRef m_destination = 0;
  MidiEndpointRef m_source = 0;

private:
  std::mutex m_lock;
  std::condition_variable m_arrived;
  std::vector<Bytes> m_received;
};

}  // namespace Z6200::test

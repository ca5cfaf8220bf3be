#pragma once
// The computer's MIDI as the ports see it: endpoints with maker, model, device and endpoint
// names; clients owning output and input ports; packet lists; system exclusive sent with a
// completion. One interface, a backend per file: the ALSA sequencer for real devices and
// in-process virtual endpoints for tests and the simulated synthesizer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Handles of a backend's objects; 0 is never a valid object.
using MidiObjectRef = std::uint32_t;
using MidiEndpointRef = MidiObjectRef;
using MidiDeviceRef = MidiObjectRef;
using MidiClientRef = MidiObjectRef;
using MidiPortRef = MidiObjectRef;

// 0 on success, else a negative errno-style code.
using MidiStatus = std::int32_t;
inline constexpr MidiStatus kMidiNoError = 0;

enum class EMidiProperty {
  Manufacturer,  // of an endpoint (its device's maker)
  Model,         // of an endpoint (its device's model)
  Name,          // of an endpoint or of a device
};

// Packets in arrival order, each a run of MIDI bytes with its arrival time; the bytes are
// stored back to back. Times are CLOCK_MONOTONIC nanoseconds (MidiNowNanos); a packet a sender
// builds carries 0, and the backend stamps it when it arrives at an input.
class MidiPacketList {
public:
  void Add(const std::uint8_t* bytes, std::size_t length, std::uint64_t timeNanos = 0);
  void Add(std::span<const std::uint8_t> bytes, std::uint64_t timeNanos = 0) {
    Add(bytes.data(), bytes.size(), timeNanos);
  }
  // The same, taking the bytes over instead of copying them when the list is still empty: a large
  // system-exclusive message is built once.
  void Add(std::vector<std::uint8_t>&& bytes, std::uint64_t timeNanos = 0);
  void Clear();

  std::size_t Count() const { return m_packets.size(); }
  bool Empty() const { return m_packets.empty(); }
  std::span<const std::uint8_t> Packet(std::size_t index) const;
  std::uint64_t Time(std::size_t index) const { return m_packets.at(index).time; }
  // Gives every packet still without a time this one.
  void StampUnset(std::uint64_t timeNanos);

private:
  struct Extent {
    std::size_t offset;
    std::size_t length;
    std::uint64_t time;
  };
  std::vector<std::uint8_t> m_bytes;
  std::vector<Extent> m_packets;
};

// Runs on the backend's read thread for every packet list that reaches a connected source.
using MidiReadProc = void (*)(const MidiPacketList& list, void* readProcRefCon, void* srcConnRefCon);
// Runs on a backend thread after sources or destinations came or went.
using MidiNotifyProc = void (*)(void* refCon);

// The monotonic clock packet times are read from, in nanoseconds.
std::uint64_t MidiNowNanos();
// A stable, non-zero 32-bit id from the names of an endpoint's device (client) and of the endpoint.
std::int32_t MidiUniqueIdFromNames(const std::string& deviceName, const std::string& endpointName);

struct MidiSysexSendRequest;
// Runs on a backend thread once the request has ended; the backend never touches the request
// afterwards, so the completion may free it.
using MidiCompletionProc = void (*)(MidiSysexSendRequest* request);

// One system-exclusive transfer. The caller owns it and its data until the completion has run
// or the client of the port it was sent on has been disposed.
struct MidiSysexSendRequest {
  MidiEndpointRef destination = 0;
  const std::uint8_t* data = nullptr;
  std::uint32_t bytesToSend = 0;
  bool complete = false;  // set by the backend when every byte went out; false when it gave up
  MidiCompletionProc completionProc = nullptr;
  void* completionRefCon = nullptr;
};

class IMidiSystem {
public:
  virtual ~IMidiSystem() = default;

  // Endpoint lists. A count is taken now; an index past the current list gives 0.
  virtual std::size_t GetNumberOfSources() = 0;
  virtual MidiEndpointRef GetSource(std::size_t index) = 0;
  virtual std::size_t GetNumberOfDestinations() = 0;
  virtual MidiEndpointRef GetDestination(std::size_t index) = 0;

  virtual MidiStatus GetEndpointDevice(MidiEndpointRef endpoint, MidiDeviceRef* device) = 0;
  // A text property of an endpoint or device; a property the object lacks is an error.
  virtual MidiStatus GetStringProperty(MidiObjectRef object, EMidiProperty property, std::string* value) = 0;

  virtual MidiStatus CreateClient(const std::string& name, MidiClientRef* client) = 0;
  // Disposes the client with its ports and drops their pending system-exclusive requests
  // without completing them. Once it returns no read procedure or completion of the client
  // runs any more; it must not be called from inside one of them.
  virtual MidiStatus DisposeClient(MidiClientRef client) = 0;
  virtual MidiStatus CreateOutputPort(MidiClientRef client, const std::string& name, MidiPortRef* port) = 0;
  virtual MidiStatus CreateInputPort(MidiClientRef client, const std::string& name, MidiReadProc readProc, void* refCon,
                                     MidiPortRef* port) = 0;
  virtual MidiStatus ConnectSource(MidiPortRef port, MidiEndpointRef source, void* connRefCon) = 0;
  // The port gets nothing more from the source, except a list whose delivery had already
  // begun; disposing the client is what waits for the read procedures to end.
  virtual MidiStatus DisconnectSource(MidiPortRef port, MidiEndpointRef source) = 0;
  // The endpoint's stable unique id (never 0).
  virtual MidiStatus GetUniqueId(MidiEndpointRef endpoint, std::int32_t* id) = 0;
  // Null removes it. The procedure runs until the client is disposed or it is replaced.
  virtual MidiStatus SetNotifyProc(MidiClientRef client, MidiNotifyProc proc, void* refCon) = 0;

  // Sends the packets now, in order; any thread.
  virtual MidiStatus Send(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList& list) = 0;
  // Queues a system-exclusive transfer and returns at once; its completion runs later. Any thread.
  virtual MidiStatus SendSysex(MidiPortRef port, MidiSysexSendRequest* request) = 0;

  // Any thread. True once the system will never list a device again: its link to the program serving the
  // device has ended or was never made. A system that reads its lists afresh at each query (the sequencer's)
  // never ends.
  virtual bool Ended() { return false; }
};

// Any thread. The system the ports of this process use: the one installed by SetMidiSystem,
// else the development backend over the socket J7_MIDI_SOCKET names (SocketMidiSystem.h) when
// that variable is set, else the ALSA sequencer. A port keeps the system it was made with alive.
std::shared_ptr<IMidiSystem> GetMidiSystem();
// Any thread; at the start of a search for the device. A system GetMidiSystem made whose link has
// ended (Ended) is made afresh, so that the search reaches a device that serves by now; an
// installed one is kept as it is.
void RenewEndedMidiSystem();
// Any thread. Installs the system for ports created from now on; null goes back to the ALSA sequencer.
void SetMidiSystem(std::shared_ptr<IMidiSystem> system);

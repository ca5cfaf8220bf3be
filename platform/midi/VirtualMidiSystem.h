#pragma once
// In-process MIDI endpoints with the properties a test or the simulated synthesizer gives them.
// One delivery thread hands packet lists to connected inputs and runs system-exclusive
// completions, as the read and sender threads of a real backend would.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/midi/MidiSystem.h"

// An absent text makes reading that property fail.
struct VirtualEndpointProperties {
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;
  std::optional<std::string> deviceName;
  std::optional<std::string> endpointName;
  bool hasDevice = true;  // false: looking up the endpoint's device fails
};

class CVirtualMidiSystem : public IMidiSystem {
public:
  // What reaches a destination; runs on the delivery thread.
  using DestinationSink = std::function<void(const MidiPacketList& list)>;

  CVirtualMidiSystem();
  ~CVirtualMidiSystem() override;
  CVirtualMidiSystem(const CVirtualMidiSystem&) = delete;
  CVirtualMidiSystem& operator=(const CVirtualMidiSystem&) = delete;

  // Endpoints are listed in the order they were added. Adding or removing one notifies the
  // clients that asked for it, on the delivery thread.
  MidiEndpointRef AddSource(const VirtualEndpointProperties& properties);
  MidiEndpointRef AddDestination(const VirtualEndpointProperties& properties, DestinationSink sink = {});
  // Replaces the unique id, which is otherwise derived from the device and endpoint names.
  void SetUniqueId(MidiEndpointRef endpoint, std::int32_t id);
  // The endpoint leaves the lists and its connections; its reference is never reused.
  void RemoveEndpoint(MidiEndpointRef endpoint);
  // Whatever reaches the destination is sent on from the source, like a cable from an output
  // back to an input.
  void Loopback(MidiEndpointRef destination, MidiEndpointRef source);

  // The device behind the source sends the packet list; any thread. Packets without a time are
  // stamped with MidiNowNanos when they are delivered.
  void Emit(MidiEndpointRef source, MidiPacketList list);

  // While held, system-exclusive requests to the destination wait unsent and uncompleted
  // until released one by one, so that a test can make a transfer late. Any thread.
  void HoldSysex(MidiEndpointRef destination, bool hold);
  std::size_t HeldSysexCount(MidiEndpointRef destination);
  // Sends the oldest held requests; returns how many were released.
  std::size_t ReleaseSysex(MidiEndpointRef destination, std::size_t count);
  // Ends the oldest held requests unsent, as a device that stopped taking data would.
  std::size_t FailSysex(MidiEndpointRef destination, std::size_t count);

  // Waits until everything queued so far has been delivered; not from inside a sink,
  // read procedure or completion.
  void Flush();

  std::size_t GetNumberOfSources() override;
  MidiEndpointRef GetSource(std::size_t index) override;
  std::size_t GetNumberOfDestinations() override;
  MidiEndpointRef GetDestination(std::size_t index) override;
  MidiStatus GetEndpointDevice(MidiEndpointRef endpoint, MidiDeviceRef* device) override;
  MidiStatus GetStringProperty(MidiObjectRef object, EMidiProperty property, std::string* value) override;
  MidiStatus CreateClient(const std::string& name, MidiClientRef* client) override;
  MidiStatus DisposeClient(MidiClientRef client) override;
  MidiStatus CreateOutputPort(MidiClientRef client, const std::string& name, MidiPortRef* port) override;
  MidiStatus CreateInputPort(MidiClientRef client, const std::string& name, MidiReadProc readProc, void* refCon,
                             MidiPortRef* port) override;
  MidiStatus ConnectSource(MidiPortRef port, MidiEndpointRef source, void* connRefCon) override;
  MidiStatus DisconnectSource(MidiPortRef port, MidiEndpointRef source) override;
  MidiStatus GetUniqueId(MidiEndpointRef endpoint, std::int32_t* id) override;
  MidiStatus SetNotifyProc(MidiClientRef client, MidiNotifyProc proc, void* refCon) override;
  MidiStatus Send(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList& list) override;
  MidiStatus SendSysex(MidiPortRef port, MidiSysexSendRequest* request) override;

private:
  struct SysexJob {
    MidiPortRef port;
    MidiSysexSendRequest* request;
    bool fail = false;
  };
  struct Endpoint {
    bool isSource = false;
    bool removed = false;
    std::optional<std::int32_t> uniqueId;
    VirtualEndpointProperties properties;
    DestinationSink sink;
    MidiEndpointRef loopSource = 0;
    bool holdSysex = false;
    std::deque<SysexJob> held;
  };
  struct Connection {
    MidiEndpointRef source;
    void* refCon;
  };
  struct Port {
    MidiClientRef client = 0;
    bool isInput = false;
    MidiReadProc readProc = nullptr;
    void* refCon = nullptr;
    std::vector<Connection> connections;
  };
  struct Job {
    enum class Kind { Emit, Deliver, Sysex, Notify } kind;
    MidiEndpointRef endpoint;  // the source for Emit, else the destination
    MidiPacketList list;
    SysexJob sysex;
  };

  Endpoint* FindEndpoint(MidiEndpointRef ref);  // m_lock held
  MidiEndpointRef AddEndpoint(bool isSource, const VirtualEndpointProperties& properties, DestinationSink sink);
  MidiStatus AddPort(MidiClientRef client, Port port, MidiPortRef* ref);
  std::size_t EndHeldSysex(MidiEndpointRef destination, std::size_t count, bool fail);
  void Enqueue(Job job);  // m_lock held

  // Delivery thread:
  void DeliveryLoop();
  void EmitFrom(MidiEndpointRef source, const MidiPacketList& list);
  void DeliverTo(MidiEndpointRef destination, const MidiPacketList& list);
  void RunSysex(MidiEndpointRef destination, const SysexJob& job);
  void NotifyClients();
  // Runs a call into a client outside the lock, unless the port has gone; DisposeClient waits for it.
  void CallClient(MidiPortRef port, const std::function<void(const Port&)>& call);

  std::mutex m_lock;
  std::condition_variable m_wake;     // the queue grew, or the thread is asked to stop
  std::condition_variable m_settled;  // a job or a call into a client ended
  std::vector<Endpoint> m_endpoints;  // endpoint ref = kEndpointBase + index
  std::vector<MidiEndpointRef> m_sources;
  std::vector<MidiEndpointRef> m_destinations;
  struct Client {
    std::string name;
    MidiNotifyProc notify = nullptr;
    void* notifyRefCon = nullptr;
  };
  std::map<MidiClientRef, Client> m_clients;
  std::map<MidiPortRef, Port> m_ports;
  MidiObjectRef m_nextRef = 1;
  std::deque<Job> m_queue;
  bool m_busy = false;                   // the delivery thread is running a job
  std::vector<MidiClientRef> m_calling;  // clients whose read procedures or transfers run now, innermost last
  bool m_stop = false;
  std::thread m_thread;
};

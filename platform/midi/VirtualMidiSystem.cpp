/*
 * Runs an in-process MIDI system in which callers change tables or queue jobs, and one delivery
 * thread makes the calls to sinks, read procedures, notify procedures and system-exclusive
 * completions. Send, Emit and SendSysex lead to m_queue, and DeliveryLoop pops one job at a time,
 * so jobs run in queue order. m_lock guards the tables and the queue but is released around those
 * calls, so a callback may send or connect. m_calling records which clients are being called, and
 * DisposeClient, on any other thread, waits for such calls to end.
 */
#include "platform/midi/VirtualMidiSystem.h"

#include <algorithm>
#include <cerrno>

namespace {

// References tell kinds apart by range: the endpoint at index 3 is 0x10003 and its device is
// 0x20003. FindEndpoint and GetStringProperty rely on these ranges to turn a reference back into
// an index.
constexpr MidiObjectRef kEndpointBase = 0x10000;
constexpr MidiObjectRef kDeviceBase = 0x20000;
// Equal to the distance between the two bases, so the last endpoint reference is 0x1FFFF and none
// runs into the device range.
constexpr MidiObjectRef kMaxEndpoints = 0x10000;
// A sequencer hands system exclusive on in chunks of this size; the virtual one does the same
// so that receivers see long messages arrive in several packet lists.
constexpr std::uint32_t kSysexChunk = 256;

}  // namespace

// The thread starts inside the initialiser list and takes m_lock at once, which works because
// m_thread is declared last and the other members are already built.
CVirtualMidiSystem::CVirtualMidiSystem() : m_thread([this] { DeliveryLoop(); }) {}

CVirtualMidiSystem::~CVirtualMidiSystem() {
  {
    std::lock_guard lock(m_lock);
    // Stopping takes precedence over the queue: DeliveryLoop finishes the job it is running and
    // leaves the rest undelivered.
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

MidiEndpointRef CVirtualMidiSystem::AddEndpoint(bool isSource, const VirtualEndpointProperties& properties,
                                                DestinationSink sink) {
  std::lock_guard lock(m_lock);
  // A full table yields 0, which lies below kEndpointBase, so FindEndpoint rejects it wherever it
  // is passed later.
  if (m_endpoints.size() >= kMaxEndpoints) return 0;
  Endpoint endpoint;
  endpoint.isSource = isSource;
  endpoint.properties = properties;
  endpoint.sink = std::move(sink);
  m_endpoints.push_back(std::move(endpoint));
  const MidiEndpointRef ref = kEndpointBase + static_cast<MidiObjectRef>(m_endpoints.size() - 1);
  (isSource ? m_sources : m_destinations).push_back(ref);
  Enqueue({Job::Kind::Notify, ref, {}, {}});
  return ref;
}

void CVirtualMidiSystem::SetUniqueId(MidiEndpointRef ref, std::int32_t id) {
  std::lock_guard lock(m_lock);
  if (Endpoint* endpoint = FindEndpoint(ref)) endpoint->uniqueId = id;
}

void CVirtualMidiSystem::RemoveEndpoint(MidiEndpointRef ref) {
  std::lock_guard lock(m_lock);
  Endpoint* endpoint = FindEndpoint(ref);
  if (!endpoint || endpoint->removed) return;
  // The slot stays in m_endpoints, marked removed, because references are indexes: erasing it
  // would shift every later endpoint onto another's reference.
  endpoint->removed = true;
  std::erase(endpoint->isSource ? m_sources : m_destinations, ref);
  for (auto& [portRef, port] : m_ports)
    std::erase_if(port.connections, [ref](const Connection& c) { return c.source == ref; });
  Enqueue({Job::Kind::Notify, ref, {}, {}});
}

MidiEndpointRef CVirtualMidiSystem::AddSource(const VirtualEndpointProperties& properties) {
  return AddEndpoint(true, properties, {});
}

MidiEndpointRef CVirtualMidiSystem::AddDestination(const VirtualEndpointProperties& properties, DestinationSink sink) {
  return AddEndpoint(false, properties, std::move(sink));
}

CVirtualMidiSystem::Endpoint* CVirtualMidiSystem::FindEndpoint(MidiEndpointRef ref) {
  if (ref < kEndpointBase || ref - kEndpointBase >= m_endpoints.size() || m_endpoints[ref - kEndpointBase].removed)
    return nullptr;
  return &m_endpoints[ref - kEndpointBase];
}

void CVirtualMidiSystem::Loopback(MidiEndpointRef destination, MidiEndpointRef source) {
  std::lock_guard lock(m_lock);
  Endpoint* from = FindEndpoint(destination);
  Endpoint* to = FindEndpoint(source);
  // Both ends must be live and of the right kind, or nothing changes.
  if (from && !from->isSource && to && to->isSource) from->loopSource = source;
}

void CVirtualMidiSystem::Enqueue(Job job) {
  m_queue.push_back(std::move(job));
  m_wake.notify_all();
}

void CVirtualMidiSystem::Emit(MidiEndpointRef source, MidiPacketList list) {
  std::lock_guard lock(m_lock);
  Endpoint* endpoint = FindEndpoint(source);
  if (endpoint && endpoint->isSource) Enqueue({Job::Kind::Emit, source, std::move(list), {}});
}

void CVirtualMidiSystem::HoldSysex(MidiEndpointRef destination, bool hold) {
  std::lock_guard lock(m_lock);
  // The flag steers later SendSysex calls only; clearing it leaves requests already in held where
  // they are until ReleaseSysex, FailSysex or DisposeClient takes them.
  if (Endpoint* endpoint = FindEndpoint(destination)) endpoint->holdSysex = hold;
}

std::size_t CVirtualMidiSystem::HeldSysexCount(MidiEndpointRef destination) {
  std::lock_guard lock(m_lock);
  Endpoint* endpoint = FindEndpoint(destination);
  return endpoint ? endpoint->held.size() : 0;
}

std::size_t CVirtualMidiSystem::ReleaseSysex(MidiEndpointRef destination, std::size_t count) {
  return EndHeldSysex(destination, count, false);
}

std::size_t CVirtualMidiSystem::FailSysex(MidiEndpointRef destination, std::size_t count) {
  return EndHeldSysex(destination, count, true);
}

// Moves requests from held to the queue, oldest first, rather than finishing them here, so
// completions run on the delivery thread either way. With 3 held and a count of 5 it returns 3.
std::size_t CVirtualMidiSystem::EndHeldSysex(MidiEndpointRef destination, std::size_t count, bool fail) {
  std::lock_guard lock(m_lock);
  Endpoint* endpoint = FindEndpoint(destination);
  if (!endpoint) return 0;
  std::size_t ended = 0;
  for (; ended < count && !endpoint->held.empty(); ++ended) {
    SysexJob job = endpoint->held.front();
    endpoint->held.pop_front();
    job.fail = fail;
    Enqueue({Job::Kind::Sysex, destination, {}, job});
  }
  return ended;
}

void CVirtualMidiSystem::Flush() {
  std::unique_lock lock(m_lock);
  // An empty queue is not enough, as the last job may have been popped and still be running. Held
  // requests are in neither place, so they do not keep Flush waiting.
  m_settled.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

std::size_t CVirtualMidiSystem::GetNumberOfSources() {
  std::lock_guard lock(m_lock);
  return m_sources.size();
}

MidiEndpointRef CVirtualMidiSystem::GetSource(std::size_t index) {
  std::lock_guard lock(m_lock);
  return index < m_sources.size() ? m_sources[index] : 0;
}

std::size_t CVirtualMidiSystem::GetNumberOfDestinations() {
  std::lock_guard lock(m_lock);
  return m_destinations.size();
}

MidiEndpointRef CVirtualMidiSystem::GetDestination(std::size_t index) {
  std::lock_guard lock(m_lock);
  return index < m_destinations.size() ? m_destinations[index] : 0;
}

MidiStatus CVirtualMidiSystem::GetEndpointDevice(MidiEndpointRef endpoint, MidiDeviceRef* device) {
  std::lock_guard lock(m_lock);
  const Endpoint* found = FindEndpoint(endpoint);
  if (!found) return -ENOENT;
  if (!found->properties.hasDevice) return -ENODEV;
  *device = kDeviceBase + (endpoint - kEndpointBase);
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::GetStringProperty(MidiObjectRef object, EMidiProperty property, std::string* value) {
  std::lock_guard lock(m_lock);
  const std::optional<std::string>* text = nullptr;
  if (const Endpoint* endpoint = FindEndpoint(object)) {
    const VirtualEndpointProperties& p = endpoint->properties;
    text = property == EMidiProperty::Manufacturer ? &p.manufacturer
           : property == EMidiProperty::Model      ? &p.model
                                                   : &p.endpointName;
  } else if (object >= kDeviceBase && object - kDeviceBase < m_endpoints.size()) {
    if (property != EMidiProperty::Name) return -EINVAL;
    text = &m_endpoints[object - kDeviceBase].properties.deviceName;
  } else {
    return -ENOENT;
  }
  if (!text->has_value()) return -ENODATA;
  *value = **text;
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::CreateClient(const std::string& name, MidiClientRef* client) {
  std::lock_guard lock(m_lock);
  *client = m_nextRef++;
  m_clients[*client] = Client{name};
  return kMidiNoError;
}

// Takes the client's ports out first, so that CallClient no longer finds them, then drops its
// unsent transfers and last waits for calls in progress. The dropped requests get no completion
// call.
MidiStatus CVirtualMidiSystem::DisposeClient(MidiClientRef client) {
  std::unique_lock lock(m_lock);
  if (!m_clients.erase(client)) return -ENOENT;
  std::vector<MidiPortRef> ports;
  for (auto it = m_ports.begin(); it != m_ports.end();) {
    if (it->second.client == client) {
      ports.push_back(it->first);
      it = m_ports.erase(it);
    } else {
      ++it;
    }
  }
  const auto ofClient = [&ports](const SysexJob& job) {
    return std::find(ports.begin(), ports.end(), job.port) != ports.end();
  };
  // Only transfers are purged, since they point at the client's own request; a Deliver job holds
  // its list by value and still goes out.
  std::erase_if(m_queue, [&](const Job& job) { return job.kind == Job::Kind::Sysex && ofClient(job.sysex); });
  for (Endpoint& endpoint : m_endpoints) std::erase_if(endpoint.held, ofClient);
  // The delivery thread must not wait here: a callback that disposes of its own client would be
  // waiting for itself to return.
  if (std::this_thread::get_id() != m_thread.get_id())
    m_settled.wait(lock, [&] { return std::find(m_calling.begin(), m_calling.end(), client) == m_calling.end(); });
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::AddPort(MidiClientRef client, Port port, MidiPortRef* ref) {
  std::lock_guard lock(m_lock);
  if (!m_clients.count(client)) return -ENOENT;
  port.client = client;
  *ref = m_nextRef++;
  m_ports[*ref] = std::move(port);
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::CreateOutputPort(MidiClientRef client, const std::string&, MidiPortRef* port) {
  return AddPort(client, Port{}, port);
}

MidiStatus CVirtualMidiSystem::CreateInputPort(MidiClientRef client, const std::string&, MidiReadProc readProc,
                                               void* refCon, MidiPortRef* port) {
  Port input;
  input.isInput = true;
  input.readProc = readProc;
  input.refCon = refCon;
  return AddPort(client, std::move(input), port);
}

MidiStatus CVirtualMidiSystem::ConnectSource(MidiPortRef port, MidiEndpointRef source, void* connRefCon) {
  std::lock_guard lock(m_lock);
  auto it = m_ports.find(port);
  const Endpoint* endpoint = FindEndpoint(source);
  if (it == m_ports.end() || !it->second.isInput) return -EINVAL;
  if (!endpoint || !endpoint->isSource) return -ENOENT;
  it->second.connections.push_back({source, connRefCon});
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::DisconnectSource(MidiPortRef port, MidiEndpointRef source) {
  std::lock_guard lock(m_lock);
  auto it = m_ports.find(port);
  if (it == m_ports.end() || !it->second.isInput) return -EINVAL;
  const std::size_t removed =
      std::erase_if(it->second.connections, [source](const Connection& c) { return c.source == source; });
  // A delivery already running may still hand the port a list from the source; nothing is
  // waited for here, so a caller may hold locks its read procedure takes.
  return removed == 0 ? -ENOENT : kMidiNoError;
}

MidiStatus CVirtualMidiSystem::GetUniqueId(MidiEndpointRef endpoint, std::int32_t* id) {
  std::lock_guard lock(m_lock);
  const Endpoint* found = FindEndpoint(endpoint);
  if (!found) return -ENOENT;
  const VirtualEndpointProperties& p = found->properties;
  *id = found->uniqueId.value_or(MidiUniqueIdFromNames(p.deviceName.value_or(""), p.endpointName.value_or("")));
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::SetNotifyProc(MidiClientRef client, MidiNotifyProc proc, void* refCon) {
  std::lock_guard lock(m_lock);
  auto it = m_clients.find(client);
  if (it == m_clients.end()) return -ENOENT;
  it->second.notify = proc;
  it->second.notifyRefCon = refCon;
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::Send(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList& list) {
  std::lock_guard lock(m_lock);
  auto it = m_ports.find(port);
  const Endpoint* endpoint = FindEndpoint(destination);
  if (it == m_ports.end() || it->second.isInput) return -EINVAL;
  if (!endpoint || endpoint->isSource) return -ENOENT;
  Enqueue({Job::Kind::Deliver, destination, list, {}});
  return kMidiNoError;
}

MidiStatus CVirtualMidiSystem::SendSysex(MidiPortRef port, MidiSysexSendRequest* request) {
  std::lock_guard lock(m_lock);
  auto it = m_ports.find(port);
  if (!request || it == m_ports.end() || it->second.isInput) return -EINVAL;
  Endpoint* endpoint = FindEndpoint(request->destination);
  if (!endpoint || endpoint->isSource) return -ENOENT;
  // Only the pointer is stored on either path, so the request and its data must stay in place
  // until the transfer has ended.
  if (endpoint->holdSysex)
    endpoint->held.push_back({port, request});
  else
    Enqueue({Job::Kind::Sysex, request->destination, {}, {port, request}});
  return kMidiNoError;
}

void CVirtualMidiSystem::DeliveryLoop() {
  std::unique_lock lock(m_lock);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) break;
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    // Set under the same hold of m_lock as the pop, so Flush can never see an empty queue with the
    // job not yet counted.
    m_busy = true;
    lock.unlock();
    switch (job.kind) {
      case Job::Kind::Emit:
        job.list.StampUnset(MidiNowNanos());
        EmitFrom(job.endpoint, job.list);
        break;
      case Job::Kind::Deliver: DeliverTo(job.endpoint, job.list); break;
      case Job::Kind::Sysex: RunSysex(job.endpoint, job.sysex); break;
      case Job::Kind::Notify: NotifyClients(); break;
    }
    lock.lock();
    m_busy = false;
    m_settled.notify_all();
  }
}

// Works on a copy of the port taken under m_lock, since the call may disconnect or dispose of the
// original. A port that has gone means no call at all. The client is put in m_calling before the
// lock is released, leaving DisposeClient no gap in which to miss it.
void CVirtualMidiSystem::CallClient(MidiPortRef port, const std::function<void(const Port&)>& call) {
  Port copy;
  {
    std::lock_guard lock(m_lock);
    auto it = m_ports.find(port);
    if (it == m_ports.end()) return;
    copy = it->second;
    m_calling.push_back(copy.client);
  }
  call(copy);
  std::lock_guard lock(m_lock);
  // Popping the last entry is right even for nested calls: only the delivery thread pushes, and an
  // inner call ends before the outer one. A looped transfer, for example, holds the sender and
  // then the receiver.
  m_calling.pop_back();
  m_settled.notify_all();
}

// Collects references first and looks each up again before its call, because an earlier procedure
// may have disposed of a later client or cleared its procedure.
void CVirtualMidiSystem::NotifyClients() {
  std::vector<MidiClientRef> clients;
  {
    std::lock_guard lock(m_lock);
    for (const auto& [ref, client] : m_clients) {
      if (client.notify) clients.push_back(ref);
    }
  }
  for (MidiClientRef ref : clients) {
    MidiNotifyProc proc = nullptr;
    void* refCon = nullptr;
    {
      std::lock_guard lock(m_lock);
      auto it = m_clients.find(ref);
      if (it == m_clients.end() || !it->second.notify) continue;
      proc = it->second.notify;
      refCon = it->second.notifyRefCon;
      m_calling.push_back(ref);
    }
    proc(refCon);
    std::lock_guard lock(m_lock);
    m_calling.pop_back();
    m_settled.notify_all();
  }
}

void CVirtualMidiSystem::EmitFrom(MidiEndpointRef source, const MidiPacketList& list) {
  std::vector<MidiPortRef> targets;
  {
    std::lock_guard lock(m_lock);
    for (const auto& [ref, port] : m_ports) {
      for (const Connection& connection : port.connections) {
        if (connection.source == source) targets.push_back(ref);
      }
    }
  }
  for (MidiPortRef target : targets) {
    CallClient(target, [&](const Port& port) {
      for (const Connection& connection : port.connections) {
        if (connection.source == source) port.readProc(list, port.refCon, connection.refCon);
      }
    });
  }
}

// Copies the sink and the loop source out, because adding an endpoint can move the table once
// m_lock is released. A destination removed while its job waited swallows the list.
void CVirtualMidiSystem::DeliverTo(MidiEndpointRef destination, const MidiPacketList& list) {
  DestinationSink sink;
  MidiEndpointRef loopSource = 0;
  {
    std::lock_guard lock(m_lock);
    const Endpoint* endpoint = FindEndpoint(destination);
    if (!endpoint) return;
    sink = endpoint->sink;
    loopSource = endpoint->loopSource;
  }
  if (sink) sink(list);
  if (loopSource) {
    // The sink got the list as it was sent; the loop stamps a copy and hands it on directly
    // instead of queueing it, so Flush covers the return path within the same job.
    MidiPacketList looped = list;
    looped.StampUnset(MidiNowNanos());
    EmitFrom(loopSource, looped);
  }
}

void CVirtualMidiSystem::RunSysex(MidiEndpointRef destination, const SysexJob& job) {
  // The whole transfer counts as a call into the sending client: its request stays valid
  // until DisposeClient has seen the transfer end.
  CallClient(job.port, [&](const Port&) {
    MidiSysexSendRequest& request = *job.request;
    for (std::uint32_t sent = 0; !job.fail && sent < request.bytesToSend;) {
      // A request of 600 bytes goes out as 256, 256 and 88; one of 0 bytes sends nothing and still
      // completes.
      const std::uint32_t length = std::min(kSysexChunk, request.bytesToSend - sent);
      MidiPacketList list;
      list.Add(request.data + sent, length);
      DeliverTo(destination, list);
      sent += length;
    }
    request.complete = !job.fail;
    // The completion comes last and nothing here reads the request after it, so the client may
    // free it there.
    if (request.completionProc) request.completionProc(&request);
  });
}

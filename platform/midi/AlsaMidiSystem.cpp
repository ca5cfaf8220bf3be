/*
 * Presents the ALSA sequencer as an IMidiSystem. One lazily opened query handle lists the
 * endpoints and reads their names, while each client made here is a CAlsaMidiClient with its own
 * handle and threads. Callers hold plain numbers: endpoint and device references contain the ALSA
 * address, client and port references are looked up in maps. One lock guards the maps, the lists
 * and the query handle, and it must not be held while a client is destroyed.
 */
#include "platform/midi/AlsaMidiSystem.h"

#include <alsa/asoundlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/midi/AlsaCardStrings.h"
#include "platform/midi/AlsaErrorCapture.h"
#include "platform/midi/AlsaMidiClient.h"

namespace {

// Object references: a kind tag above the ALSA address, so that no valid reference is 0.
constexpr MidiObjectRef kEndpointTag = 0x01000000;
constexpr MidiObjectRef kDeviceTag = 0x02000000;
constexpr MidiObjectRef kTagMask = 0xFF000000;

// Client 20, port 0 gives 0x01001400, and the device of that client is 0x02001400. The client sits
// in the same bits of both, so ClientOf works on either kind.
MidiEndpointRef EndpointRef(int client, int port) {
  return kEndpointTag | static_cast<MidiObjectRef>(client & 0xFF) << 8 | static_cast<MidiObjectRef>(port & 0xFF);
}

int ClientOf(MidiObjectRef ref) { return static_cast<int>(ref >> 8 & 0xFF); }

int PortOf(MidiObjectRef ref) { return static_cast<int>(ref & 0xFF); }

bool IsEndpoint(MidiObjectRef ref) { return (ref & kTagMask) == kEndpointTag; }

// Whether opening the sequencer is worth a try: always until it fails, then again only once its
// device node has changed (the module loaded, the device made again). Without this, every query
// of the lists would try again and fail the same way.
class CSequencerGate {
public:
  // If the node was missing at the failure, its appearance makes the two nodes differ and allows
  // another try. After a success the node is not looked at.
  bool MayTry() const { return !m_failed || NodeNow() != m_nodeAtFailure; }
  void Tried(bool opened) {
    m_failed = !opened;
    if (m_failed) m_nodeAtFailure = NodeNow();
  }

private:
  struct Node {
    bool exists = false;
    ino_t inode = 0;
    std::int64_t changed = 0;
    bool operator==(const Node&) const = default;
  };
  // A failed stat gives the default Node, which compares equal to any other missing one. The
  // change time also moves when the node's permissions or owner change, so gaining access allows a
  // new try too.
  static Node NodeNow() {
    struct stat info {};
    if (stat("/dev/snd/seq", &info) != 0) return {};
    return {true, info.st_ino, std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
  }

  bool m_failed = false;
  Node m_nodeAtFailure;
};

class CAlsaMidiSystem : public IMidiSystem {
public:
  // Destroying the clients joins their threads, whose procedures may still ask for the lists, so
  // the query handle is closed after them.
  ~CAlsaMidiSystem() override {
    m_clients.clear();
    if (m_query) snd_seq_close(m_query);
  }

  // Counting rebuilds the list, and GetSource only indexes what the last count found. A caller
  // therefore counts first; before any count, GetSource returns 0.
  std::size_t GetNumberOfSources() override { return Refresh(m_sources, true); }
  MidiEndpointRef GetSource(std::size_t index) override { return At(m_sources, index); }
  std::size_t GetNumberOfDestinations() override { return Refresh(m_destinations, false); }
  MidiEndpointRef GetDestination(std::size_t index) override { return At(m_destinations, index); }

  // The device reference follows from the endpoint's bits alone; the port is queried only so that
  // an endpoint that has gone gives an error.
  MidiStatus GetEndpointDevice(MidiEndpointRef endpoint, MidiDeviceRef* device) override {
    std::lock_guard lock(m_lock);
    if (!IsEndpoint(endpoint)) return -EINVAL;
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    if (const MidiStatus status = PortInfo(endpoint, info)) return status;
    *device = kDeviceTag | static_cast<MidiObjectRef>(ClientOf(endpoint)) << 8;
    return kMidiNoError;
  }

  // An endpoint's name is its port's name, a device's name is its client's. Maker and model are
  // answered for endpoints only; asking a device for them gives -EINVAL.
  MidiStatus GetStringProperty(MidiObjectRef object, EMidiProperty property, std::string* value) override {
    std::lock_guard lock(m_lock);
    if (!Query()) return -ENOENT;
    if (IsEndpoint(object) && property == EMidiProperty::Name) {
      snd_seq_port_info_t* info = nullptr;
      snd_seq_port_info_alloca(&info);
      if (const MidiStatus status = PortInfo(object, info)) return status;
      *value = snd_seq_port_info_get_name(info);
      return kMidiNoError;
    }
    if ((object & kTagMask) != kDeviceTag && !IsEndpoint(object)) return -EINVAL;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_client_info_alloca(&client);
    if (const int result = snd_seq_get_any_client_info(m_query, ClientOf(object), client); result < 0) return result;
    if (property == EMidiProperty::Name) {
      *value = snd_seq_client_info_get_name(client);
      return kMidiNoError;
    }
    if (!IsEndpoint(object)) return -EINVAL;
    return CardText(snd_seq_client_info_get_card(client), property, value);
  }

  // The sequencer is opened without m_lock, so other calls need not wait for it. The gate is
  // shared with Query: a failure here also holds back the lists until the device node changes.
  MidiStatus CreateClient(const std::string& name, MidiClientRef* client) override {
    std::unique_ptr<CAlsaMidiClient> made;
    {
      std::lock_guard lock(m_lock);
      if (!m_gate.MayTry()) return -ENOENT;
    }
    const MidiStatus status = CAlsaMidiClient::Open(name, &made);
    std::lock_guard lock(m_lock);
    m_gate.Tried(status == kMidiNoError);
    if (status) return status;
    *client = m_nextRef++;
    m_clients[*client] = std::move(made);
    return kMidiNoError;
  }

  // The client leaves the maps under the lock but is destroyed after it is released. Its read
  // thread may be in a notify procedure that waits for m_lock in GetNumberOfSources, and joining
  // it with the lock held would never end. For the same join, this must not be called from the
  // client's own procedures.
  MidiStatus DisposeClient(MidiClientRef client) override {
    std::unique_ptr<CAlsaMidiClient> disposed;
    {
      std::lock_guard lock(m_lock);
      auto it = m_clients.find(client);
      if (it == m_clients.end()) return -ENOENT;
      disposed = std::move(it->second);
      m_clients.erase(it);
      // Ports go together with their client, which is why Lookup can use at() without a check.
      std::erase_if(m_ports, [client](const auto& entry) { return entry.second.client == client; });
    }
    disposed.reset();  // joins its threads and closes the sequencer client
    return kMidiNoError;
  }

  MidiStatus CreateOutputPort(MidiClientRef client, const std::string& name, MidiPortRef* port) override {
    return CreatePort(client, name, false, nullptr, nullptr, port);
  }

  MidiStatus CreateInputPort(MidiClientRef client, const std::string& name, MidiReadProc readProc, void* refCon,
                             MidiPortRef* port) override {
    return CreatePort(client, name, true, readProc, refCon, port);
  }

  MidiStatus ConnectSource(MidiPortRef port, MidiEndpointRef source, void* connRefCon) override {
    if (!IsEndpoint(source)) return -EINVAL;
    std::lock_guard lock(m_lock);
    auto [owner, alsaPort] = Lookup(port);
    return owner ? owner->ConnectSource(alsaPort, ClientOf(source), PortOf(source), connRefCon) : -EINVAL;
  }

  MidiStatus DisconnectSource(MidiPortRef port, MidiEndpointRef source) override {
    if (!IsEndpoint(source)) return -EINVAL;
    std::lock_guard lock(m_lock);
    auto [owner, alsaPort] = Lookup(port);
    return owner ? owner->DisconnectSource(alsaPort, ClientOf(source), PortOf(source)) : -EINVAL;
  }

  // Takes no lock itself: the methods it calls each take m_lock, which is not recursive. The id is
  // made from names instead of the ALSA address, since client numbers can change when a device is
  // plugged in again.
  MidiStatus GetUniqueId(MidiEndpointRef endpoint, std::int32_t* id) override {
    if (!IsEndpoint(endpoint)) return -EINVAL;
    MidiDeviceRef device = 0;
    std::string clientName;
    std::string portName;
    if (const MidiStatus status = GetEndpointDevice(endpoint, &device)) return status;
    if (const MidiStatus status = GetStringProperty(device, EMidiProperty::Name, &clientName)) return status;
    if (const MidiStatus status = GetStringProperty(endpoint, EMidiProperty::Name, &portName)) return status;
    *id = MidiUniqueIdFromNames(clientName, portName);
    return kMidiNoError;
  }

  MidiStatus SetNotifyProc(MidiClientRef client, MidiNotifyProc proc, void* refCon) override {
    std::lock_guard lock(m_lock);
    auto it = m_clients.find(client);
    return it == m_clients.end() ? -ENOENT : it->second->SetNotifyProc(proc, refCon);
  }

  // m_lock is held throughout, so the owner cannot be disposed during the send. Its handle is
  // non-blocking, so a full output pool returns an error instead of holding up the other calls.
  MidiStatus Send(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList& list) override {
    if (!IsEndpoint(destination)) return -EINVAL;
    std::lock_guard lock(m_lock);
    auto [owner, alsaPort] = Lookup(port);
    return owner ? owner->Send(alsaPort, ClientOf(destination), PortOf(destination), list) : -EINVAL;
  }

  // Returns once the request is queued; how the transfer ended is reported through the request
  // itself.
  MidiStatus SendSysex(MidiPortRef port, MidiSysexSendRequest* request) override {
    if (!request || !IsEndpoint(request->destination)) return -EINVAL;
    std::lock_guard lock(m_lock);
    auto [owner, alsaPort] = Lookup(port);
    return owner ? owner->SendSysex(alsaPort, ClientOf(request->destination), PortOf(request->destination), request)
                 : -EINVAL;
  }

private:
  struct PortEntry {
    MidiClientRef client;
    int alsaPort;
  };

  // m_lock held. The handle that reads the lists; opened on first need, and after a failure
  // again only once the sequencer's device has changed, so that a sequencer loaded later is found.
  snd_seq_t* Query() {
    // A null result means that there is no sequencer for now, which callers report as -ENOENT or
    // an empty list.
    if (m_query || !m_gate.MayTry()) return m_query;
    CAlsaErrorCapture quiet;
    if (snd_seq_open(&m_query, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) m_query = nullptr;
    m_gate.Tried(m_query != nullptr);
    return m_query;
  }

  std::size_t Refresh(std::vector<MidiEndpointRef>& list, bool sources) {
    std::lock_guard lock(m_lock);
    list.clear();
    if (!Query()) return 0;
    // Both bits are needed: a port that can be read but not subscribed to could not be connected
    // by ConnectSource.
    const unsigned wanted = sources ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                    : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The queries return the next number above the one given, so -1 starts at client 0, and below
    // at port 0 for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_query, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      // Leaves out the system client, the query handle and this system's own clients, so that the
      // program is not offered its own ports.
      if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(m_query) || IsOwnClient(id)) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(m_query, port) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(port);
        if ((caps & wanted) == wanted && !(caps & SND_SEQ_PORT_CAP_NO_EXPORT))
          list.push_back(EndpointRef(id, snd_seq_port_info_get_port(port)));
      }
    }
    return list.size();
  }

  // 0 can stand for "no such endpoint" because every endpoint reference has its tag bit set.
  MidiEndpointRef At(const std::vector<MidiEndpointRef>& list, std::size_t index) {
    std::lock_guard lock(m_lock);
    return index < list.size() ? list[index] : 0;
  }

  bool IsOwnClient(int id) const  // m_lock held
  {
    for (const auto& [ref, client] : m_clients) {
      if (client->ClientId() == id) return true;
    }
    return false;
  }

  MidiStatus PortInfo(MidiEndpointRef endpoint, snd_seq_port_info_t* info)  // m_lock held
  {
    if (!Query()) return -ENOENT;
    const int result = snd_seq_get_any_port_info(m_query, ClientOf(endpoint), PortOf(endpoint), info);
    return result < 0 ? result : kMidiNoError;
  }

  // Maker and model of a client's card: the USB device's strings, else the card's name for both.
  static MidiStatus CardText(int card, EMidiProperty property, std::string* value) {
    if (card < 0) return -ENODATA;  // a program's client has no maker or model
    AlsaCardStrings strings;
    if (ReadAlsaCardStrings("/sys", card, &strings)) {
      *value = property == EMidiProperty::Manufacturer ? strings.manufacturer : strings.product;
      return kMidiNoError;
    }
    char* name = nullptr;
    // ALSA allocates the name on success and leaves it to the caller to free, hence the copy and
    // the free below.
    if (const int result = snd_card_get_name(card, &name); result < 0) return result;
    *value = name;
    std::free(name);
    return kMidiNoError;
  }

  // A reference is handed out only after ALSA has made the port, so a failure leaves *port and the
  // map untouched.
  MidiStatus CreatePort(MidiClientRef client, const std::string& name, bool input, MidiReadProc readProc, void* refCon,
                        MidiPortRef* port) {
    std::lock_guard lock(m_lock);
    auto it = m_clients.find(client);
    if (it == m_clients.end()) return -ENOENT;
    int alsaPort = -1;
    if (const MidiStatus status = it->second->CreatePort(name, input, readProc, refCon, &alsaPort)) return status;
    *port = m_nextRef++;
    m_ports[*port] = {client, alsaPort};
    return kMidiNoError;
  }

  // The pointer is valid only while m_lock is held, since DisposeClient may destroy the client
  // once it is released. An unknown port gives a null owner.
  std::pair<CAlsaMidiClient*, int> Lookup(MidiPortRef port)  // m_lock held
  {
    auto it = m_ports.find(port);
    if (it == m_ports.end()) return {nullptr, -1};
    return {m_clients.at(it->second.client).get(), it->second.alsaPort};
  }

  std::mutex m_lock;
  CSequencerGate m_gate;  // m_lock held
  snd_seq_t* m_query = nullptr;
  std::vector<MidiEndpointRef> m_sources;
  std::vector<MidiEndpointRef> m_destinations;
  std::map<MidiClientRef, std::unique_ptr<CAlsaMidiClient>> m_clients;
  std::map<MidiPortRef, PortEntry> m_ports;
  // Clients and ports draw from the same counter, so no number names both. It starts at 1, which
  // leaves 0 free to mean "none", as CCoreMIDIIn uses it.
  MidiObjectRef m_nextRef = 1;
};

}  // namespace

// Nothing is opened yet; the first query or client does that.
std::shared_ptr<IMidiSystem> CreateAlsaMidiSystem() { return std::make_shared<CAlsaMidiSystem>(); }

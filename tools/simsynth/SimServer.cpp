#include "tools/simsynth/SimServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "model/OscMode.h"
#include "platform/midi/SocketMidiSystem.h"

namespace Z6200::sim {

namespace {

// A connected program that stops reading for this long is dropped, so that the others go on.
constexpr int kPeerWriteSeconds = 5;

// True when a server answers at the address: its socket file must not be taken over.
bool Answers(const sockaddr_un& address) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return answers;
}

}  // namespace

CSimSynthServer::CSimSynthServer(const std::string& path, CSimSynth::Setup setup,
                                 const std::function<void(CSimSynth&)>& prepare)
    : m_path(path),
      m_setup(setup),
      m_system(std::make_shared<CVirtualMidiSystem>()),
      m_sim(std::make_unique<CSimSynth>(m_system, setup)) {
  if (prepare) prepare(*m_sim);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  m_system->CreateClient("server", &m_client);
  m_system->CreateOutputPort(m_client, "to synthesizer", &m_output);
  m_system->CreateInputPort(m_client, "from synthesizer", &ReadProc, this, &m_input);
  m_system->ConnectSource(m_input, m_sim->Source(), nullptr);
  if (Answers(address)) {
    m_system->DisposeClient(m_client);
    throw std::runtime_error("another server answers at " + path + "; not replacing it");
  }
  m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::unlink(path.c_str());
  if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listen, 4) != 0) {
    const std::string reason = std::strerror(errno);
    if (m_listen >= 0) ::close(m_listen);
    m_system->DisposeClient(m_client);
    throw std::runtime_error("cannot serve at " + path + ": " + reason);
  }
  m_thread = std::thread([this] { AcceptLoop(); });
}

CSimSynthServer::~CSimSynthServer() {
  m_stop = true;
  ::shutdown(m_listen, SHUT_RDWR);
  m_thread.join();
  // No connection is accepted any more; each one ends once its socket is shut down.
  std::list<Connection> connections;
  {
    std::lock_guard lock(m_lock);
    for (int peer : m_peers) ::shutdown(peer, SHUT_RDWR);
    connections.swap(m_connections);
  }
  for (Connection& connection : connections) connection.thread.join();
  ::close(m_listen);
  ::unlink(m_path.c_str());
  m_system->DisposeClient(m_client);
}

void CSimSynthServer::ReadProc(const MidiPacketList& list, void* refCon, void*) {
  auto* self = static_cast<CSimSynthServer*>(refCon);
  std::lock_guard lock(self->m_lock);
  for (int peer : self->m_peers) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
      if (!MidiSocketFrames::Write(peer, list.Packet(i))) {
        ::shutdown(peer, SHUT_RDWR);
        break;
      }
    }
  }
}

void CSimSynthServer::AcceptLoop() {
  while (!m_stop) {
    int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    const timeval limit{kPeerWriteSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    std::list<Connection> ended;
    {
      std::lock_guard lock(m_lock);
      for (auto it = m_connections.begin(); it != m_connections.end();) {
        auto next = std::next(it);
        if (it->ended) ended.splice(ended.end(), m_connections, it);
        it = next;
      }
      if (m_stop) {
        ::close(fd);
      } else {
        Connection& connection = m_connections.emplace_back();
        connection.thread = std::thread([this, fd, &connection] { Serve(fd, &connection); });
      }
    }
    for (Connection& connection : ended) connection.thread.join();
  }
}

void CSimSynthServer::Serve(int fd, Connection* connection) {
  std::string hello =
      std::string(kMidiSocketHello) + '\0' + m_setup.maker + '\0' + "J7" + '\0' + m_setup.deviceName + '\0';
  {
    std::lock_guard lock(m_lock);
    MidiSocketFrames::Write(fd, {reinterpret_cast<const std::uint8_t*>(hello.data()), hello.size()});
    m_peers.push_back(fd);
    if (m_stop) ::shutdown(fd, SHUT_RDWR);
  }
  std::vector<std::uint8_t> frame;
  while (MidiSocketFrames::Read(fd, &frame)) {
    MidiPacketList list;
    list.Add(frame.data(), frame.size());
    m_system->Send(m_output, m_sim->Destination(), list);
  }
  // What the plug-in sent last reaches the synthesizer before the connection counts as ended.
  m_system->Flush();
  {
    std::lock_guard lock(m_lock);
    m_peers.erase(std::find(m_peers.begin(), m_peers.end(), fd));
    ::close(fd);
    ++m_ended;
    connection->ended = true;
  }
}

void FillSounds(CHUNK_REMOTESYNTH& image) {
  constexpr std::size_t kNameLength = 24;
  auto put = [](std::uint8_t* record, const char* kind, int bank, int number) {
    char name[kNameLength + 1];
    std::snprintf(name, sizeof name, "%s %d-%03d", kind, bank, number);
    std::memset(record, 0, kNameLength);
    std::memcpy(record, name, std::strlen(name));
  };
  for (std::size_t bank = 0; bank < std::size(image.programs); ++bank)
    for (std::size_t n = 0; n < std::size(image.programs[bank]); ++n)
      put(image.programs[bank][n].raw, "Program", int(bank), int(n));
  for (std::size_t bank = 0; bank < std::size(image.combis); ++bank)
    for (std::size_t n = 0; n < std::size(image.combis[bank]); ++n)
      put(image.combis[bank][n], "Combination", int(bank), int(n));
  for (CHUNK_PROG& program : image.programs[eBankIF])
    program.raw[kProgOscArea] = std::uint8_t((program.raw[kProgOscArea] & ~7) | kOscModeTessel);
}

}  // namespace Z6200::sim

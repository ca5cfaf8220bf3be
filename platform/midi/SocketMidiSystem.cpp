#include "platform/midi/SocketMidiSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/midi/VirtualMidiSystem.h"

namespace {

// A whole data image is the largest packet a transfer sends at once.
constexpr std::uint32_t kMaxFrame = 64u << 20;

// How long connecting, the greeting and each write may wait on the serving side. A server that
// stops answering for this long is taken as gone: the plug-in works offline rather than hang.
constexpr int kSocketWaitSeconds = 5;

bool SetTimeout(int fd, int option, int seconds) {
  const timeval limit{seconds, 0};
  return ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::send(fd, bytes, length, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) errno = ETIMEDOUT;
    if (written <= 0) return false;
    bytes += written;
    length -= std::size_t(written);
  }
  return true;
}

bool ReadAll(int fd, std::uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t got = ::recv(fd, bytes, length, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) errno = ETIMEDOUT;
    if (got == 0) errno = ECONNRESET;
    if (got <= 0) return false;
    bytes += got;
    length -= std::size_t(got);
  }
  return true;
}

// The socket, shared by the reader and the destination's sink, which may outlive the system's
// own members while the virtual system's delivery thread winds down.
class SocketLink {
public:
  SocketLink(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  ~SocketLink() { ::close(m_fd); }
  int Fd() const { return m_fd; }
  // A write the server does not take in time ends the link: the reader sees the end, and the
  // device goes quiet as an unplugged one does.
  void Send(const MidiPacketList& list) {
    std::lock_guard lock(m_writeLock);
    if (m_broken) return;
    for (std::size_t i = 0; i < list.Count(); ++i) {
      if (!MidiSocketFrames::Write(m_fd, list.Packet(i))) {
        m_broken = true;
        std::fprintf(stderr, "J7: the MIDI device at %s=%s stopped taking data (%s); offline\n", kMidiSocketVariable,
                     m_path.c_str(), std::strerror(errno));
        Shutdown();
        return;
      }
    }
  }
  void Shutdown() { ::shutdown(m_fd, SHUT_RDWR); }
  // True once the server has closed its end or the socket failed, also before the reader has noticed.
  bool PeerGone() const {
    pollfd entry{m_fd, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
  }

private:
  int m_fd;
  std::string m_path;
  std::mutex m_writeLock;
  bool m_broken = false;  // guarded by m_writeLock
};

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The send time-out also bounds connecting while the server's queue of connections is full.
  if (!SetTimeout(fd, SO_SNDTIMEO, kSocketWaitSeconds) || !SetTimeout(fd, SO_RCVTIMEO, kSocketWaitSeconds) ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno == EAGAIN ? ETIMEDOUT : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The hello frame's texts after the tag: maker, model, device.
bool ParseHello(const std::vector<std::uint8_t>& frame, std::vector<std::string>* texts) {
  std::vector<std::string> parts;
  std::string current;
  for (std::uint8_t byte : frame) {
    if (byte == 0) {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(char(byte));
    }
  }
  if (parts.size() != 4 || parts[0] != kMidiSocketHello) return false;
  texts->assign(parts.begin() + 1, parts.end());
  return true;
}

class CSocketMidiSystem : public CVirtualMidiSystem {
public:
  explicit CSocketMidiSystem(const std::string& path) {
    int fd = ConnectTo(path);
    std::vector<std::uint8_t> hello;
    std::vector<std::string> names;
    const char* problem = nullptr;
    if (fd < 0)
      problem = std::strerror(errno);
    else if (!MidiSocketFrames::Read(fd, &hello))
      problem = errno == ETIMEDOUT ? "no greeting in time" : "closed before its greeting";
    else if (!ParseHello(hello, &names))
      problem = "no greeting";
    // From here on the reader waits for the device as long as it stays connected.
    if (!problem && !SetTimeout(fd, SO_RCVTIMEO, 0)) problem = std::strerror(errno);
    if (problem) {
      std::fprintf(stderr, "J7: no MIDI device serves %s=%s (%s); offline\n", kMidiSocketVariable, path.c_str(),
                   problem);
      if (fd >= 0) ::close(fd);
      return;
    }
    m_link = std::make_shared<SocketLink>(fd, path);
    VirtualEndpointProperties properties{names[0], names[1], names[2], std::string(), true};
    properties.endpointName = "KEYBOARD";
    m_source = AddSource(properties);
    properties.endpointName = "SOUND";
    m_destination = AddDestination(properties, [link = m_link](const MidiPacketList& list) { link->Send(list); });
    m_reader = std::thread([this] { ReadLoop(); });
  }
  ~CSocketMidiSystem() override {
    if (m_link) m_link->Shutdown();
    if (m_reader.joinable()) m_reader.join();
  }

  // Nothing served at the path when this system was made, or the device's link has ended since: it lists no
  // device again.
  bool Ended() override { return !m_link || m_readerEnded.load() || m_link->PeerGone(); }

private:
  // Reader thread: whatever the device sends arrives at its source. Once the link has ended (the server
  // closed it, or a write it did not take ended it) the device's endpoints leave the lists, as an unplugged
  // device's do, so that the ports opened on them hear of it.
  void ReadLoop() {
    std::vector<std::uint8_t> frame;
    while (MidiSocketFrames::Read(m_link->Fd(), &frame)) {
      MidiPacketList list;
      list.Add(frame.data(), frame.size());
      Emit(m_source, std::move(list));
    }
    m_readerEnded = true;
    RemoveEndpoint(m_source);
    RemoveEndpoint(m_destination);
  }

  std::shared_ptr<SocketLink> m_link;
  MidiEndpointRef m_source = 0;
  MidiEndpointRef m_destination = 0;
  std::atomic<bool> m_readerEnded{false};
  std::thread m_reader;
};

}  // namespace

bool MidiSocketFrames::Write(int fd, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFrame) return false;
  const std::uint32_t length = std::uint32_t(bytes.size());
  const std::uint8_t header[4] = {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                                  std::uint8_t(length >> 24)};
  return WriteAll(fd, header, sizeof header) && WriteAll(fd, bytes.data(), bytes.size());
}

bool MidiSocketFrames::Read(int fd, std::vector<std::uint8_t>* bytes) {
  std::uint8_t header[4];
  if (!ReadAll(fd, header, sizeof header)) return false;
  const std::uint32_t length = std::uint32_t(header[0]) | std::uint32_t(header[1]) << 8 |
                               std::uint32_t(header[2]) << 16 | std::uint32_t(header[3]) << 24;
  if (length > kMaxFrame) return false;
  bytes->resize(length);
  return ReadAll(fd, bytes->data(), length);
}

std::shared_ptr<IMidiSystem> CreateSocketMidiSystem(const std::string& path) {
  return std::make_shared<CSocketMidiSystem>(path);
}

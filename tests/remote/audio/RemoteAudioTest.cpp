// The audio link over device objects whose devices, refusals and buffer range are scripted.

#include <gtest/gtest.h>

#include <stdexcept>

#include "remote/audio/RemoteAudioImpl.h"

namespace Z6200::test {
namespace {

// Shared by the doubles and the test. The link obtains its device through the owner, so the test
// scripts the device and reads its log here. The doubles hold references to it, which is why the
// tests declare it before the owner and the link.
struct Board {
  Board(std::vector<std::string> names = {}, std::vector<std::string> refused = {})
      : devices(std::move(names)), refusing(std::move(refused)) {}
  std::vector<std::string> devices;
  std::vector<std::string> refusing;
  bool throwsOnOpen = false;
  long minFrames = 64;
  long maxFrames = 4096;
  std::vector<std::string> log;
  int cpuLoad = -1;
};

class DeviceDouble : public IAudioOut {
public:
  explicit DeviceDouble(Board& board) : m_board(board) {}
  // Clearing first keeps a repeated enumeration from doubling the list. The keys all have the same
  // id, so devices differ by name alone.
  int EnumDevices(std::vector<AudioDevKey>* keys) override {
    keys->clear();
    for (const std::string& name : m_board.devices) {
      AudioDevKey key;
      key.name = name;
      key.id = {1, 2, 3, 4};
      keys->push_back(key);
    }
    return static_cast<int>(keys->size());
  }
  bool Open(const AudioDevKey* key) override {
    // Logged before the throw and the refusal, so failed attempts show up too.
    m_board.log.push_back("open " + key->name);
    if (m_board.throwsOnOpen) throw std::runtime_error("device vanished");
    for (const std::string& refused : m_board.refusing)
      if (refused == key->name) return false;
    m_open = true;
    return true;
  }
  void Close() override { m_open = false; }
  bool IsOpen() override { return m_open; }
  bool SetFWLatency(long frames) override {
    m_board.log.push_back("latency " + std::to_string(frames));
    // Both bounds belong to the range: by default 64 and 4096 frames pass, 0 and 8192 do not.
    return m_open && frames >= m_board.minFrames && frames <= m_board.maxFrames;
  }

private:
  Board& m_board;
  bool m_open = false;
};

class Owner : public IRemoteAudioOwner {
public:
  explicit Owner(Board& board) : m_board(board) {}
  // The owner keeps no pointer, so the device's lifetime is up to the caller.
  IAudioOut* CreateAudioOut() override { return new DeviceDouble(m_board); }
  void SetCpuLoad(int load) override { m_board.cpuLoad = load; }

private:
  Board& m_board;
};

// J7 A refuses, so the link goes on to J7 B. The exact log also shows that the latency of 960 is
// set once, after the successful open and not for the refused device.
TEST(AudioLink, ConnectsTheFirstDeviceThatOpensAndAppliesTheStoredLatency) {
  Board board({"J7 A", "J7 B"}, {"J7 A"});
  Owner owner(board);
  CRemoteAudioImpl link(&owner);
  link.SetLatency(960);
  ASSERT_TRUE(link.Connect(false));
  AudioDevKey out;
  AudioDevKey in;
  EXPECT_TRUE(link.GetConnectionState(&out, &in));
  EXPECT_EQ(out.name, "J7 B");
  EXPECT_TRUE(in.name.empty());
  EXPECT_TRUE(link.IsConnected());
  EXPECT_EQ(board.log, (std::vector<std::string>{"open J7 A", "open J7 B", "latency 960"}));
  EXPECT_EQ(link.GetAudioOutKeyDevArray()->size(), 2u);
  EXPECT_TRUE(link.GetAudioInKeyDevArray()->empty());
}

TEST(AudioLink, ConnectsByNameOnlyTheFirstMatchingDevice) {
  struct Case {
    const char* name;
    std::vector<std::string> refusing;
    bool connects;
    std::vector<std::string> log;
  };
  // In the first case the latency is still 0, which the device refuses as below 64 frames; the
  // connection holds nevertheless.
  const Case cases[] = {
      {"J7 B", {}, true, {"open J7 B", "latency 0"}},
      {"Other", {}, false, {}},
      {"J7 A", {"J7 A"}, false, {"open J7 A"}},  // the second "J7 A" is not tried
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board({"J7 A", "J7 B", "J7 A"}, c.refusing);
    Owner owner(board);
    CRemoteAudioImpl link(&owner);
    EXPECT_EQ(link.Connect(false, "", c.name), c.connects);
    EXPECT_EQ(link.IsConnected(), c.connects);
    EXPECT_EQ(board.log, c.log);
    EXPECT_EQ(link.GetAudioOutKeyDevArray()->size(), 3u) << "the list stays filled";
  }
}

TEST(AudioLink, FailuresAndLatencyLimits) {
  Board board({"J7"});
  Owner owner(board);
  CRemoteAudioImpl link(&owner);
  EXPECT_FALSE(link.SetFWLatency(256)) << "nothing open yet";
  // Both ways of connecting must turn an exception from Open into false and leave the link usable,
  // since the same link connects once the flag is cleared.
  board.throwsOnOpen = true;
  EXPECT_FALSE(link.Connect(false));
  EXPECT_FALSE(link.Connect(false, "", "J7"));
  board.throwsOnOpen = false;
  ASSERT_TRUE(link.Connect(false));
  EXPECT_TRUE(link.SetFWLatency(256));
  EXPECT_FALSE(link.SetFWLatency(8192));
  link.SetCpuLoad(1);
  EXPECT_EQ(board.cpuLoad, 1);
  link.Disconnect();
  EXPECT_FALSE(link.IsConnected());
  EXPECT_FALSE(link.SetFWLatency(256));

  // Having no device to try, or no owner to create one, also ends in false.
  Board none;
  Owner empty(none);
  CRemoteAudioImpl nothing(&empty);
  EXPECT_FALSE(nothing.Connect(false));
  CRemoteAudioImpl ownerless(nullptr);
  EXPECT_FALSE(ownerless.Connect(false));
}

}  // namespace
}  // namespace Z6200::test

// The option board's driver over simulated devices: which devices qualify, the checks of Open,
// the channel map, byte order, the buffer-size setting, and a soak with a device clock thread
// and a host thread streaming through the driver.

#include "StreamHarness.h"
#include "platform/audio/SimulatedAudioSystem.h"
#include "stream/AudioOut.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Defaults to a six-output instrument; tests for the effect build change the fields before the
// driver is made. The resumed counter shows how often the driver called back.
struct FakeOwner : IAudioOutOwner {
  int outputs = 6;
  bool instrument = true;
  int audioOutCh = 0;
  std::atomic<int> resumed{0};
  int GetNumOutputs() override { return outputs; }
  bool IsInst() override { return instrument; }
  int GetAudioOutCh() override { return audioOutCh; }
  void resume() override { ++resumed; }
};

SSimulatedAudioDevice Board(const char* name = "J7 OPB") {
  SSimulatedAudioDevice device;
  device.name = name;
  return device;
}

// The key's id is the device id's four raw bytes, the same size EnumDevices reports.
AudioDevKey KeyOf(AudioDeviceID id) { return AudioDevKey("", &id, sizeof id); }

// Output is compared as raw words, so the swap happens on the integer and only the final bits are
// read as a float.
float FromWord(std::uint32_t word, bool bigEndian) {
  return std::bit_cast<float>(bigEndian ? __builtin_bswap32(word) : word);
}

}  // namespace

// Each row pairs a device with whether it must be listed. The name rule is more than a search for
// "J7", since "7 board" is listed and "Board J7" is not.
TEST(AudioOutEnum, OnlySixInTwoOutDevicesNamedFromTheSetQualify) {
  struct Row {
    SSimulatedAudioDevice device;
    bool listed;
  };
  std::vector<Row> rows;
  rows.push_back({Board("J7 OPB"), true});
  rows.push_back({Board("7 board"), true});
  rows.push_back({Board("Board J7"), false});
  rows.push_back({Board(""), false});
  SSimulatedAudioDevice unnamed = Board();
  unnamed.hasName = false;
  rows.push_back({unnamed, false});
  SSimulatedAudioDevice eightIn = Board();
  // Eight inputs are refused, so six is an exact count and not a minimum.
  eightIn.inputBuffers = {8};
  rows.push_back({eightIn, false});
  SSimulatedAudioDevice split = Board("J7 split");
  // Channels are summed over buffers: 2 + 2 + 2 gives six inputs and 1 + 1 gives two outputs.
  split.inputBuffers = {2, 2, 2};
  split.outputBuffers = {1, 1};
  rows.push_back({split, true});

  auto system = std::make_shared<CSimulatedAudioSystem>();
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    system->AddDevice(row.device);
    if (row.listed) expected.push_back(row.device.name);
  }
  FakeOwner owner;
  CoreAudio::CAudioOut driver(&owner, system);
  std::vector<AudioDevKey> keys;
  // This must be an ASSERT, because the loop below uses the key index to read expected. Keys come
  // back in the order the devices were added.
  ASSERT_EQ(driver.EnumDevices(&keys), int(expected.size()));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].name, expected[i]);
    EXPECT_EQ(keys[i].id.size(), 4u);
  }
}

// One driver goes through all the failures and then opens the good device, which shows that a
// refused Open leaves nothing behind that blocks a later one.
TEST(AudioOutOpen, RejectsBadKeysAndFormatsAndStaysClosed) {
  auto system = std::make_shared<CSimulatedAudioSystem>();
  SSimulatedAudioDevice integer = Board();
  integer.outputFormat.mFormatFlags = 0;
  integer.outputFormat.mBitsPerChannel = 24;
  SSimulatedAudioDevice noRate = Board();
  // NaN is unequal to itself, which is what the self-comparison in the expected text detects.
  noRate.inputFormat.mSampleRate = std::nan("");
  SSimulatedAudioDevice failing = Board();
  failing.failFormat = -5;
  AudioDeviceID integerId = system->AddDevice(integer), noRateId = system->AddDevice(noRate),
                failingId = system->AddDevice(failing), goodId = system->AddDevice(Board());
  FakeOwner owner;
  CoreAudio::CAudioOut driver(&owner, system);

  // Three bytes of a four-byte id: the key's length must be checked before the id is read.
  AudioDevKey shortKey("J7", &goodId, 3);
  EXPECT_FALSE(driver.Open(&shortKey));
  EXPECT_FALSE(driver.Open(nullptr));
  AudioDevKey zero = KeyOf(0);
  EXPECT_FALSE(driver.Open(&zero));
  EXPECT_FALSE(driver.IsOpen());

  struct Row {
    AudioDeviceID id;
    const char* text;
  } rows[] = {
      {integerId, "(mAudioOutDesc.mFormatFlags & kAudioFormatFlagIsFloat) != 0"},
      {noRateId, "mAudioInDesc.mSampleRate == mAudioInDesc.mSampleRate"},
      {failingId, "-5"},
  };
  for (const Row& row : rows) {
    AudioDevKey key = KeyOf(row.id);
    // Captured and collected once per row, since googletest allows only one stderr capture at a
    // time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(driver.Open(&key));
    std::string printed = testing::internal::GetCapturedStderr();
#ifndef NDEBUG
    // The printed text is looked for only without NDEBUG; the refusal itself is checked in every
    // build.
    EXPECT_NE(printed.find(row.text), std::string::npos) << printed;
#endif
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_FALSE(system->IsRunning(row.id));
  }
  AudioDevKey good = KeyOf(goodId);
  EXPECT_TRUE(driver.Open(&good));
  EXPECT_TRUE(system->IsRunning(goodId));
  driver.Close();
  EXPECT_FALSE(system->IsRunning(goodId));
  driver.Close();  // closed: nothing happens
}

TEST(AudioOutLatency, BufferSizeOutOfRangeChangesNothing) {
  auto system = std::make_shared<CSimulatedAudioSystem>();
  SSimulatedAudioDevice device = Board();
  device.minimumFrames = 64;
  device.latencyFrames = 30;
  AudioDeviceID id = system->AddDevice(device);
  FakeOwner owner;
  CoreAudio::CAudioOut driver(&owner, system);
  EXPECT_FALSE(driver.SetFWLatency(384));  // not open
  AudioDevKey key = KeyOf(id);
  ASSERT_TRUE(driver.Open(&key));
  long input = -1, output = -1;
  CoreAudio::getLatencies(&input, &output);
  // 40 frames is below the device's minimum of 64, so the call must fail, keep the reported
  // latency and not resume the owner.
  EXPECT_FALSE(driver.SetFWLatency(40));
  long after = -1;
  CoreAudio::getLatencies(&after, nullptr);
  EXPECT_EQ(after, input);
  EXPECT_EQ(owner.resumed, 0);
  EXPECT_TRUE(driver.SetFWLatency(384));
  CoreAudio::getLatencies(&input, &output);
  // 384 buffer frames plus the device's own 30 give 414 in each direction.
  EXPECT_EQ(input, 414);
  EXPECT_EQ(output, 414);
  // The count is one in total, so neither Open nor the refused setting resumed the owner.
  EXPECT_EQ(owner.resumed, 1);

  // The stream adds the board's input latency at the host rate, truncated: 414 * 44.1 / 48.
  StreamHarness h;
  h.Make(true, 44100, 256, StreamHarness::kCpuHigh);
  h.HostBlock(256);
  h.stream->UpdateLatency(1000);
  // 414 * 44100 / 48000 is 380.36, truncated to 380 and added to the 1000 passed in.
  EXPECT_EQ(h.host.initialDelay.load(), 1000 + 380);
}

TEST(AudioOutCycle, ChannelMapByteOrderAndExtraOutputChannels) {
  // The effect build with AudioOutCh 2: board channels 4 and 5 reach the plug-in's outputs.
  StreamHarness h;
  h.Make(false, 48000, 256, StreamHarness::kCpuHigh);
  auto system = std::make_shared<CSimulatedAudioSystem>();
  SSimulatedAudioDevice device = Board();
  device.inputFormat.mFormatFlags |= kAudioFormatFlagIsBigEndian;
  device.outputFormat.mFormatFlags |= kAudioFormatFlagIsBigEndian;
  device.outputBuffers = {3};
  AudioDeviceID id = system->AddDevice(device);
  // Channels 4 and 5 carry 0.25 and the others 0.75, so a wrong channel map shows up as a wrong
  // level at the host.
  system->SetGenerator(id, [](std::uint32_t channel, std::uint64_t) { return channel >= 4 ? 0.25f : 0.75f; });
  FakeOwner owner;
  owner.outputs = 2;
  owner.instrument = false;
  owner.audioOutCh = 2;
  CoreAudio::CAudioOut driver(&owner, system);
  // Each entry is the board channel less twice audioOutCh: channel 4 gives 4 - 4 = 0, the first
  // plug-in output. Negative entries reach no output.
  EXPECT_EQ(driver.GetChannelMap(), (std::vector<int>{-4, -3, -2, -1, 0, 1}));
  AudioDevKey key = KeyOf(id);
  ASSERT_TRUE(driver.Open(&key));
  // Host and device take turns on one thread, 256 frames each, long enough for the stream to reach
  // kRunning and for its start-up to pass. The checks below read the last block only.
  for (int i = 0; i < 80; ++i) {
    h.HostBlock(256, 0.5f);
    system->Step(id, 256);
  }
  ASSERT_EQ(h.stream->GetSRSyncState(), COPBFWFsConvertManager::kRunning);
  EXPECT_NEAR(h.hostOut[0][200], 0.25f, 1e-3);
  EXPECT_NEAR(h.hostOut[1][200], 0.25f, 1e-3);
  auto out = system->LastOutput(id);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 256u * 3);
  // One buffer holds three interleaved channels, so frame f starts at word f * 3. The host's 0.5
  // fills the first two; the third has no source and must be exactly zero.
  for (size_t f = 0; f < 256; ++f) {
    EXPECT_NEAR(FromWord(out[0][f * 3 + 0], true), 0.5f, 1e-3) << f;
    EXPECT_NEAR(FromWord(out[0][f * 3 + 1], true), 0.5f, 1e-3) << f;
    EXPECT_EQ(out[0][f * 3 + 2], 0u) << f;
  }
  h.stream.reset();  // the driver now reaches no manager
  // Passes by returning: a device cycle must still be harmless once the stream has been destroyed.
  system->Step(id, 64);
}

TEST(AudioOutSoak, DeviceClockThreadAndHostThreadStreamThroughTheDriver) {
  StreamHarness h;
  h.Make(false, 44100, 256, StreamHarness::kCpuHigh);
  auto system = std::make_shared<CSimulatedAudioSystem>();
  AudioDeviceID id = system->AddDevice(Board());
  system->SetGenerator(id, [](std::uint32_t, std::uint64_t) { return 0.25f; });
  FakeOwner owner;
  owner.outputs = 2;
  owner.instrument = false;
  {
    CoreAudio::CAudioOut driver(&owner, system);
    AudioDevKey key = KeyOf(id);
    ASSERT_TRUE(driver.Open(&key));
    // 96 frames at 48000 Hz is 500 cycles a second, or about 580 over the 1.16 s loop. The check
    // for more than 300 leaves room for a loaded machine.
    system->StartClock(id, 48000, 96);
    bool streamed = false;
    auto next = std::chrono::steady_clock::now();
    for (int block = 0; block < 200; ++block) {  // about 1.2 s
      h.HostBlock(256, 0.5f);
      // Latches once the device's 0.25 reaches the host. The host feeds 0.5, so its own input
      // cannot be mistaken for it.
      streamed = streamed || std::fabs(h.hostOut[0][255] - 0.25f) < 1e-3;
      // 256 frames at 44100 Hz last 5805 microseconds. Sleeping until a running deadline keeps
      // late wake-ups from adding up.
      next += std::chrono::microseconds(5805);
      std::this_thread::sleep_until(next);
    }
    EXPECT_TRUE(streamed);
    EXPECT_GT(system->CyclesRun(id), 300u);
    // Destroying the open driver stops the device before its buffers go.
  }
  EXPECT_FALSE(system->IsRunning(id));
  // The clock is stopped only after the driver has gone, so the driver is destroyed while device
  // cycles may still be due.
  system->StopClock();
}

namespace {

// A stream that notes whether its device cycles run with denormals flushed to zero.
struct FlushProbeStream : COPBFWFsConvertManager {
  using COPBFWFsConvertManager::COPBFWFsConvertManager;
  std::atomic<int> cycles{0}, flushed{0};
  void audioDeviceIOCallback_sub(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                 int frames) override {
    // 1e-39 is already below the smallest normal float, about 1.18e-38, so its half is zero only
    // when denormals are flushed. The volatiles make the processor do the sum at run time instead
    // of the compiler.
    volatile float tiny = 1e-39f;
    volatile float half = tiny * 0.5f;
    ++cycles;
    flushed += half == 0.0f;
    COPBFWFsConvertManager::audioDeviceIOCallback_sub(inputs, numInputs, outputs, numOutputs, frames);
  }
};

}  // namespace

// The device I/O procedure is an audio entry like the host's calls: denormals are flushed for the
// cycle and the driver thread's own mode is back afterwards.
TEST(AudioOutCycle, DeviceCyclesRunWithDenormalsFlushed) {
  FakeStreamHost host;
  host.sampleRate = 48000;
  FakeOPBFWLink link;
  FlushProbeStream stream(&host, &link, false, true, 0, 6);
  auto system = std::make_shared<CSimulatedAudioSystem>();
  AudioDeviceID id = system->AddDevice(Board());
  FakeOwner owner;
  CoreAudio::CAudioOut driver(&owner, system);
  AudioDevKey key = KeyOf(id);
  ASSERT_TRUE(driver.Open(&key));
  for (int i = 0; i < 3; ++i) system->Step(id, 64);
  EXPECT_EQ(stream.cycles.load(), 3);
  EXPECT_EQ(stream.flushed.load(), 3);
  // The same sum on the calling thread must keep its tiny result, which shows that the cycles did
  // not leave flushing switched on.
  volatile float tiny = 1e-39f;
  volatile float half = tiny * 0.5f;
  EXPECT_NE(half, 0.0f);
}

// The audio layer's backends: a simulated device stepped by the test or by its clock thread,
// and ALSA PCM, which finds no board here and runs its real I/O loop on ALSA's null PCM.

#include "platform/RunLoop.h"
#include "platform/audio/AlsaAudioSystem.h"
#include "platform/audio/SimulatedAudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Atomic because cycles can run on a clock or I/O thread while the test thread polls the count.
struct Counter {
  std::atomic<int> cycles{0};
  std::atomic<std::uint32_t> lastBytes{0};
};

// An IO proc shared by several tests; each passes its own Counter as clientData, which must
// outlive the started device. The size is stored before the count goes up, so a test that has seen
// cycle n also sees a size from cycle n or later.
void CountingProc(AudioDeviceID, const AudioBufferList* input, AudioBufferList* output, void* clientData) {
  auto* counter = static_cast<Counter*>(clientData);
  // Only the first input buffer is recorded. A device without input hands over an empty list, and
  // mBuffers[0] must not be read then.
  counter->lastBytes = input->mNumberBuffers ? input->mBuffers[0].mDataByteSize : 0;
  // Bytes divided by 4 gives the number of samples, which holds for 32-bit float output only.
  // Devices with another sample type need a proc of their own.
  for (std::uint32_t b = 0; b < output->mNumberBuffers; ++b)
    std::fill_n(static_cast<float*>(output->mBuffers[b].mData), output->mBuffers[b].mDataByteSize / 4, 0.0f);
  ++counter->cycles;
}

}  // namespace

TEST(SimulatedAudio, StepsRunOnlyWhileStartedAndCarryTheGeneratorsSamples) {
  CSimulatedAudioSystem system;
  SSimulatedAudioDevice desc;
  desc.name = "sim";
  // Two input buffers, the first with 2 channels and the second with 4.
  desc.inputBuffers = {2, 4};
  AudioDeviceID id = system.AddDevice(desc);
  system.SetGenerator(id, [](std::uint32_t channel, std::uint64_t frame) { return float(channel * 1000 + frame); });
  Counter counter;
  ASSERT_EQ(system.AddIOProc(id, CountingProc, &counter), kAudioNoError);
  // A registered proc is not enough: until Start, a step reports false and runs no cycle.
  EXPECT_FALSE(system.Step(id, 64));
  ASSERT_EQ(system.Start(id), kAudioNoError);
  EXPECT_TRUE(system.Step(id, 64));
  EXPECT_TRUE(system.Step(id, 64));
  EXPECT_EQ(counter.cycles, 2);
  // 64 frames of 2 channels at 4 bytes each make 512 bytes. The 4-channel buffer would give 1024,
  // so this also shows that the buffers keep their order.
  EXPECT_EQ(counter.lastBytes, 64u * 2 * 4);
  // Eight frames is below the range the device accepts, and the refusal comes back as a negative
  // errno value.
  EXPECT_EQ(system.SetBufferFrameSize(id, EAudioSide::Input, 8), -EINVAL);
  ASSERT_EQ(system.Stop(id), kAudioNoError);
  EXPECT_FALSE(system.Step(id, 64));
  EXPECT_NE(system.GetLatency(0, EAudioSide::Input, nullptr), kAudioNoError);
}

TEST(SimulatedAudio, ClockThreadRunsCyclesAtItsRate) {
  CSimulatedAudioSystem system;
  AudioDeviceID id = system.AddDevice({});
  Counter counter;
  system.AddIOProc(id, CountingProc, &counter);
  system.Start(id);
  // Read before the clock starts, and the end is read after Stop, so the measured span covers the
  // cycles counted in between and can only be too long, never too short.
  auto start = std::chrono::steady_clock::now();
  system.StartClock(id, 48000, 480);  // 100 cycles per second
  // As long as a few cycles take, however slowly the machine lets the thread run.
  while (counter.cycles < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  system.Stop(id);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  system.StopClock();
  // Never ahead of its clock; behind it only as far as a loaded machine delays the thread.
  EXPECT_LE(counter.cycles, int(elapsed * 100) + 1);
}

TEST(AlsaAudio, EnumeratesWithoutFailingAndRejectsUnknownDevices) {
  CAlsaAudioSystem system;
  std::vector<AudioDeviceID> devices;
  EXPECT_EQ(system.GetDevices(&devices), kAudioNoError);
  std::vector<std::uint32_t> channels;
  // One more than the number of devices is an id nobody was given, whether or not the machine has
  // sound boards. With no boards it is id 1.
  EXPECT_EQ(system.GetStreamConfiguration(AudioDeviceID(devices.size() + 1), EAudioSide::Input, &channels), -ENODEV);
  EXPECT_EQ(system.Start(AudioDeviceID(devices.size() + 1)), -ENODEV);
}

TEST(AlsaAudio, MissingPcmFailsToStartCleanly) {
  // PCMs named in the constructor are added to the boards found. The two numbers are the input and
  // output channel counts.
  CAlsaAudioSystem system({{"j7_no_such_pcm", "J7 missing", 6, 2}});
  std::vector<AudioDeviceID> devices;
  system.GetDevices(&devices);
  // Extra PCMs are expected at the end of the list, so back() picks this one even on a machine
  // with real boards.
  AudioDeviceID id = devices.back();
  Counter counter;
  system.AddIOProc(id, CountingProc, &counter);
  // The name is listed without being opened; that ALSA does not know it shows only at Start, as a
  // negative status. Stop must still succeed afterwards, and the proc must not have run.
  EXPECT_LT(system.Start(id), 0);
  EXPECT_EQ(system.Stop(id), kAudioNoError);
  EXPECT_EQ(counter.cycles, 0);
}

TEST(AlsaAudio, NullPcmRunsTheRealIOLoop) {
  CAlsaAudioSystem system({{"null", "J7 null", 6, 2}});
  std::vector<AudioDeviceID> devices;
  system.GetDevices(&devices);
  AudioDeviceID id = devices.back();
  std::vector<std::uint32_t> in, out;
  ASSERT_EQ(system.GetStreamConfiguration(id, EAudioSide::Input, &in), kAudioNoError);
  ASSERT_EQ(system.GetStreamConfiguration(id, EAudioSide::Output, &out), kAudioNoError);
  // One buffer holding six channels, not six buffers of one: the streams are interleaved.
  EXPECT_EQ(in, std::vector<std::uint32_t>{6});
  EXPECT_EQ(out, std::vector<std::uint32_t>{2});
  AudioStreamBasicDescription format;
  ASSERT_EQ(system.GetStreamFormat(id, EAudioSide::Output, &format), kAudioNoError);
  EXPECT_EQ(format.mFormatFlags & kAudioFormatFlagIsFloat, kAudioFormatFlagIsFloat);
  // Set before Start so that the I/O loop is opened with this size; the byte count below depends
  // on it.
  ASSERT_EQ(system.SetBufferFrameSize(id, EAudioSide::Input, 128), kAudioNoError);
  Counter counter;
  ASSERT_EQ(system.AddIOProc(id, CountingProc, &counter), kAudioNoError);
  AudioStatus started = system.Start(id);
  // An ALSA installation may lack the null PCM, which says nothing about the backend, so the test
  // is skipped rather than failed.
  if (started < 0) GTEST_SKIP() << "ALSA null PCM unavailable: " << started;
  // Bounded only for cycles that never come.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (counter.cycles < 10 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(system.Stop(id), kAudioNoError);
  EXPECT_GE(counter.cycles, 10);
  // 128 frames of 6 channels at 4 bytes each, 3072 bytes, proves that the requested size reached
  // the loop.
  EXPECT_EQ(counter.lastBytes, 128u * 6 * 4);
  // Read after Stop has returned, so a loop thread still running would raise the count during the
  // sleep.
  const int after = counter.cycles;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(counter.cycles, after);  // stopped means stopped
}

TEST(SimulatedAudio, ChangesReachLoopListenersOnlyWhenTheLoopRunsAndNeverAfterRemoval) {
  // Declared before the system so that it is destroyed after it: the system holds a pointer to the
  // loop for its listener.
  RunLoop loop;
  CSimulatedAudioSystem system;
  SSimulatedAudioDevice desc;
  // The outer list has one entry per stream, the inner one the formats that stream offers. Entry 0
  // is the device's current format and entry 1 the 44100 Hz one; both are stereo float, 2 channels
  // of 4 bytes, hence 8 bytes per frame.
  desc.outputFormats = {
      {desc.outputFormat, {44100.0, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 8, 1, 8, 2, 32, 0}}};
  desc.outputFormats[0][0].mChannelsPerFrame = 2;
  desc.outputFormats[0][0].mBytesPerFrame = desc.outputFormats[0][0].mBytesPerPacket = 8;
  AudioDeviceID id = system.AddDevice(desc);
  std::vector<EAudioProperty> posted, direct;
  AudioListenerID onLoop =
      system.AddListener(id, &loop, [&](AudioDeviceID, EAudioProperty property) { posted.push_back(property); });
  // Without a loop the listener runs inside the call that makes the change, so direct serves as
  // the reference for what posted should hold once the loop has run.
  system.AddListener(id, nullptr, [&](AudioDeviceID, EAudioProperty property) { direct.push_back(property); });
  ASSERT_EQ(system.SetPhysicalFormat(id, EAudioSide::Output, 0, desc.outputFormats[0][1]), kAudioNoError);
  ASSERT_EQ(system.SetBufferFrameSize(id, EAudioSide::Output, 512), kAudioNoError);
  EXPECT_EQ(direct, (std::vector<EAudioProperty>{EAudioProperty::StreamFormat, EAudioProperty::BufferFrameSize}));
  EXPECT_TRUE(posted.empty());
  loop.RunUntilIdle();
  EXPECT_EQ(posted, direct);
  // Refusals change nothing and tell nobody: a format not offered, a size out of range, a
  // format while running.
  AudioStreamBasicDescription odd = desc.outputFormats[0][1];
  // Only the rate differs from an offered format, which is enough for a refusal.
  odd.mSampleRate = 22050;
  EXPECT_NE(system.SetPhysicalFormat(id, EAudioSide::Output, 0, odd), kAudioNoError);
  EXPECT_NE(system.SetBufferFrameSize(id, EAudioSide::Output, 8), kAudioNoError);
  system.Start(id);
  // This format is on offer and would be accepted on a stopped device; running is the sole reason
  // to refuse it.
  EXPECT_NE(system.SetPhysicalFormat(id, EAudioSide::Output, 0, desc.outputFormats[0][0]), kAudioNoError);
  system.Stop(id);
  // The direct listener would have heard of a change at once, so the size still being 2 shows that
  // the refusals were silent.
  EXPECT_EQ(direct.size(), 2u);
  // A change posted before the removal does not run after it.
  system.FireNotification(id, EAudioProperty::ClockSource);
  // The notification is already queued on the loop at this point. posted staying at 2 shows it was
  // dropped, while direct ending in ClockSource shows it was really sent.
  system.RemoveListener(onLoop);
  loop.RunUntilIdle();
  EXPECT_EQ(posted.size(), 2u);
  EXPECT_EQ(direct.back(), EAudioProperty::ClockSource);
}

TEST(SimulatedAudio, CyclesGetOneZeroedBufferPerStreamInItsFormat) {
  CSimulatedAudioSystem system;
  SSimulatedAudioDevice desc;
  desc.outputBuffers = {2, 1};
  // The format describes one 16-bit channel, yet the first stream has two: the channel count of a
  // buffer comes from outputBuffers, and the format supplies the sample type.
  desc.outputFormat = {48000, kAudioFormatLinearPCM, kAudioFormatFlagIsSignedInteger, 2, 1, 2, 1, 16, 0};
  AudioDeviceID id = system.AddDevice(desc);
  struct Seen {
    std::vector<std::uint32_t> bytes;
    bool zeroed = true;
  } seen;
  system.AddIOProc(
      id,
      [](AudioDeviceID, const AudioBufferList*, AudioBufferList* output, void* clientData) {
        auto* seen = static_cast<Seen*>(clientData);
        for (std::uint32_t b = 0; b < output->mNumberBuffers; ++b) {
          seen->bytes.push_back(output->mBuffers[b].mDataByteSize);
          auto* data = static_cast<std::uint8_t*>(output->mBuffers[b].mData);
          // The &= keeps an earlier failure. Since the proc leaves 0xEE behind, the second cycle
          // passes only if the system clears the buffers before each call.
          seen->zeroed &= std::all_of(data, data + output->mBuffers[b].mDataByteSize, [](auto v) { return v == 0; });
          std::fill_n(data, output->mBuffers[b].mDataByteSize, 0xEE);  // dirty for the next cycle
        }
      },
      &seen);
  system.Start(id);
  system.Step(id, 64);
  system.Step(id, 64);
  // Two cycles of two streams, in stream order: 64 frames of 2 channels at 2 bytes are 256 bytes,
  // and of 1 channel 128.
  EXPECT_EQ(seen.bytes, (std::vector<std::uint32_t>{64 * 2 * 2, 64 * 2, 64 * 2 * 2, 64 * 2}));
  EXPECT_TRUE(seen.zeroed);
}

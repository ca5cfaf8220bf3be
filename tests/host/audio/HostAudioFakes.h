/*
 * Lets a test run the real engine and meter by hand, with no sound hardware and no real waiting. A
 * test adds a device to the simulated system, binds and starts the engine, then calls Step once
 * per cycle; the cycle reaches the unit's Render, which pulls input through the callback the
 * engine registered and writes its signal back. Time moves only when something sleeps on the clock
 * or a test advances it, so fades and load figures repeat exactly. What the engine asks of the
 * unit and the hooks stays in public fields for the test to compare afterwards.
 */
#pragma once
// Fakes for the host's audio tests: a clock whose sleeps move its time, a unit that renders a
// known signal and records its input, and hooks that record what the engine asks of the
// windows.

#include "host/audio/AudioEngine.h"
#include "platform/RunLoop.h"
#include "platform/ZWTException.h"
#include "platform/audio/SimulatedAudioSystem.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CFakeHostClock : public IHostClock {
public:
  std::uint64_t NowNanoseconds() const override { return m_now.load(); }
  // Returns at once after moving the time on, so a wait that polls this clock ends without real
  // delay. The clock counts nanoseconds, hence the factor of 1000.
  void SleepMicroseconds(std::uint64_t microseconds) override { m_now += microseconds * 1000; }
  void AdvanceMicroseconds(std::uint64_t microseconds) { m_now += microseconds * 1000; }

private:
  // Starts at 1000 seconds, not zero. Atomic because a test may run device cycles on one thread
  // while the engine sleeps on another.
  std::atomic<std::uint64_t> m_now{1'000'000'000'000};
};

// Renders left[f] = Left(f), right[f] = Right(f) after pulling its input.
class CFakeUnit : public IHostedUnit {
public:
  // Channels and even and odd frames all differ, so a swapped pair or a shift by one frame shows.
  // Golden in the render path tests needs a row for each value used here.
  static float Left(std::uint32_t f) { return f % 2 ? -0.25f : 0.5f; }
  static float Right(std::uint32_t f) { return f % 2 ? 0.125f : -0.5f; }

  // The comma counts the call before giving the status, so a failed attempt counts too.
  AudioStatus Initialize() override { return ++initialized, failInitialize; }
  AudioStatus Uninitialize() override { return ++uninitialized, kAudioNoError; }
  AudioStatus GetMaximumFrames(std::uint32_t* frames) override { return *frames = maximumFrames, kAudioNoError; }
  AudioStatus SetMaximumFrames(std::uint32_t frames) override { return maximumFrames = frames, kAudioNoError; }
  AudioStatus SetOutputFormat(const AudioStreamBasicDescription& format) override {
    outputFormat = format;
    return kAudioNoError;
  }
  AudioStatus SetInputCallback(HostedInputProc proc, void* refcon) override {
    input = proc;
    inputRefcon = refcon;
    return kAudioNoError;
  }
  AudioStatus Render(std::uint64_t, std::uint32_t frames, AudioBufferList* output) override {
    // Checked before the input is pulled, so a failing render leaves the output and the recorded
    // input as they were.
    if (renderStatus != kAudioNoError) return renderStatus;
    // 7.0 is outside the signal: a callback that writes nothing leaves it standing, where a zero
    // fill would pass for silence.
    inLeft.assign(frames, 7.0f);
    inRight.assign(frames, 7.0f);
    // Each buffer is one float channel, 4 bytes a sample, pointing into the vectors themselves, so
    // what the callback writes is already recorded.
    AudioBuffer buffers[2] = {{1, frames * 4, inLeft.data()}, {1, frames * 4, inRight.data()}};
    AudioBufferList list{2, buffers};
    if (input && input(inputRefcon, 1, &list) != kAudioNoError) return -1;
    auto* left = static_cast<float*>(output->mBuffers[0].mData);
    auto* right = static_cast<float*>(output->mBuffers[1].mData);
    for (std::uint32_t f = 0; f < frames; ++f) {
      left[f] = constant ? 1.0f : Left(f);
      right[f] = constant ? 1.0f : Right(f);
    }
    return kAudioNoError;
  }

  AudioStatus failInitialize = kAudioNoError;
  std::atomic<AudioStatus> renderStatus{kAudioNoError};
  // With a signal of 1.0, the sample the device receives is the fade's gain itself.
  bool constant = false;  // renders 1.0 on both channels
  std::uint32_t maximumFrames = 1156;
  AudioStreamBasicDescription outputFormat{};
  HostedInputProc input = nullptr;
  void* inputRefcon = nullptr;
  std::vector<float> inLeft, inRight;
  int initialized = 0, uninitialized = 0;
};

class CFakeHooks : public IAudioEngineHooks {
public:
  void ShowErrorAlert(const std::string& key, const std::string& second) override {
    alerts.push_back(second.empty() ? key : key + "\n" + second);
  }
  void RecoverSettings() override {
    ++recoveries;
    // Runs inside the engine's own call, so a test can bind again from here to try a recovery that
    // fails too.
    if (recover) recover();
  }
  void SetFrameSizeControlByFrameSizeValue(AudioDeviceID, const AudioStreamBasicDescription&,
                                           std::uint32_t frames) override {
    sliderFrames = frames;
  }
  void DemandIdleTask(int task) override { tasks.push_back(task); }

  std::vector<std::string> alerts;
  std::vector<int> tasks;
  int recoveries = 0;
  std::uint32_t sliderFrames = 0;
  std::function<void()> recover;
};

// A linear PCM format of the sample type, interleaved or not.
inline AudioStreamBasicDescription PcmFormat(double rate, std::uint32_t bits, bool isFloat, bool interleaved = true) {
  std::uint32_t flags =
      (isFloat ? kAudioFormatFlagIsFloat : kAudioFormatFlagIsSignedInteger) | kAudioFormatFlagIsPacked;
  if (!interleaved) flags |= kAudioFormatFlagIsNonInterleaved;
  // Describes one channel, so a frame and a packet are one sample: 24 bits give 3 bytes. A caller
  // wanting more channels must change the channel count and both byte sizes together.
  return {rate, kAudioFormatLinearPCM, flags, bits / 8, 1, bits / 8, 1, bits, 0};
}

// The simulated system, a main loop, the meter, the engine and the fakes, wired as the host does.
struct HostAudioRig {
  // The order of these members matters: the engine holds on to the ones above it, so it must be
  // built last and destroyed first.
  RunLoop loop;
  CFakeHostClock clock;
  std::shared_ptr<CSimulatedAudioSystem> system = std::make_shared<CSimulatedAudioSystem>();
  CDeviceProperties properties{*system, clock};
  CFakeUnit unit;
  CFakeHooks hooks;
  CCpuLoadMeter meter{clock};
  CAudioEngine engine{properties, unit, meter, clock, loop, hooks};

  HostAudioRig() { engine.setupGraph(); }

  // The binding of device at its first output stream's current format.
  SAudioBinding BindingFor(AudioDeviceID device, std::uint32_t frames, int output = 0, int input = -1) {
    SAudioBinding binding;
    binding.device = device;
    system->GetPhysicalFormat(device, EAudioSide::Output, 0, &binding.format);
    binding.frames = frames;
    binding.outputStartingChannel = output;
    binding.inputStartingChannel = input;
    return binding;
  }
  bool Bind(const SAudioBinding& binding) {
    // Both flags start at the opposite of success, so a call that sets neither counts as a failed
    // binding.
    bool failed = true, applied = false;
    engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
    return applied && !failed;
  }
};

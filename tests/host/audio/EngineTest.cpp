// The audio engine over simulated devices: the fades, a stop that never waits more than 50 ms,
// the binding's refusals and their one recovery, the device's notifications handled on the
// main loop, and an any-rate device running at its nominal rate.

#include "HostAudioFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

namespace {

float FirstSample(CSimulatedAudioSystem& system, AudioDeviceID id) {
  float value;
  std::memcpy(&value, system.LastOutputBytes(id)[0].data(), 4);
  return value;
}

}  // namespace

TEST(AudioEngine, FadesInOverFiftyMillisecondsOneGainPerCycle) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.outputFormat = PcmFormat(44100, 32, true);
  AudioDeviceID id = rig.system->AddDevice(desc);
  ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 512)));
  rig.unit.constant = true;
  rig.engine.startGraph();
  const float expected[] = {0.0f, 0.2322f, 0.4644f, 0.6966f, 0.9288f, 1.0f, 1.0f};
  for (float gain : expected) {
    rig.system->Step(id, 512);
    EXPECT_NEAR(FirstSample(*rig.system, id), gain, 1e-4);
  }
  EXPECT_FALSE(rig.engine.RenderPath().IsFading());
}

TEST(AudioEngine, StopsWithinFiftyMillisecondsWhenNoCycleLowersTheGain) {
  HostAudioRig rig;
  AudioDeviceID id = rig.system->AddDevice({});
  ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 256)));
  rig.engine.startGraph();
  EXPECT_TRUE(rig.engine.IsPlaying());
  const std::uint64_t before = rig.clock.NowMicroseconds();
  EXPECT_TRUE(rig.engine.stopGraph());  // the device's cycles have stalled: nothing fades
  const std::uint64_t waited = rig.clock.NowMicroseconds() - before;
  EXPECT_GE(waited, 50000u);
  EXPECT_LE(waited, 50001u);
  EXPECT_FALSE(rig.engine.IsPlaying());
  EXPECT_FALSE(rig.system->IsRunning(id));
  EXPECT_FALSE(rig.engine.stopGraph());
  EXPECT_EQ(rig.unit.uninitialized, 2);  // the probe and the stop
}

TEST(AudioEngine, BindingRefusalsShowTheirAlertAndRecoverOnce) {
  struct Row {
    const char* name;
    std::function<void(SSimulatedAudioDevice&, SAudioBinding&)> change;
    bool applied;
    std::vector<std::string> alerts;
    std::uint32_t slider;
  };
  const std::vector<Row> rows = {
      {"refused size, adapted",
       [](SSimulatedAudioDevice& d, SAudioBinding&) { d.refuseBufferSize = true; },
       true,
       {},
       256},
      {"refused size, not adapted",
       [](SSimulatedAudioDevice& d, SAudioBinding& b) {
         d.refuseBufferSize = true;
         d.minimumFrames = 14;
         b.adaptFrameSize = false;
       },
       false,
       {"Cannot set buffer size to audio device.\n( 14 - 4096 )"},
       0},
      {"refused format",
       [](SSimulatedAudioDevice& d, SAudioBinding& b) {
         d.refuseFormat = true;
         b.format = PcmFormat(48000, 16, false);
         b.format.mChannelsPerFrame = 2;
         b.format.mBytesPerFrame = b.format.mBytesPerPacket = 4;
       },
       false,
       {"Cannot set format to audio device."},
       0},
      {"output pair before the section (a saved pair of 0)",
       [](SSimulatedAudioDevice&, SAudioBinding& b) { b.outputStartingChannel = -2; },
       false,
       {"Cannot set settings to audio device."},
       0},
      {"input channel below none",
       [](SSimulatedAudioDevice&, SAudioBinding& b) { b.inputStartingChannel = -3; },
       false,
       {"Cannot set settings to audio device."},
       0},
      {"output pair beyond the section",
       [](SSimulatedAudioDevice&, SAudioBinding& b) { b.outputStartingChannel = 2; },
       false,
       {"Cannot set settings to audio device."},
       0},
      {"clock source refused",
       [](SSimulatedAudioDevice&, SAudioBinding& b) {
         b.setClock = true;
         b.clockSource = 9;
       },
       false,
       {"Cannot set settings to audio device."},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostAudioRig rig;
    SSimulatedAudioDevice desc;
    SAudioBinding binding;
    binding.frames = 512;
    row.change(desc, binding);
    AudioDeviceID id = rig.system->AddDevice(desc);
    AudioStreamBasicDescription current;
    rig.system->GetPhysicalFormat(id, EAudioSide::Output, 0, &current);
    binding.device = id;
    if (binding.format.mFormatID == 0) binding.format = current;
    bool failed = false, applied = false;
    rig.engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
    EXPECT_EQ(applied, row.applied);
    EXPECT_EQ(failed, !row.applied);
    EXPECT_EQ(rig.hooks.alerts, row.alerts);
    EXPECT_EQ(rig.hooks.recoveries, row.applied ? 0 : 1);
    EXPECT_EQ(rig.hooks.sliderFrames, row.slider);
    // A failed binding is released before recovering: nothing of it may start.
    EXPECT_EQ(rig.engine.getCurrentAudioDeviceID(), row.applied ? id : 0u);
  }
}

TEST(AudioEngine, AFailingRecoveryShowsTwoAlertsAndDoesNotLoop) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.refuseBufferSize = true;
  AudioDeviceID id = rig.system->AddDevice(desc);
  SAudioBinding binding = rig.BindingFor(id, 512);
  binding.adaptFrameSize = false;
  bool innerFailed = false, innerApplied = true;
  rig.hooks.recover = [&] { rig.engine.graphSetOutputDeviceAndStream(binding, &innerFailed, &innerApplied); };
  bool failed = false, applied = true;
  rig.engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
  EXPECT_EQ(rig.hooks.alerts.size(), 2u);
  EXPECT_EQ(rig.hooks.recoveries, 1);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(innerFailed);
  EXPECT_FALSE(innerApplied);
}

TEST(AudioEngine, FormatNotificationsRebuildOnTheMainLoopAndRestartOnlyWhatPlayed) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "playing" : "stopped");
    HostAudioRig rig;
    SSimulatedAudioDevice desc;
    desc.maximumFrames = 8192;
    AudioDeviceID id = rig.system->AddDevice(desc);
    ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 256)));
    rig.loop.RunUntilIdle();  // the binding's own changes: nothing differs from what it built
    EXPECT_TRUE(rig.hooks.tasks.empty());
    if (playing) rig.engine.startGraph();
    // Another program changes the size; the change is seen only when the main loop runs.
    ASSERT_EQ(rig.system->SetBufferFrameSize(id, EAudioSide::Output, 1024), kAudioNoError);
    EXPECT_EQ(rig.engine.RenderPath().DeviceBufferFrameSize(), 256u);
    rig.loop.RunUntilIdle();
    EXPECT_EQ(rig.engine.RenderPath().DeviceBufferFrameSize(), 1024u);
    EXPECT_EQ(rig.engine.IsPlaying(), playing);
    EXPECT_EQ(rig.system->IsRunning(id), playing);
    EXPECT_EQ(rig.hooks.tasks, std::vector<int>{CAudioEngine::kTaskFormatChanged});
    rig.system->FireNotification(id, EAudioProperty::ClockSource);
    rig.loop.RunUntilIdle();
    EXPECT_EQ(rig.hooks.tasks.back(), CAudioEngine::kTaskClockSourceChanged);
  }
}

TEST(AudioEngine, AnyRateDeviceRunsAtItsNominalRate) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.outputFormat = PcmFormat(0, 32, true);
  desc.nominalRates = {{44100, 96000}};
  desc.nominalRate = 44100;
  AudioDeviceID id = rig.system->AddDevice(desc);
  SAudioBinding binding = rig.BindingFor(id, 512);
  binding.anyRate = true;
  binding.format.mSampleRate = 96000;
  ASSERT_TRUE(rig.Bind(binding));
  EXPECT_EQ(rig.engine.getCurrentFormat()->mSampleRate, 96000);
  EXPECT_EQ(rig.unit.outputFormat.mSampleRate, 96000);
  rig.unit.constant = true;
  rig.engine.startGraph();
  // 512 frames at 96 kHz: a step of about 0.107, not a division by zero.
  rig.system->Step(id, 512);
  rig.system->Step(id, 512);
  EXPECT_NEAR(FirstSample(*rig.system, id), 512.0 * 1e6 / 96000 / 50000, 1e-4);
  EXPECT_EQ(rig.meter.GetBufferSize(), 6);  // 96000 / 512 / 30
  // A notification while bound sees the same format: nothing is rebuilt.
  rig.system->FireNotification(id, EAudioProperty::StreamFormat);
  rig.loop.RunUntilIdle();
  EXPECT_TRUE(rig.hooks.tasks.empty());
}

TEST(AudioEngine, AutoStopWaitsOneSecondAfterTheStart) {
  HostAudioRig rig;
  AudioDeviceID id = rig.system->AddDevice({});
  ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 256)));
  rig.engine.startGraph();
  rig.clock.AdvanceMicroseconds(999999);
  EXPECT_FALSE(rig.engine.AutoStop());
  EXPECT_TRUE(rig.engine.IsPlaying());
  rig.clock.AdvanceMicroseconds(1);
  EXPECT_TRUE(rig.engine.AutoStop());
  EXPECT_FALSE(rig.engine.IsPlaying());
}

// Notifications fired from another thread while the main thread binds, plays and stops, with a
// clock thread running the device's cycles: the notifications run on the main loop between
// bindings, never inside one.
TEST(AudioEngine, NotificationsDuringBindingsStayOnTheMainLoop) {
  HostAudioRig rig;
  SSimulatedAudioDevice desc;
  desc.maximumFrames = 8192;
  AudioDeviceID a = rig.system->AddDevice(desc);
  AudioDeviceID b = rig.system->AddDevice(desc);
  std::atomic<bool> done{false};
  std::atomic<int> binding{0};
  // A few rounds per binding, never more: a notifier that posted without end could outrun the
  // main loop on a busy machine, and running it until idle would then never return.
  constexpr int kRoundsPerBinding = 8;
  std::thread notifier([&] {
    int rounds = 0;
    while (!done.load()) {
      if (rounds >= kRoundsPerBinding * (binding.load() + 1)) {
        std::this_thread::yield();
        continue;
      }
      ++rounds;
      for (AudioDeviceID id : {a, b}) {
        rig.system->FireNotification(id, EAudioProperty::StreamFormat);
        rig.system->FireNotification(id, EAudioProperty::BufferFrameSize);
      }
      std::this_thread::yield();
    }
  });
  std::thread cycles([&] {
    while (!done.load())
      for (AudioDeviceID id : {a, b}) rig.system->Step(id, 256);
  });
  for (int i = 0; i < 40; ++i) {
    binding = i;
    AudioDeviceID id = i % 2 ? a : b;
    rig.engine.stopGraph();
    ASSERT_TRUE(rig.Bind(rig.BindingFor(id, i % 3 ? 256 : 512)));
    rig.engine.startGraph();
    rig.loop.RunUntilIdle();
    EXPECT_TRUE(rig.engine.IsPlaying());
  }
  done = true;
  notifier.join();
  cycles.join();
  rig.engine.stopGraph();
  rig.loop.RunUntilIdle();
}

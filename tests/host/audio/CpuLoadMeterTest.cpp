// The CPU-load meter: the averaging window per rate and buffer size, a load only after a full
// window, the automatic stop's rounding against the threshold, and its timer on the main loop.

#include "HostAudioFakes.h"

#include <gtest/gtest.h>

TEST(CpuLoadMeter, AveragesAboutAThirtiethOfASecondOfCycles) {
  CFakeHostClock clock;
  CCpuLoadMeter meter(clock);
  struct Row {
    double rate;
    std::uint32_t frames;
    int window;
  } rows[] = {{44100, 512, 2}, {48000, 64, 25}, {44100, 4096, 1}, {192000, 32, 200}};
  for (const Row& row : rows) {
    meter.SetSampleRateAndBufferFrameSize(row.rate, row.frames);
    EXPECT_EQ(meter.GetBufferSize(), row.window) << row.rate << " Hz, " << row.frames << " frames";
  }
}

TEST(CpuLoadMeter, GivesALoadOnlyOnceTheWindowIsFull) {
  CFakeHostClock clock;
  CCpuLoadMeter meter(clock);
  meter.SetSampleRateAndBufferFrameSize(44100, 512);  // a window of 2, a period of 11,610 us
  meter.SetIsProcessing(true);
  float load = -1;
  auto cycle = [&](std::uint64_t microseconds) {
    meter.BeginProcess();
    clock.AdvanceMicroseconds(microseconds);
    meter.EndProcess();
  };
  cycle(5805);
  EXPECT_FALSE(meter.GetCPULoad(&load));
  EXPECT_EQ(load, 0.0f);
  cycle(11610);
  EXPECT_TRUE(meter.GetCPULoad(&load));
  EXPECT_NEAR(load, 0.75, 1e-3);
  meter.SetIsProcessing(false);
  EXPECT_FALSE(meter.GetCPULoad(nullptr));
  meter.SetIsProcessing(true);  // a restart counts again from an empty window
  EXPECT_FALSE(meter.GetCPULoad(nullptr));
}

TEST(CpuLoadMeter, StopsWhenTheRoundedLoadReachesTheThreshold) {
  struct Row {
    bool use;
    int percent;
    double load;  // of one period
    bool stops;
  } rows[] = {
      {true, 100, 0.995, true}, {true, 100, 0.994, false}, {true, 50, 0.5, true},
      {false, 50, 0.9, false},  {true, 80, 0.79, false},
  };
  for (const Row& row : rows) {
    CFakeHostClock clock;
    CCpuLoadMeter meter(clock);
    int requests = 0;
    meter.SetStopRequest([&] { ++requests; });
    meter.SetSampleRateAndBufferFrameSize(1000, 10);  // 100 cycles a second, a window of 3
    meter.SetAutoStop(row.use, row.percent);
    meter.SetIsProcessing(true);
    for (int i = 0; i < 3; ++i) {
      meter.BeginProcess();
      clock.AdvanceMicroseconds(std::uint64_t(row.load * 10000 + 0.5));
      meter.EndProcess();
    }
    meter.IdleTimerProc();
    EXPECT_EQ(requests, row.stops ? 1 : 0) << row.load << " against " << row.percent;
  }
}

TEST(CpuLoadMeter, TheAutomaticStopLeavesTheFirstSecondAlone) {
  HostAudioRig rig;
  rig.meter.SetStopRequest([&] { rig.engine.AutoStop(); });
  rig.meter.SetAutoStop(true, 100);
  SSimulatedAudioDevice desc;
  desc.outputFormat = PcmFormat(44100, 32, true);
  AudioDeviceID id = rig.system->AddDevice(desc);
  ASSERT_TRUE(rig.Bind(rig.BindingFor(id, 4096)));
  rig.engine.startGraph();
  // Every cycle takes a whole period: the meter asks for a stop at each tick.
  rig.meter.BeginProcess();
  rig.clock.AdvanceMicroseconds(92880);
  rig.meter.EndProcess();
  rig.meter.IdleTimerProc();
  EXPECT_TRUE(rig.engine.IsPlaying());
  rig.clock.AdvanceMicroseconds(1000000);
  rig.meter.IdleTimerProc();
  EXPECT_FALSE(rig.engine.IsPlaying());
}

// The option-board stream: the synchronisation timelines, the latency it reports, drift
// correction against a device clock that runs fast, underruns, block sizes from 1 to 65,536
// frames, and a two-thread run.

#include "StreamHarness.h"

#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Brings the stream to the running state with equal host and device blocks.
void RunUntilStreaming(StreamHarness& h, int hostBlock, int deviceBlock, float value = 0.5f) {
  for (int i = 0; i < 400 && h.stream->GetSRSyncState() != COPBFWFsConvertManager::kRunning; ++i) {
    // The host goes first in each round because device cycles that precede the first host block do
    // not count towards leaving the waiting state.
    h.HostBlock(hostBlock, value);
    h.DeviceCycle(deviceBlock, value);
  }
  ASSERT_EQ(h.stream->GetSRSyncState(), COPBFWFsConvertManager::kRunning);
}

}  // namespace

TEST(StreamSync, HighLoadAt48kLeavesWaitingOnTheFifthCycleWithTarget1024) {
  StreamHarness h;
  h.Make(true, 48000, 512, StreamHarness::kCpuHigh);
  h.DeviceCycle(384);  // no host block yet: not counted
  EXPECT_EQ(h.stream->GetWaitCount(), 0);
  h.HostBlock(512);
  for (int cycle = 1; cycle <= 5; ++cycle) {
    h.DeviceCycle(384);
    EXPECT_EQ(h.stream->GetSRSyncState(), cycle < 5 ? 0 : 1) << cycle;
  }
  // At high load the target is two host blocks, 2 x 512 = 1024. The low and high marks lie at half
  // and one and a half times that.
  EXPECT_EQ(h.stream->GetTargetFill(), 1024.0);
  EXPECT_EQ(h.stream->GetLowFill(), 512.0);
  EXPECT_EQ(h.stream->GetHighFill(), 1536.0);
  // The report is the main thread's: nothing was shown from the device thread.
  EXPECT_TRUE(h.link.shown.empty());
  h.stream->ServiceMainThread();
  ASSERT_EQ(h.link.shown.size(), 1u);
  // The reported latency is 1.5 x 1024 = 1536 samples, which is 32 ms at 48,000 Hz.
  EXPECT_EQ(h.link.shown[0], (std::pair<long, long>(1536, 32)));
  EXPECT_EQ(h.host.initialDelay.load(), 1536);
  EXPECT_EQ(h.link.saves, 1);
}

TEST(StreamSync, TheReportWakesTheMainThreadsLoopWhichOtherwiseSleeps) {
  CManualClock clock;
  // Declared before the harness and so destroyed after it: the stream is gone before the loop it
  // wakes.
  RunLoop loop(&clock);
  StreamHarness h;
  h.Make(true, 48000, 512, StreamHarness::kCpuHigh);
  EXPECT_FALSE(loop.NextTimerDue()) << "nothing to report: no timer";
  h.HostBlock(512);
  std::thread device([&] {
    for (int cycle = 1; cycle <= 5; ++cycle) h.DeviceCycle(384);
  });
  // Joining before the loop first runs means that the report is already pending, whatever the
  // thread timing was.
  device.join();
  // The loop waits with no limit but the guard; the report itself wakes it.
  for (int pass = 0; pass < 100 && h.link.shown.empty(); ++pass) loop.RunOnce(std::chrono::seconds(20));
  ASSERT_EQ(h.link.shown.size(), 1u);
  EXPECT_EQ(h.host.initialDelay.load(), 1536);
  // A report is delivered once: running the loop until nothing is left must not show it again or
  // leave a timer behind.
  loop.RunUntilIdle();
  EXPECT_EQ(h.link.shown.size(), 1u);
  EXPECT_FALSE(loop.NextTimerDue());
}

TEST(StreamSync, LowLoadAt44kLeavesWaitingOnTheNinthCycle) {
  StreamHarness h;
  h.Make(true, 44100, 256, StreamHarness::kCpuLow);
  h.HostBlock(256);
  for (int cycle = 1; cycle <= 9; ++cycle) {
    h.DeviceCycle(96);
    EXPECT_EQ(h.stream->GetSRSyncState(), cycle < 9 ? 0 : 1) << cycle;
  }
  // At low load the target is five host blocks, converted to the device's 48,000 Hz: 1280 frames
  // at 44,100 Hz become about 1393.19.
  EXPECT_NEAR(h.stream->GetTargetFill(), 256 * 5 * 48000.0 / 44100, 1e-9);
  EXPECT_NEAR(h.stream->GetTargetFill(), 1393.19, 0.01);
  // 1.5 x 1393.19 is about 2089.8, and the fraction is dropped.
  EXPECT_EQ(h.stream->getLatency(), 2089);
}

TEST(StreamSync, TargetIsCappedAt32768) {
  StreamHarness h;
  h.Make(true, 48000, 16384, StreamHarness::kCpuLow);
  h.HostBlock(16384);
  // Five host blocks would be 81,920 frames, well over the cap. The target is read once the stream
  // has left the waiting state.
  for (int cycle = 0; cycle < 200 && h.stream->GetSRSyncState() == 0; ++cycle) h.DeviceCycle(384);
  EXPECT_EQ(h.stream->GetTargetFill(), 32768.0);
}

TEST(StreamSync, FillsTrimsToTheTargetAndRuns) {
  StreamHarness h;
  h.Make(false, 48000, 512, StreamHarness::kCpuHigh);
  RunUntilStreaming(h, 512, 512);
  // Each fifo may hold the target of 1024 plus at most one block of 512 when the stream starts to
  // run.
  EXPECT_LE(h.stream->GetReturnFifoOccupation(0), 1024u + 512u);
  EXPECT_LE(h.stream->GetSendFifoOccupation(0), 1024u + 512u);
  // Streaming: the board gets the host's input, the host gets the board's output.
  for (int i = 0; i < 40; ++i) {
    // The two directions carry different values, so a swapped path would show. The 40 rounds also
    // flush the 0.5 that the start-up left in the return fifos.
    h.HostBlock(512, 0.5f);
    h.DeviceCycle(512, 0.25f);
  }
  EXPECT_NEAR(h.deviceOut[0][100], 0.5f, 1e-3);
  EXPECT_NEAR(h.hostOut[1][100], 0.25f, 1e-3);
}

TEST(StreamSync, BlockSizeChangeDesynchronisesAndTheWaitCountCarriesOn) {
  StreamHarness h;
  h.Make(true, 48000, 512, StreamHarness::kCpuHigh);
  RunUntilStreaming(h, 512, 512);
  const int waited = h.stream->GetWaitCount();
  // The stream was synchronised for 512 frames. The new size sends it back to waiting, with the
  // rate adjustment at its neutral 1.0.
  h.HostBlock(600);
  h.DeviceCycle(512);
  EXPECT_EQ(h.stream->GetSRSyncState(), 0);
  EXPECT_EQ(h.stream->GetWaitCount(), waited);
  EXPECT_EQ(h.stream->GetSendRateAdjustment(), 1.0);
  // q = 600 / 512 = 1 did not outgrow the count: filling again at the next cycle.
  h.DeviceCycle(512);
  EXPECT_EQ(h.stream->GetSRSyncState(), 1);
}

TEST(StreamLatency, EffectOutsideTheStandaloneHostReportsDoubled) {
  // Only an effect outside the standalone host is doubled: 1700 becomes 3400, both for the host
  // and for the display.
  struct Row {
    bool instrument;
    bool standalone;
    int reported;
  } rows[] = {{true, false, 1700}, {false, false, 3400}, {false, true, 1700}};
  for (const Row& row : rows) {
    StreamHarness h;
    h.Make(row.instrument, 48000, 512, StreamHarness::kCpuHigh, row.standalone);
    h.stream->UpdateLatency(1700);
    EXPECT_EQ(h.host.initialDelay.load(), row.reported) << row.instrument << row.standalone;
    ASSERT_EQ(h.link.shown.size(), 1u);
    EXPECT_EQ(h.link.shown[0].first, row.reported);
    // The comparison is made before doubling: an unchanged count is not reported twice
    // only where nothing was doubled.
    h.stream->UpdateLatency(1700);
    EXPECT_EQ(h.link.shown.size(), row.reported == 1700 ? 1u : 2u);
  }
}

TEST(StreamLatency, BeforeTheFirstHostBlockNoMillisecondsAreComputed) {
  StreamHarness h;
  h.Make(true, 48000, 512, StreamHarness::kCpuHigh);
  // Called directly on the main thread, the report goes out at once, without ServiceMainThread.
  // The sample count is shown even though the milliseconds stay 0.
  h.stream->UpdateLatency(1000);
  ASSERT_EQ(h.link.shown.size(), 1u);
  EXPECT_EQ(h.link.shown[0], (std::pair<long, long>(1000, 0)));
}

TEST(StreamDrift, FastDeviceClockIsCorrectedOncePerHostSecond) {
  // Host at 48,000 Hz, device clock at 48,010 Hz, both in blocks of 128: events merged by time.
  StreamHarness h;
  h.Make(false, 48000, 128, StreamHarness::kCpuHigh);
  RunUntilStreaming(h, 128, 128);
  // The counter is static and has already advanced during start-up, so it is cleared for the
  // measured run.
  COPBFWFsConvertManager::s_LastUpdateSRCCount = 0;
  // The device gains 10 frames a second, about 300 over the 30 seconds, which is more than two
  // blocks of 128.
  const double hostPeriod = 128.0 / 48000, devicePeriod = 128.0 / 48010;
  double hostTime = 0, deviceTime = 0;
  int changes = 0, lastDrift = 0;
  // Starting one second in the past lets the first change pass the spacing check below at any host
  // frame count above zero.
  long hostFrames = 0, lastChangeAt = -48000;
  while (hostTime < 30.0) {
    // Whichever side is behind in simulated time runs next, and the host wins a tie. No real time
    // passes, so the run is repeatable.
    if (deviceTime < hostTime) {
      h.DeviceCycle(128, 0.5f);
      deviceTime += devicePeriod;
      continue;
    }
    h.HostBlock(128, 0.5f);
    hostTime += hostPeriod;
    hostFrames += 128;
    ASSERT_NE(h.stream->GetSRSyncState(), 0) << "desynchronised at " << hostTime;
    int drift = h.stream->GetDriftState();
    if (drift != lastDrift) {
      ++changes;
      // A change of drift state restarts the counter. Drift is examined after each host block, so
      // the zero is seen before the count moves on.
      EXPECT_EQ(COPBFWFsConvertManager::s_LastUpdateSRCCount.load(), 0);
      EXPECT_GT(hostFrames - lastChangeAt, 48000);
      lastChangeAt = hostFrames;
      lastDrift = drift;
    }
  }
  EXPECT_GE(changes, 1);
  // The run may end neutral or sped up. Mapping 0 to kDriftSpedUp accepts both and rejects a
  // correction in the other direction.
  EXPECT_EQ(lastDrift == 0 ? COPBFWFsConvertManager::kDriftSpedUp : lastDrift, COPBFWFsConvertManager::kDriftSpedUp);
  EXPECT_LE(h.stream->GetSendFifoOccupation(0), uint32_t(4 * h.stream->GetTargetFill()));
}

TEST(StreamReturn, UnderrunStartsTheBlockWithSilence) {
  StreamHarness h;
  h.Make(false, 48000, 256, StreamHarness::kCpuHigh);
  RunUntilStreaming(h, 256, 256, 1.0f);
  for (int i = 0; i < 20; ++i) {
    h.HostBlock(256, 1.0f);
    h.DeviceCycle(256, 1.0f);
  }
  // No device cycles: the return fifos run dry.
  for (int i = 0; i < 20 && h.stream->GetReturnFifoOccupation(0) > 0; ++i) h.HostBlock(256, 1.0f);
  ASSERT_EQ(h.stream->GetReturnFifoOccupation(0), 0u);
  // Only 100 frames arrive for a host block of 256, so the first 256 - 100 = 156 frames must be
  // silent and the real samples end the block.
  h.DeviceCycle(100, 1.0f);
  h.HostBlock(256, 1.0f);
  for (const auto& out : h.hostOut) {
    for (size_t k = 0; k < 156; ++k) ASSERT_EQ(out[k], 0.0f) << k;
    for (size_t k = 156; k < 256; ++k) ASSERT_NEAR(out[k], 1.0f, 1e-3) << k;
  }
}

TEST(StreamReturn, HostBlocksFromOneTo65536FramesAreSafe) {
  for (float rate : {44100.0f, 192000.0f}) {
    // The sizes sit on and just beside 4096 and 32,768, where an off-by-one would show, with 1 and
    // 65,536 as the extremes.
    for (int frames : {1, 255, 4095, 4096, 4097, 16384, 32768, 32769, 65536}) {
      StreamHarness h;
      h.Make(false, rate, frames, StreamHarness::kCpuLow);
      for (int i = 0; i < 12; ++i) {
        h.HostBlock(frames, 0.5f);
        // The device takes the same number of frames in cycles of at most 4096: 4097 becomes 4096
        // and then 1.
        for (int left = frames; left > 0; left -= 4096) h.DeviceCycle(std::min(left, 4096), 0.5f);
      }
      // The harness fills the outputs with -99 beforehand, so a remaining -99 marks a frame that
      // was not written. Silence is acceptable here.
      for (const auto& channel : h.hostOut)
        for (float sample : channel) ASSERT_TRUE(std::isfinite(sample) && sample != -99.0f) << frames << " at " << rate;
    }
  }
}

TEST(StreamReturn, SilentWithoutLinkOrUsableRate) {
  StreamHarness h;
  h.Make(false, 48000, 64, StreamHarness::kCpuHigh);
  h.link.connected = false;
  h.HostBlock(64, 0.5f);
  for (const auto& channel : h.hostOut)
    for (float sample : channel) ASSERT_EQ(sample, 0.0f);
  // With the link restored, the silence below has to hold for the unsupported rate of 32,000 Hz.
  h.link.connected = true;
  h.stream->prepareToPlay(32000, 64);
  h.HostBlock(64, 0.5f);
  for (const auto& channel : h.hostOut)
    for (float sample : channel) ASSERT_EQ(sample, 0.0f);
}

TEST(StreamThreads, HostAndDeviceOnTheirOwnThreads) {
  StreamHarness h;
  h.Make(false, 44100, 256, StreamHarness::kCpuHigh);
  std::atomic<bool> stop{false};
  // The device: 96-frame cycles at about 48 kHz.
  std::thread device([&] {
    // The thread has its own buffers and calls the static callback directly, which keeps it off
    // the harness's vectors.
    std::vector<std::vector<float>> in(2, std::vector<float>(96, 0.25f)), out(2, std::vector<float>(96));
    const float* inputs[] = {in[0].data(), in[1].data()};
    float* outputs[] = {out[0].data(), out[1].data()};
    auto next = std::chrono::steady_clock::now();
    while (!stop.load()) {
      COPBFWFsConvertManager::audioDeviceIOCallback(inputs, 2, outputs, 2, 96);
      // Each deadline is built on the previous one, so a late wake-up does not slow the average
      // rate: 96 frames every 2000 microseconds is 48,000 Hz.
      next += std::chrono::microseconds(2000);
      std::this_thread::sleep_until(next);
    }
  });
  bool streamed = false;
  auto next = std::chrono::steady_clock::now();
  for (int block = 0; block < 400; ++block) {
    h.HostBlock(256, 0.5f);
    // One block ending near the device's 0.25 is enough. The flag stays set, so gaps around the
    // rate change do not fail the test, and the host's own 0.5 cannot match.
    streamed = streamed || std::fabs(h.hostOut[0][255] - 0.25f) < 1e-3;
    if (block == 200) h.stream->prepareToPlay(48000, 256);  // a new rate: converters replaced while running
    // 256 frames at 44,100 Hz last about 5805 microseconds.
    next += std::chrono::microseconds(5805);
    std::this_thread::sleep_until(next);
  }
  stop = true;
  // The device thread must have ended before the harness and its stream are destroyed.
  device.join();
  EXPECT_TRUE(streamed);
}

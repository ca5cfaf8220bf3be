#pragma once
// The share of each buffer period that the render cycle takes, averaged over about a thirtieth
// of a second of cycles, and the automatic stop when it reaches the user's threshold. The
// render cycle measures on the device's I/O thread; everything else runs on the main thread.
// The durations, the counter and the flags are atomics: the main thread reads while the I/O
// thread writes.

#include "host/audio/HostClock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class RunLoop;

class CCpuLoadMeter {
public:
  // Main thread; asked to stop audio when the load reaches the threshold.
  using StopRequest = std::function<void()>;

  explicit CCpuLoadMeter(IHostClock& clock);
  ~CCpuLoadMeter();
  CCpuLoadMeter(const CCpuLoadMeter&) = delete;
  CCpuLoadMeter& operator=(const CCpuLoadMeter&) = delete;

  // Main thread, before anything is measured.
  void SetStopRequest(StopRequest request) { m_stopRequest = std::move(request); }
  // Main thread, while no cycle runs. The first call notes the calling thread's run loop, when it
  // has one, for the 0.1 s check that runs while processing.
  void SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames);
  // Device I/O thread.
  void BeginProcess();
  void EndProcess();
  // Main thread. Starts or stops the 0.1 s check.
  void SetIsProcessing(bool processing);
  bool GetIsProcessing() const { return m_processing.load(); }
  // Any thread. The average load (1.0: a whole buffer period) once the window is full since
  // processing was switched on; else 0 and false. load may be null.
  bool GetCPULoad(float* load) const;
  void SetAutoStop(bool use, int percent);
  // Main thread, every 0.1 s while processing.
  void IdleTimerProc();
  // Any thread. How many cycles the average covers.
  int GetBufferSize() const { return m_bufferSize.load(); }

private:
  void FollowProcessing();  // main thread: the check's timer runs exactly while processing

  IHostClock& m_clock;
  StopRequest m_stopRequest;
  std::atomic<bool> m_processing{false};
  std::unique_ptr<std::atomic<std::uint64_t>[]> m_buffer;
  std::atomic<int> m_bufferSize{1};
  std::atomic<std::uint32_t> m_counter{0};
  std::atomic<double> m_k{0};
  std::atomic<std::uint64_t> m_prev{0};
  std::atomic<bool> m_useAutoStop{false};
  std::atomic<int> m_stopPercent{100};
  RunLoop* m_timerLoop = nullptr;
  std::uint64_t m_timer = 0;
};

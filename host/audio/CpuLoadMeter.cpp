/*
 * Measures how long each render cycle takes and turns it into a share of the buffer period.
 * BeginProcess stores a start time, and EndProcess writes the elapsed nanoseconds into a ring of
 * recent cycles, which GetCPULoad averages and scales by m_k. SetSampleRateAndBufferFrameSize must
 * come first, because it allocates the ring and fixes the scale. While processing is on, a
 * run-loop timer compares the average with the user's threshold.
 */
#include "host/audio/CpuLoadMeter.h"

#include "platform/RunLoop.h"

#include <exception>

namespace {
constexpr double kHostClockFrequency = 1e9;  // host time is in nanoseconds
}

CCpuLoadMeter::CCpuLoadMeter(IHostClock& clock) : m_clock(clock) {}

CCpuLoadMeter::~CCpuLoadMeter() {
  if (m_timerLoop && m_timer) m_timerLoop->RemoveTimer(m_timer);
}

void CCpuLoadMeter::SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames) {
  const double buffersPerSecond = rate / double(frames);
  // Multiplying nanoseconds by m_k gives the load: at 48000 Hz and 512 frames there are 93.75
  // buffers a second, so a cycle of 5333333 ns comes out as about 0.5. The ring then holds
  // int(93.75 / 30) = 3 cycles.
  m_k = buffersPerSecond / kHostClockFrequency;
  int size = int(buffersPerSecond / 30.0);
  if (size <= 0) size = 1;
  m_buffer = std::make_unique<std::atomic<std::uint64_t>[]>(size_t(size));
  m_bufferSize = size;
  m_counter = 0;
  if (!m_timerLoop) m_timerLoop = RunLoop::Current();
  FollowProcessing();
}

void CCpuLoadMeter::BeginProcess() { m_prev.store(m_clock.NowNanoseconds(), std::memory_order_relaxed); }

void CCpuLoadMeter::EndProcess() {
  if (!m_buffer) return;
  const std::uint64_t duration = m_clock.NowNanoseconds() - m_prev.load(std::memory_order_relaxed);
  const std::uint32_t counter = m_counter.load();
  m_buffer[counter % std::uint32_t(m_bufferSize.load())].store(duration, std::memory_order_relaxed);
  m_counter.store(counter + 1);
}

void CCpuLoadMeter::SetIsProcessing(bool processing) {
  m_processing = processing;
  m_counter = 0;
  FollowProcessing();
}

void CCpuLoadMeter::FollowProcessing() {
  // Only a running device has a load to check: stopped, the loop is not woken for it.
  if (!m_timerLoop) return;
  if (m_processing.load() && !m_timer) {
    m_timer = m_timerLoop->AddTimer(std::chrono::milliseconds(100), [this] { IdleTimerProc(); });
  } else if (!m_processing.load() && m_timer) {
    m_timerLoop->RemoveTimer(m_timer);
    m_timer = 0;
  }
}

bool CCpuLoadMeter::GetCPULoad(float* load) const {
  const int size = m_bufferSize.load();
  if (!m_processing.load() || !m_buffer || m_counter.load() < std::uint32_t(size)) {
    if (load) *load = 0.0f;
    return false;
  }
  double sum = 0;
  for (int i = 0; i < size; ++i) sum += double(m_buffer[i].load(std::memory_order_relaxed)) * m_k.load();
  if (load) *load = float(sum / size);
  return true;
}

void CCpuLoadMeter::SetAutoStop(bool use, int percent) {
  m_useAutoStop = use;
  m_stopPercent = percent;
}

void CCpuLoadMeter::IdleTimerProc() {
  try {
    float load = 0;
    // The result can be ignored: until the window is full, load is set to 0.
    GetCPULoad(&load);
    if (m_useAutoStop.load() && int(load * 100 + 0.5) >= m_stopPercent.load() && m_stopRequest) m_stopRequest();
  } catch (const std::exception&) {
    // The timer keeps running; a failed stop is tried again on the next tick.
  }
}

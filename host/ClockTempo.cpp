/*
 * Turns clock-tick times into a tempo: Tick stores intervals in a ring, Update averages the
 * newest, smooths the result and publishes it atomically.
 */
#include "host/ClockTempo.h"

#include <algorithm>
#include <cmath>

void CClockTempo::Tick(std::uint64_t timeMicros) {
  if (m_started && timeMicros > m_lastMicros) {
    m_intervals[std::size_t(m_index)] = timeMicros - m_lastMicros;
    m_index = m_index + 1 == kIntervals ? 0 : m_index + 1;
    m_filled = std::min(m_filled + 1, kIntervals);
  }
  // A tick that goes back in time leaves the reference at the latest time seen.
  if (!m_started || timeMicros > m_lastMicros) m_lastMicros = timeMicros;
  m_started = true;
}

void CClockTempo::Update() {
  if (m_filled == 0) return;
  const double tempo = m_tempo.load(std::memory_order_relaxed);
  int t = tempo < 20.0 ? 20 : tempo > 1000.0 ? 1000 : int(tempo);
  const int k = t > 300 ? 280 : t - 20;
  // At tempo 120, k is 100, giving 38 intervals here and a smoothing divisor of 4; m_filled keeps
  // unwritten slots out.
  const int n = std::min(k * 94 / 280 + 5, m_filled);
  double sum = 0.0;
  for (int i = 1, at = m_index; i <= n; ++i) {
    at = at == 0 ? kIntervals - 1 : at - 1;
    sum += double(m_intervals[std::size_t(at)]);
  }
  const double average = sum / n;
  m_smoothed += (average - m_smoothed) / double(k * 9 / 280 + 1);
  // At 24 ticks a beat, 60000000 / 24 is 2500000: 20833 microseconds rounds to 120.
  if (m_smoothed > 0.0) m_tempo.store(std::floor(2500000.0 / m_smoothed + 0.5), std::memory_order_relaxed);
}

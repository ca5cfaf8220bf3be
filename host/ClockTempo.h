#pragma once
// The tempo a MIDI clock source gives: timing-clock intervals (24 a beat) averaged over a window
// that grows with the tempo, then smoothed. The first tick only starts the measuring; intervals
// of zero or less are skipped; until there is an estimate the tempo stays where it was.

#include <array>
#include <atomic>
#include <cstdint>

class CClockTempo {
public:
  static constexpr int kIntervals = 100;

  // The clock port's read thread. One timing clock at this time.
  void Tick(std::uint64_t timeMicros);
  // The clock port's read thread, after a packet list that held ticks.
  void Update();
  // Any thread.
  double Tempo() const { return m_tempo.load(std::memory_order_relaxed); }

private:
  std::uint64_t m_lastMicros = 0;
  bool m_started = false;
  std::array<std::uint64_t, kIntervals> m_intervals{};
  int m_index = 0;
  int m_filled = 0;
  double m_smoothed = 0.0;
  std::atomic<double> m_tempo{120.0};
};

#pragma once
// The simulated synthesizer silent for a scope, and the bench's link clock running on meanwhile: it stands still
// otherwise, so that no wait for an answer ends in a time-out, and a synthesizer that never answers needs one.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/remote/link/LinkTestSupport.h"
#include "tools/simsynth/SimSynth.h"

namespace Z6200::test {

class CSilentSynthScope {
public:
  CSilentSynthScope(sim::CSimSynth& synth, ManualLinkClock& clock) : m_synth(synth), m_clock(clock) {
    m_synth.SetSilent(true);
    m_runner = std::thread([this] {
      while (!m_stop.load()) {
        m_clock.Advance(kStepUs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~CSilentSynthScope() {
    m_stop = true;
    m_runner.join();
    m_synth.SetSilent(false);
  }
  CSilentSynthScope(const CSilentSynthScope&) = delete;
  CSilentSynthScope& operator=(const CSilentSynthScope&) = delete;

private:
  static constexpr std::uint64_t kStepUs = 50000;
  sim::CSimSynth& m_synth;
  ManualLinkClock& m_clock;
  std::atomic<bool> m_stop{false};
  std::thread m_runner;
};

}  // namespace Z6200::test

#pragma once
// Holds the simulated synthesizer's delivery at the first message a test picks until released: the plug-in's
// transfer then waits for its reply, so a test can act while it waits. Every wait is bounded only as a guard
// against a hang; the destructor releases the hold and removes the hook.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#include "tools/simsynth/SimServer.h"

class CMessageHold {
public:
  // guard: how long a wait goes on before it is taken for a hang (a slow host's start may need more).
  CMessageHold(Z6200::sim::CSimSynth& synth, std::function<bool(const Z6200::sim::Bytes&)> pick,
               std::chrono::minutes guard = std::chrono::minutes(2))
      : m_synth(synth), m_pick(std::move(pick)), m_guard(guard) {
    m_synth.OnRequest([this](const Z6200::sim::Bytes& m) {
      if (!m_armed.load() || !m_pick(m) || !m_armed.exchange(false)) return;
      std::unique_lock lock(m_mutex);
      m_held = true;
      m_changed.notify_all();
      if (!m_changed.wait_for(lock, m_guard, [&] { return m_released; })) m_guardEnded = true;
    });
  }
  ~CMessageHold() {
    Release();
    if (!m_synthEnded) m_synth.OnRequest(nullptr);
  }
  CMessageHold(const CMessageHold&) = delete;
  CMessageHold& operator=(const CMessageHold&) = delete;

  // True once the picked message arrived; false when none came within the guard.
  bool WaitHeld() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, m_guard, [&] { return m_held; });
  }
  // Whether the guard, not a release, ended the hold: what the test did meanwhile waited for the held transfer.
  bool GuardEnded() {
    std::lock_guard lock(m_mutex);
    return m_guardEnded;
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }
  // The synthesizer was ended (its server waits for the held delivery, so after Release), and its hook with it.
  void SynthesizerEnded() { m_synthEnded = true; }

private:
  Z6200::sim::CSimSynth& m_synth;
  std::function<bool(const Z6200::sim::Bytes&)> m_pick;
  const std::chrono::minutes m_guard;
  std::atomic<bool> m_armed{true};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_held = false, m_released = false, m_guardEnded = false;
  bool m_synthEnded = false;
};

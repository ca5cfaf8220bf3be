#pragma once
// Lets a non-real-time thread retire an object that an audio thread may be using, without the
// audio thread ever waiting: the audio thread marks the span in which it holds a pointer, and the
// retiring thread, after unpublishing the pointer, waits until that span has been left once.

#include <atomic>
#include <chrono>
#include <thread>

class XAudioThreadGate {
public:
  // Audio thread. Before loading a published pointer.
  void Enter() { m_busy.store(true, std::memory_order_seq_cst); }
  // Audio thread. After the last use of the pointer.
  void Leave() {
    m_busy.store(false, std::memory_order_seq_cst);
    m_spans.fetch_add(1, std::memory_order_seq_cst);
  }

  // Any other thread, after the pointer was swapped out: once this returns, no audio span that
  // loaded the old pointer is still running.
  void WaitUntilLeft() const {
    // A span that ends bumps the count; a span begun after the swap sees the new pointer.
    unsigned spans = m_spans.load(std::memory_order_seq_cst);
    while (m_busy.load(std::memory_order_seq_cst) && m_spans.load(std::memory_order_seq_cst) == spans)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

  class Span {
  public:
    explicit Span(XAudioThreadGate& gate) : m_gate(gate) { m_gate.Enter(); }
    ~Span() { m_gate.Leave(); }
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

  private:
    XAudioThreadGate& m_gate;
  };

private:
  std::atomic<bool> m_busy{false};
  std::atomic<unsigned> m_spans{0};
};

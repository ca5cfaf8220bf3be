#pragma once
// The host's automation in its order with the host's writes that are kept behind a transfer or a question: each kept
// write first takes the automation set before it into the model, and a later value taken along would be put over by
// the write's own. A value the host sets after a write it made, which is still kept, waits until that write has run.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

class CAutomationOrder : public std::enable_shared_from_this<CAutomationOrder> {
public:
  // Held while a kept write waits or runs; the sets after it wait until the last copy goes (any thread).
  using Mark = std::shared_ptr<const void>;

  // The host's audio or main thread; never blocks. Numbers a set of parameter index (below 32).
  void NoteSet(int index);
  // Any thread: where a write the host makes now stands among its sets.
  std::uint64_t Now() const { return m_sets.load(std::memory_order_acquire); }
  // Any thread: a write made at `at` is kept.
  Mark Keep(std::uint64_t at);
  // Message thread, after reading pending with acquire (the sets' numbers are published with their bits): the bits of
  // pending whose last set came after a kept write that has not yet run.
  std::uint32_t SetAfterKept(std::uint32_t pending) const;

private:
  void Release(std::multiset<std::uint64_t>::iterator kept);

  std::atomic<std::uint64_t> m_sets{0};
  std::array<std::atomic<std::uint64_t>, 32> m_setAt{};
  mutable std::mutex m_lock;
  std::multiset<std::uint64_t> m_kept;  // where each kept write stands
};

/*
 * Numbers parameter sets with one rising counter and finds the pending ones that must wait for a
 * kept write. NoteSet stamps a parameter, Keep records a write's place until its mark goes, and
 * SetAfterKept compares the two.
 */
#include "plugin/CAutomationOrder.h"

void CAutomationOrder::NoteSet(int index) {
  m_setAt[std::size_t(index)].store(m_sets.fetch_add(1, std::memory_order_acq_rel) + 1, std::memory_order_release);
}

CAutomationOrder::Mark CAutomationOrder::Keep(std::uint64_t at) {
  std::multiset<std::uint64_t>::iterator kept;
  {
    std::lock_guard guard(m_lock);
    kept = m_kept.insert(at);
  }
  // The order outlives the object that keeps it while a mark stands: a kept call may outlive the plug-in's close.
  auto self = shared_from_this();
  return Mark(static_cast<const void*>(this), [self, kept](const void*) { self->Release(kept); });
}

void CAutomationOrder::Release(std::multiset<std::uint64_t>::iterator kept) {
  std::lock_guard guard(m_lock);
  m_kept.erase(kept);
}

std::uint32_t CAutomationOrder::SetAfterKept(std::uint32_t pending) const {
  if (pending == 0) return 0;
  std::uint64_t first = 0;
  {
    std::lock_guard guard(m_lock);
    if (m_kept.empty()) return 0;
    // The multiset is sorted, so this is the oldest kept write. With writes kept at 5 and 9, a set
    // numbered 5 passes and one numbered 6 waits.
    first = *m_kept.begin();
  }
  std::uint32_t after = 0;
  for (std::size_t index = 0; index < m_setAt.size(); ++index)
    if ((pending & (1u << index)) && m_setAt[index].load(std::memory_order_acquire) > first) after |= 1u << index;
  return after;
}

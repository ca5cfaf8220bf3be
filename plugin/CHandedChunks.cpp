/*
 * Keeps the bytes last handed out to each thread, in separate slots for isPreset true and false,
 * so a returned pointer holds until that thread's next Keep of the same kind. Entries of ended
 * threads are dropped by a later Keep.
 */
#include "plugin/CHandedChunks.h"

#include <algorithm>
#include <utility>

const std::shared_ptr<CHandedChunks::SThreadToken>& CHandedChunks::ThreadToken() {
  // Its destructor runs on the thread as it ends.
  thread_local const struct SOwner {
    std::shared_ptr<SThreadToken> token = std::make_shared<SThreadToken>();
    ~SOwner() { token->ended.store(true, std::memory_order_release); }
  } owner;
  return owner.token;
}

void* CHandedChunks::Keep(bool isPreset, Bytes bytes) {
  const std::shared_ptr<SThreadToken>& token = ThreadToken();
  Bytes previous;  // freed after the lock
  std::vector<SEntry> ended;
  std::lock_guard guard(m_lock);
  const auto firstEnded = std::partition(m_entries.begin(), m_entries.end(), [](const SEntry& entry) {
    return !entry.thread->ended.load(std::memory_order_acquire);
  });
  // Moved out before the erase, so their bytes are freed only once the guard, declared last and
  // destroyed first, has released the lock.
  ended.assign(std::make_move_iterator(firstEnded), std::make_move_iterator(m_entries.end()));
  m_entries.erase(firstEnded, m_entries.end());
  auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const SEntry& candidate) { return candidate.thread == token; });
  if (entry == m_entries.end()) entry = m_entries.insert(m_entries.end(), SEntry{token, {}});
  Bytes& kept = entry->bytes[isPreset ? 1 : 0];
  previous = std::exchange(kept, std::move(bytes));
  return kept && !kept->empty() ? const_cast<uint8_t*>(kept->data()) : nullptr;
}

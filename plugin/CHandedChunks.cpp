#include "plugin/CHandedChunks.h"

#include <algorithm>
#include <utility>

namespace {

// Lives as long as the calling thread: an entry that holds it weakly expires when the thread ends, whereas a thread
// id may be given to a new thread.
const std::shared_ptr<const void>& ThreadToken() {
  thread_local const std::shared_ptr<const void> token = std::make_shared<char>(0);
  return token;
}

}  // namespace

void* CHandedChunks::Keep(bool isPreset, Bytes bytes) {
  const std::shared_ptr<const void>& token = ThreadToken();
  Bytes previous;  // freed after the lock
  std::vector<SEntry> ended;
  std::lock_guard guard(m_lock);
  const auto firstEnded =
      std::partition(m_entries.begin(), m_entries.end(), [](const SEntry& entry) { return !entry.thread.expired(); });
  ended.assign(std::make_move_iterator(firstEnded), std::make_move_iterator(m_entries.end()));
  m_entries.erase(firstEnded, m_entries.end());
  auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const SEntry& candidate) { return candidate.thread.lock() == token; });
  if (entry == m_entries.end()) entry = m_entries.insert(m_entries.end(), SEntry{token, {}});
  Bytes& kept = entry->bytes[isPreset ? 1 : 0];
  previous = std::exchange(kept, std::move(bytes));
  return kept && !kept->empty() ? const_cast<uint8_t*>(kept->data()) : nullptr;
}

/*
 * Keeps listeners in a map under one mutex. Notify posts a copy of the callback to a listener's
 * loop, and calls those without a loop itself after unlocking. Remove clears a flag shared with
 * the posted copies, so one still queued does nothing.
 */
#include "platform/audio/AudioListeners.h"

#include "platform/RunLoop.h"

#include <vector>

AudioListenerID CAudioListeners::Add(AudioDeviceID device, RunLoop* loop, AudioListener listener) {
  std::lock_guard lock(m_mutex);
  AudioListenerID id = m_next++;
  m_entries[id] = {device, loop, std::move(listener), std::make_shared<std::atomic<bool>>(true)};
  return id;
}

void CAudioListeners::Remove(AudioListenerID id) {
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(id);
  if (it == m_entries.end()) return;
  it->second.alive->store(false);
  m_entries.erase(it);
}

void CAudioListeners::Notify(AudioDeviceID device, EAudioProperty property) {
  std::vector<Entry> direct;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, entry] : m_entries) {
      if (entry.device != device) continue;
      if (!entry.loop) {
        // Copied, because a callback may erase its own entry while it is running.
        direct.push_back(entry);
        continue;
      }
      entry.loop->Post([listener = entry.listener, alive = entry.alive, device, property] {
        if (alive->load()) listener(device, property);
      });
    }
  }
  // Outside the lock: a direct listener may add or remove listeners.
  for (const Entry& entry : direct)
    if (entry.alive->load()) entry.listener(device, property);
}

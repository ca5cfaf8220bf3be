/*
 * Holds the process's shared audio system, created as ALSA on first use; a replacement reaches
 * later callers only, while earlier ones keep theirs alive.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AlsaAudioSystem.h"

#include <mutex>

namespace {
std::mutex s_mutex;
std::shared_ptr<IAudioSystem> s_installed;
}  // namespace

std::shared_ptr<IAudioSystem> GetAudioSystem() {
  std::lock_guard lock(s_mutex);
  if (!s_installed) s_installed = std::make_shared<CAlsaAudioSystem>();
  return s_installed;
}

void SetAudioSystem(std::shared_ptr<IAudioSystem> system) {
  std::lock_guard lock(s_mutex);
  s_installed = std::move(system);
}

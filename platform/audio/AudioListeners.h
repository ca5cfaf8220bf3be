#pragma once
// The listener table every audio backend shares: who listens to which device, and the delivery
// of a change to each, posted to the listener's run loop or called at once.

#include "platform/audio/AudioSystem.h"

#include <map>
#include <memory>
#include <mutex>

class CAudioListeners {
public:
  // Any thread.
  AudioListenerID Add(AudioDeviceID device, RunLoop* loop, AudioListener listener);
  void Remove(AudioListenerID id);
  // Any thread. Tells every listener of device (0: the device list) about property.
  void Notify(AudioDeviceID device, EAudioProperty property);

private:
  struct Entry {
    AudioDeviceID device = 0;
    RunLoop* loop = nullptr;
    AudioListener listener;
    // Cleared by Remove; a call already posted checks it on the loop's thread.
    std::shared_ptr<std::atomic<bool>> alive;
  };
  std::mutex m_mutex;
  std::map<AudioListenerID, Entry> m_entries;
  AudioListenerID m_next = 1;
};

#pragma once
// The audio link: finds and opens the option board's audio device (by trying each board device, or by its saved
// name), applies the stored latency when a device opens, and forwards the latency and processor-load settings.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "remote/audio/IRemoteAudio.h"

namespace Z6200 {

// What the audio link needs of the plug-in object.
class IRemoteAudioOwner {
public:
  virtual ~IRemoteAudioOwner() = default;
  // Main thread. A new device object of the option board; the caller owns it. May throw.
  virtual IAudioOut* CreateAudioOut() = 0;
  // Main thread. The processor-load setting of the audio stream.
  virtual void SetCpuLoad(int load) = 0;
};

class CRemoteAudioImpl : public IRemoteAudio {
public:
  // Main thread. owner may be null: no device is ever found.
  explicit CRemoteAudioImpl(IRemoteAudioOwner* owner) : m_owner(owner) {}
  ~CRemoteAudioImpl() override;
  CRemoteAudioImpl(const CRemoteAudioImpl&) = delete;
  CRemoteAudioImpl& operator=(const CRemoteAudioImpl&) = delete;

  bool Connect(bool standalone) override;
  bool Connect(bool standalone, std::string input, std::string output) override;
  void Disconnect() override;
  bool GetConnectionState(AudioDevKey* output, AudioDevKey* input) override;
  bool IsConnected() override { return m_connected.load(); }
  void OnModeChanged() override {}
  void OnReinitialized() override {}
  void SetCpuLoad(int load) override;
  void SetLatency(int frames) override { m_latency = frames; }
  int GetLatency() override { return m_latency; }
  bool SetFWLatency(long frames) override;
  const std::vector<AudioDevKey>* GetAudioInKeyDevArray() override { return &m_inKeys; }
  const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() override { return &m_outKeys; }

private:
  // Lists the board's devices into the output list through a device object made for it.
  void ListDevices();
  // Opens a new device object with the key; keeps it when it opens.
  bool Open(const AudioDevKey& key);

  std::unique_ptr<IAudioOut> m_device;
  AudioDevKey m_inKey;
  AudioDevKey m_connectedKey;
  std::vector<AudioDevKey> m_inKeys;
  std::vector<AudioDevKey> m_outKeys;
  std::atomic<bool> m_connected{false};
  IRemoteAudioOwner* m_owner;
  int m_latency = 0;
};

// Main thread. The caller owns the result.
IRemoteAudio* RemoteAudioCreate(IRemoteAudioOwner* owner);

}  // namespace Z6200

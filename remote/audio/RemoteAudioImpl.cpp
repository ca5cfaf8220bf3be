/*
 * Keeps at most one output device open, made by the owner. Both Connect overloads drop the old
 * device, list the keys anew and pass candidates to Open, which stores a device only once it has
 * opened. Running out of candidates or catching an exception ends in Disconnect, so a failed
 * attempt leaves no device behind.
 */
#include "remote/audio/RemoteAudioImpl.h"

namespace Z6200 {

IRemoteAudio* RemoteAudioCreate(IRemoteAudioOwner* owner) { return new CRemoteAudioImpl(owner); }

CRemoteAudioImpl::~CRemoteAudioImpl() { Disconnect(); }

void CRemoteAudioImpl::ListDevices() {
  if (m_owner == nullptr) {
    m_outKeys.clear();
    return;
  }
  // This object serves only for listing and is freed on return; Open makes its own.
  std::unique_ptr<IAudioOut> lister(m_owner->CreateAudioOut());
  if (lister)
    lister->EnumDevices(&m_outKeys);
  else
    m_outKeys.clear();
}

bool CRemoteAudioImpl::Open(const AudioDevKey& key) {
  // The owner is not checked here: without one the list is empty, so Connect never gets this far.
  std::unique_ptr<IAudioOut> device(m_owner->CreateAudioOut());
  if (!device || !device->Open(&key)) return false;
  m_device = std::move(device);
  m_connectedKey = key;
  m_connected = true;
  // The result is ignored, so a device that refuses the size still counts as connected.
  m_device->SetFWLatency(GetLatency());
  return true;
}

bool CRemoteAudioImpl::Connect(bool) {
  try {
    Disconnect();
    ListDevices();
    for (const AudioDevKey& key : m_outKeys)
      if (Open(key)) return true;
  } catch (...) {
    // The device layer reports system failures as exceptions; the link then stays down.
  }
  // Also needed after an exception, which can come once Open has already stored the device.
  Disconnect();
  return false;
}

bool CRemoteAudioImpl::Connect(bool, std::string, std::string output) {
  try {
    Disconnect();
    ListDevices();
    for (const AudioDevKey& key : m_outKeys) {
      if (key.name != output) continue;
      // Only the first device of that name is tried.
      if (Open(key)) return true;
      break;
    }
  } catch (...) {
    // As above.
  }
  Disconnect();
  return false;
}

void CRemoteAudioImpl::Disconnect() {
  // Cleared first, so other threads asking IsConnected see the link down before the device closes.
  m_connected = false;
  if (m_device) {
    m_device->Close();
    m_device.reset();
  }
  m_connectedKey = AudioDevKey();
}

bool CRemoteAudioImpl::GetConnectionState(AudioDevKey* output, AudioDevKey* input) {
  if (output != nullptr) *output = m_connectedKey;
  if (input != nullptr) *input = m_inKey;
  return m_connected;
}

void CRemoteAudioImpl::SetCpuLoad(int load) {
  if (m_owner != nullptr) m_owner->SetCpuLoad(load);
}

bool CRemoteAudioImpl::SetFWLatency(long frames) {
  if (!m_device) return false;
  try {
    return m_device->SetFWLatency(frames);
  } catch (...) {
    return false;
  }
}

}  // namespace Z6200

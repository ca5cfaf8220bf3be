#pragma once
// The audio link to the synthesizer's option board as the remote synthesizer drives it: find and open the board's
// audio device, report what is open, and forward the latency and processor-load settings. It moves no audio itself.

#include <string>
#include <vector>

#include "stream/IAudioOut.h"

namespace Z6200 {

class IRemoteAudio {
public:
  // Disconnects.
  virtual ~IRemoteAudio() = default;
  // Main thread. Opens the first board device that opens; the flag is not used.
  virtual bool Connect(bool standalone) = 0;
  // Main thread. Opens the first listed device named like output, and no other; the flag and input are not used.
  virtual bool Connect(bool standalone, std::string input, std::string output) = 0;
  // Main thread.
  virtual void Disconnect() = 0;
  // Main thread. The open device's key into output and the (always empty) input key, each when not null.
  virtual bool GetConnectionState(AudioDevKey* output, AudioDevKey* input) = 0;
  // Any thread.
  virtual bool IsConnected() = 0;
  virtual void OnModeChanged() = 0;
  virtual void OnReinitialized() = 0;
  // Main thread. Hands the value to the plug-in object.
  virtual void SetCpuLoad(int load) = 0;
  // Main thread. The buffer size applied to the device when it opens.
  virtual void SetLatency(int frames) = 0;
  virtual int GetLatency() = 0;
  // Main thread. False when no device is open or the device refuses the size.
  virtual bool SetFWLatency(long frames) = 0;
  // Main thread.
  virtual const std::vector<AudioDevKey>* GetAudioInKeyDevArray() = 0;
  virtual const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() = 0;
};

}  // namespace Z6200

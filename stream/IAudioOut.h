#pragma once
// What users of the option board's audio driver see of it: a device's key, the driver's
// operations, and what the driver needs of the plug-in object it was created for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Identifies an audio device: its name and the bytes of its id (here the 4 bytes of the
// AudioDeviceID in the machine's byte order).
struct AudioDevKey {
  std::string name;
  std::vector<std::uint8_t> id;

  AudioDevKey() = default;
  AudioDevKey(const char* name, const void* bytes, std::size_t length);
};

class IAudioOut {
public:
  virtual ~IAudioOut() = default;
  // Main thread. The number of qualifying devices put into keys.
  virtual int EnumDevices(std::vector<AudioDevKey>* keys) = 0;
  // Main thread. False, closed, on any failure.
  virtual bool Open(const AudioDevKey* key) = 0;
  // Main thread.
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // Main thread. Sets the board's buffer size; throws ZWTMacOSException when the system fails.
  virtual bool SetFWLatency(long frames) = 0;
};

// What the driver needs of the plug-in object it was created for.
class IAudioOutOwner {
public:
  virtual ~IAudioOutOwner() = default;
  // 6 in the instrument build, 2 in the effect build.
  virtual int GetNumOutputs() = 0;
  virtual bool IsInst() = 0;
  // The setup's AudioOutCh: 0 "Main L/R", 1 "Individual 1/2", 2 "Individual 3/4".
  virtual int GetAudioOutCh() = 0;
  // Main thread. Re-prepares the stream after the buffer size changed.
  virtual void resume() = 0;
};

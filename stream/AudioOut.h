#pragma once
// The option board's audio driver: finds the board among the audio system's devices (six inputs,
// two outputs, a name starting with 'J' or '7'), opens it with 32-bit float streams, moves audio
// between the device's interleaved buffers and per-channel buffers on the device's I/O thread,
// hands every cycle to the stream manager, and sets the board's buffer size.

#include "platform/audio/AudioSystem.h"
#include "stream/IAudioOut.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CoreAudio {

class CAudioOut : public IAudioOut {
public:
  static constexpr std::uint32_t kBufferFrames = 65536;
  static constexpr int kDeviceInputs = 6;
  static constexpr int kDeviceOutputs = 2;

  // Main thread.
  CAudioOut(IAudioOutOwner* owner, std::shared_ptr<IAudioSystem> system);
  // Main thread. Closes first.
  ~CAudioOut() override;
  CAudioOut(const CAudioOut&) = delete;
  CAudioOut& operator=(const CAudioOut&) = delete;

  int EnumDevices(std::vector<AudioDevKey>* keys) override;
  bool Open(const AudioDevKey* key) override;
  void Close() override;
  bool IsOpen() override { return m_device != 0; }
  bool SetFWLatency(long frames) override;

  const std::vector<int>& GetChannelMap() const { return m_channelMap; }

private:
  static void audioDeviceIOProc(AudioDeviceID device, const AudioBufferList* input, AudioBufferList* output,
                                void* clientData);
  // Device I/O thread.
  void audioDeviceIOCallback(const AudioBufferList* input, AudioBufferList* output);
  // Device I/O thread. Returns the frames of the last buffer visited.
  std::uint32_t storeToAudioInBuffer(const AudioBufferList* input);
  // Device I/O thread.
  void storeToDevicesAudioOutBuffer(AudioBufferList* output, std::uint32_t frames);
  void OpenDevice(AudioDeviceID device);
  void disposeBuffers();

  bool m_inputNative = true;
  bool m_outputNative = true;
  int m_numInputBuffers;
  int m_numOutputBuffers = kDeviceOutputs;
  AudioDeviceID m_device = 0;
  AudioStreamBasicDescription mAudioInDesc;
  AudioStreamBasicDescription mAudioOutDesc;
  std::vector<std::unique_ptr<float[]>> m_inputBuffers;
  std::vector<std::unique_ptr<float[]>> m_outputBuffers;
  std::vector<float*> m_inputPointers;
  std::vector<float*> m_outputPointers;
  std::vector<int> m_channelMap;
  IAudioOutOwner* m_owner;
  std::shared_ptr<IAudioSystem> m_system;
};

// Main thread. The sum of the channels of a side's buffers; throws ZWTMacOSException.
int countChannels(IAudioSystem& system, AudioDeviceID device, EAudioSide side);
// Main thread. False when the device has no name; throws ZWTMacOSException.
bool getAudioDeviceName(IAudioSystem& system, AudioDeviceID device, std::string& name);
// Any thread. The board's input and output latencies in 48 kHz frames from the last successful
// SetFWLatency of any driver; 0 until then.
void getLatencies(long* input, long* output);

}  // namespace CoreAudio

// Main thread. A driver over the installed audio system; the caller owns it.
IAudioOut* AudioOutCreate(IAudioOutOwner* owner);

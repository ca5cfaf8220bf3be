#pragma once
// The computer's audio devices: a list of devices, each with an input and an output side made of
// streams. Every stream has its available physical formats and a current one (a device may
// refuse a format); a device has a nominal rate with the ranges it accepts, clock sources, a
// buffer frame size with its range, a latency, and one I/O procedure that runs on the device's
// I/O thread with one buffer per stream (outputs zeroed before the procedure). Changes of the
// device list and of a device's properties are reported to listeners on their own run loop.
// One interface, a backend per file: ALSA PCM for real devices, a simulated device for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using AudioDeviceID = std::uint32_t;

// 0 on success, else a negative errno-style code.
using AudioStatus = std::int32_t;
inline constexpr AudioStatus kAudioNoError = 0;

enum class EAudioSide { Input, Output };

inline constexpr std::uint32_t kAudioFormatLinearPCM = 0x6C70636D;  // 'lpcm'
inline constexpr std::uint32_t kAudioFormatFlagIsFloat = 1u << 0;
inline constexpr std::uint32_t kAudioFormatFlagIsBigEndian = 1u << 1;
inline constexpr std::uint32_t kAudioFormatFlagIsSignedInteger = 1u << 2;
inline constexpr std::uint32_t kAudioFormatFlagIsPacked = 1u << 3;
// The stream's buffer holds its channels one after another instead of frame by frame.
inline constexpr std::uint32_t kAudioFormatFlagIsNonInterleaved = 1u << 5;

class RunLoop;

// A side's sample format (40 bytes).
struct AudioStreamBasicDescription {
  double mSampleRate = 0;
  std::uint32_t mFormatID = 0;
  std::uint32_t mFormatFlags = 0;
  std::uint32_t mBytesPerPacket = 0;
  std::uint32_t mFramesPerPacket = 0;
  std::uint32_t mBytesPerFrame = 0;
  std::uint32_t mChannelsPerFrame = 0;
  std::uint32_t mBitsPerChannel = 0;
  std::uint32_t mReserved = 0;
};

// Equal rates (a NaN never equals) and every other field but the reserved one.
inline bool AudioFormatsEqual(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b) {
  return a.mSampleRate == b.mSampleRate && a.mFormatID == b.mFormatID && a.mFormatFlags == b.mFormatFlags &&
         a.mBytesPerPacket == b.mBytesPerPacket && a.mFramesPerPacket == b.mFramesPerPacket &&
         a.mBytesPerFrame == b.mBytesPerFrame && a.mChannelsPerFrame == b.mChannelsPerFrame &&
         a.mBitsPerChannel == b.mBitsPerChannel;
}

// Sample rates from mMinimum to mMaximum, both included.
struct AudioValueRange {
  double mMinimum = 0;
  double mMaximum = 0;
};

// What a listener is told has changed.
enum class EAudioProperty {
  DeviceList,       // devices came or went (listeners of device 0)
  ClockSource,      // the device's current clock source
  BufferFrameSize,  // the device's buffer frame size
  StreamFormat,     // a stream's physical format or the device's nominal rate
};

using AudioListenerID = std::uint64_t;
// The run loop's thread, or the notifying thread for a listener given no loop.
using AudioListener = std::function<void(AudioDeviceID device, EAudioProperty property)>;

// One buffer of a cycle: a stream's channels, interleaved unless its format says otherwise.
struct AudioBuffer {
  std::uint32_t mNumberChannels = 0;
  std::uint32_t mDataByteSize = 0;
  void* mData = nullptr;
};

struct AudioBufferList {
  std::uint32_t mNumberBuffers = 0;
  AudioBuffer* mBuffers = nullptr;
};

// Device I/O thread. Reads the input buffers and fills the output buffers of one cycle; must
// not wait, allocate or lock.
using AudioDeviceIOProc = void (*)(AudioDeviceID device, const AudioBufferList* input, AudioBufferList* output,
                                   void* clientData);

class IAudioSystem {
public:
  virtual ~IAudioSystem() = default;

  // Main thread, all but the I/O procedure.
  virtual AudioStatus GetDevices(std::vector<AudioDeviceID>* devices) = 0;
  virtual AudioStatus GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                             std::vector<std::uint32_t>* channelsPerBuffer) = 0;
  // false in *hasName when the device has no name to give.
  virtual AudioStatus GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) = 0;
  virtual AudioStatus GetStreamFormat(AudioDeviceID device, EAudioSide side, AudioStreamBasicDescription* format) = 0;
  virtual AudioStatus GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide side, double* minimum,
                                              double* maximum) = 0;
  virtual AudioStatus SetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t frames) = 0;
  virtual AudioStatus GetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) = 0;
  virtual AudioStatus GetLatency(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) = 0;
  // One procedure per device.
  virtual AudioStatus AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) = 0;
  virtual AudioStatus RemoveIOProc(AudioDeviceID device) = 0;
  // Once Stop returns, the procedure no longer runs.
  virtual AudioStatus Start(AudioDeviceID device) = 0;
  virtual AudioStatus Stop(AudioDeviceID device) = 0;

  // Main thread. Streams are addressed by their position in the side; the stream
  // configuration above lists each stream's channel count in the same order.
  virtual AudioStatus GetStreamCount(AudioDeviceID device, EAudioSide side, std::uint32_t* count) = 0;
  // A format of rate 0 stands for any rate in the device's nominal rate ranges.
  virtual AudioStatus GetAvailablePhysicalFormats(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                                  std::vector<AudioStreamBasicDescription>* formats) = 0;
  virtual AudioStatus GetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                        AudioStreamBasicDescription* format) = 0;
  // Refused (non-zero) for a format the stream does not offer or while the device runs.
  virtual AudioStatus SetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                        const AudioStreamBasicDescription& format) = 0;
  virtual AudioStatus GetNominalSampleRate(AudioDeviceID device, double* rate) = 0;
  virtual AudioStatus SetNominalSampleRate(AudioDeviceID device, double rate) = 0;
  virtual AudioStatus GetAvailableNominalSampleRates(AudioDeviceID device, std::vector<AudioValueRange>* ranges) = 0;
  // An empty list when the device has no clock sources.
  virtual AudioStatus GetClockSources(AudioDeviceID device, std::vector<std::uint32_t>* ids, bool* settable) = 0;
  virtual AudioStatus GetClockSource(AudioDeviceID device, std::uint32_t* id) = 0;
  virtual AudioStatus SetClockSource(AudioDeviceID device, std::uint32_t id) = 0;
  virtual AudioStatus GetClockSourceName(AudioDeviceID device, std::uint32_t id, std::string* name) = 0;

  // Any thread. Device 0 hears device-list changes, any other device its own property changes.
  // With a loop, each change is posted to it; without one, listener runs on the notifying
  // thread and must only set flags. Once RemoveListener returns on the loop's thread, no
  // posted call of that listener runs any more.
  virtual AudioListenerID AddListener(AudioDeviceID device, RunLoop* loop, AudioListener listener) = 0;
  virtual void RemoveListener(AudioListenerID id) = 0;
};

// Any thread. The system drivers created from now on use: the one installed by SetAudioSystem,
// else ALSA PCM.
std::shared_ptr<IAudioSystem> GetAudioSystem();
// Any thread. Null goes back to ALSA PCM.
void SetAudioSystem(std::shared_ptr<IAudioSystem> system);

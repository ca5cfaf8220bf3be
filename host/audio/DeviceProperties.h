#pragma once
// The host's small wrappers of device properties: nominal rate, clock sources, buffer frame
// size, stream formats and channel counts. Every failing status becomes a ZWTMacOSException
// carrying it, unless said otherwise. Main thread.

#include "host/audio/HostClock.h"
#include "platform/audio/AudioSystem.h"

#include <string>

class CDeviceProperties {
public:
  CDeviceProperties(IAudioSystem& system, IHostClock& clock) : m_system(system), m_clock(clock) {}

  double GetDeviceCurrentNominalSampleRate(AudioDeviceID device);
  std::uint32_t Device_GetCurrentClockSourceID(AudioDeviceID device);
  void Device_SetClockSourceID(AudioDeviceID device, std::uint32_t id);
  std::string Device_CopyClockSourceName(AudioDeviceID device, std::uint32_t id);
  // A maximum above 8192 is reported as 8192.
  void Device_GetBufferFrameSizeRangeInCurrentFormat(AudioDeviceID device, AudioValueRange* range,
                                                     std::uint32_t* frames);
  // False when the section has no stream.
  bool GetFirstStream(AudioDeviceID device, bool input);
  AudioStreamBasicDescription GetStreamPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream);
  // Sets the format and waits up to one second for the device to report it; a time-out is
  // no error.
  void SetStreamPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                               const AudioStreamBasicDescription& format);
  // Puts every output stream into the chosen format; input streams are not touched.
  void SetDevicePhysicalFormat(AudioDeviceID device, bool anyRate, const AudioStreamBasicDescription& format);
  // The section's channels over all its streams; 0 for device 0 and on any failure.
  int countAudioDeviceChannels(AudioDeviceID device, bool input);

  IAudioSystem& System() { return m_system; }

private:
  IAudioSystem& m_system;
  IHostClock& m_clock;
};

// Sample rates equal (a NaN never equals) and every other field but the reserved one.
bool AudioStreamEquals(const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b);
// Throws ZWTMacOSException for a non-zero status.
void ThrowIfError(AudioStatus status);

#pragma once
// The host's picture of the computer's audio devices: which can be chosen for playback, under
// which names, and in which formats, each with its channel counts and buffer-size limits. Built
// on the main thread at start-up and rebuilt whole when the device list changes; the settings
// window, the settings file and the engine look devices and formats up in it.

#include "host/audio/DeviceProperties.h"

#include <functional>
#include <string>
#include <vector>

class RunLoop;

struct AudioValueRangeAndLatency {
  AudioValueRange mRange;
  std::uint32_t latency = 0;  // the buffer frame size the settings window proposes
};

// One offered format.
struct Stream {
  std::string name;  // "%dBits/%dHz/%dCH"; "%dBits Float/..." beside integers of that size
  AudioStreamBasicDescription format{};
  AudioValueRangeAndLatency limits;
  std::uint32_t inputChannels = 0;
  std::uint32_t outputChannels = 0;
};

// One usable device.
struct OutputDevice {
  AudioDeviceID deviceID = 0;
  bool isAnyRate = false;
  std::string name;
  std::vector<Stream> formats;
  std::vector<std::uint32_t> clockSourceIDs;
  bool isClockSourceSettable = false;
};

// The rates an any-rate device may be offered at.
inline constexpr double Vintro_AnySampleRateDevice_SupportRateList[] = {44100, 48000,  64000,  88200,
                                                                        96000, 128000, 176400, 192000};

class CAudioDeviceCatalogue {
public:
  // Main thread; posts an idle task by its id.
  using DemandIdleTask = std::function<void(int task)>;
  static constexpr int kTaskDeviceInfoError = 4;
  static constexpr int kTaskDeviceListChanged = 6;

  CAudioDeviceCatalogue(CDeviceProperties& properties, DemandIdleTask demandIdleTask);
  ~CAudioDeviceCatalogue();
  CAudioDeviceCatalogue(const CAudioDeviceCatalogue&) = delete;
  CAudioDeviceCatalogue& operator=(const CAudioDeviceCatalogue&) = delete;

  // Main thread, all of them.
  void getAllDevices();
  // Device-list changes post task 6 through loop.
  void SetupHardwareNotificationListener(RunLoop& loop);

  int GetDeviceCount() const { return int(m_devices.size()); }
  void GetDeviceName(int deviceIndex, std::string& name) const;
  int GetDeviceFormatCount(int deviceIndex) const;
  void GetDeviceFormatName(int deviceIndex, int formatIndex, std::string& name) const;
  void GetDeviceFormat(int deviceIndex, int formatIndex, AudioStreamBasicDescription* format) const;
  bool IsDeviceAnyRateAtIndex(int deviceIndex) const;
  AudioDeviceID getAudioDeviceIDbyIndex(int deviceIndex) const;

  int getAudioIndexByAudioDeviceID(AudioDeviceID device) const;
  int getAudioDeviceIndexByName(const char* name, AudioDeviceID* device) const;
  int getChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex) const;
  int getInputChannelsByAudioAudioDeviceID(AudioDeviceID device, int formatIndex) const;
  const AudioStreamBasicDescription* getStreamDescriptionByAudioDeviceIDAndIndex(AudioDeviceID device,
                                                                                 int formatIndex) const;
  int getAudioStreamIndexByAudioStreamBasicDescription(AudioDeviceID device,
                                                       const AudioStreamBasicDescription& format) const;
  int getAudioValueAndLatency(AudioDeviceID device, const AudioStreamBasicDescription& format,
                              AudioValueRangeAndLatency* out) const;
  void Device_IsSupportClockSource(AudioDeviceID device, bool* hasClockSources, bool* settable) const;
  void Device_GetClockSourceIDList(AudioDeviceID device, std::vector<std::uint32_t>& ids) const;

  const std::vector<OutputDevice>& Devices() const { return m_devices; }

private:
  OutputDevice getDeviceInfo(AudioDeviceID device);
  const OutputDevice* ByID(AudioDeviceID device) const;
  void CheckDevice(int deviceIndex) const;

  CDeviceProperties& m_properties;
  DemandIdleTask m_demandIdleTask;
  std::vector<OutputDevice> m_devices;
  AudioListenerID m_listener = 0;
};

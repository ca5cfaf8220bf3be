#pragma once
// Audio devices that exist only in this process. A test describes each device (name, streams
// with their channels and formats, rates, clock sources, buffer sizes, latency, what it
// refuses), then runs its cycles itself with Step, or lets a clock thread run them at a given
// device rate (a board whose crystal is slightly off, a soak test). Input samples come from a
// generator and are written in each stream's format; every cycle's output bytes are kept for
// the test to read. Setting a property notifies its listeners; a test may fire notifications
// itself from any thread.

#include "platform/audio/AudioListeners.h"
#include "platform/audio/AudioSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct SSimulatedAudioDevice {
  bool hasName = true;
  std::string name;
  std::vector<std::uint32_t> inputBuffers{6};   // channels per input stream (one buffer each)
  std::vector<std::uint32_t> outputBuffers{2};  // channels per output stream (one buffer each)
  // Each stream's first current format: this one with the stream's channel count.
  AudioStreamBasicDescription inputFormat{48000.0, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 4, 1, 4, 1, 32, 0};
  AudioStreamBasicDescription outputFormat{48000.0, kAudioFormatLinearPCM, kAudioFormatFlagIsFloat, 4, 1, 4, 1, 32, 0};
  // Available physical formats per stream; a stream without a list offers its first format.
  std::vector<std::vector<AudioStreamBasicDescription>> inputFormats, outputFormats;
  double nominalRate = 0;  // 0: the output format's rate
  std::vector<AudioValueRange> nominalRates;
  std::vector<std::uint32_t> clockSources;
  bool clockSourceSettable = false;
  double minimumFrames = 32;
  double maximumFrames = 4096;
  std::uint32_t latencyFrames = 0;  // the device's own latency, each side
  // Any status other than 0 makes that call fail (to test the driver's error paths).
  AudioStatus failFormat = kAudioNoError;
  AudioStatus failStreams = kAudioNoError;  // the stream list and physical formats
  bool refuseFormat = false;                // SetPhysicalFormat and SetNominalSampleRate
  bool refuseBufferSize = false;            // SetBufferFrameSize
  bool silentFormatChange = false;          // a format change notifies nobody
};

class CSimulatedAudioSystem : public IAudioSystem {
public:
  // Device I/O thread (the stepping or clock thread). The input sample of a device channel.
  using Generator = std::function<float(std::uint32_t channel, std::uint64_t frame)>;

  CSimulatedAudioSystem() = default;
  ~CSimulatedAudioSystem() override;
  CSimulatedAudioSystem(const CSimulatedAudioSystem&) = delete;
  CSimulatedAudioSystem& operator=(const CSimulatedAudioSystem&) = delete;

  // Test thread, before the device is used.
  AudioDeviceID AddDevice(const SSimulatedAudioDevice& device);
  void SetGenerator(AudioDeviceID device, Generator generator);

  // Test thread (or the clock thread). One cycle of frames: false when the device is not
  // started or has no procedure.
  bool Step(AudioDeviceID device, std::uint32_t frames);
  // Test thread. A thread runs cycles of frames at rate (device frames per second) until
  // StopClock or Stop.
  void StartClock(AudioDeviceID device, double rate, std::uint32_t frames);
  void StopClock();
  // Test thread, while no cycle runs. The last cycle's output: per buffer, its 32-bit words
  // (or bytes) as the device received them.
  std::vector<std::vector<std::uint32_t>> LastOutput(AudioDeviceID device);
  std::vector<std::vector<std::uint8_t>> LastOutputBytes(AudioDeviceID device);
  // Any thread. Notifies the listeners of device (0: the device list).
  void FireNotification(AudioDeviceID device, EAudioProperty property);
  // Test thread. Makes GetDevices fail with status (0: succeed).
  void FailDeviceList(AudioStatus status) { m_failList = status; }
  std::uint64_t CyclesRun(AudioDeviceID device);
  bool IsRunning(AudioDeviceID device);

  AudioStatus GetDevices(std::vector<AudioDeviceID>* devices) override;
  AudioStatus GetStreamConfiguration(AudioDeviceID device, EAudioSide side,
                                     std::vector<std::uint32_t>* channelsPerBuffer) override;
  AudioStatus GetDeviceName(AudioDeviceID device, bool* hasName, std::string* name) override;
  AudioStatus GetStreamFormat(AudioDeviceID device, EAudioSide side, AudioStreamBasicDescription* format) override;
  AudioStatus GetBufferFrameSizeRange(AudioDeviceID device, EAudioSide side, double* minimum, double* maximum) override;
  AudioStatus SetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t frames) override;
  AudioStatus GetBufferFrameSize(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
  AudioStatus GetLatency(AudioDeviceID device, EAudioSide side, std::uint32_t* frames) override;
  AudioStatus AddIOProc(AudioDeviceID device, AudioDeviceIOProc proc, void* clientData) override;
  AudioStatus RemoveIOProc(AudioDeviceID device) override;
  AudioStatus Start(AudioDeviceID device) override;
  AudioStatus Stop(AudioDeviceID device) override;
  AudioStatus GetStreamCount(AudioDeviceID device, EAudioSide side, std::uint32_t* count) override;
  AudioStatus GetAvailablePhysicalFormats(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                          std::vector<AudioStreamBasicDescription>* formats) override;
  AudioStatus GetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                AudioStreamBasicDescription* format) override;
  AudioStatus SetPhysicalFormat(AudioDeviceID device, EAudioSide side, std::uint32_t stream,
                                const AudioStreamBasicDescription& format) override;
  AudioStatus GetNominalSampleRate(AudioDeviceID device, double* rate) override;
  AudioStatus SetNominalSampleRate(AudioDeviceID device, double rate) override;
  AudioStatus GetAvailableNominalSampleRates(AudioDeviceID device, std::vector<AudioValueRange>* ranges) override;
  AudioStatus GetClockSources(AudioDeviceID device, std::vector<std::uint32_t>* ids, bool* settable) override;
  AudioStatus GetClockSource(AudioDeviceID device, std::uint32_t* id) override;
  AudioStatus SetClockSource(AudioDeviceID device, std::uint32_t id) override;
  AudioStatus GetClockSourceName(AudioDeviceID device, std::uint32_t id, std::string* name) override;
  AudioListenerID AddListener(AudioDeviceID device, RunLoop* loop, AudioListener listener) override;
  void RemoveListener(AudioListenerID id) override;

private:
  struct Device {
    SSimulatedAudioDevice desc;
    Generator generator;
    std::mutex state;  // the settable properties below, between the test and the cycle
    std::uint32_t frameSize[2] = {256, 256};
    std::vector<AudioStreamBasicDescription> current[2];  // per side, per stream
    double nominalRate = 0;
    std::uint32_t clockSource = 0;
    AudioDeviceIOProc proc = nullptr;
    void* clientData = nullptr;
    std::atomic<bool> started{false};
    std::atomic<int> inCycle{0};
    std::atomic<std::uint64_t> cycles{0};
    std::uint64_t frame = 0;
    std::vector<std::vector<std::uint8_t>> input, output;
  };
  static std::vector<AudioStreamBasicDescription> Available(const Device& device, EAudioSide side,
                                                            std::uint32_t stream);
  Device* Find(AudioDeviceID device);
  // -ENODEV for an unknown device, else what operation answers for it.
  template <class Operation>
  AudioStatus WithDevice(AudioDeviceID id, Operation operation) {
    Device* device = Find(id);
    return device ? operation(device) : AudioStatus(-ENODEV);
  }

  std::mutex m_mutex;  // the device table; never held while a cycle runs
  std::map<AudioDeviceID, std::unique_ptr<Device>> m_devices;
  AudioDeviceID m_nextId = 0x100;
  std::thread m_clock;
  std::atomic<bool> m_clockRun{false};
  std::atomic<AudioStatus> m_failList{kAudioNoError};
  CAudioListeners m_listeners;
};

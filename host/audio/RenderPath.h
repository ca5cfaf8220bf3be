#pragma once
// The render path of one device cycle: the hosted unit renders two float channels into a
// scratch list, pulling two chosen device input channels through its input callback; the two
// rendered channels receive the start or stop fade and are converted into two chosen output
// channels of the device in the device's own sample format. Everything the cycle uses is made
// in advance by InitializeInternalData, so the cycle allocates nothing and takes no lock.

#include "host/audio/CpuLoadMeter.h"
#include "host/audio/HostAudioBufferList.h"
#include "host/audio/HostedUnit.h"
#include "platform/audio/FormatConverter.h"

#include <atomic>
#include <memory>

// What the MIDI manager hears of the render path.
class IRenderMidi {
public:
  virtual ~IRenderMidi() = default;
  // Main thread, at each build.
  virtual void SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames) = 0;
  // Device I/O thread, at the start of each cycle: the cycle's host time in nanoseconds.
  virtual void InProcess(std::uint64_t timeStamp) = 0;
};

// Where a channel pair lies in a section: per channel, its stream (buffer) and its channel in
// that stream; -1 when it lies on no stream.
struct SChannelPair {
  int firstBuffer = -1, firstChannel = -1, secondBuffer = -1, secondChannel = -1;
};

class CRenderPath {
public:
  CRenderPath(IAudioSystem& system, IHostedUnit& unit, CCpuLoadMeter& meter, IHostClock& clock,
              IRenderMidi* midi = nullptr);
  CRenderPath(const CRenderPath&) = delete;
  CRenderPath& operator=(const CRenderPath&) = delete;

  // Main thread, while no cycle runs. The device and the pairs' first channels (input -1: none)
  // that the next build uses.
  void SetDevice(AudioDeviceID device) { m_device = device; }
  AudioDeviceID Device() const { return m_device; }
  void SetStartingChannels(int input, int output);
  // Builds the path for the format and frames; throws ZWTMacOSException or ZWTIfNotException,
  // the steps before the failure staying done.
  void InitializeInternalData(const AudioStreamBasicDescription& format, std::uint32_t frames);
  void UninitializeInternalData();
  // All zero / 0 when no device is bound.
  const AudioStreamBasicDescription& CurrentFormat() const { return m_currentFormat; }
  std::uint32_t DeviceBufferFrameSize() const { return m_frames; }
  void ClearCurrent();
  const SChannelPair& OutputPair() const { return m_outputPair; }
  const SChannelPair& InputPair() const { return m_inputPair; }

  // Locates the pair starting at first (-1: none) in the section; throws ZWTMacOSException.
  SChannelPair GetProcessBufferChannelOffsetInfo(AudioDeviceID device, bool input, int first);

  // Any thread. Arms a fade in (gain 0 up) or out (gain 1 down) by step per cycle.
  void ArmFade(bool toStart, float step);
  float FadingK() const;
  bool IsFading() const;

  // Device I/O thread: the device's I/O procedure (client data: the path) and the cycle.
  static void Process(AudioDeviceID device, const AudioBufferList* input, AudioBufferList* output, void* path);
  AudioStatus RunCycle(const AudioBufferList* input, AudioBufferList* output);
  // Device I/O thread, during the unit's render: its input callback.
  static AudioStatus InputProcForAU(void* path, std::uint32_t frames, AudioBufferList* data);

  // The two-channel float format the unit renders in.
  static AudioStreamBasicDescription UnitFormat(double rate);

private:
  std::unique_ptr<CFormatConverter> CreateFormatConverter(const AudioStreamBasicDescription& source,
                                                          const AudioStreamBasicDescription& destination, int source1,
                                                          int source2, int destination1, int destination2);
  // The stream format a converter sees for the pair's buffer: a non-interleaved section is
  // taken as one buffer per channel.
  AudioStreamBasicDescription ConverterFormat(EAudioSide side, int buffer, bool* interleaved);
  void BuildOutput(const AudioStreamBasicDescription& unit);
  void BuildInput(const AudioStreamBasicDescription& unit);
  AudioStatus FillInput(std::uint32_t frames, AudioBufferList* data);
  void ApplyFade();

  IAudioSystem& m_system;
  IHostedUnit& m_unit;
  CCpuLoadMeter& m_meter;
  IHostClock& m_clock;
  IRenderMidi* m_midi;

  AudioDeviceID m_device = 0;
  AudioStreamBasicDescription m_currentFormat{};
  std::uint32_t m_frames = 0;
  int m_outputStart = 0, m_inputStart = -1;
  SChannelPair m_outputPair, m_inputPair;
  bool m_outputInterleaved = true, m_inputInterleaved = true;
  std::unique_ptr<CFormatConverter> m_outputConverter[2], m_inputConverter[2];
  std::unique_ptr<ZWTAudioBufferList> m_temp;
  const AudioBufferList* m_inputList = nullptr;  // the cycle's device input, for the callback

  // Gain (float bits, low half), fading (bit 32) and direction (bit 33, set: fading in) in one
  // word, so that the I/O thread's step never overwrites a fade the main thread just armed.
  std::atomic<std::uint64_t> m_fade{0};
  std::atomic<float> m_fadeStep{0};
};

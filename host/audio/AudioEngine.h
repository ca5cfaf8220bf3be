#pragma once
// The host's control layer over the audio device and the hosted unit: binds the device, format,
// buffer size, channel pairs and clock source the settings window chose, starts and stops
// playback with short fades, and follows the format and buffer-size changes the device reports.
// Everything runs on the main thread: the device's notifications are posted to the main run
// loop, so they never overlap a binding; the fade and playing state the I/O thread shares are
// atomics.

#include "host/audio/DeviceCatalogue.h"
#include "host/audio/RenderPath.h"

#include <atomic>
#include <string>

// What the engine asks of the windows and the idle-task queue. Main thread.
class IAudioEngineHooks {
public:
  virtual ~IAudioEngineHooks() = default;
  // The error alert: the localised key, then the second message on a new line when not empty.
  virtual void ShowErrorAlert(const std::string& key, const std::string& secondMessage) = 0;
  // Puts the saved settings back into the settings window and applies them without saving.
  virtual void RecoverSettings() = 0;
  // The buffer-size slider follows the size the device kept.
  virtual void SetFrameSizeControlByFrameSizeValue(AudioDeviceID device, const AudioStreamBasicDescription& format,
                                                   std::uint32_t frames) = 0;
  virtual void DemandIdleTask(int task) = 0;
};

// One binding as the settings window asks for it.
struct SAudioBinding {
  AudioDeviceID device = 0;
  bool anyRate = false;
  AudioStreamBasicDescription format{};
  std::uint32_t frames = 256;
  int inputStartingChannel = -1;  // -1: no input
  int outputStartingChannel = 0;
  bool setClock = false;
  std::uint32_t clockSource = 0;
  bool adaptFrameSize = true;
};

class CAudioEngine {
public:
  static constexpr int kTaskClockSourceChanged = 8;
  static constexpr int kTaskFormatChanged = 9;

  CAudioEngine(CDeviceProperties& properties, IHostedUnit& unit, CCpuLoadMeter& meter, IHostClock& clock,
               RunLoop& mainLoop, IAudioEngineHooks& hooks, IRenderMidi* midi = nullptr);
  // Releases the device.
  ~CAudioEngine();
  CAudioEngine(const CAudioEngine&) = delete;
  CAudioEngine& operator=(const CAudioEngine&) = delete;

  // Probes the unit (initialise, then uninitialise) and installs the render path's input
  // callback; throws ZWTMacOSException.
  void setupGraph();
  // Nothing when already playing; throws ZWTMacOSException.
  void startGraph();
  // Fades out for at most 50 ms, stops the device and uninitialises the unit; whether it was
  // playing. Throws on an uninitialisation failure, after the device is stopped.
  bool stopGraph();
  // Microseconds, taken just before the last device start.
  std::uint64_t GetDeviceStartTime() const { return m_deviceStartTime.load(); }
  // Never throws: a failure shows one of three alerts, releases the device and puts the saved
  // settings back once.
  void graphSetOutputDeviceAndStream(const SAudioBinding& binding, bool* failed, bool* applied);
  void graphSetOutputDeviceToNone() { uninitializeDevice(); }
  // The automatic stop: ignored within the first second after the last start; otherwise stops
  // playback and answers whether something was playing.
  bool AutoStop();

  AudioDeviceID getCurrentAudioDeviceID() const { return m_path.Device(); }
  const AudioStreamBasicDescription* getCurrentFormat() const { return &m_path.CurrentFormat(); }
  bool IsPlaying() const { return m_isPlaying.load(); }
  CRenderPath& RenderPath() { return m_path; }

private:
  void Bind(const SAudioBinding& binding);
  void uninitializeDevice();
  bool CheckDeviceFormatChanged(AudioStreamBasicDescription* format, std::uint32_t* frames);
  void DeviceNotificationProc(EAudioProperty property);
  float FadeStep() const;

  CDeviceProperties& m_properties;
  IAudioSystem& m_system;
  IHostedUnit& m_unit;
  CCpuLoadMeter& m_meter;
  IHostClock& m_clock;
  RunLoop& m_mainLoop;
  IAudioEngineHooks& m_hooks;
  CRenderPath m_path;
  std::atomic<bool> m_isPlaying{false};
  std::atomic<std::uint64_t> m_deviceStartTime{0};
  AudioListenerID m_listener = 0;
  bool m_recovering = false;
};

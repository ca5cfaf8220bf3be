/*
 * Ties one audio device to the render path and runs the hosted unit on it, from binding through
 * playing to release. Bind releases the former device, sets up the new one step by step and builds
 * the render data last, from what the device reports. A failing step throws out to
 * graphSetOutputDeviceAndStream, which alerts, releases the device and asks for the saved
 * settings. Later changes on the device arrive through the listener and rebuild the same render
 * data, with playback stopped meanwhile. A path device of 0 means that nothing is bound.
 */
#include "host/audio/AudioEngine.h"

#include "platform/ZWTException.h"

#include <sstream>

namespace {

// A failure the user is told about in the key's words, with an optional second message.
struct BindingFailure {
  std::string key;
  std::string second;
};

constexpr const char* kCannotSetFormat = "Cannot set format to audio device.";
constexpr const char* kCannotSetBufferSize = "Cannot set buffer size to audio device.";
constexpr const char* kCannotSetSettings = "Cannot set settings to audio device.";

std::string RangeText(const AudioValueRange& range) {
  std::ostringstream text;
  text << "( " << range.mMinimum << " - " << range.mMaximum << " )";
  return text.str();
}

}  // namespace

CAudioEngine::CAudioEngine(CDeviceProperties& properties, IHostedUnit& unit, CCpuLoadMeter& meter, IHostClock& clock,
                           RunLoop& mainLoop, IAudioEngineHooks& hooks, IRenderMidi* midi)
    : m_properties(properties),
      m_system(properties.System()),
      m_unit(unit),
      m_meter(meter),
      m_clock(clock),
      m_mainLoop(mainLoop),
      m_hooks(hooks),
      m_path(properties.System(), unit, meter, clock, midi) {}

CAudioEngine::~CAudioEngine() {
  // stopGraph throws when the unit cannot be uninitialised, and an exception leaving a destructor
  // would end the program.
  try {
    stopGraph();
  } catch (const std::exception&) {
  }
  uninitializeDevice();
}

void CAudioEngine::setupGraph() {
  ThrowIfError(m_unit.Initialize());
  ThrowIfError(m_unit.Uninitialize());
  ThrowIfError(m_unit.SetInputCallback(&CRenderPath::InputProcForAU, &m_path));
}

// The share of a 50 ms fade that one buffer lasts. 512 frames at 48000 Hz last about 10667
// microseconds, which gives 0.213, so five such steps cover the fade. Needs a current format with
// a rate above 0.
float CAudioEngine::FadeStep() const {
  const double rate = m_path.CurrentFormat().mSampleRate;
  return float(double(m_path.DeviceBufferFrameSize()) * 1000 * 1000 / rate / 50000);
}

void CAudioEngine::startGraph() {
  if (m_isPlaying.load()) return;
  ThrowIfError(m_unit.Initialize());
  // Armed before the start, so the first buffer the device asks for already belongs to the
  // fade-in.
  m_path.ArmFade(true, FadeStep());
  m_deviceStartTime = m_clock.NowMicroseconds();
  ThrowIfError(m_system.Start(m_path.Device()));
  m_isPlaying = true;
  m_meter.SetIsProcessing(true);
}

bool CAudioEngine::stopGraph() {
  if (!m_isPlaying.load()) return false;
  m_path.ArmFade(false, FadeStep());
  // The fade advances as the device runs, so this waits for it; the time limit ends the wait when
  // the device no longer asks for buffers.
  const std::uint64_t start = m_clock.NowMicroseconds();
  while (m_path.FadingK() > 0.0f && m_clock.NowMicroseconds() - start < 50000) m_clock.SleepMicroseconds(1);
  m_system.Stop(m_path.Device());
  m_meter.SetIsProcessing(false);
  ThrowIfError(m_unit.Uninitialize());
  m_isPlaying = false;
  return true;
}

bool CAudioEngine::AutoStop() {
  if (m_clock.NowMicroseconds() - GetDeviceStartTime() < 1000000) return false;
  return stopGraph();
}

void CAudioEngine::Bind(const SAudioBinding& binding) {
  uninitializeDevice();
  // A pair must start inside the section: an output channel below 0, or an input channel below
  // -1 (none), would be located before the first stream.
  if (binding.outputStartingChannel < 0 || binding.inputStartingChannel < -1)
    throw BindingFailure{kCannotSetSettings, ""};
  // Set before the steps that can fail, because uninitializeDevice does nothing while the path's
  // device is 0 and could not undo a half-made binding.
  m_path.SetDevice(binding.device);
  m_path.ClearCurrent();
  ThrowIfError(m_system.AddIOProc(binding.device, &CRenderPath::Process, &m_path));
  try {
    m_properties.SetDevicePhysicalFormat(binding.device, binding.anyRate, binding.format);
  } catch (const std::exception&) {
    throw BindingFailure{kCannotSetFormat, ""};
  }
  AudioValueRange range;
  std::uint32_t current = 0;
  m_properties.Device_GetBufferFrameSizeRangeInCurrentFormat(binding.device, &range, &current);
  // With adaptFrameSize a refused size is no failure: if 100 is refused and the device stays at
  // 512, the slider is moved to 512. Without it the user is told the permitted range.
  if (m_system.SetBufferFrameSize(binding.device, EAudioSide::Output, binding.frames) != kAudioNoError) {
    if (!binding.adaptFrameSize) throw BindingFailure{kCannotSetBufferSize, RangeText(range)};
    std::uint32_t actual = 0;
    ThrowIfError(m_system.GetBufferFrameSize(binding.device, EAudioSide::Output, &actual));
    m_hooks.SetFrameSizeControlByFrameSizeValue(binding.device, binding.format, actual);
  }
  m_listener = m_system.AddListener(binding.device, &m_mainLoop, [this](AudioDeviceID, EAudioProperty property) {
    DeviceNotificationProc(property);
  });
  if (binding.setClock) m_properties.Device_SetClockSourceID(binding.device, binding.clockSource);
  m_path.SetStartingChannels(binding.inputStartingChannel, binding.outputStartingChannel);
  // Both pairs must start on a stream of their section.
  if (m_path.GetProcessBufferChannelOffsetInfo(binding.device, false, binding.outputStartingChannel).firstBuffer ==
          -1 ||
      (binding.inputStartingChannel != -1 &&
       m_path.GetProcessBufferChannelOffsetInfo(binding.device, true, binding.inputStartingChannel).firstBuffer == -1))
    throw BindingFailure{kCannotSetSettings, ""};
  AudioStreamBasicDescription format;
  std::uint32_t frames = 0;
  // The render data follows the format and size read back from the device, which can differ from
  // the ones the binding asked for.
  if (CheckDeviceFormatChanged(&format, &frames)) m_path.InitializeInternalData(format, frames);
}

void CAudioEngine::graphSetOutputDeviceAndStream(const SAudioBinding& binding, bool* failed, bool* applied) {
  try {
    Bind(binding);
    *applied = true;
    *failed = false;
    return;
  } catch (const BindingFailure& failure) {
    m_hooks.ShowErrorAlert(failure.key, failure.second);
  } catch (...) {
    m_hooks.ShowErrorAlert(kCannotSetSettings, "");
  }
  // A half-made binding must not stay: Play would start a device whose render path was never
  // built. Unbound, Play tells the user instead.
  uninitializeDevice();
  *applied = false;
  *failed = true;
  // Recovering applies the saved settings, which leads back into this function. If they fail too,
  // the inner call stops here instead of recovering again without end.
  if (m_recovering) return;
  m_recovering = true;
  try {
    m_hooks.RecoverSettings();
  } catch (...) {
  }
  m_recovering = false;
}

void CAudioEngine::uninitializeDevice() {
  const AudioDeviceID device = m_path.Device();
  if (device == 0) return;
  if (m_listener) {
    m_system.RemoveListener(m_listener);
    m_listener = 0;
  }
  // Stopped before its procedure goes: a running device keeps the procedure it runs.
  m_system.Stop(device);
  m_system.RemoveIOProc(device);
  m_isPlaying = false;
  // Goes after the stop and the removal of the procedure, which was handed this path to work on.
  m_path.UninitializeInternalData();
  m_path.ClearCurrent();
  m_path.SetDevice(0);
}

bool CAudioEngine::CheckDeviceFormatChanged(AudioStreamBasicDescription* format, std::uint32_t* frames) {
  const AudioDeviceID device = m_path.Device();
  *format = m_properties.GetStreamPhysicalFormat(device, EAudioSide::Output, 0);
  // An any-rate device reads back rate 0: its nominal rate is the rate it runs at.
  if (format->mSampleRate == 0) format->mSampleRate = m_properties.GetDeviceCurrentNominalSampleRate(device);
  ThrowIfError(m_system.GetBufferFrameSize(device, EAudioSide::Output, frames));
  return !AudioStreamEquals(*format, m_path.CurrentFormat()) || *frames != m_path.DeviceBufferFrameSize();
}

void CAudioEngine::DeviceNotificationProc(EAudioProperty property) {
  if (property == EAudioProperty::ClockSource) {
    m_hooks.DemandIdleTask(kTaskClockSourceChanged);
    return;
  }
  if (property != EAudioProperty::BufferFrameSize && property != EAudioProperty::StreamFormat) return;
  AudioStreamBasicDescription format;
  std::uint32_t frames = 0;
  try {
    // A notification may report what the binding already took over; playback is then left
    // undisturbed.
    if (!CheckDeviceFormatChanged(&format, &frames)) return;
  } catch (const std::exception&) {
    return;
  }
  try {
    const bool wasPlaying = stopGraph();
    m_path.InitializeInternalData(format, frames);
    if (wasPlaying) startGraph();
  } catch (const std::exception&) {
  }
  // Reached even when the rebuild or restart failed, so the settings window still follows the
  // device.
  m_hooks.DemandIdleTask(kTaskFormatChanged);
}

// Applying the settings window, and moving its choices to and from the settings file.

#include "host/app/SettingsWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/HostAlerts.h"
#include "host/VintroException.h"
#include "host/VintroHostMIDIManagerEntry.h"
#include "host/app/BufferSizeMapping.h"
#include "platform/ZWTException.h"

// Applies the choices in order: MIDI sources, the audio device on a stopped graph, the remaining
// settings, then the file. The result is false only when the engine reports a failed binding that
// was not applied; a save that fails throws.
bool CSettingsWindow::setupPressed(bool save) {
  SSettingsControls& c = m_controls;
  const int o = c.output.Value(), p = c.bufferSize.Value();
  const int pair = c.outputPair.Value(), inputPair = c.inputPair.Value();
  // -1 leaves the device's clock alone. Popup items count from 1 and the ID list from 0, so item 2
  // becomes index 1.
  const int clockChoice = c.clock.Enabled() ? c.clock.Value() - 1 : -1;
  // A pair turns into its first channel: pair 1 is channel 0, pair 3 is channel 4. Input pair 0
  // gives -1, while the output never goes below 0.
  const int inputStart = inputPair >= 1 ? 2 * inputPair - 2 : -1;
  const int outputStart = std::max(0, 2 * pair - 2);

  // The entry FollowDeviceFormat appended stands for no catalogue format, so it is taken off
  // before the format choice is looked up.
  if (m_unsupportedFormatAppended) {
    c.format.DeleteLastItem();
    c.format.SyncToMenu();
    m_unsupportedFormatAppended = false;
  }
  // All sources are detached before one is attached. If inputs 0 and 1 swap their sources,
  // attaching directly would give input 0 a source that input 1 still holds.
  for (int k = 0; k < 3; ++k) m_parts.attachments.AttachMIDISource(k, nullptr);
  m_parts.attachments.AttachMIDIClockSource(nullptr);
  for (int k = 0; k < 3; ++k) m_parts.attachments.AttachMIDISource(k, EntryOfMidiItem(c.midi[k].Value()));
  m_parts.attachments.AttachMIDIClockSource(EntryOfClockItem(c.midi[3].Value()));

  m_parts.engine.stopGraph();
  int device = 0, format = 0;
  // Output items below 2 mean no device. The MIDI choices above and the settings below still take
  // effect then, and Play is what the menu offers.
  if (o < 2 || !ChosenFormat(&device, &format)) {
    m_parts.engine.graphSetOutputDeviceToNone();
    m_parts.menu.SetPlaying(false);
    m_canPlay = false;
  } else {
    const AudioDeviceID id = m_parts.catalogue.getAudioDeviceIDbyIndex(device);
    const AudioStreamBasicDescription chosen =
        *m_parts.catalogue.getStreamDescriptionByAudioDeviceIDAndIndex(id, format);
    // The limits belong to this device and format together, so they are fetched for the chosen
    // pair before the slider position is turned into frames.
    AudioValueRangeAndLatency limits{};
    m_parts.catalogue.getAudioValueAndLatency(id, chosen, &limits);
    const int frames = BufferFrameSize_SliderValueToBufferSize(limits.mRange.mMinimum, limits.mRange.mMaximum, p);
    m_currentBufferFrameSize = std::uint32_t(frames);
    m_currentStartingChannel = outputStart;
    SAudioBinding binding;
    binding.device = id;
    binding.anyRate = m_parts.catalogue.IsDeviceAnyRateAtIndex(device);
    binding.format = chosen;
    binding.frames = std::uint32_t(frames);
    if (clockChoice != -1) {
      std::vector<std::uint32_t> ids;
      m_parts.catalogue.Device_GetClockSourceIDList(id, ids);
      binding.clockSource = ids.at(std::size_t(clockChoice));
      binding.setClock = true;
    }
    m_currentInputStartingChannel = inputStart;
    binding.inputStartingChannel = inputStart;
    binding.outputStartingChannel = outputStart;
    binding.adaptFrameSize = !m_bufferSizeTouched;
    bool failed = false, applied = false;
    m_parts.engine.graphSetOutputDeviceAndStream(binding, &failed, &applied);
    // A failed binding returns before startGraph; the meter, the knob mode and the file keep what
    // they had.
    if (failed) return applied;
    m_parts.engine.startGraph();
    m_parts.menu.SetPlaying(true);
    m_canPlay = true;
  }
  m_useAutoStop = c.autoStop;
  m_stopCPUUsage = c.threshold.Value();
  m_knobMode = c.knob.Value() - 1;
  m_parts.meter.SetAutoStop(m_useAutoStop, m_stopCPUUsage);
  VintroHostMIDIManager_SetKnobMode(m_knobMode);

  // By now the choices are in force. A failed write is shown and thrown, but nothing applied above
  // is rolled back.
  if (save && !m_parts.file.Write(RecordToSave())) {
    const std::string why = m_parts.file.Path() + ": " + std::strerror(errno);
    ShowErrorAlert("Can not save the settings", why);
    throw VintroException("Can not save the settings", why.c_str());
  }
  return true;
}

// Collects the record from the engine, the attachments and the members, not from the controls, so
// a choice made in the window but not yet applied is not saved.
SSettingsRecord CSettingsWindow::RecordToSave() const {
  SSettingsRecord r;
  const AudioDeviceID device = m_parts.engine.getCurrentAudioDeviceID();
  if (device != 0) {
    const int index = m_parts.catalogue.getAudioIndexByAudioDeviceID(device) - 1;  // -1: not listed
    if (index >= 0) m_parts.catalogue.GetDeviceName(index, r.deviceName);
    // The format is stored only along with a device name, because loadSettings looks at it only
    // after finding the device by name.
    if (!r.deviceName.empty()) r.format = *m_parts.engine.getCurrentFormat();
    bool has = false, settable = false;
    m_parts.catalogue.Device_IsSupportClockSource(device, &has, &settable);
    if (has && settable) r.clockSourceID = m_parts.properties.Device_GetCurrentClockSourceID(device);
  }
  // The MIDI choices are saved with or without a device, so that a missing device does not lose them.
  for (int k = 0; k < 4; ++k) {
    const bool isClock = k == SSettingsRecord::kClock;
    const MidiEntry entry =
        isClock ? m_parts.attachments.GetCurrentMIDIClockSource() : m_parts.attachments.GetCurrentMIDISource(k);
    // An input without a source keeps its blank record; loadSettings reads an empty endpoint name
    // as no source.
    if (entry.endpoint == 0) continue;
    std::optional<std::string> endpointName, deviceName;
    if (isClock)
      m_parts.lists.getClockMidiNamesByUniqueID(&entry, &endpointName, &deviceName);
    else
      m_parts.lists.getMidiNamesByUniqueID(&entry, &endpointName, &deviceName);
    // A name that was not found is saved as empty. With only the device name missing, loadSettings
    // searches by endpoint name instead of by unique ID.
    r.midi[std::size_t(k)].endpointName = endpointName.value_or("");
    r.midi[std::size_t(k)].deviceName = deviceName.value_or("");
    r.midi[std::size_t(k)].entry = entry;
  }
  r.bufferFrameSize = m_currentBufferFrameSize;
  r.firstOutputChannel = m_currentStartingChannel;
  r.firstInputChannel = m_currentInputStartingChannel;
  r.autoStop = m_useAutoStop;
  r.threshold = m_stopCPUUsage;
  r.knobMode = m_knobMode;
  return r;
}

// Puts the saved choices into the controls. The result is true when the file had a problem or when
// a saved device, format or MIDI source was not found; a device clock source that is gone falls
// back to item 1 without counting. When Read gives nothing at all, this throws.
bool CSettingsWindow::loadSettings(bool alerts) {
  std::optional<SSettingsReadResult> read = m_parts.file.Read();
  if (!read) throw ZWTNullException("fp", nullptr);
  if (!read->problem.empty()) {
    SettingDialogControlsSetDefaultAll();
    if (alerts)
      ShowNoteAlert("The settings file was not used", m_parts.file.Path() + ": " + read->problem +
                                                          ". It is kept as \"" + m_parts.file.Path() +
                                                          ".bad\" at the next save.");
    return true;
  }
  const SSettingsRecord& r = read->record;
  SSettingsControls& c = m_controls;
  bool notFound = false;

  AudioDeviceID device = 0;
  const int item =
      r.deviceName.empty() ? 0 : m_parts.catalogue.getAudioDeviceIndexByName(r.deviceName.c_str(), &device);
  m_missingSavedDevice.clear();
  if (item < 2) {
    notFound = !r.deviceName.empty();
    // Holds the saved name while its device is not listed, and stays empty when no device had been
    // saved.
    m_missingSavedDevice = r.deviceName;
    c.output.SetValue(1);
    outChanged(0, 0);
    m_canPlay = false;
    device = 0;
  } else {
    // Three countings meet here: popup item 3 is passed to outChanged as 2 and is device index 1
    // in the catalogue calls below.
    c.output.SetValue(item);
    const int formatItem = m_parts.catalogue.getAudioStreamIndexByAudioStreamBasicDescription(device, r.format);
    outChanged(item - 1, formatItem);
    AudioStreamBasicDescription format = r.format;
    // Item 0 means the device no longer lists the saved format. Its first format then stands in,
    // so that the buffer size below is worked out from a format the device has; if it lists none,
    // the saved one is used.
    if (formatItem == 0) {
      if (m_parts.catalogue.GetDeviceFormatCount(item - 2) > 0) m_parts.catalogue.GetDeviceFormat(item - 2, 0, &format);
      notFound = true;
      if (alerts) ShowNoteAlert("Device format changed");
    }
    SetFrameSizeControlByFrameSizeValue(device, format, r.bufferFrameSize);
    // Reverses the pair arithmetic of setupPressed: first channel 4 gives 4 / 2 + 1 = pair 3.
    c.outputPair.SetValue(int(std::uint16_t(std::uint32_t(r.firstOutputChannel) / 2 + 1)));
    // The casts make -1 come out as item 0, no input: 0xFFFFFFFF / 2 + 1 is 0x80000000, whose low
    // 16 bits are 0. A signed division would give 0 + 1, the first pair.
    c.inputPair.SetValue(int(std::uint16_t(std::uint32_t(r.firstInputChannel) / 2 + 1)));
  }

  for (int k = 0; k < 3; ++k) {
    const SSavedMidiSource& saved = r.midi[std::size_t(k)];
    int midiItem = 1;
    if (!saved.endpointName.empty()) {
      // With a device name the whole saved entry is matched by its unique ID, otherwise the
      // endpoint name alone has to do. Item 1 is the answer for no match.
      midiItem = saved.deviceName.empty() ? m_parts.lists.getMidiIndexByName(saved.endpointName.c_str())
                                          : m_parts.lists.getMidiIndexByUniqueID(&saved.entry);
      notFound = notFound || midiItem == 1;
    }
    for (int other = 0; other < 3; ++other) {
      if (other != k) c.midi[other].EnableItem(m_lastSelectedMidiIndex[k], true);
    }
    c.midi[k].SetValue(midiItem);
    m_lastSelectedMidiIndex[k] = c.midi[k].Value();
    // A real source is switched off in the other two popups so that it cannot be picked twice.
    // Item 1, no source, is left selectable in all three.
    if (midiItem != 1) {
      for (int other = 0; other < 3; ++other) {
        if (other != k) c.midi[other].EnableItem(midiItem, false);
      }
    }
  }

  MidiEndpointRef clockEndpoint = 0;
  const SSavedMidiSource& clock = r.midi[SSettingsRecord::kClock];
  if (!clock.endpointName.empty()) {
    const int clockItem = clock.deviceName.empty() ? m_parts.lists.getClockMidiIndexByName(clock.endpointName.c_str())
                                                   : m_parts.lists.getClockMidiIndexByUniqueID(&clock.entry);
    // Item 1 is no clock, so item 2 is the first of ClockEntries. The popup update below wants the
    // endpoint rather than the item, with 0 for none.
    if (clockItem == 1)
      notFound = true;
    else
      clockEndpoint = m_parts.lists.ClockEntries()[std::size_t(clockItem - 2)].endpoint;
  }
  UpdateClockSourcePopup(clockEndpoint);

  PutOtherSettings(r);

  if (device != 0) {
    bool has = false, settable = false;
    m_parts.catalogue.Device_IsSupportClockSource(device, &has, &settable);
    if (has) {
      std::vector<std::uint32_t> ids;
      m_parts.catalogue.Device_GetClockSourceIDList(device, ids);
      // Records older than version 3 are looked up with ID 0. With the list 7, 9, 12 a saved 9
      // selects item 2; an ID that is not listed selects item 1.
      const std::uint32_t wanted = r.version >= 3 ? r.clockSourceID : 0;
      auto it = std::find(ids.begin(), ids.end(), wanted);
      c.clock.SetValue(it == ids.end() ? 1 : 1 + int(it - ids.begin()));
    }
  }
  return notFound;
}

void CSettingsWindow::PutOtherSettings(const SSettingsRecord& r) {
  // Kept within what the controls can show, so that a damaged file cannot set what the window cannot.
  m_useAutoStop = r.autoStop;
  m_stopCPUUsage = std::clamp(r.threshold, SSettingsControls::kThresholdMinimum, SSettingsControls::kThresholdMaximum);
  // Modes count from 0, so the last one is kKnobModes - 1, and a mode of -2 in the file becomes 0.
  // The popup counts from 1, which is why setupPressed subtracts 1.
  m_knobMode = std::clamp(r.knobMode, 0, SSettingsControls::kKnobModes - 1);
  SetSettingDialogOtherSettings(m_useAutoStop, m_stopCPUUsage, m_knobMode);
}

// Shows the clock source the device runs on now, whatever was chosen or saved. Only the popup
// changes; without a current device it is left as it is.
void CSettingsWindow::FollowDeviceClockSource() {
  const AudioDeviceID device = m_parts.engine.getCurrentAudioDeviceID();
  if (device == 0) return;
  const std::uint32_t current = m_parts.properties.Device_GetCurrentClockSourceID(device);
  std::vector<std::uint32_t> ids;
  m_parts.catalogue.Device_GetClockSourceIDList(device, ids);
  auto it = std::find(ids.begin(), ids.end(), current);
  m_controls.clock.SetValue(it == ids.end() ? 1 : 1 + int(it - ids.begin()));
}

// Brings the format and buffer size controls in line with the format the engine's device has now,
// without binding anything.
void CSettingsWindow::FollowDeviceFormat() {
  const AudioDeviceID device = m_parts.engine.getCurrentAudioDeviceID();
  if (device == 0) return;
  AudioStreamBasicDescription format = m_parts.properties.GetStreamPhysicalFormat(device, EAudioSide::Output, 0);
  const int index = m_parts.catalogue.getAudioIndexByAudioDeviceID(device) - 1;  // -1: not listed
  // For an any-rate device a rate of 0 is filled in with the current nominal rate, since both the
  // format lookup and the limits below use this description.
  if (format.mSampleRate == 0 && index >= 0 && m_parts.catalogue.IsDeviceAnyRateAtIndex(index))
    format.mSampleRate = m_parts.properties.GetDeviceCurrentNominalSampleRate(device);
  const int item = m_parts.catalogue.getAudioStreamIndexByAudioStreamBasicDescription(device, format);
  int value = item;
  // The format is not in the catalogue, so a disabled entry is appended to show that. The flag
  // keeps it to one: with 5 formats it is item 6, and a second call selects item 6 again.
  if (item == 0) {
    if (!m_unsupportedFormatAppended) {
      m_controls.format.AppendItem(LocalizedText("Unsupported format"));
      m_controls.format.EnableItem(m_controls.format.ItemCount(), false);
      m_unsupportedFormatAppended = true;
    }
    value = m_controls.format.ItemCount();
  }
  m_controls.format.SetValue(value);
  AudioValueRangeAndLatency limits{};
  m_parts.catalogue.getAudioValueAndLatency(device, format, &limits);
  const double lo = limits.mRange.mMinimum, hi = limits.mRange.mMaximum;
  // A slider position has meaning only against the range made from the same limits, so range and
  // value are renewed together. limits.latency serves as the buffer size to show.
  m_controls.bufferSize.SetRange(0, BufferFrameSize_GetSliderMaxValue(lo, hi));
  m_controls.bufferSize.SetValue(BufferFrameSize_BufferSizeToSliderValue(lo, hi, int(limits.latency)));
  setLatencyString();
}

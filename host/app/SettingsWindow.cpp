/*
 * Runs the settings window's logic: it fills the pop-ups from the device catalogue and the MIDI
 * lists and lets each control hit update the controls that depend on it. A chosen output device
 * passes through outChanged, setStreamPopup, streamChanged and updateFrameSizeControl, each
 * rebuilding what depends on the step before, down to the latency text. The output and MIDI
 * pop-ups begin with a blank choice, so their entries start at item 2, while formats start at item
 * 1. m_lastSelectedMidiIndex and m_clockIndexList describe the present MIDI pop-ups and have to be
 * renewed along with them.
 */
#include "host/app/SettingsWindow.h"

#include <algorithm>
#include <cstdio>

#include "host/HostAlerts.h"
#include "host/app/BufferSizeMapping.h"
#include "platform/ZWTException.h"

namespace {

constexpr const char* kNone = " -- ";

std::string Printf(const char* format, double value) {
  char buffer[128];
  // The double parameter converts an int argument, such as the threshold, before it reaches the
  // variadic call, where %f needs a double.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string Pair(const char* word, int first) {
  char buffer[128];
  // Pair("Input", 3) gives "Input 3 / Input 4".
  std::snprintf(buffer, sizeof buffer, "%s %d / %s %d", word, first, word, first + 1);
  return buffer;
}

}  // namespace

void CSettingsWindow::Show() {
  m_visible = true;
  if (m_visibilityListener) m_visibilityListener(true);
}

void CSettingsWindow::Hide() {
  m_visible = false;
  if (m_visibilityListener) m_visibilityListener(false);
}

void CSettingsWindow::SelectPane(int pane) {
  if (pane >= 1 && pane <= 3) m_controls.tab = pane;
}

void CSettingsWindow::ControlHit(const SControlId& id) {
  try {
    switch (id.signature) {
      case kCtlBufferSize:
        m_bufferSizeTouched = true;
        setLatencyString();
        break;
      case kCtlCancel:
        Hide();
        recoverAfterCancel();
        break;
      case kCtlMidi:
        // Index 3 is the clock pop-up; no other control depends on its choice, so a hit there
        // needs no work.
        if (id.index >= 0 && id.index <= 2) MidiInputSelected(id.index);
        break;
      case kCtlOk:
        // Applied before hiding: if this throws, Hide is skipped and the window stays open.
        setupPressed(true);
        Hide();
        break;
      case kCtlSetup: setupPressed(true); break;
      // Output item 2 becomes device item 1, and the blank choice becomes 0, which outChanged
      // takes as no device.
      case kCtlOutput: outChanged(m_controls.output.Value() - 1, 0); break;
      case kCtlFormat: streamChanged(); break;
      case kCtlThreshold: m_controls.texts[2] = Printf("%.0f%%", m_controls.threshold.Value()); break;
      default: break;
    }
  } catch (...) {
    // The window stays as it is; whatever was applied before the failure stays applied.
  }
}

void CSettingsWindow::setOutputPopup() {
  CPopupControl& popup = m_controls.output;
  popup.RemoveAllItems();
  popup.AppendItem(kNone);
  for (const OutputDevice& device : m_parts.catalogue.Devices()) popup.AppendItem(device.name);
  // Keeps the item number, not the device: after a change of the device list the same number may
  // name another one.
  popup.SyncToMenu();
}

// The clock list follows the output pop-up's own value, while the formats and channels follow
// deviceItem. A caller therefore sets the pop-up first and passes its value less one.
void CSettingsWindow::outChanged(int deviceItem, int formatItem) {
  CPopupControl& clock = m_controls.clock;
  clock.RemoveAllItems();
  clock.SetEnabled(false);
  const int o = m_controls.output.Value();
  if (o >= 2 && o - 2 < m_parts.catalogue.GetDeviceCount()) {
    const AudioDeviceID id = m_parts.catalogue.getAudioDeviceIDbyIndex(o - 2);
    bool has = false, settable = false;
    m_parts.catalogue.Device_IsSupportClockSource(id, &has, &settable);
    if (has) {
      std::vector<std::uint32_t> ids;
      m_parts.catalogue.Device_GetClockSourceIDList(id, ids);
      for (std::uint32_t source : ids) clock.AppendItem(m_parts.properties.Device_CopyClockSourceName(id, source));
      // Clock sources that the device has but does not let us set are still listed, in a disabled
      // pop-up.
      clock.SetEnabled(settable);
    }
  }
  clock.SyncToMenu();
  if (deviceItem <= 0) {
    // The return below skips streamChanged, so the texts, the slider and the dependent pop-ups are
    // reset here.
    m_controls.texts[0] = "(0)";
    m_controls.texts[1] = "0.00";
    m_controls.bufferSize.SetEnabled(false);
    for (CPopupControl* popup : {&m_controls.format, &m_controls.inputPair, &m_controls.outputPair}) {
      popup->RemoveAllItems();
      popup->SyncToMenu();
    }
    m_unsupportedFormatAppended = false;
    return;
  }
  setStreamPopup(deviceItem, formatItem);
}

// deviceItem and formatItem count from 1; formatItem 0 asks for the first format.
void CSettingsWindow::setStreamPopup(int deviceItem, int formatItem) {
  CPopupControl& popup = m_controls.format;
  popup.RemoveAllItems();
  m_unsupportedFormatAppended = false;
  if (deviceItem > 0 && deviceItem - 1 < m_parts.catalogue.GetDeviceCount()) {
    for (const Stream& format : m_parts.catalogue.Devices()[std::size_t(deviceItem - 1)].formats)
      popup.AppendItem(format.name);
  }
  // SetValue limits the item to the list, so a format number that is too high picks the last
  // format and an empty list gives 0.
  popup.SetValue(formatItem == 0 ? 1 : formatItem);
  m_bufferSizeTouched = false;
  streamChanged();
}

// Translates the two pop-up values to catalogue indexes: output item 3 and format item 2 give
// device 1 and format 1. On false neither result is written, so callers test the answer before
// using them.
bool CSettingsWindow::ChosenFormat(int* device, int* format) const {
  const int o = m_controls.output.Value(), s = m_controls.format.Value();
  if (o < 2 || s < 1 || o - 2 >= m_parts.catalogue.GetDeviceCount()) return false;
  if (s - 1 >= m_parts.catalogue.GetDeviceFormatCount(o - 2)) return false;  // the "Unsupported format" item
  *device = o - 2;
  *format = s - 1;
  return true;
}

// Refills the channel pairs for the chosen format. SyncToMenu keeps the former pair number where
// it can: pair 4 becomes pair 2 when only two pairs remain.
void CSettingsWindow::streamChanged() {
  int device = 0, format = 0;
  const bool chosen = ChosenFormat(&device, &format);
  const AudioDeviceID id = chosen ? m_parts.catalogue.getAudioDeviceIDbyIndex(device) : 0;

  CPopupControl& inputs = m_controls.inputPair;
  inputs.RemoveAllItems();
  inputs.SetEnabled(false);
  if (chosen) {
    inputs.SetEnabled(true);
    const int n = m_parts.catalogue.getInputChannelsByAudioAudioDeviceID(id, format);
    if (n <= 0) inputs.SetEnabled(false);
    // Five channels give the pairs 1 / 2 and 3 / 4; an odd last channel is not offered.
    for (int i = 1; i <= n / 2; ++i) inputs.AppendItem(Pair("Input", 2 * i - 1));
  }
  inputs.SyncToMenu();

  CPopupControl& outputs = m_controls.outputPair;
  outputs.RemoveAllItems();
  if (chosen) {
    const int n = m_parts.catalogue.getChannelsByAudioAudioDeviceID(id, format);
    for (int i = 1; i <= n / 2; ++i) outputs.AppendItem(Pair("Output", 2 * i - 1));
  }
  outputs.SyncToMenu();
  updateFrameSizeControl();
}

void CSettingsWindow::updateFrameSizeControl() {
  CSliderControl& slider = m_controls.bufferSize;
  slider.SetEnabled(true);
  // Stays zero without a chosen format, and the slider is then worked out from a range of 0 to 0.
  AudioValueRangeAndLatency limits{};
  int device = 0, format = 0;
  if (ChosenFormat(&device, &format)) {
    const AudioDeviceID id = m_parts.catalogue.getAudioDeviceIDbyIndex(device);
    m_parts.catalogue.getAudioValueAndLatency(
        id, *m_parts.catalogue.getStreamDescriptionByAudioDeviceIDAndIndex(id, format), &limits);
  }
  const double lo = limits.mRange.mMinimum, hi = limits.mRange.mMaximum;
  // The range is set before the value, since SetValue clamps to whatever range is in force.
  slider.SetRange(0, BufferFrameSize_GetSliderMaxValue(lo, hi));
  // The latency found by the catalogue is used as the frame count at which the slider starts.
  slider.SetValue(BufferFrameSize_BufferSizeToSliderValue(lo, hi, int(limits.latency)));
  setLatencyString();
}

// Moves the slider but leaves its range alone, so updateFrameSizeControl must have run for the
// same device and format. The text is worked out from the pop-ups' choice, not from these
// arguments, which is another reason for both to agree.
void CSettingsWindow::SetFrameSizeControlByFrameSizeValue(AudioDeviceID device,
                                                          const AudioStreamBasicDescription& format,
                                                          std::uint32_t frames) {
  AudioValueRangeAndLatency limits{};
  m_parts.catalogue.getAudioValueAndLatency(device, format, &limits);
  m_controls.bufferSize.SetValue(
      BufferFrameSize_BufferSizeToSliderValue(limits.mRange.mMinimum, limits.mRange.mMaximum, int(frames)));
  m_bufferSizeTouched = false;
  setLatencyString();
  // Keeps the exact count that was asked for; the slider holds only a position.
  m_currentBufferFrameSize = frames;
}

void CSettingsWindow::setLatencyString() {
  int frames = 0;
  double rate = 0;
  int device = 0, format = 0;
  if (ChosenFormat(&device, &format)) {
    const AudioDeviceID id = m_parts.catalogue.getAudioDeviceIDbyIndex(device);
    const AudioStreamBasicDescription* description =
        m_parts.catalogue.getStreamDescriptionByAudioDeviceIDAndIndex(id, format);
    AudioValueRangeAndLatency limits{};
    m_parts.catalogue.getAudioValueAndLatency(id, *description, &limits);
    frames = BufferFrameSize_SliderValueToBufferSize(limits.mRange.mMinimum, limits.mRange.mMaximum,
                                                     m_controls.bufferSize.Value());
    rate = description->mSampleRate;
  }
  m_controls.texts[0] = "(" + std::to_string(frames) + ")";
  // Frames over rate in milliseconds: 512 frames at 44,100 Hz show as 11.61. The test avoids a
  // division by zero when no format is chosen.
  m_controls.texts[1] = Printf("%.2f", rate > 0 ? frames / rate * 1000 : 0.0);
}

// Counts only the entries that setMidiPopup shows, so both must skip the same names. With entries
// A, a model name and B, item 3 is B. The blank choice and numbers past the end give null.
const MidiEntry* CSettingsWindow::EntryOfMidiItem(int item) const {
  if (item < 2) return nullptr;
  int shown = 0;
  for (const MidiEntry& entry : m_parts.lists.MidiEntries()) {
    if (CMidiEntryLists::IsModelName(entry.displayName)) continue;
    if (shown++ == item - 2) return &entry;
  }
  return nullptr;
}

// The clock pop-up shows only some of the clock entries, so the item goes through
// m_clockIndexList: item 3 reads its element 1, which holds the position in ClockEntries.
const MidiEntry* CSettingsWindow::EntryOfClockItem(int item) const {
  const int place = item - 2;
  if (place < 0 || place >= int(m_clockIndexList.size()) || m_clockIndexList[std::size_t(place)] < 0) return nullptr;
  const auto& clocks = m_parts.lists.ClockEntries();
  const int position = m_clockIndexList[std::size_t(place)];
  return position < int(clocks.size()) ? &clocks[std::size_t(position)] : nullptr;
}

// Leaves m_lastSelectedMidiIndex untouched, so its numbers may still belong to the old list;
// SetMidiInputs sets the selections and the disabled items anew.
void CSettingsWindow::setMidiPopup() {
  for (int k = 0; k < 3; ++k) {
    CPopupControl& popup = m_controls.midi[k];
    popup.RemoveAllItems();
    popup.AppendItem(kNone);
    for (const MidiEntry& entry : m_parts.lists.MidiEntries()) {
      if (!CMidiEntryLists::IsModelName(entry.displayName)) popup.AppendItem(entry.displayName);
    }
    popup.SyncToMenu();
  }
}

// Keeps one source from being picked for two inputs. When input k goes from item 2 to item 4, the
// other two get item 2 back and lose item 4. k must be 0 to 2.
void CSettingsWindow::MidiInputSelected(int k) {
  const int v = m_controls.midi[k].Value();
  for (int other = 0; other < 3; ++other) {
    if (other == k) continue;
    // Enabling comes before disabling, so that picking the same item again leaves it disabled in
    // the others.
    m_controls.midi[other].EnableItem(m_lastSelectedMidiIndex[k], true);
    // Item 1 stays enabled, since several inputs may have no source.
    if (v != 1) m_controls.midi[other].EnableItem(v, false);
  }
  m_lastSelectedMidiIndex[k] = v;
  // Looked up before the rebuild, which renumbers the items; the endpoint carries the user's clock
  // choice across.
  const MidiEntry* clock = EntryOfClockItem(m_controls.midi[3].Value());
  UpdateClockSourcePopup(clock ? clock->endpoint : 0);
}

void CSettingsWindow::SetMidiInputs(const int (&items)[3]) {
  // The remembered selections name items of the old list: none of them is re-enabled here.
  for (int k = 0; k < 3; ++k) {
    for (int item = 1; item <= m_controls.midi[k].ItemCount(); ++item) m_controls.midi[k].EnableItem(item, true);
    m_controls.midi[k].SetValue(items[k]);
    // Read back from the pop-up because SetValue may have clamped the item.
    m_lastSelectedMidiIndex[k] = m_controls.midi[k].Value();
  }
  // A second pass is needed: the first one enables all items of each pop-up in turn and would undo
  // anything disabled earlier.
  for (int k = 0; k < 3; ++k) {
    if (m_lastSelectedMidiIndex[k] < 2) continue;
    for (int other = 0; other < 3; ++other) {
      if (other != k) m_controls.midi[other].EnableItem(m_lastSelectedMidiIndex[k], false);
    }
  }
}

// Offers only the sources chosen as inputs for the clock, and selects the one with this endpoint
// if it is among them.
void CSettingsWindow::UpdateClockSourcePopup(MidiEndpointRef endpoint) {
  int positions[3];
  for (int k = 0; k < 3; ++k) {
    const int v = m_controls.midi[k].Value();
    positions[k] = v >= 2 ? m_parts.lists.GetClockSourceIndexByMIDIInIndex(v - 2) : -1;
  }
  // Sorting puts the items in the order of the clock list: positions 4, -1 and 1 become -1, 1 and
  // 4, the -1 is skipped, and items 2 and 3 stand for clocks 1 and 4.
  std::sort(std::begin(positions), std::end(positions));
  CPopupControl& popup = m_controls.midi[3];
  popup.RemoveAllItems();
  popup.AppendItem(kNone);
  m_clockIndexList.clear();
  const auto& clocks = m_parts.lists.ClockEntries();
  for (int position : positions) {
    if (position < 0 || position >= int(clocks.size())) continue;
    popup.AppendItem(clocks[std::size_t(position)].displayName);
    m_clockIndexList.push_back(position);
  }
  popup.SyncToMenu();
  // Endpoint 0, or one that is no longer offered, falls back to the blank choice.
  int item = 1;
  for (std::size_t i = 0; endpoint != 0 && i < m_clockIndexList.size(); ++i) {
    if (clocks[std::size_t(m_clockIndexList[i])].endpoint == endpoint) {
      item = 2 + int(i);
      break;
    }
  }
  popup.SetValue(item);
}

// Compares the endpoints in order, so a mere reordering counts as a change. The snapshot is
// renewed on each call, so a change is reported once and the caller has to act on it then.
bool CSettingsWindow::CheckUpdated() {
  std::vector<MidiEndpointRef> now;
  for (std::size_t i = 0; i < m_parts.midi.GetNumberOfSources(); ++i) now.push_back(m_parts.midi.GetSource(i));
  const bool changed = now != m_endpointSnapshot;
  m_endpointSnapshot = std::move(now);
  return changed;
}

void CSettingsWindow::SetSettingDialogOtherSettings(bool autoStop, int threshold, int knobMode) {
  m_controls.autoStop = autoStop;
  m_controls.threshold.SetValue(threshold);
  // Modes count from 0 and items from 1: mode 2 selects item 3, and a mode of 7 is first cut to 2.
  m_controls.knob.SetValue(std::clamp(knobMode, 0, SSettingsControls::kKnobModes - 1) + 1);
  // Taken from the slider after clamping, so a threshold of 5 shows as 10%.
  m_controls.texts[2] = Printf("%.0f%%", m_controls.threshold.Value());
}

void CSettingsWindow::SettingDialogControlsSetDefaultAll() {
  // Set before outChanged, which reads this value to decide on the clock list.
  m_controls.output.SetValue(1);
  outChanged(0, 0);
  m_canPlay = false;
  setLatencyString();
  for (CPopupControl& popup : m_controls.midi) popup.SetValue(1);
  for (int k = 0; k < 3; ++k) {
    // Frees the items that the inputs had blocked; this has to happen before their numbers are
    // overwritten with 1.
    for (int other = 0; other < 3; ++other) m_controls.midi[other].EnableItem(m_lastSelectedMidiIndex[k], true);
    m_lastSelectedMidiIndex[k] = 1;
  }
  SetSettingDialogOtherSettings(false, 100, 2);
}

// Cancel goes back to the loaded settings, not to a copy of the controls. If loading throws part
// of the way, the defaults replace whatever it had already set.
void CSettingsWindow::recoverAfterCancel() {
  try {
    loadSettings(false);
  } catch (...) {
    SettingDialogControlsSetDefaultAll();
  }
}

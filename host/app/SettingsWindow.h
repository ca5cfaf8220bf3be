#pragma once
// The settings window's behaviour over its controls (SettingsControls.h): the device, format,
// channel-pair, clock and buffer-size choices that follow one another, the MIDI inputs that
// exclude each other with a clock taken only from chosen inputs, the defaults, applying the
// choices to the engine, the MIDI manager and the load meter, and reading and writing the settings
// file. The window holds choices only: nothing reaches the engine before an apply. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "host/app/MenuCommands.h"
#include "host/app/MidiAttachments.h"
#include "host/app/SettingsControls.h"
#include "host/app/SettingsFile.h"
#include "host/audio/AudioEngine.h"

class IMidiSystem;

// What the window works with; everything outlives it.
struct SSettingsWindowParts {
  CAudioDeviceCatalogue& catalogue;
  CDeviceProperties& properties;
  CAudioEngine& engine;
  CCpuLoadMeter& meter;
  CMidiEntryLists& lists;
  IMidiSystem& midi;
  CMidiAttachments& attachments;
  CSettingsFile& file;
  CMenuCommands& menu;
};

class CSettingsWindow {
public:
  explicit CSettingsWindow(const SSettingsWindowParts& parts) : m_parts(parts) {}

  SSettingsControls& Controls() { return m_controls; }
  const SSettingsControls& Controls() const { return m_controls; }

  // Shown or hidden; the listener (a view) follows.
  void Show();
  void Hide();
  bool IsVisible() const { return m_visible; }
  void SetVisibilityListener(std::function<void(bool)> listener) { m_visibilityListener = std::move(listener); }

  // A control hit as the user makes it; every failure is swallowed here.
  void ControlHit(const SControlId& id);
  // Pane switching by the tab control.
  void SelectPane(int pane);

  void setOutputPopup();
  void setStreamPopup(int deviceItem, int formatItem);
  void outChanged(int deviceItem, int formatItem);
  void streamChanged();
  void updateFrameSizeControl();
  void SetFrameSizeControlByFrameSizeValue(AudioDeviceID device, const AudioStreamBasicDescription& format,
                                           std::uint32_t frames);
  void setLatencyString();
  void setMidiPopup();
  void MidiInputSelected(int input);
  // After a refill: sets the three inputs, each held source disabled in the other two menus only.
  void SetMidiInputs(const int (&items)[3]);
  void UpdateClockSourcePopup(MidiEndpointRef endpoint);
  bool CheckUpdated();
  void SetSettingDialogOtherSettings(bool autoStop, int threshold, int knobMode);
  void SettingDialogControlsSetDefaultAll();
  void recoverAfterCancel();
  // Answers false when binding the device failed. With save, writes the file after applying;
  // a failed write is shown and thrown as a VintroException.
  bool setupPressed(bool save);
  // Reads the file into the window; answers true when something saved was not found again, or
  // the file could not be taken (then the window holds the defaults, and with alerts a note
  // names the file). Throws ZWTNullException "fp" when there is no file.
  bool loadSettings(bool alerts);
  // Device tasks: the clock-source pop-up, and the format pop-up with the slider, follow the
  // bound device.
  void FollowDeviceClockSource();
  void FollowDeviceFormat();

  // The entry a MIDI input item stands for (items from 2); null for " -- " and past the list.
  const MidiEntry* EntryOfMidiItem(int item) const;
  // The clock-list entry the clock pop-up's item stands for; null for none.
  const MidiEntry* EntryOfClockItem(int item) const;

  // The device the last read file named that is not there; empty when found or none was saved.
  const std::string& MissingSavedDevice() const { return m_missingSavedDevice; }
  bool CanPlay() const { return m_canPlay; }
  void SetCanPlay(bool canPlay) { m_canPlay = canPlay; }
  std::uint32_t CurrentBufferFrameSize() const { return m_currentBufferFrameSize; }
  int CurrentStartingChannel() const { return m_currentStartingChannel; }
  int CurrentInputStartingChannel() const { return m_currentInputStartingChannel; }
  bool UseAutoStop() const { return m_useAutoStop; }
  int StopCPUUsage() const { return m_stopCPUUsage; }
  int KnobMode() const { return m_knobMode; }
  bool UnsupportedFormatItemIsAppended() const { return m_unsupportedFormatAppended; }
  bool BufferSizeTouched() const { return m_bufferSizeTouched; }
  const std::vector<int>& ClockSourceIndexList() const { return m_clockIndexList; }

private:
  // The chosen device's catalogue index and format index; false when either pop-up has none.
  bool ChosenFormat(int* device, int* format) const;
  SSettingsRecord RecordToSave() const;
  void PutOtherSettings(const SSettingsRecord& record);

  SSettingsWindowParts m_parts;
  SSettingsControls m_controls;
  bool m_visible = false;
  std::function<void(bool)> m_visibilityListener;
  int m_lastSelectedMidiIndex[3] = {0, 0, 0};
  std::vector<int> m_clockIndexList;
  bool m_unsupportedFormatAppended = false;
  bool m_bufferSizeTouched = false;
  std::vector<MidiEndpointRef> m_endpointSnapshot;
  bool m_canPlay = false;
  std::string m_missingSavedDevice;
  std::uint32_t m_currentBufferFrameSize = 0;
  int m_currentStartingChannel = 0;
  int m_currentInputStartingChannel = -1;
  bool m_useAutoStop = false;
  int m_stopCPUUsage = 100;
  int m_knobMode = 2;
};

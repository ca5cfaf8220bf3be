#pragma once
// The J7FxHost program: start-up that opens the effect as the hosted unit on the chosen audio
// device with its MIDI, the menu commands, the deferred tasks that the idle runs on the main thread
// (woken by the work, at most 60 times a second), the device and MIDI set-up changes, the automatic
// stop and the exit sequence. Everything here runs on the main thread; notification threads only
// demand tasks.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/app/MenuCommands.h"
#include "host/app/MidiAttachments.h"
#include "host/app/SettingsFile.h"
#include "host/app/SettingsWindow.h"
#include "host/audio/AudioEngine.h"
#include "host/audio/ComponentUnitAdapter.h"
#include "host/audio/CpuLoadMeter.h"
#include "host/audio/DeviceCatalogue.h"
#include "host/audio/DeviceProperties.h"
#include "host/MidiEntryList.h"
#include "platform/LoopWake.h"
#include "platform/component/ComponentFinder.h"
#include "platform/midi/MidiSystem.h"

class RunLoop;

// What the host runs on: the production systems, or simulated ones in tests.
struct SHostEnvironment {
  std::shared_ptr<IAudioSystem> audio;
  std::shared_ptr<IMidiSystem> midi;          // null: no sequencer
  std::vector<std::string> componentFolders;  // searched for the effect
  std::string settingsPath;
  IHostClock* clock = nullptr;                               // null: the system clock
  bool display = false;                                      // alerts have a window to show in
  J7ComponentDescription component{'aumf', 'VJ7F', 'VELD'};  // the hosted unit
  std::string componentFile = "J7Fx.so";                     // the one file looked for in each folder
};

// The edit window, when there is one. Main thread.
class IHostEditView {
public:
  virtual ~IHostEditView() = default;
  // Shows the unit's view; throws when it cannot be made.
  virtual void editSynth() = 0;
  // Stores the lock and makes the view again.
  virtual void setEditWindowLock(bool locked) = 0;
};

class CHostApplication : public IAudioEngineHooks {
public:
  static constexpr int kTaskDeviceChangedNote = 2;
  static constexpr int kTaskDeviceInfoError = 4;
  static constexpr int kTaskDeviceListChanged = 6;
  static constexpr int kTaskMidiSetupChanged = 7;
  static constexpr int kTaskClockSourceChanged = 8;
  static constexpr int kTaskFormatChanged = 9;

  // Exit statuses of a start-up that failed.
  static constexpr int kExitComponentMissing = 2;
  static constexpr int kExitStartFailed = 1;

  CHostApplication(RunLoop& loop, SHostEnvironment environment);
  ~CHostApplication() override;
  CHostApplication(const CHostApplication&) = delete;
  CHostApplication& operator=(const CHostApplication&) = delete;

  // Start-up up to the loop: 0, or a failure status after the reason was told on standard error
  // (and in an alert with a display).
  int Start(IHostEditView* view = nullptr);
  // The exit sequence: the MIDI manager, then the engine and the unit. Runs once; the
  // destructor runs it when nobody did.
  void Exit();
  // Any thread. The host quits: a transfer the unit runs ends now, and so does any it would start before Exit, so
  // that a call of the unit the main thread waits in (the editor's open behind the start-up's receive-all) returns.
  void AbortForQuit();
  // Before Start. Called, from any thread, when the user asks to quit over one of the unit's own windows.
  void SetQuitRequestListener(std::function<void()> listener) { m_quitRequest = std::move(listener); }

  // A command event: acted on only when it is a process event chosen from a menu; answers
  // whether it was handled.
  bool Command(std::uint32_t command, std::uint32_t kind, bool fromMenu);
  // The idle: runs the queued tasks, then the MIDI manager's idle. May nest.
  void IdleTimerProc();
  // From now on the idle runs on the loop whenever there is work for it (a task demanded, the MIDI manager's
  // queued controller requests), no sooner than 1/60 s after its last run, and once now; then afterIdle (may be
  // null). Nothing wakes the loop otherwise. After Start; false when the wake cannot be made.
  bool AttachIdleWake(std::function<void()> afterIdle);
  // The idle runs no more on its own; the destructor and Exit do this too.
  void DetachIdleWake();
  void RunTask(int id);
  int HardwareDevicesChanged();
  void MIDIDeviceChanged();
  // The load meter's automatic stop.
  void InternalAudioStop();
  // "Host: <name> version <v>\nCore: <name> version <v>".
  std::string AboutText() const;
  // What a headless run prints after start-up: the component, device and format, MIDI inputs.
  std::vector<std::string> Describe() const;

  CSettingsWindow& SettingsWindow() { return *m_window; }
  CMenuCommands& Menu() { return m_menu; }
  CAudioEngine& Engine() { return *m_engine; }
  CAudioDeviceCatalogue& Catalogue() { return m_catalogue; }
  CMidiEntryLists& MidiLists() { return m_lists; }
  CComponentUnit* Unit() { return m_unit.get(); }
  CSettingsFile& File() { return m_file; }
  bool MidiBuilding() const { return m_midiBuilding; }

  // IAudioEngineHooks
  void ShowErrorAlert(const std::string& key, const std::string& secondMessage) override;
  void RecoverSettings() override;
  void SetFrameSizeControlByFrameSizeValue(AudioDeviceID device, const AudioStreamBasicDescription& format,
                                           std::uint32_t frames) override;
  void DemandIdleTask(int task) override;

private:
  class CRenderMidi;
  int Fail(int status, const std::string& key, const std::string& detail);
  void OpenUnit();
  void createMidiClientRef();
  static void midiNotify(void* refCon);
  static void UnitQuitRequested(void* refCon);  // any thread

  RunLoop& m_loop;
  SHostEnvironment m_env;
  IHostClock& m_clock;
  std::shared_ptr<IMidiSystem> m_midi;
  CDeviceProperties m_properties;
  CCpuLoadMeter m_meter;
  CAudioDeviceCatalogue m_catalogue;
  CMidiEntryLists m_lists;
  CMidiAttachments m_attachments;
  CSettingsFile m_file;
  CMenuCommands m_menu;
  std::shared_ptr<CComponentLibrary> m_library;
  std::unique_ptr<CComponentUnit> m_unit;
  std::unique_ptr<CComponentUnitAdapter> m_adapter;
  std::unique_ptr<CRenderMidi> m_renderMidi;
  std::unique_ptr<CAudioEngine> m_engine;
  std::unique_ptr<CSettingsWindow> m_window;
  IHostEditView* m_view = nullptr;
  CLoopWake m_idleWake;
  MidiClientRef m_client = 0;
  bool m_midiBuilding = false;
  bool m_started = false;
  bool m_managerMade = false;
  bool m_exited = false;
  std::function<void()> m_quitRequest;
  std::mutex m_quitLock;                   // guards the two below against AbortForQuit's threads
  CComponentUnit* m_quitTarget = nullptr;  // the unit from its opening to Exit
  bool m_quitAsked = false;
};

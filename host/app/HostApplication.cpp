/*
 * Builds the running host in stages and takes it down again. Start makes the MIDI client, then
 * OpenUnit chains library, unit, adapter, engine and MIDI manager, and finally the settings window
 * fills its menus and applies the saved set-up. Afterwards work arrives as menu commands or as
 * queued task numbers: callbacks demand a task, the queue raises m_idleWake, and IdleTimerProc
 * pops the tasks into RunTask, which refreshes devices, MIDI or formats through the window. Exit
 * cuts off the wake and the quit target before it dismantles the chain. m_quitLock guards the
 * pointer through which AbortForQuit reaches the unit.
 */
#include "host/app/HostApplication.h"

#include <cstdio>

#include "host/HostAlerts.h"
#include "host/HostMidiSystem.h"
#include "host/IdleTaskQueue.h"
#include "host/VintroException.h"
#include "host/VintroHostMIDIManager.h"
#include "host/VintroHostMIDIManagerEntry.h"
#include "platform/RunLoop.h"
#include "platform/ZWTException.h"
#include "platform/midi/VirtualMidiSystem.h"

namespace {

// In microseconds, the unit of the clock readings it is compared with.
constexpr std::uint64_t kOneSecond = 1000000;

// Gives, for example, "32 bits float, 48000 Hz, 2 channels".
std::string FormatName(const AudioStreamBasicDescription& f) {
  char text[96];
  std::snprintf(text, sizeof text, "%u bits%s, %.0f Hz, %u channels", f.mBitsPerChannel,
                (f.mFormatFlags & kAudioFormatFlagIsFloat) ? " float" : "", f.mSampleRate, f.mChannelsPerFrame);
  return text;
}

// The effect is not there, or is there but cannot be used: the start-up ends with its own status.
class CComponentMissing : public VintroException {
public:
  CComponentMissing(const std::string& key, const std::string& detail) : VintroException(key.c_str(), detail.c_str()) {}
};

}  // namespace

// The MIDI manager's share of each render cycle.
class CHostApplication::CRenderMidi : public IRenderMidi {
public:
  void SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames) override {
    VintroHostMIDIManager_SetSampleRateAndBufferFrameSize(rate, frames);
  }
  void InProcess(std::uint64_t timeStamp) override { VintroHostMIDIManager_InProcess(timeStamp); }
};

// The members are set in the order the class declares them: m_env must come before m_clock,
// m_properties and m_file, which read from it. The audio system is dereferenced here and so must
// not be null.
CHostApplication::CHostApplication(RunLoop& loop, SHostEnvironment environment)
    : m_loop(loop),
      m_env(std::move(environment)),
      m_clock(m_env.clock ? *m_env.clock : SystemHostClock()),
      m_properties(*m_env.audio, m_clock),
      m_meter(m_clock),
      m_catalogue(m_properties, [](int task) { ::DemandIdleTask(task); }),
      m_file(m_env.settingsPath) {}

// The client goes after Exit, because the MIDI manager finalized there was set up on the same MIDI
// system.
CHostApplication::~CHostApplication() {
  Exit();
  if (m_client != 0 && m_midi) m_midi->DisposeClient(m_client);
}

// Passes the status through, so that Start can tell the reason and return in one statement.
// Standard error comes first, and an alert that throws is swallowed, so the caller gets its status
// either way.
int CHostApplication::Fail(int status, const std::string& key, const std::string& detail) {
  const std::string text = ErrorAlertText(key, detail);
  std::fprintf(stderr, "J7FxHost: %s\n", text.c_str());
  if (m_env.display) {
    try {
      ::ShowErrorAlert(key, detail);
    } catch (...) {
    }
  }
  return status;
}

// Only queues the task, since the notification may come on another thread; MIDIDeviceChanged does
// the work later, from the idle.
void CHostApplication::midiNotify(void*) { ::DemandIdleTask(kTaskMidiSetupChanged); }

void CHostApplication::UnitQuitRequested(void* refCon) {
  auto* app = static_cast<CHostApplication*>(refCon);
  if (app->m_quitRequest) app->m_quitRequest();
}

// The request is remembered as well as forwarded: when no unit is open yet, OpenUnit finds
// m_quitAsked set and passes it on. Holding the lock through SetProperty makes Exit wait before it
// clears the target, so the unit is not destroyed during the call.
void CHostApplication::AbortForQuit() {
  std::lock_guard lock(m_quitLock);
  m_quitAsked = true;
  if (m_quitTarget) m_quitTarget->SetProperty(kJ7PropertyQuitting, nullptr, 0);
}

void CHostApplication::createMidiClientRef() {
  m_midi = OpenHostMidiSystem(m_env.midi, [](const std::string& key) { ShowNoteAlert(key); });
  if (const MidiStatus status = m_midi->CreateClient("Vintro", &m_client); status != kMidiNoError)
    throw ZWTMacOSException(status, nullptr);
  m_midi->SetNotifyProc(m_client, &CHostApplication::midiNotify, this);
}

// Builds the chain from the library up to the MIDI manager, each part on the one before. A failure
// throws and leaves the finished parts in their members, for Exit to release.
void CHostApplication::OpenUnit() {
  const std::vector<std::string>& folders = m_env.componentFolders;
  std::string failure;
  try {
    m_library = FindComponent(m_env.component, m_env.componentFile, folders, &failure);
  } catch (...) {
    m_library = nullptr;  // a failed search counts as "not found"
  }
  if (m_library) {
    m_unit = std::make_unique<CComponentUnit>(m_library);
    if (!m_unit->Ok()) {
      m_unit.reset();
      const std::string why = ComponentOpenFailure(*m_library);
      failure = m_library->Path() + ": " + (why.empty() ? "it refused to start" : why);
    }
  }
  if (!m_unit) {
    // A copy that is there but cannot be used is told apart from none, with the reason.
    if (!failure.empty()) throw CComponentMissing(m_env.componentFile + " was found but could not be opened", failure);
    // Folders a and b give "Searched: a b".
    std::string searched = "Searched:";
    for (const std::string& folder : folders) searched += " " + folder;
    throw CComponentMissing(m_env.componentFile + " not found", searched);
  }
  // A unit without windows of its own, or without transfers, may refuse these.
  const J7ComponentQuitRequest quitRequest{&CHostApplication::UnitQuitRequested, this};
  m_unit->SetProperty(kJ7PropertyQuitRequest, &quitRequest, sizeof quitRequest);
  // The settings window and the host's alerts are the user's work with the unit, as the edit window is.
  m_unit->SetProperty(kJ7PropertyHostWindowsOurs, nullptr, 0);
  {
    // Setting the target and testing the flag under one lock leaves no gap: a quit before this
    // point is forwarded here, a later one by AbortForQuit itself.
    std::lock_guard lock(m_quitLock);
    m_quitTarget = m_unit.get();
    if (m_quitAsked) m_unit->SetProperty(kJ7PropertyQuitting, nullptr, 0);
  }
  m_adapter = std::make_unique<CComponentUnitAdapter>(*m_unit);
  m_renderMidi = std::make_unique<CRenderMidi>();
  m_engine =
      std::make_unique<CAudioEngine>(m_properties, *m_adapter, m_meter, m_clock, m_loop, *this, m_renderMidi.get());
  m_engine->setupGraph();
  if (const std::int32_t status = VintroHostMIDIManager_Initialize(m_midi, m_unit.get()); status != 0)
    throw ZWTMacOSException(status, nullptr);
  // Set only once the initialization succeeded, so that Exit does not finalize a manager that was
  // never made.
  m_managerMade = true;
  if (VintroHostMIDIManager* manager = gMIDIManager()) {
    manager->SetCpuCostSource([this](bool* processing, float* load) {
      *processing = m_meter.GetIsProcessing();
      m_meter.GetCPULoad(load);
    });
  }
  m_meter.SetStopRequest([this] { InternalAudioStop(); });
}

// Works in three steps with different outcomes. Opening the unit and filling the window's menus
// end the start-up with a failure status when they throw; applying the saved settings does not,
// because the user can still choose a device in the settings window.
int CHostApplication::Start(IHostEditView* view) {
  m_view = view;
  m_midiBuilding = false;
  SetAlertTitleText("J7FxHost");
  try {
    m_catalogue.SetupHardwareNotificationListener(m_loop);
    createMidiClientRef();
    OpenUnit();
  } catch (const CComponentMissing& e) {
    return Fail(kExitComponentMissing, e.GetLocalizeKey(), e.GetSecondMessage());
  } catch (const VintroException& e) {
    return Fail(kExitStartFailed, e.GetLocalizeKey(), e.GetSecondMessage());
  } catch (const ZWTMacOSException& e) {
    return Fail(kExitStartFailed, "The hosted unit could not be opened", "status " + std::to_string(e.GetErrorCode()));
  } catch (const std::exception& e) {
    return Fail(kExitStartFailed, "The hosted unit could not be opened", e.what());
  }

  m_window = std::make_unique<CSettingsWindow>(SSettingsWindowParts{m_catalogue, m_properties, *m_engine, m_meter,
                                                                    m_lists, *m_midi, m_attachments, m_file, m_menu});
  CSettingsWindow& window = *m_window;
  window.SetSettingDialogOtherSettings(false, 100, 2);
  // The lists are read before the menus made from them: MIDI entries before the MIDI menu, devices
  // before the output menu. An edit view that cannot be made throws from editSynth and fails the
  // start-up too.
  try {
    window.CheckUpdated();
    m_lists.getMidiEntry(*m_midi);
    window.setMidiPopup();
    window.UpdateClockSourcePopup(0);
    m_catalogue.getAllDevices();
    window.setOutputPopup();
    window.setStreamPopup(0, 0);
    window.SettingDialogControlsSetDefaultAll();
    m_menu.Enable(kCmdPreferences, true);
    if (m_view) m_view->editSynth();
  } catch (const std::exception& e) {
    return Fail(kExitStartFailed, "The host could not start", e.what());
  } catch (...) {
    return Fail(kExitStartFailed, "The host could not start", "");
  }

  // Stays true when loadSettings throws, so a missing file and an unreadable one are handled
  // alike.
  bool notFound = true;
  try {
    notFound = window.loadSettings(true);
  } catch (...) {
    notFound = true;  // no file
  }
  try {
    // When the set-up cannot be applied, the output falls back to item 1, playing is ruled out and
    // the window opens. When it can, the window opens only if no settings were found, as on a
    // first run.
    if (!window.setupPressed(false)) {
      window.Controls().output.SetValue(1);
      window.outChanged(0, 0);
      window.SetCanPlay(false);
      window.Show();
    } else if (notFound) {
      window.Show();
    }
  } catch (...) {
    if (notFound) window.Show();
  }
  m_menu.SetPlaying(window.CanPlay());
  m_menu.Enable(kCmdUnlock, false);
  // Set last, because Command refuses everything until then and its cases use m_window and
  // m_engine unchecked.
  m_started = true;
  return 0;
}

// The flag is set before any work, so a second call, such as the destructor's after an explicit
// Exit, returns at once. It also ends the wait in MIDIDeviceChanged.
void CHostApplication::Exit() {
  if (m_exited) return;
  m_exited = true;
  DetachIdleWake();
  {
    // From here on a quit has nothing to end: the unit's own close ends its transfers.
    std::lock_guard lock(m_quitLock);
    m_quitTarget = nullptr;
  }
  // Also after a start-up that failed half-way: the manager must not outlive the unit it feeds.
  try {
    if (m_managerMade) VintroHostMIDIManager_Finalize();
  } catch (...) {
  }
  // A stop that throws must not keep the parts below from being released.
  try {
    if (m_engine) m_engine->stopGraph();
  } catch (...) {
  }
  // Reverse order of building: the engine refers to the adapter, and the adapter to the unit.
  m_engine.reset();
  m_adapter.reset();
  m_unit.reset();
}

// True means handled, not successful: play without a device shows a note and still answers true.
// The bank and preset commands differ, answering true only when the manager returns 0. An
// exception counts as not handled.
bool CHostApplication::Command(std::uint32_t command, std::uint32_t kind, bool fromMenu) {
  if (!fromMenu || kind != 1 || !m_started) return false;
  try {
    switch (command) {
      case kCmdPreferences: m_window->Show(); return true;
      case kCmdAbout: ::ShowNoteAlert(AboutText()); return true;
      case kCmdPlay:
        // Device ID 0 means that none is bound.
        if (m_engine->getCurrentAudioDeviceID() != 0) {
          m_engine->startGraph();
          m_menu.SetPlaying(true);
        } else {
          ::ShowNoteAlert("Can not play Audio");
        }
        return true;
      case kCmdStop:
        m_engine->stopGraph();
        m_menu.SetPlaying(false);
        return true;
      case kCmdLock:
      case kCmdUnlock: {
        const bool lock = command == kCmdLock;
        if (m_view) m_view->setEditWindowLock(lock);
        // Just one of the two items is enabled at a time, the one that reverses the present state.
        m_menu.Enable(kCmdUnlock, lock);
        m_menu.Enable(kCmdLock, !lock);
        return true;
      }
      case kCmdBankOpen: return VintroHostMIDIManager_HandleBankOpen() == 0;
      case kCmdBankSaveAs: return VintroHostMIDIManager_HandleBankSaveAs() == 0;
      case kCmdPresetImport: return VintroHostMIDIManager_HandlePresetImport() == 0;
      case kCmdPresetExport: return VintroHostMIDIManager_HandlePresetExport() == 0;
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

void CHostApplication::IdleTimerProc() {
  CIdleTaskQueue& queue = gIdleTaskQueue();
  // Runs until the queue is empty rather than once per task found at the start, so a task demanded
  // by a running one, like the note at the end of HardwareDevicesChanged, is reached as well.
  for (;;) {
    const std::optional<std::int32_t> id = queue.PopIdleTask();
    if (!id) break;
    // A nested run would overwrite the current ID. If task 6 runs inside task 7, the inner pass
    // remembers 7 and puts it back, so the outer task is again the one reported.
    const std::int32_t remembered = queue.DoingIdleTaskID();
    queue.SetDoingIdleTaskID(*id);
    try {
      RunTask(*id);
    } catch (...) {
      // A task that fails is contained here; the next one still runs.
    }
    queue.SetDoingIdleTaskID(remembered);
  }
  VintroHostMIDIManager_Idle();
}

bool CHostApplication::AttachIdleWake(std::function<void()> afterIdle) {
  // Drops an earlier attachment first, so attaching twice leaves one wake with the newer
  // afterIdle.
  DetachIdleWake();
  const bool attached = m_idleWake.Attach(m_loop, std::chrono::milliseconds(16), [this, afterIdle] {
    IdleTimerProc();
    if (afterIdle) afterIdle();
  });
  if (!attached) return false;
  // Both sources of work get the same wake, and only after it was attached; on failure neither is
  // hooked up.
  gIdleTaskQueue().SetWake([this] { m_idleWake.Raise(); });
  if (VintroHostMIDIManager* manager = gMIDIManager()) manager->SetIdleWake([this] { m_idleWake.Raise(); });
  // What was queued before runs now.
  m_idleWake.Raise();
  return true;
}

void CHostApplication::DetachIdleWake() {
  // The sources let go of the wake before it is detached, so that they do not raise one that is no
  // longer on the loop.
  gIdleTaskQueue().SetWake(nullptr);
  if (VintroHostMIDIManager* manager = gMIDIManager()) manager->SetIdleWake(nullptr);
  m_idleWake.Detach();
}

// Numbers without a case are ignored. The window cases rely on m_window, which Start makes.
void CHostApplication::RunTask(int id) {
  switch (id) {
    case kTaskDeviceChangedNote: ::ShowNoteAlert("Device changed"); break;
    case kTaskDeviceInfoError: ::ShowNoteAlert("Device info error"); break;
    case kTaskDeviceListChanged: HardwareDevicesChanged(); break;
    case kTaskMidiSetupChanged: MIDIDeviceChanged(); break;
    case kTaskClockSourceChanged: m_window->FollowDeviceClockSource(); break;
    case kTaskFormatChanged: m_window->FollowDeviceFormat(); break;
    default: break;
  }
}

int CHostApplication::HardwareDevicesChanged() {
  CSettingsWindow& window = *m_window;
  m_catalogue.getAllDevices();
  window.setOutputPopup();
  window.setStreamPopup(0, 0);
  const AudioDeviceID bound = m_engine->getCurrentAudioDeviceID();
  // The catalogue answers a position counted from 1, and 0 for a device it does not list.
  const bool stillThere = bound != 0 && m_catalogue.getAudioIndexByAudioDeviceID(bound) > 0;
  if (stillThere) {
    try {
      window.loadSettings(false);
    } catch (...) {
    }
  } else {
    if (bound != 0) {
      // The device went away: let it go without touching the file, which still names it.
      window.Controls().output.SetValue(1);
      window.outChanged(0, 0);
      try {
        window.setupPressed(false);
      } catch (...) {
      }
    }
    // Nothing bound: the saved settings again, so that a returning saved device is bound.
    try {
      window.loadSettings(false);
      window.setupPressed(false);
    } catch (...) {
    }
  }
  // Queued instead of shown here, so the alert appears as a task of its own after the menus and
  // the binding are settled.
  DemandIdleTask(kTaskDeviceChangedNote);
  return 0;
}

// Rebuilds the MIDI lists while keeping the user's choices: note the chosen entries, read the
// lists anew, find each entry's new item number, then select those in the new menus.
void CHostApplication::MIDIDeviceChanged() {
  CSettingsWindow& window = *m_window;
  if (!window.CheckUpdated()) return;
  // Puts the flag back on every way out, exceptions included. It restores the former value rather
  // than false, so a nested call leaves the outer one's true in place.
  struct Restore {
    bool& flag;
    bool former;
    ~Restore() { flag = former; }
  } restore{m_midiBuilding, m_midiBuilding};
  m_midiBuilding = true;

  // Read before the alert, so time spent in it counts towards the second: after 0.4 s there, the
  // loop waits another 0.6 s.
  const std::uint64_t noted = m_clock.NowMicroseconds();
  ::ShowNoteAlert("MIDI Device changed");
  while (m_clock.NowMicroseconds() - noted < kOneSecond && !m_exited) m_clock.SleepMicroseconds(1000);

  SSettingsControls& c = window.Controls();
  // Copied by value before the lists are released, so the choices do not hang on pointers from the
  // old lists. Controls 0 to 2 are the inputs, 3 is the clock source.
  MidiEntry kept[3];
  bool keptAny[3] = {false, false, false};
  for (int k = 0; k < 3; ++k) {
    if (const MidiEntry* entry = window.EntryOfMidiItem(c.midi[k].Value())) {
      kept[k] = *entry;
      keptAny[k] = true;
    }
  }
  MidiEntry keptClock;
  if (const MidiEntry* entry = window.EntryOfClockItem(c.midi[3].Value())) keptClock = *entry;

  m_lists.releaseMidiEntry();
  m_lists.getMidiEntry(*m_midi);
  auto stillThere = [this](MidiEndpointRef endpoint) {
    for (std::size_t i = 0; i < m_midi->GetNumberOfSources(); ++i) {
      if (m_midi->GetSource(i) == endpoint) return true;
    }
    return false;
  };
  int newItem[3];
  for (int k = 0; k < 3; ++k) {
    // An endpoint that vanished is zeroed, so the lookup cannot go by a stale reference. An input
    // that had no entry gets item 1.
    if (keptAny[k] && !stillThere(kept[k].endpoint)) kept[k].endpoint = 0;
    newItem[k] = keptAny[k] ? m_lists.getMidiIndexByEndpointRef(&kept[k]) : 1;
  }
  if (!stillThere(keptClock.endpoint)) keptClock.endpoint = 0;

  window.setMidiPopup();
  // Comes after setMidiPopup, because the new item numbers count in the rebuilt menus.
  window.SetMidiInputs(newItem);
  window.UpdateClockSourcePopup(keptClock.endpoint);
}

void CHostApplication::InternalAudioStop() {
  // A request within the first second after the device started is ignored: started at 5000000, one
  // at 5400000 does nothing, one at 6000000 stops.
  if (m_clock.NowMicroseconds() - m_engine->GetDeviceStartTime() < kOneSecond) return;
  // The menu and the note change only when stopGraph reports true.
  if (m_engine->stopGraph()) {
    m_menu.SetPlaying(false);
    ::ShowNoteAlert("Device was auto stoped.");
  }
}

std::string CHostApplication::AboutText() const {
  // The effect is built with the host from the same sources; without it the host stands in.
  const std::string core = m_library ? "J7Fx" : "J7FxHost";
  return "Host: J7FxHost version " J7_HOST_VERSION "\nCore: " + core + " version " J7_HOST_VERSION;
}

// Checks the library, engine and window before using them, so it also answers when they were not
// made.
std::vector<std::string> CHostApplication::Describe() const {
  std::vector<std::string> lines;
  lines.push_back("Component: " + (m_library ? m_library->Path() : std::string("none")));
  const AudioDeviceID device = m_engine ? m_engine->getCurrentAudioDeviceID() : 0;
  // Turns the position counted from 1 into an index from 0: 3 becomes 2, while 0 becomes -1 and
  // takes the branch without a device.
  const int index = device ? m_catalogue.getAudioIndexByAudioDeviceID(device) - 1 : -1;  // 0: not listed
  if (index < 0) {
    const std::string missing = m_window ? m_window->MissingSavedDevice() : std::string();
    lines.push_back(missing.empty() ? "no audio device"
                                    : "no audio device: the saved device \"" + missing + "\" was not found");
  } else {
    std::string name;
    m_catalogue.GetDeviceName(index, name);
    lines.push_back("Audio device: " + name + " (" + FormatName(*m_engine->getCurrentFormat()) + ", " +
                    std::to_string(m_window->CurrentBufferFrameSize()) + " frames)");
  }
  std::string inputs;
  for (int k = 0; k < 3; ++k) {
    const MidiEntry entry = m_attachments.GetCurrentMIDISource(k);
    // Endpoint 0 marks an input with nothing attached, which is left out of the list.
    if (entry.endpoint == 0) continue;
    std::optional<std::string> endpointName, deviceName;
    m_lists.getMidiNamesByUniqueID(&entry, &endpointName, &deviceName);
    inputs += (inputs.empty() ? "" : ", ") + endpointName.value_or("?");
  }
  lines.push_back("MIDI inputs: " + (inputs.empty() ? std::string("none") : inputs));
  return lines;
}

// The leading :: picks the free function; without it the method would call itself. DemandIdleTask
// below depends on the same.
void CHostApplication::ShowErrorAlert(const std::string& key, const std::string& secondMessage) {
  ::ShowErrorAlert(key, secondMessage);
}

void CHostApplication::RecoverSettings() {
  // Without a file the defaults stand in, and are applied too.
  m_window->recoverAfterCancel();
  // A set-up that throws is contained here, so it does not reach the engine through this hook.
  try {
    m_window->setupPressed(false);
  } catch (...) {
  }
}

void CHostApplication::SetFrameSizeControlByFrameSizeValue(AudioDeviceID device,
                                                           const AudioStreamBasicDescription& format,
                                                           std::uint32_t frames) {
  m_window->SetFrameSizeControlByFrameSizeValue(device, format, frames);
}

void CHostApplication::DemandIdleTask(int task) { ::DemandIdleTask(task); }

// The host's commands, its deferred tasks (also nested inside an open alert), device and MIDI
// set-up changes that keep the saved choices, and the automatic stop.

#include "HostRig.h"

#include "host/VintroHostMIDIManager.h"
#include "host/VintroHostMIDIManagerEntry.h"
#include "host/app/SettingsRecord.h"

#include <chrono>
#include <thread>

namespace {

// Records alerts; while one is open, runs what the test asks, as the alert's modal loop lets the
// idle timer fire.
class CNestingAlertView : public IHfcAlertView {
public:
  // Takes the place of the current view and remembers it for the destructor. Views replaced in
  // this way nest, so this one has to be destroyed before the view it replaced; declaring it after
  // the rig does that.
  CNestingAlertView() : m_previous(HfcSetAlertView(this)) {}
  ~CNestingAlertView() override { HfcSetAlertView(m_previous); }
  int RunAlert(const tagHfcAlert& alert) override {
    // The id of the running task is noted with the text, so a test can tell which task raised the
    // alert: task 2 gives "Device changed@2".
    shown.push_back(alert.text + "@" + std::to_string(gIdleTaskQueue().DoingIdleTaskID()));
    if (whileOpen) {
      // The callback is taken out before it runs, because it can raise another alert that enters
      // this method again; left in place, it would start itself over and over.
      auto run = std::move(whileOpen);
      run();
    }
    return 1;
  }
  std::vector<std::string> shown;
  std::function<void()> whileOpen;

private:
  IHfcAlertView* m_previous;
};

}  // namespace

// Walks through the command states in order: no device, device running, stopped, started again,
// then locked and unlocked. Each part builds on the state the part before it left, so they cannot
// be reordered freely.
TEST(HostCommands, OnlyMenuProcessEventsAct) {
  HostRig rig;
  rig.audio->AddDevice(DeskCard());
  ASSERT_EQ(rig.Start(), 0);
  // Without a settings file the window opens at start-up, so it is hidden to make its later
  // appearance the work of the command.
  rig.Window().Hide();
  EXPECT_FALSE(rig.app->Command(kCmdPreferences, 1, false)) << "a key or button, not a menu";
  EXPECT_FALSE(rig.app->Command(kCmdPreferences, 2, true)) << "update status";
  EXPECT_FALSE(rig.Window().IsVisible());
  EXPECT_TRUE(rig.app->Command(kCmdPreferences, 1, true));
  EXPECT_TRUE(rig.Window().IsVisible());

  // True says that the command was handled, not that it succeeded: with no device the engine stays
  // silent and an alert tells so.
  EXPECT_TRUE(rig.app->Command(kCmdPlay, 1, true));
  EXPECT_EQ(rig.AlertTexts(), std::vector<std::string>{"Can not play Audio"});
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdPlay)) << "the menu stays as it was";

  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  // Applying the chosen device also starts it, which gives the Stop command below something to
  // stop.
  rig.Window().ControlHit({kCtlSetup, 0});
  ASSERT_TRUE(rig.app->Engine().IsPlaying());
  EXPECT_TRUE(rig.app->Command(kCmdStop, 1, true));
  EXPECT_FALSE(rig.app->Engine().IsPlaying());
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdPlay));
  EXPECT_FALSE(rig.app->Menu().IsEnabled(kCmdStop));
  EXPECT_TRUE(rig.app->Command(kCmdPlay, 1, true));
  EXPECT_TRUE(rig.app->Engine().IsPlaying());
  EXPECT_FALSE(rig.app->Menu().IsEnabled(kCmdPlay));

  EXPECT_TRUE(rig.app->Command(kCmdLock, 1, true));
  EXPECT_FALSE(rig.app->Menu().IsEnabled(kCmdLock));
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdUnlock));
  EXPECT_TRUE(rig.app->Command(kCmdUnlock, 1, true));
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdLock));
  // A command the host does not know is reported as not handled.
  EXPECT_FALSE(rig.app->Command('xxxx', 1, true));
}

TEST(HostCommands, AboutNamesHostAndCore) {
  HostRig rig;
  ASSERT_EQ(rig.Start(), 0);
  // Both lines are compared with the same build macro, so host and core have to show one version.
  EXPECT_EQ(rig.app->AboutText(), "Host: J7FxHost version " J7_HOST_VERSION "\nCore: J7Fx version " J7_HOST_VERSION);
}

TEST(HostTasks, ADemandIsRunOnceAndAnOpenAlertLetsLaterTasksRunInsideIt) {
  HostRig rig;
  ASSERT_EQ(rig.Start(), 0);
  // Declared after the start, so it replaces the rig's recording view for the rest of the test.
  CNestingAlertView view;
  DemandIdleTask(CHostApplication::kTaskDeviceListChanged);
  // The same task demanded twice before the idle runs; the list of alerts below shows that this
  // leads to a single note.
  DemandIdleTask(CHostApplication::kTaskDeviceListChanged);
  // While the first "Device changed" note is open the device list changes again: the nested
  // drain runs task 6, whose note is accepted since the running id is then 6.
  view.whileOpen = [&] {
    DemandIdleTask(CHostApplication::kTaskDeviceChangedNote);  // refused: task 2 is running
    DemandIdleTask(CHostApplication::kTaskDeviceListChanged);
    rig.app->IdleTimerProc();
  };
  rig.app->IdleTimerProc();
  // One note comes from the doubled demand and one from the change made while the first was open.
  // The demand refused inside the alert adds no third.
  EXPECT_EQ(view.shown, (std::vector<std::string>{"Device changed@2", "Device changed@2"}));
  // The nested drain ended inside the outer one, and still the running id is back at 0, so later
  // demands are not mistaken for ones made by a running task.
  EXPECT_EQ(gIdleTaskQueue().DoingIdleTaskID(), 0);
  EXPECT_FALSE(gIdleTaskQueue().PopIdleTask());
}

// The idle runs when there is work for it and the loop sleeps otherwise: no timer is due, and a task demanded or a
// controller request queued on another thread wakes it.
TEST(HostTasks, TheIdleSleepsUntilATaskOrAControllerRequestWakesIt) {
  // The run count goes up by one at each stage: 1 for attaching, 2 for a task from another thread,
  // 3 for a controller request, and still 3 after detaching.
  HostRig rig;
  ASSERT_EQ(rig.Start(), 0);
  int runs = 0;
  // Passes of the loop until the idle has run that often; the bound only guards against a hang.
  const auto runUntil = [&](int count) {
    // Measured on the real clock, since the rig's fake one moves only when told to or by its
    // sleeps. A wake ends the wait of up to 100 ms early.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (runs < count && std::chrono::steady_clock::now() < end) rig.loop.RunOnce(std::chrono::milliseconds(100));
    return runs >= count;
  };
  ASSERT_TRUE(rig.app->AttachIdleWake([&] { ++runs; }));
  ASSERT_TRUE(runUntil(1)) << "the idle did not run once as it was attached";
  // Work left from the attaching is finished first, or the two checks for a quiet loop could fail
  // on it.
  rig.loop.RunUntilIdle();
  EXPECT_FALSE(rig.loop.NextTimerDue()) << "nothing to do, yet a timer would wake the loop";
  EXPECT_FALSE(rig.loop.RunOnce()) << "nothing to do, yet the loop ran something";

  // The thread has ended before the loop is looked at again, so the wake has to be kept until
  // then; one that only interrupted a sleep in progress would be lost.
  std::thread([] { DemandIdleTask(CHostApplication::kTaskDeviceInfoError); }).join();
  ASSERT_TRUE(runUntil(2)) << "a demanded task did not wake the idle";
  EXPECT_EQ(rig.AlertTexts(), std::vector<std::string>{"Device info error"});

  VintroHostMIDIManager* manager = gMIDIManager();
  ASSERT_NE(manager, nullptr);
  // This request does not pass through DemandIdleTask, so it tests a second way to wake the idle.
  std::thread([manager] { manager->SetCombiMIDIChannel_vintrovstinterface1(3); }).join();
  EXPECT_TRUE(runUntil(3)) << "a controller request did not wake the idle";

  rig.app->DetachIdleWake();
  // With the wake detached this demand does not call the idle function. Anything left in the
  // shared queue is cleared by the constructor of the next rig.
  DemandIdleTask(CHostApplication::kTaskDeviceInfoError);
  rig.loop.RunUntilIdle();
  EXPECT_EQ(runs, 3) << "the idle ran after it was detached";
}

TEST(HostTasks, ADeviceListChangeNeverSavesAndBindsAReturningSavedDevice) {
  HostRig rig;
  rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  const AudioDeviceID first = rig.audio->AddDevice(DeskCard());
  ASSERT_EQ(rig.Start(), 0);
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  rig.Controls().midi[0].SetValue(2);
  rig.Window().ControlHit({kCtlMidi, 0});
  rig.Window().ControlHit({kCtlOk, 0});
  const std::vector<std::uint8_t> saved = rig.FileBytes();
  ASSERT_EQ(DecodeSettingsRecord(saved).record.deviceName, "Desk Card");

  // The device is unplugged: it is let go, the file still names it.
  (void)first;
  // The first application goes before the second is started, since both would serve the one idle
  // queue of the process.
  rig.Stop();
  // A second rig has its own folder and its own simulated systems, so only the saved bytes carry
  // over.
  HostRig later;  // a machine where the card is not plugged in yet
  later.WriteFile(saved);
  later.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  ASSERT_EQ(later.Start(), 0);
  EXPECT_EQ(later.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_EQ(later.Controls().midi[0].Value(), 2) << "the MIDI choice was kept without a device";
  // This card has the same formats as the saved one and differs only in name, so the name must be
  // what keeps it from being bound.
  later.audio->AddDevice(DeskCard("Other Card"));
  DemandIdleTask(CHostApplication::kTaskDeviceListChanged);
  later.Idle();
  EXPECT_EQ(later.app->Engine().getCurrentAudioDeviceID(), 0u);
  EXPECT_EQ(later.FileBytes(), saved) << "another device plugged in saves nothing";
  later.audio->AddDevice(DeskCard("Desk Card"));
  DemandIdleTask(CHostApplication::kTaskDeviceListChanged);
  later.Idle();
  EXPECT_NE(later.app->Engine().getCurrentAudioDeviceID(), 0u) << "the saved device is bound again";
  EXPECT_TRUE(later.app->Engine().IsPlaying());
  EXPECT_EQ(later.FileBytes(), saved);
  // Each change of the list brings its note, whether or not a device was bound by it.
  EXPECT_EQ(later.AlertTexts(), (std::vector<std::string>{"Device changed", "Device changed"}));
}

// OK without an audio device still saves: the device name is written empty, and the MIDI choice is
// stored by its names.
TEST(HostTasks, MidiWrittenWithoutADevice) {
  HostRig rig;
  rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  ASSERT_EQ(rig.Start(), 0);
  rig.Controls().midi[0].SetValue(2);
  rig.Window().ControlHit({kCtlMidi, 0});
  rig.Window().ControlHit({kCtlOk, 0});
  const SSettingsReadResult read = DecodeSettingsRecord(rig.FileBytes());
  EXPECT_TRUE(read.record.deviceName.empty());
  EXPECT_EQ(read.record.midi[0].endpointName, "Keys Out");
  EXPECT_EQ(read.record.midi[0].deviceName, "Keys");
}

TEST(HostTasks, AMidiSetUpChangeKeepsTheChosenSources) {
  HostRig rig;
  const MidiEndpointRef keys = rig.midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  ASSERT_EQ(rig.Start(), 0);
  rig.Controls().midi[1].SetValue(2);
  rig.Window().ControlHit({kCtlMidi, 1});
  // Menu 3 selects the clock source and is read back with EntryOfClockItem. It gets no ControlHit,
  // so the rebuild has to keep what the control shows.
  rig.Controls().midi[3].SetValue(2);
  rig.midi->AddSource({"Maker", "Aaa", "Aaa", "Aaa Out", true});
  // Delivers the virtual system's change notice; Idle then passes it through the loop and runs the
  // task that rebuilds the menus.
  rig.midi->Flush();
  rig.Idle();
  EXPECT_EQ(rig.AlertTexts(), std::vector<std::string>{"MIDI Device changed"});
  // The item for no source, then Keys and Aaa.
  ASSERT_EQ(rig.Controls().midi[1].ItemCount(), 3);
  const MidiEntry* chosen = rig.Window().EntryOfMidiItem(rig.Controls().midi[1].Value());
  ASSERT_NE(chosen, nullptr);
  // The endpoint is compared and not the item number, since a new source may move the others in
  // the menu.
  EXPECT_EQ(chosen->endpoint, keys);
  // The rebuild also has to renew the exclusion between inputs: what input 1 holds stays disabled
  // in the menu of input 0.
  EXPECT_FALSE(rig.Controls().midi[0].IsItemEnabled(rig.Controls().midi[1].Value()));
  const MidiEntry* clock = rig.Window().EntryOfClockItem(rig.Controls().midi[3].Value());
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->endpoint, keys);
  EXPECT_FALSE(rig.app->MidiBuilding());

  rig.Idle();
  EXPECT_EQ(rig.AlertTexts().size(), 1u) << "nothing changed since";
}

// The start time is what protects a fresh start: a stop asked for at once is ignored without a
// note, and the same call acts after one second of the fake clock, so the test does not wait.
TEST(HostTasks, TheAutomaticStopWaitsOneSecondAfterAStart) {
  HostRig rig;
  rig.audio->AddDevice(DeskCard());
  ASSERT_EQ(rig.Start(), 0);
  rig.Controls().output.SetValue(2);
  rig.Window().ControlHit({kCtlOutput, 0});
  rig.Window().ControlHit({kCtlSetup, 0});
  ASSERT_TRUE(rig.app->Engine().IsPlaying());
  rig.app->InternalAudioStop();
  EXPECT_TRUE(rig.app->Engine().IsPlaying());
  EXPECT_TRUE(rig.AlertTexts().empty());
  rig.clock.AdvanceMicroseconds(1'000'000);
  rig.app->InternalAudioStop();
  EXPECT_FALSE(rig.app->Engine().IsPlaying());
  EXPECT_TRUE(rig.app->Menu().IsEnabled(kCmdPlay));
  EXPECT_EQ(rig.AlertTexts(), std::vector<std::string>{"Device was auto stoped."});
  // The engine is already stopped, so a repeated call must not raise a second note.
  rig.app->InternalAudioStop();
  EXPECT_EQ(rig.AlertTexts().size(), 1u) << "stops once";
}

// The host's windows on the window system of the environment (headless, or X11 with XTest under
// Xvfb): screenshots of the edit window with its menu bar and of the settings panes; a device
// chosen from the pop-up and OK writes the settings file; closing the edit window ends the run
// with status 0; a quit signal while an alert is open ends the whole run.

#include <unistd.h>

#include <filesystem>
#include <map>

#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcMenuBar.h"
#include "gui/menus/CHfcPopupMenuWindow.h"
#include "gui/menus/IHfcPopupMenuPresenter.h"
#include "gui/menus/ModalScript.h"
#include "host/app/HostEditWindow.h"
#include "host/app/HostWindows.h"
#include "host/app/SettingsRecord.h"
#include "host/app/SettingsWindowView.h"
#include "host/IdleTaskQueue.h"
#include "host/audio/HostAudioFakes.h"
#include "platform/audio/SimulatedAudioSystem.h"
#include "platform/midi/VirtualMidiSystem.h"

namespace {

// Runs the real windows on simulated devices. The base class supplies the loop and the driver that
// clicks, types and takes pictures. A test builds the application, then its windows, and describes
// the user's actions as a script whose steps run from the same loop as the host, so the steps go
// on while Run blocks.
class HostWindows : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // Without a driver nothing below is set up. TearDown asks the same question, so it restores
    // the presenter and removes the folder only if they were set.
    if (!m_driver) return;
    // Pop-up menus go through the fixture's own presenter, so that a test can ask which menu is
    // open and where.
    m_previous = HfcSetPopupMenuPresenter(&m_presenter);
    char pattern[] = "/tmp/j7hostwinXXXXXX";
    m_dir = mkdtemp(pattern);
    SSimulatedAudioDevice card;
    card.name = "Desk Card";
    card.inputBuffers = {2};
    AudioStreamBasicDescription f = PcmFormat(48000, 32, true);
    f.mChannelsPerFrame = 2;
    f.mBytesPerFrame = f.mBytesPerPacket = 8;
    card.outputFormats = {{f}};
    m_audio->AddDevice(card);
    m_midi->AddSource({"Maker", "Keys", "Keys", "Keys Out", true});
  }
  void TearDown() override {
    if (m_driver) {
      HfcSetPopupMenuPresenter(m_previous);
      std::filesystem::remove_all(m_dir);
    }
    // The base class is taken down last, after the presenter was given back and the folder
    // removed.
    ModalWindowTest::TearDown();
  }
  SHostEnvironment Environment() {
    SHostEnvironment env;
    env.audio = m_audio;
    env.midi = m_midi;
    env.componentFolders = {J7_TEST_COMPONENT_DIR};
    env.component = {'aumf', 'Test', 'VELD'};
    env.componentFile = "J7TestComponent.so";
    env.settingsPath = m_dir + "/J7FxHost/VELD J7 Fx Preferences";
    env.clock = &m_clock;
    env.display = true;
    return env;
  }
  bool OnScreen(CHfcWindow* window) {
    // Accepts a null window and one without a system window, since script conditions are asked
    // repeatedly, perhaps before a window is made.
    return window && window->GetSystemWindow() && window->GetSystemWindow()->IsOnScreen();
  }
  // The centre of a rectangle of a window, on the screen.
  tagHfcPoint Centre(CHfcWindow* window, const tagHfcRect& r) {
    // The centre is worked out in the window's coordinates and then converted in place, because
    // the driver clicks at screen positions.
    tagHfcPoint p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    window->GetSystemWindow()->LocalToScreen(&p);
    return p;
  }
  void Shot(CHfcWindow* window, const std::string& name) {
    SaveScreenshot(*m_driver, window->GetSystemWindow(), window->GetWidth(), window->GetHeight(), name);
  }
  // Opens an alert (null: the start-up's own note does), and once it is on the screen delivers
  // a quit signal through the descriptor the host watches: the run must end without an answer.
  void QuitWhileAnAlertIsOpen(SHostEnvironment env, const char* shot, std::function<void()> openAlert) {
    int signalPipe[2];
    // The pipe takes the place of the signal descriptor: the host watches the read end, and the
    // test writes to the other.
    ASSERT_EQ(pipe(signalPipe), 0);
    CHostApplication app(m_loop, env);
    CHostWindows windows(app, m_loop);
    windows.WatchQuitSignals(signalPipe[0]);
    ModalScript script(m_loop, *m_driver);
    // Posted to the loop and not called from the step: an open alert does not return until it
    // ends, and the step has to return for the script to go on.
    if (openAlert) script.Then([&] { m_loop.Post(openAlert); });
    // Then takes the action first and the condition second; the action waits until the condition
    // holds. Here that means an alert that is on the screen and painted, so the picture is not
    // blank.
    script.Then(
        [&] {
          IHfcSystemWindow* alert = windows.OpenAlertWindow();
          tagHfcRect r{0, 0, 0, 0};
          alert->GetScreenRect(&r);
          SaveScreenshot(*m_driver, alert, r.right - r.left, r.bottom - r.top, shot);
          // What the signal descriptor delivers for one signal.
          const std::vector<char> signal(128, 0);
          ASSERT_EQ(write(signalPipe[1], signal.data(), signal.size()), ssize_t(signal.size()));
        },
        [&] {
          IHfcSystemWindow* alert = windows.OpenAlertWindow();
          return alert && alert->IsOnScreen() && ShowsPainted(*m_driver, alert);
        });
    // Only when the run outlived the quit: the script gave up, and this ends the test.
    const RunLoop::TimerId guard = m_loop.AddTimer(std::chrono::milliseconds(50), [&] {
      if (script.TimedOut()) windows.Quit();
    });
    // The script starts before the windows do, because the start-up note can open inside Start and
    // would block there with nothing to send the signal.
    script.Start();
    // A quit during the start-up note is no failure: Start still returns 0, and Run after it has
    // to return 0 as well.
    EXPECT_EQ(windows.Start(), 0);
    EXPECT_EQ(windows.Run(-1), 0);
    script.Stop();
    m_loop.RemoveTimer(guard);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut()) << "the run went on after the quit signal";
    close(signalPipe[0]);
    close(signalPipe[1]);
  }
  // Being on the screen is not enough: a click sent before the menu holds the input could go to
  // the window beneath it.
  bool MenuShown() {
    IHfcSystemWindow* window = m_presenter.GetOpenWindow(0);
    return window && window->IsOnScreen() && m_presenter.IsHoldingInput();
  }

  std::string m_dir;
  CFakeHostClock m_clock;
  std::shared_ptr<CSimulatedAudioSystem> m_audio = std::make_shared<CSimulatedAudioSystem>();
  std::shared_ptr<CVirtualMidiSystem> m_midi = std::make_shared<CVirtualMidiSystem>();
  CHfcPopupMenuWindow m_presenter;
  IHfcPopupMenuPresenter* m_previous = nullptr;
};

}  // namespace

// Goes the whole way a user would: tabs, pop-up, OK, then the close of the edit window. Each step
// waits for the visible result of the one before, so the test depends on no fixed delays. The file
// is checked after the run has ended.
TEST_F(HostWindows, ADeviceChosenWithOkIsSavedAndClosingTheEditWindowEndsTheRun) {
  if (!m_driver) return;
  CHostApplication app(m_loop, Environment());
  CHostWindows windows(app, m_loop);
  ASSERT_EQ(windows.Start(), 0);
  CHostEditWindow* edit = windows.EditWindow();
  CSettingsWindowView* settings = windows.SettingsView();
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(edit->HasUnitView()) << "the test component has no view: the generic panel shows";
  EXPECT_TRUE(app.SettingsWindow().IsVisible()) << "no settings file yet";

  ModalScript script(m_loop, *m_driver);
  // The rectangle is asked for when the step runs and not when the script is written, since the
  // pane in front changes on the way.
  auto clickControl = [&](SControlId id) {
    tagHfcRect r;
    ASSERT_TRUE(settings->ControlRect(id, &r));
    const tagHfcPoint p = Centre(settings, r);
    script.Click(p.x, p.y);
  };
  auto clickTab = [&](int pane) {
    tagHfcRect r;
    settings->TabRect(pane, &r);
    const tagHfcPoint p = Centre(settings, r);
    script.Click(p.x, p.y);
  };
  // Waits for both windows, as the steps that follow click in the settings window.
  script.Then([&] { Shot(edit, "host_edit_window"); }, [&] { return OnScreen(edit) && OnScreen(settings); });
  script.Then([&] { clickTab(2); });
  // The condition reads the tab from the controls, so the picture is taken only after the click
  // has taken effect.
  script.Then([&] { Shot(settings, "host_settings_midi"); }, [&] { return app.SettingsWindow().Controls().tab == 2; });
  script.Then([&] { clickTab(3); });
  script.Then([&] { Shot(settings, "host_settings_options"); },
              [&] { return app.SettingsWindow().Controls().tab == 3; });
  script.Then([&] { clickTab(1); });
  // The output menu is on pane 1, so the script has to come back from the options before it can
  // click there.
  script.Then([&] { clickControl({kCtlOutput, 0}); }, [&] { return app.SettingsWindow().Controls().tab == 1; });
  script.Then(
      [&] {
        tagHfcRect menu{0, 0, 0, 0};
        m_presenter.GetOpenWindow(0)->GetScreenRect(&menu);
        // Item 2, the device, below " -- ".
        const int y = menu.top + CHfcPopupMenuWindow::kBorder + CHfcPopupMenuWindow::ItemHeight() * 3 / 2;
        // The second item begins one item height below the border, so its middle is one and a half
        // heights down: with a height of 20 that is 30.
        script.Click(menu.left + 20, y);
      },
      [&] { return MenuShown(); });
  // The menu has to be gone as well as the value set, or the pop-up would still cover part of the
  // picture.
  script.Then([&] { Shot(settings, "host_settings_audio"); },
              [&] { return !MenuShown() && app.SettingsWindow().Controls().output.Value() == 2; });
  script.Then([&] { clickControl({kCtlOk, 0}); });
  // The edit window is closed only once the settings file exists; closing it sooner could end the
  // run before OK was handled.
  script.Then([&] { m_driver->Close(edit->GetSystemWindow()); },
              [&] { return std::filesystem::exists(Environment().settingsPath); });
  script.Start();
  EXPECT_EQ(windows.Run(-1), 0);
  script.Stop();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(script.TimedOut());

  // Read from the disk and decoded, so the check covers what a later start would find and not what
  // the controls hold.
  std::ifstream in(Environment().settingsPath, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  const SSettingsReadResult read = DecodeSettingsRecord(bytes);
  EXPECT_TRUE(read.problem.empty());
  EXPECT_EQ(read.record.deviceName, "Desk Card");
  EXPECT_FALSE(app.SettingsWindow().IsVisible()) << "OK closes the settings window";
}

TEST_F(HostWindows, LockingRemakesTheViewAndTheMenuFollows) {
  if (!m_driver) return;
  CHostApplication app(m_loop, Environment());
  CHostWindows windows(app, m_loop);
  ASSERT_EQ(windows.Start(), 0);
  EXPECT_TRUE(app.Command(kCmdLock, 1, true));
  EXPECT_TRUE(windows.EditWindow()->IsLocked());
  // Fetched after the lock command, so that the menus reflect the state it left.
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  ASSERT_TRUE(menus);
  // Both start with the value the test does not want, so an item missing from every menu fails the
  // checks below.
  bool lockEnabled = true, unlockEnabled = false;
  for (const auto& menu : *menus) {
    for (int i = 0; i < menu->GetItems().GetNumItems(); ++i) {
      // The menu keeps ids as signed numbers while the commands are unsigned four-character codes,
      // hence the cast before comparing.
      if (std::uint32_t(menu->GetItems().GetItemId(i)) == kCmdLock) lockEnabled = menu->GetItems().IsItemEnabled(i);
      if (std::uint32_t(menu->GetItems().GetItemId(i)) == kCmdUnlock) unlockEnabled = menu->GetItems().IsItemEnabled(i);
    }
  }
  EXPECT_FALSE(lockEnabled);
  EXPECT_TRUE(unlockEnabled);
  EXPECT_TRUE(app.Command(kCmdUnlock, 1, true));
  EXPECT_FALSE(windows.EditWindow()->IsLocked());
}

TEST_F(HostWindows, MenuItemsShowTheirKeysAndCtrlCommaInTheEditWindowOpensTheSettings) {
  if (!m_driver) return;
  CHostApplication app(m_loop, Environment());
  CHostWindows windows(app, m_loop);
  ASSERT_EQ(windows.Start(), 0);
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  ASSERT_TRUE(menus);
  // Collects every item that has a key, so the comparison with the full map also fails if another
  // item gains one.
  std::map<std::uint32_t, char> keys;
  for (const auto& menu : *menus) {
    for (int i = 0; i < menu->GetItems().GetNumItems(); ++i) {
      const tagHfcPopupMenuItem* item = menu->GetItems().GetItem(i);
      if (item->key) keys[std::uint32_t(item->commandId)] = item->key;
    }
  }
  EXPECT_EQ(keys, (std::map<std::uint32_t, char>{{kCmdPreferences, ','}, {kCmdQuit, 'q'}, {kCmdBankOpen, 'o'}}));

  // The window opened at start-up for want of a settings file. It is hidden here so that only the
  // shortcut can bring it back.
  app.SettingsWindow().Hide();
  CHostEditWindow* edit = windows.EditWindow();
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        int left = 0, right = 0;
        // Gives the left and right edges of the first title; the click goes midway between them
        // and halfway down the bar.
        ASSERT_TRUE(edit->MenuBar().GetTitleExtent(0, &left, &right));
        tagHfcPoint p{(left + right) / 2, CHfcMenuBarLayer::kHeight / 2};
        edit->GetSystemWindow()->LocalToScreen(&p);
        script.Click(p.x, p.y);
      },
      [&] { return OnScreen(edit); });
  script.Then(
      [&] {
        IHfcSystemWindow* menu = m_presenter.GetOpenWindow(0);
        tagHfcRect r{0, 0, 0, 0};
        menu->GetScreenRect(&r);
        SaveScreenshot(*m_driver, menu, r.right - r.left, r.bottom - r.top, "host_menu_keys");
        // Escape closes the menu, which the next step waits for, so that the menu no longer holds
        // the input when the shortcut is typed.
        script.Stroke(XK_Escape);
      },
      [&] { return MenuShown(); });
  // Focus is asked for here and checked by the next step's condition, because the window system
  // may grant it later; keys typed before that could go elsewhere.
  script.Then([&] { edit->GetSystemWindow()->SetInputFocus(); }, [&] { return !MenuShown(); });
  script.Then(
      [&] {
        EXPECT_FALSE(app.SettingsWindow().IsVisible());
        // Control is held only around the comma and then released, so it does not change later key
        // strokes.
        m_driver->Key(XK_Control_L, true);
        script.Stroke(XK_comma);
        m_driver->Key(XK_Control_L, false);
      },
      [&] { return edit->GetSystemWindow()->HasInputFocus(); });
  // The quit waits until the settings are visible, so a script that finishes also proves that the
  // shortcut worked.
  script.Then([&] { windows.Quit(); }, [&] { return app.SettingsWindow().IsVisible(); });
  // Only when the settings never came: the script gave up, and this ends the test.
  const RunLoop::TimerId guard = m_loop.AddTimer(std::chrono::milliseconds(50), [&] {
    if (script.TimedOut()) windows.Quit();
  });
  script.Start();
  EXPECT_EQ(windows.Run(-1), 0);
  script.Stop();
  m_loop.RemoveTimer(guard);
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(script.TimedOut()) << "Ctrl+, did not open the settings";
}

TEST_F(HostWindows, AQuitSignalWhileTheStartUpNoteIsOpenEndsTheRun) {
  if (!m_driver) return;
  SHostEnvironment env = Environment();
  env.midi = nullptr;  // no sequencer: the start-up tells so in a note
  // A change reported before the windows exist waits for them: it does not run inside the note.
  DemandIdleTask(CHostApplication::kTaskMidiSetupChanged);
  // No function to open an alert is passed, so the script's first step already waits for the note
  // that start-up raises by itself.
  QuitWhileAnAlertIsOpen(env, "host_quit_during_startup_note", nullptr);
}

TEST_F(HostWindows, AQuitSignalWhileAboutIsOpenEndsTheRun) {
  if (!m_driver) return;
  QuitWhileAnAlertIsOpen(Environment(), "host_quit_during_about", [] {
    // As the menu item does.
    ASSERT_TRUE(CHfcAppBase::sm_pInstance);
    tagHfcAppEvent about{};
    about.command = kCmdAbout;
    // Needed for the command to act: the host ignores one that does not come from a menu.
    about.fromMenu = true;
    CHfcAppBase::sm_pInstance->OnMacEventCommand(about, kHfcEventCommandProcess);
  });
}

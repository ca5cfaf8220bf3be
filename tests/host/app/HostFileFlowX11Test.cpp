// The File menu's bank commands on the shipped effect in the host's edit window, on an X server:
// Save Bank As... and Open Bank... run the editor's own Save and Load dialogs; a bank saved
// through the menu and loaded back saves again byte for byte; Cancel writes and loads nothing; a
// command given while another dialog runs waits for its end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/ModalScript.h"
#include "host/app/HostEditWindow.h"
#include "host/app/HostWindows.h"
#include "host/audio/HostAudioFakes.h"
#include "platform/audio/SimulatedAudioSystem.h"
#include "platform/midi/VirtualMidiSystem.h"

// Xlib's macros last: they clash with names above.
#include <X11/keysym.h>

#include "X11TopLevel.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The effect's dialogs are windows of its own X connection: found by their title on the screen.
class DialogFinder {
public:
  DialogFinder() : m_display(XOpenDisplay(nullptr)) {}
  ~DialogFinder() {
    if (m_display) XCloseDisplay(m_display);
  }
  bool Shown(const char* title) { return FindTopLevel(m_display, title) != 0; }

private:
  Display* m_display;
};

class HostFileFlow : public ModalWindowTest {
protected:
  void SetUp() override {
    const char* backend = std::getenv("J7_WINDOW_BACKEND");
    if (!backend || std::string(backend) != "x11") GTEST_SKIP() << "the effect's editor needs an X server";
    ModalWindowTest::SetUp();
    if (!m_driver) return;
    char pattern[] = "/tmp/j7hostfileXXXXXX";
    m_dir = mkdtemp(pattern);
    fs::create_directories(m_dir / "home");
    // The dialogs start in the home folder; the effect's preferences stay in the test's own.
    setenv("HOME", (m_dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    // The effect allows one instance per runtime folder: one of the test's own, whatever else runs beside it (another
    // run of the suite on the same build included).
    fs::create_directories(m_dir / "runtime");
    setenv("XDG_RUNTIME_DIR", (m_dir / "runtime").c_str(), 1);
    unsetenv("J7_MIDI_SOCKET");
  }
  void TearDown() override {
    if (m_driver) fs::remove_all(m_dir);
    ModalWindowTest::TearDown();
  }
  SHostEnvironment Environment() {
    SHostEnvironment env;
    env.audio = std::make_shared<CSimulatedAudioSystem>();
    env.midi = std::make_shared<CVirtualMidiSystem>();
    env.componentFolders = {J7_PLUGIN_DIR};
    env.settingsPath = (m_dir / "config/J7FxHost/VELD J7 Fx Preferences").string();
    env.clock = &m_clock;
    env.display = true;
    return env;
  }
  // As the File menu's item does.
  static void Command(std::uint32_t command) {
    tagHfcAppEvent event{};
    event.command = command;
    event.fromMenu = true;
    CHfcAppBase::sm_pInstance->OnMacEventCommand(event, kHfcEventCommandProcess);
  }

  // Runs the host with the script until the script quits it (or, timed out, the guard does).
  void RunToTheEnd(CHostWindows& windows, ModalScript& script) {
    const RunLoop::TimerId guard = m_loop.AddTimer(std::chrono::milliseconds(50), [&] {
      if (script.TimedOut()) windows.Quit();
    });
    script.Start();
    EXPECT_EQ(windows.Run(-1), 0);
    script.Stop();
    m_loop.RemoveTimer(guard);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut());
  }

  fs::path m_dir;
  CFakeHostClock m_clock;
};

}  // namespace

TEST_F(HostFileFlow, ABankSavedThroughTheMenuLoadsBackAndCancelChangesNothing) {
  if (!m_driver) return;
  CHostApplication app(m_loop, Environment());
  CHostWindows windows(app, m_loop);
  ASSERT_EQ(windows.Start(), 0);
  ASSERT_TRUE(windows.EditWindow()->HasUnitView()) << "the effect's editor shows";
  const fs::path home = m_dir / "home";
  const fs::path bank = home / "Untitled.J7all";
  std::vector<char> saved;
  DialogFinder dialogs;

  ModalScript script(m_loop, *m_driver);
  auto menu = [&](std::uint32_t command) { m_loop.Post([command] { Command(command); }); };
  auto press = [&](unsigned long key) {
    m_driver->Key(key, true);
    m_driver->Key(key, false);
  };
  auto nothingIn = [&](const fs::path& folder) { return fs::is_empty(folder); };
  // Cancel in the save dialog writes nothing.
  script.Then([&] { menu(kCmdBankSaveAs); });
  script.Then([&] { press(XK_Escape); }, [&] { return dialogs.Shown("Save"); });
  // Save: the dialog proposes the all-data type and a new name in the home folder.
  script.Then([&] { menu(kCmdBankSaveAs); }, [&] { return !dialogs.Shown("Save"); });
  script.Then(
      [&] {
        EXPECT_TRUE(nothingIn(home)) << "Cancel wrote a file";
        SaveScreenshot(*m_driver, windows.EditWindow()->GetSystemWindow(), windows.EditWindow()->GetWidth(),
                       windows.EditWindow()->GetHeight(), "host_file_menu_save_dialog_owner");
        press(XK_Return);
      },
      [&] { return dialogs.Shown("Save"); });
  // Open, cancelled: nothing is loaded, and the next save writes the same bytes.
  script.Then(
      [&] {
        saved = Bytes(bank);
        menu(kCmdBankOpen);
      },
      [&] { return !dialogs.Shown("Save") && fs::exists(bank) && fs::file_size(bank) > 0; });
  script.Then([&] { press(XK_Escape); }, [&] { return dialogs.Shown("Open"); });
  // Open for real: the only file listed is chosen, and Save Bank As... is asked for at once, while the open dialog
  // is up or its load runs. It is not dropped: its dialog comes once the load has ended.
  script.Then([&] { menu(kCmdBankOpen); }, [&] { return !dialogs.Shown("Open"); });
  script.Then(
      [&] {
        press(XK_Down);
        press(XK_Return);
        menu(kCmdBankSaveAs);
      },
      [&] { return dialogs.Shown("Open"); });
  // Saved again over the first file: the same bytes.
  script.Then(
      [&] {
        fs::remove(bank);
        press(XK_Return);
      },
      [&] { return !dialogs.Shown("Open") && dialogs.Shown("Save"); });
  script.Then([&] { windows.Quit(); },
              [&] { return !dialogs.Shown("Save") && fs::exists(bank) && fs::file_size(bank) == saved.size(); });
  RunToTheEnd(windows, script);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(Bytes(bank), saved) << "the bank loaded back saves byte for byte";
  EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1) << "no other file";
}

// The host quits while the Open dialog is up and a Save Bank As... waits behind it: the quit ends the dialog, the
// waiting command never shows its own, nothing is written and the host's run returns.
TEST_F(HostFileFlow, QuittingWithADialogUpAndACommandWaitingBehindItEndsBoth) {
  if (!m_driver) return;
  CHostApplication app(m_loop, Environment());
  CHostWindows windows(app, m_loop);
  ASSERT_EQ(windows.Start(), 0);
  const fs::path home = m_dir / "home";
  DialogFinder dialogs;

  ModalScript script(m_loop, *m_driver);
  auto menu = [&](std::uint32_t command) { m_loop.Post([command] { Command(command); }); };
  script.Then([&] {
    menu(kCmdBankOpen);
    menu(kCmdBankSaveAs);
  });
  script.Then([&] { windows.Quit(); }, [&] { return dialogs.Shown("Open"); });
  RunToTheEnd(windows, script);
  EXPECT_FALSE(dialogs.Shown("Open"));
  EXPECT_FALSE(dialogs.Shown("Save")) << "the waiting command showed its dialog as the effect closed";
  EXPECT_TRUE(fs::is_empty(home));
}

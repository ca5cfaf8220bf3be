// The main window's utility menu and save dialog on a real window system: the editor opened on the
// editor bench into a host window, the utility switch pressed, the menu window and then the save
// dialog (in a folder of a few files) shown and captured, each closed with Escape. On the headless
// screen (label gui) and on an X server with XTest (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EditorOnScreen.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/XECommand.h"
#include "gui/controls/CHfcControl.h"
#include "gui/dialogs/CHfcFileDialogWindow.h"
#include "gui/menus/CHfcPopupMenuWindow.h"
#include "model/StringConverterEnumLive.h"

namespace Z6200::test {
namespace {

namespace fs = std::filesystem;

class MainWindowMenus : public EditorWindowOnScreen {
protected:
  MainWindowMenus() : EditorWindowOnScreen({.x = 40, .y = 40, .fakeClock = false}) {}

  void BeforeEditorOpens() override {
    m_previousMenus = HfcSetPopupMenuPresenter(&m_menus);
    m_previousDialogs = HfcSetFileDialogPresenter(&m_dialogs);
    m_folder = fs::temp_directory_path() / ("j7_main_window_menus_" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "Banks");
    m_dialogs.SetDefaultFolder(m_folder.string());
  }
  void SetUp() override {
    EditorWindowOnScreen::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A saved file to show beside the folder.
    ASSERT_TRUE(bench.Synth().SaveFile((m_folder / "Song.J7all").c_str(), FTYPE(1), 0));
  }
  void TearDown() override {
    EditorWindowOnScreen::TearDown();
    if (!driver) return;
    HfcSetFileDialogPresenter(m_previousDialogs);
    HfcSetPopupMenuPresenter(m_previousMenus);
    fs::remove_all(m_folder);
  }
  // Runs the loop until done() or a few seconds have passed.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) bench.Loop().RunOnce(std::chrono::milliseconds(5));
    return done();
  }

  CHfcPopupMenuWindow m_menus;
  CHfcFileDialogWindow m_dialogs;
  IHfcPopupMenuPresenter* m_previousMenus = nullptr;
  IHfcFileDialogPresenter* m_previousDialogs = nullptr;
  fs::path m_folder;
};

TEST_F(MainWindowMenus, TheUtilityMenuAndTheSaveDialogOpenOverTheEditor) {
  // The utility menu, tracked modally while the script captures and dismisses it.
  bool menuShown = false;
  {
    ModalScript script(bench.Loop(), *driver);
    int ticks = 0;
    script.Then([] {}, [&] { return m_menus.GetOpenWindow(0) && m_menus.GetOpenWindow(0)->IsOnScreen(); });
    // A few more turns of the loop, so that the menu has painted before it is captured.
    script.Then(
        [&] {
          menuShown = true;
          tagHfcRect rect{};
          m_menus.GetOpenWindow(0)->GetScreenRect(&rect);
          SaveScreenshot(*driver, m_menus.GetOpenWindow(0), rect.right - rect.left, rect.bottom - rect.top,
                         "main_window_utility_menu");
          script.Stroke(XK_Escape);
        },
        [&] { return ++ticks > 20; });
    script.Start();
    CHfcControl* utility = Main().GetControlById(BackgroundLayer::kIdUtilitySwitch, 0);
    ASSERT_NE(utility, nullptr);
    EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(utility, 0, 0, 0));
    script.Stop();
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(utility->GetIntValue(), 0);
  }
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(m_menus.GetOpenCount(), 0);

  // The save dialog runs as a sheet: on screen after the call returns, with the proposed name.
  Main().RunFileDialog(1004, -1);
  ASSERT_TRUE(Pump([&] {
    IHfcSystemWindow* window = m_dialogs.GetOpenWindow();
    return window && window->IsOnScreen() && window->HasInputFocus();
  }));
  EXPECT_EQ(m_dialogs.GetSaveName(), "Untitled.J7all");
  int width = 0, height = 0;
  m_dialogs.GetWindowSize(&width, &height);
  SaveScreenshot(*driver, m_dialogs.GetOpenWindow(), width, height, "main_window_save_dialog");
  ModalScript script(bench.Loop(), *driver);
  script.Then([&] { script.Stroke(XK_Escape); });
  script.Start();
  EXPECT_TRUE(Pump([&] { return m_dialogs.GetOpenWindow() == nullptr; }));
  script.Stop();
  // Cancelled: nothing saved beside the file that was there.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);
}

// The front panel connected (bank "I-A" whole beside its list marker, the logo's MIDI frame), then offline on
// the second sample set as a connection that finds no synthesizer leaves it, with the about page over it: no
// option board listed.
TEST_F(MainWindowMenus, TheFrontPanelAndTheAboutPageOffline) {
  auto drawn = [&] {
    for (int i = 0; i < 3; ++i) {
      Idle();
      Pump([] { return false; }, std::chrono::milliseconds(50));
    }
  };
  drawn();
  const int pcmSet = Z6200::CPCMVersionHolder::m_version.load();
  EXPECT_EQ(Main().GetControlById(BackgroundLayer::kIdLogo, 0)->GetIntValue(), pcmSet == 1 ? 4 : 1);
  Shoot("main_window_front_panel");

  bench.Synth().Disconnect();
  bench.Synth().GetRemoteMidi()->Fake_FullOption();
  Z6200::CPCMVersionHolder::m_version = 1;
  Main().PostCommand({XECommand::kAbout, 0, 0, 0});
  drawn();
  EXPECT_EQ(Main().GetControlById(BackgroundLayer::kIdLogo, 0)->GetIntValue(), 3);
  ASSERT_NE(Main().GetAboutLayer(), nullptr);
  Shoot("main_window_about_page_offline");
  Main().GetAboutLayer()->SetDone(true);
  drawn();
  Shoot("main_window_front_panel_offline");
  Z6200::CPCMVersionHolder::m_version = pcmSet;
}

}  // namespace
}  // namespace Z6200::test

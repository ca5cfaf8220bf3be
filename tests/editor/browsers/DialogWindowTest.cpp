// The write dialog in program mode and the rename dialog over the front panel, opened by the main
// window of the editor in a real window: headless (label gui) and on an X server (label x11), with
// screenshots.

#include <gtest/gtest.h>

#include <cstdint>

#include "EditorOnScreen.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/window/CHfcMouse.h"

namespace Z6200::test {
namespace {

// The editor opened in a real window with the framework's mouse object up, as the host's window is.
class DialogsInAWindow : public EditorWindowOnScreen {
protected:
  DialogsInAWindow() : EditorWindowOnScreen({.title = "dialogs", .x = 40, .y = 40}) {}
  void BeforeEditorOpens() override { ASSERT_TRUE(CHfcMouse::Initialize(false)); }
  void TearDown() override {
    EditorWindowOnScreen::TearDown();
    while (CHfcMouse::Uninitialize()) {
    }
  }
};

TEST_F(DialogsInAWindow, TheWriteAndRenameDialogsReachTheScreen) {
  tagHfcPoint origin{0, 0};
  host->LocalToScreen(&origin);
  BackgroundLayer& main = Main();
  // A point inside the dialog's page, below its controls.
  const int probeX = origin.x + 4 + 300, probeY = origin.y + 83 + 31 + 240;
  ASSERT_TRUE(IdleUntil([&] { return driver->ScreenRgbAt(probeX, probeY) != 0; }));
  const std::uint32_t panel = driver->ScreenRgbAt(probeX, probeY);

  main.PostCommand({XECommand::kWriteDialog, 0, 0, 0});
  Idle();
  ASSERT_NE(dynamic_cast<WriteBrowser*>(main.GetModalBrowserTab()->GetTabPageLayer(0)), nullptr);
  EXPECT_TRUE(IdleUntil([&] { return driver->ScreenRgbAt(probeX, probeY) != panel; }));
  Shoot("write_dialog_program");
  main.GetModalBrowser()->SetDone(true);
  Idle();
  ASSERT_EQ(main.GetModalBrowserTab(), nullptr);

  bench.Synth().PutMode(eMode(6));
  Idle();
  Idle();
  main.GetMainTab(3)->SetActivePageByIndex(6, true);
  Idle();
  main.OpenRenameBrowser(RenameBrowser::kDrumKit);
  ASSERT_NE(dynamic_cast<RenameBrowser*>(main.GetModalBrowserTab()->GetTabPageLayer(0)), nullptr);
  EXPECT_TRUE(IdleUntil([&] { return driver->ScreenRgbAt(probeX, probeY) != panel; }));
  Shoot("rename_dialog_drum_kit");
}

}  // namespace
}  // namespace Z6200::test

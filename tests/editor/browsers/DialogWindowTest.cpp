// The write dialog in program mode and the rename dialog over the front panel, opened by the main
// window of the editor in a real window: headless (label gui) and on an X server (label x11), with
// screenshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/EditorTime.h"
#include "editor/base/FontManager.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/InputDriver.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {
namespace {

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

class FakeClock : public IEditorClock {
public:
  std::uint32_t Milliseconds() override { return now; }
  void Sleep(unsigned ms) override { now += ms; }
  std::uint32_t now = 1000;
};

TEST(DialogsInAWindow, TheWriteAndRenameDialogsReachTheScreen) {
  FakeClock clock;
  SetEditorClock(&clock);
  EditorBench bench;
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) {
    SetEditorClock(nullptr);
    GTEST_SKIP() << whyNot;
  }
  ASSERT_TRUE(HfcRegisterArtworkResources());
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(UIFormManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    constexpr int kWidth = 814, kHeight = 600;
    std::unique_ptr<IHfcSystemWindow> host(driver->System()->CreateTopLevel("dialogs", 40, 40, kWidth, kHeight));
    host->Show();
    ASSERT_TRUE(driver->Pump([&] { return host->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    host->LocalToScreen(&origin);
    AudioEffectX effect{SilentHost, 1, 16};
    auto editor = std::make_unique<Z62VstEditor>(&effect, &bench.Synth());
    ASSERT_TRUE(editor->Initialize());
    editor->SetIdleTimerWanted(false);
    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId()))));
    auto idle = [&] {
      bench.Settle();
      bench.Pump();
      editor->OnIdle();
    };
    BackgroundLayer& main = *editor->GetMainLayer();
    idle();
    // A point inside the dialog's page, below its controls.
    const int probeX = origin.x + 4 + 300, probeY = origin.y + 83 + 31 + 240;
    ASSERT_TRUE(driver->Pump([&] {
      idle();
      return driver->ScreenRgbAt(probeX, probeY) != 0;
    }));
    const std::uint32_t panel = driver->ScreenRgbAt(probeX, probeY);

    main.PostCommand({XECommand::kWriteDialog, 0, 0, 0});
    idle();
    ASSERT_NE(dynamic_cast<WriteBrowser*>(main.GetModalBrowserTab()->GetTabPageLayer(0)), nullptr);
    EXPECT_TRUE(driver->Pump([&] {
      idle();
      return driver->ScreenRgbAt(probeX, probeY) != panel;
    }));
    SaveScreenshot(*driver, host.get(), kWidth, kHeight, "write_dialog_program");
    main.GetModalBrowser()->SetDone(true);
    idle();
    ASSERT_EQ(main.GetModalBrowserTab(), nullptr);

    bench.Synth().PutMode(eMode(6));
    idle();
    idle();
    main.GetMainTab(3)->SetActivePageByIndex(6, true);
    idle();
    main.OpenRenameBrowser(RenameBrowser::kDrumKit);
    ASSERT_NE(dynamic_cast<RenameBrowser*>(main.GetModalBrowserTab()->GetTabPageLayer(0)), nullptr);
    EXPECT_TRUE(driver->Pump([&] {
      idle();
      return driver->ScreenRgbAt(probeX, probeY) != panel;
    }));
    SaveScreenshot(*driver, host.get(), kWidth, kHeight, "rename_dialog_drum_kit");
    editor->close();
    editor->Uninitialize();
    effect.setEditor(nullptr);
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
  FontManager::Uninitialize();
  UIFormManager::Uninitialize();
  ResourceManager::Uninitialize();
  SetEditorClock(nullptr);
}

}  // namespace
}  // namespace Z6200::test

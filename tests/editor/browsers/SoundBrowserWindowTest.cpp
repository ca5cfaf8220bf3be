// The sound browser with a category and a bank chosen, and the about page, over the front panel of
// the editor window in a real window: headless (label gui) and on an X server (label x11), with
// screenshots.

#include "EditorOnScreen.h"
#include "SoundBrowserFixture.h"
#include "editor/browsers/AboutLayer.h"
#include "model/ExBank.h"

namespace Z6200::test {
namespace {

class SoundBrowserInAWindow : public OnScreen<SoundBrowserTest> {
protected:
  // Every shown layer idles and repaints, then waits until the screen shows the change at the
  // probe (a point the new content changes).
  void Show(int probeX, int probeY) {
    tagHfcPoint origin{0, 0};
    editor->GetSystemWindow()->LocalToScreen(&origin);
    const uint32_t before = driver->ScreenRgbAt(origin.x + probeX, origin.y + probeY);
    for (int i = 0; i < editor->GetLayerCount(); ++i)
      if (auto* layer = dynamic_cast<XELayerBase*>(editor->GetLayerByIndex(i))) layer->SetRedrawFlag(true);
    Idle();
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(origin.x + probeX, origin.y + probeY) != before; }));
  }
};

TEST_F(SoundBrowserInAWindow, TheBrowserWithACategoryAndABankChosenAndTheAboutPageReachTheScreen) {
  ASSERT_TRUE(driver->Pump([&] { return editor->GetSystemWindow()->IsOnScreen(); }));
  Open();
  Press(browser->GetCategorySwitch(8));
  Press(browser->GetBankSwitch(1));
  Idle();
  ASSERT_GT(List().GetNumItems(), 0);
  Pick(0);
  Show(300, 140);  // the first item of the list
  SaveScreenshot(*driver, editor->GetSystemWindow(), 814, 600, "editor_sound_browser");
  Close();

  auto libraries = std::make_unique<CExBankList>();
  for (const char* name : {"RAM1", "RAM2", "QF1 ", "QF3 ", "Q12 "})
    libraries->AddExBank(100 + libraries->GetNumOfBanks(), name, "", 0);
  std::unique_ptr<AboutLayer> about(static_cast<AboutLayer*>(
      NewAboutLayer("J7Editor", "1.0.0", ePCMSET(0), 1, true, true, libraries.get(), nullptr)));
  ASSERT_TRUE(about->Create(0, 0, 814, 600, editor.get()));
  about->Show(true);
  Show(300, 20);  // the front panel, dimmed
  SaveScreenshot(*driver, editor->GetSystemWindow(), 814, 600, "editor_about_page");
  editor->RemoveLayer(about.get(), false);
  about->Destroy();
}

}  // namespace
}  // namespace Z6200::test

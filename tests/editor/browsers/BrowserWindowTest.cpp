// The browsers over the editor's front panel in a real window, headless (label gui) and on an X
// server (label x11): the load-program browser with a category chosen, the GE browser and a
// parameter browser, each with a screenshot, the panel dimmed and the keyboard strip left as it is.

#include <memory>
#include <string>

#include "BrowserFixture.h"
#include "EditorOnScreen.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "gui/controls/CHfcCtrlKeyboard.h"

namespace Z6200::test {
namespace {

class BrowsersInAWindow : public OnScreen<BrowserTest> {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    HostWindow()->LocalToScreen(&origin);
    CHfcCtrlKeyboard* keyboard = Main().GetKeyboard();
    ASSERT_NE(keyboard, nullptr);
    const tagHfcRect& keys = keyboard->GetControlRect();
    keyPoint = {keys.left + 5, keys.bottom - 5};
    Repaint();
    ASSERT_TRUE(driver->Pump([&] { return ScreenAt(kPanelPoint) != 0; }));
    panelBefore = ScreenAt(kPanelPoint);
    keysBefore = ScreenAt(keyPoint);
  }
  // Every layer repaints completely on the next idle, which flushes to the window.
  void Repaint() {
    Main().SetRedrawFlag(true);
    if (overlay) overlay->SetRedrawFlag(true);
    if (browser) browser->SetRedrawFlag(true);
    Idle();
  }
  std::uint32_t ScreenAt(tagHfcPoint p) { return driver->ScreenRgbAt(origin.x + p.x, origin.y + p.y); }
  // Shows the open browser and saves the screen; the panel beside it is dimmed, the keys are not.
  void ShowAndSave(const char* name) {
    Repaint();
    ASSERT_TRUE(driver->Pump([&] { return ScreenAt(kPanelPoint) != panelBefore; })) << "the panel is dimmed";
    EXPECT_EQ(ScreenAt(keyPoint), keysBefore) << "the keyboard strip is left uncovered";
    SaveScreenshot(*driver, HostWindow(), 814, 600, name);
  }

  // A point of the front panel beside every browser.
  static constexpr tagHfcPoint kPanelPoint{700, 200};
  tagHfcPoint origin{0, 0};
  tagHfcPoint keyPoint{0, 0};
  std::uint32_t panelBefore = 0, keysBefore = 0;
};

TEST_F(BrowsersInAWindow, ValueAndParameterBrowsersOverTheFrontPanel) {
  ASSERT_NE(Open(0, eMode(0), 0x2400), nullptr);
  auto* programs = static_cast<LoadProgramBrowser*>(browser);
  browser->OnHfcCtrlIntValueChanged(programs->GetCategoryMenu(), 7);
  Idle();
  ASSERT_GE(IndexOfValue(42), 0) << "the seeded program of category 7";
  Select(IndexOfValue(42));
  ShowAndSave("value_browser_load_program");
  browser->OnCancel();
  Close();

  Main().PutParamValue(eMode(2), 0x1400, 40);
  ASSERT_NE(Open(5, eMode(2), 0x1400), nullptr);
  ShowAndSave("value_browser_ge");
  browser->OnCancel();
  Close();

  ASSERT_NE(Open(11, eMode(3), 0xD), nullptr);
  ShowAndSave("parameter_browser");
  browser->OnCancel();
  Close();
}

}  // namespace
}  // namespace Z6200::test

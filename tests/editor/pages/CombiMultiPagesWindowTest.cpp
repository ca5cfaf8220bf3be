// The combination and multi play pages drawn in a real window on the page bench: headless (label
// gui) and on an X server (label x11). Each page and each of its sub-pages is drawn and kept as a
// screenshot; a click through the window system on track 11's light makes it the multi setup's
// current track and frames its row in red.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/pages/combimulti/CombiPlayLayer.h"
#include "editor/pages/combimulti/MultiPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

// Draws the page with sub-page i of its strip, waits until the screen shows it and keeps a picture.
void ShowEachSubPage(PageBench& bench, InputDriver& driver, IHfcSystemWindow* system, CombiMultiLayerBase& page,
                     tagHfcPoint origin, const std::string& name) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetTabPageCount(), 4);
  for (int i = 0; i < strip->GetTabPageCount(); ++i) {
    page.SetActiveSublevelTabIndex(i, true);
    bench.Idle();
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    ASSERT_TRUE(driver.Pump([&] {
      bench.Idle();
      return sub->IsShown();
    }));
    sub->SetRedrawFlag(true);
    page.SetRedrawFlag(true);
    bench.Idle();
    const int x = origin.x + sub->GetRect().left + 30;
    const int y = origin.y + sub->GetRect().top + 12;
    ASSERT_TRUE(driver.Pump([&] { return driver.ScreenRgbAt(x, y) != 0; }));
    SaveScreenshot(driver, system, kWidth, kHeight, name + "_" + std::to_string(i));
  }
}

TEST(CombiMultiPagesInAWindow, BothPlayPagesAndTheirSubPagesReachTheScreenAndAClickFramesATrack) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("combination and multi pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    bench.EnterMode(0);
    CombiPlayLayer& combi = bench.Open(new CombiPlayLayer(&bench.Synth()));
    combi.SetRedrawFlag(true);
    bench.Idle();
    XEControlContainer* fx = combi.GetContainerByIndex(17);
    const int fxX = origin.x + PageBench::kPageX + fx->x + 5, fxY = origin.y + PageBench::kPageY + fx->y + 5;
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(fxX, fxY) != 0; }));
    ShowEachSubPage(bench, *driver, systemWindow.get(), combi, origin, "combi_play_page");
    combi.Hide(false);

    bench.EnterMode(4);
    MultiPlayLayer& multi = bench.Open(new MultiPlayLayer(&bench.Synth()));
    multi.SetRedrawFlag(true);
    bench.Idle();
    ShowEachSubPage(bench, *driver, systemWindow.get(), multi, origin, "multi_play_page");

    // Track 11's light, clicked on the screen: the current track follows and its row is framed.
    CMMPCtrlFlash* light = multi.GetMIDIIndicators()[10];
    const tagHfcRect& r = light->GetControlRect();
    const int x = origin.x + PageBench::kPageX + (r.left + r.right) / 2;
    const int y = origin.y + PageBench::kPageY + (r.top + r.bottom) / 2;
    driver->Move(x, y);
    driver->Button(1, true);
    driver->Button(1, false);
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return multi.GetActiveContainerIndex() == 10 && multi.GetParamValue(eMode(4), 0x5900) == 10;
    }));
    XEControlContainer* row = multi.GetContainerByIndex(10);
    const int frameX = origin.x + PageBench::kPageX + row->x;
    const int frameY = origin.y + PageBench::kPageY + row->y + row->height / 2;
    EXPECT_TRUE(driver->Pump([&] {
      bench.Idle();
      return (driver->ScreenRgbAt(frameX, frameY) & 0xFFFFFF) == 0xFF0000;
    }));
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "multi_play_page_track11");
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test

// The combination, multi and program Plexa pages drawn in a real window on the page bench: headless
// (label gui) and on an X server (label x11). Each page is drawn with a GE real-time sub-page and
// kept as a screenshot; a click through the window system on the combination strip's page-select
// switch brings its last four tabs into view.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/pages/combimulti/CombiPlexaLayer.h"
#include "editor/pages/combimulti/MultiPlexaLayer.h"
#include "editor/pages/program/ProgPlexaLayer.h"
#include "editor/shell/CTabControl.h"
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

// Shows sub-page `index` of the page's strip, waits until the screen shows it and keeps a picture.
void ShowSubPage(PageBench& bench, InputDriver& driver, IHfcSystemWindow* system, EditTabPageLayerBase& page, int index,
                 tagHfcPoint origin, const std::string& name) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  page.SetActiveSublevelTabIndex(index, true);
  bench.Idle();
  CTabPageLayer* sub = strip->GetTabPageLayer(index);
  ASSERT_NE(sub, nullptr);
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
  SaveScreenshot(driver, system, kWidth, kHeight, name);
}

TEST(PlexaPagesInAWindow, ThePagesReachTheScreenAndThePageSelectSwitchShowsTheLastTabs) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("Plexa pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    bench.EnterMode(0);
    CombiPlexaLayer& combi = bench.Open(new CombiPlexaLayer(&bench.Synth()));
    combi.SetRedrawFlag(true);
    bench.Idle();
    ShowSubPage(bench, *driver, systemWindow.get(), combi, 1, origin, "combi_plexa_page_scenes");
    ShowSubPage(bench, *driver, systemWindow.get(), combi, 8, origin, "combi_plexa_page_ge_rtp_master_a");

    // The strip shows twelve tabs at a time; its right-hand switch steps to the last four.
    CTabControl* strip = combi.GetSubTabControl();
    ASSERT_EQ(strip->GetGroup(), 0);
    const tagHfcRect r = strip->GetIncPageSwitchRect();
    ASSERT_LT(r.left, r.right);
    const int x = origin.x + PageBench::kPageX + (r.left + r.right) / 2;
    const int y = origin.y + PageBench::kPageY + (r.top + r.bottom) / 2;
    driver->Move(x, y);
    driver->Button(1, true);
    driver->Button(1, false);
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return strip->GetGroup() == 1;
    }));
    combi.SetRedrawFlag(true);
    bench.Idle();
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "combi_plexa_page_last_tabs");
    combi.Hide(false);

    bench.EnterMode(4);
    MultiPlexaLayer& multi = bench.Open(new MultiPlexaLayer(&bench.Synth()));
    multi.SetRedrawFlag(true);
    bench.Idle();
    ShowSubPage(bench, *driver, systemWindow.get(), multi, 0, origin, "multi_plexa_page_key_zone");
    ShowSubPage(bench, *driver, systemWindow.get(), multi, 14, origin, "multi_plexa_page_ge_rtp_module_c");
    multi.Hide(false);

    bench.EnterMode(2);
    ProgPlexaLayer& program = bench.Open(new ProgPlexaLayer(&bench.Synth()));
    program.SetRedrawFlag(true);
    bench.Idle();
    ShowSubPage(bench, *driver, systemWindow.get(), program, 0, origin, "program_plexa_page_setup");
    ShowSubPage(bench, *driver, systemWindow.get(), program, 2, origin, "program_plexa_page_ge_rtp");
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test

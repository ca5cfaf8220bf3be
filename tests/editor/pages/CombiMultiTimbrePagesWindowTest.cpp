// The combination and multi timbre (track) parameter pages and Tessel pages drawn in a real window
// on the page bench: headless (label gui) and on an X server (label x11). Each page and each
// sub-page of the parameter pages is drawn and kept as a screenshot; a click through the window
// system on a timbre's Tessel check box switches its Tessel part once and offers its carrier item.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageBench.h"
#include "editor/pages/combimulti/CombiTesselLayer.h"
#include "editor/pages/combimulti/CombiTimbreParamLayer.h"
#include "editor/pages/combimulti/MultiTesselLayer.h"
#include "editor/pages/combimulti/MultiTimbreParamLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"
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

struct Screen {
  PageBench& bench;
  InputDriver& driver;
  IHfcSystemWindow* system;
  tagHfcPoint origin;

  // The window point (x, y) in screen coordinates.
  int X(int x) const { return origin.x + x; }
  int Y(int y) const { return origin.y + y; }

  // Repaints the page until the screen shows something at the window point, then keeps a picture.
  void Keep(CTabPageLayer& page, int x, int y, const std::string& name) {
    page.SetRedrawFlag(true);
    bench.Idle();
    ASSERT_TRUE(driver.Pump([&] {
      bench.Idle();
      return driver.ScreenRgbAt(X(x), Y(y)) != 0;
    }));
    SaveScreenshot(driver, system, kWidth, kHeight, name);
  }
};

void ShowEachSubPage(Screen& screen, CombiMultiLayerBase& page, const std::string& name) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), 4);
  for (int i = 0; i < strip->GetTabPageCount(); ++i) {
    page.SetActiveSublevelTabIndex(i, true);
    screen.bench.Idle();
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    ASSERT_TRUE(screen.driver.Pump([&] {
      screen.bench.Idle();
      return sub->IsShown();
    }));
    sub->SetRedrawFlag(true);
    // Track 16's column of the sub-page's last row.
    const tagHfcRect& sub16 = sub->GetRect();
    screen.Keep(page, sub16.left + 750,
                sub16.top + (i == 3   ? 158
                             : i == 0 ? 230
                                      : 266),
                name + "_" + std::to_string(i));
  }
}

TEST(CombiMultiTimbrePagesInAWindow, EveryPageAndSubPageReachesTheScreenAndAClickSwitchesATesselPart) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("timbre and Tessel pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);
    Screen screen{bench, *driver, systemWindow.get(), origin};

    bench.EnterMode(0);
    CombiTimbreParamLayer& combi = bench.Open(new CombiTimbreParamLayer(&bench.Synth()));
    ShowEachSubPage(screen, combi, "combi_timbre_param_page");
    combi.Hide(false);
    bench.EnterMode(4);
    MultiTimbreParamLayer& multi = bench.Open(new MultiTimbreParamLayer(&bench.Synth()));
    ShowEachSubPage(screen, multi, "multi_track_param_page");
    multi.Hide(false);

    for (int mode : {0, 4}) {
      SCOPED_TRACE(mode);
      bench.EnterMode(mode);
      CombiMultiTesselLayer& tessel =
          mode == 0 ? static_cast<CombiMultiTesselLayer&>(bench.Open(new CombiTesselLayer(&bench.Synth())))
                    : bench.Open(new MultiTesselLayer(&bench.Synth()));
      // The last vocoder channel's panel, at the page's bottom right.
      XEControlContainer* lastChannel = tessel.GetContainerByIndex(44);
      screen.Keep(tessel, PageBench::kPageX + lastChannel->x + 24, PageBench::kPageY + lastChannel->y + 60,
                  mode == 0 ? "combi_tessel_page" : "multi_tessel_page");

      // Timbre 5's check box, clicked on the screen: one press, one release, one toggle.
      const int id = tessel.GetParamId(CombiMultiTesselLayer::kTesselSwitch, 4);
      CHfcControl* box = tessel.GetControlById(id, 0);
      ASSERT_NE(box, nullptr);
      const int before = tessel.GetParamValue(eMode(mode), id);
      const tagHfcRect& r = box->GetControlRect();
      driver->Move(screen.X(PageBench::kPageX + (r.left + r.right) / 2),
                   screen.Y(PageBench::kPageY + (r.top + r.bottom) / 2));
      driver->Button(1, true);
      driver->Button(1, false);
      ASSERT_TRUE(driver->Pump([&] {
        bench.Idle();
        return tessel.GetParamValue(eMode(mode), id) != before;
      }));
      EXPECT_EQ(tessel.GetEnableCarriorInputSrc()[5], before == 0);
      // Another round of idles changes nothing more: the release wrote nothing.
      bench.Idle();
      EXPECT_EQ(tessel.GetParamValue(eMode(mode), id), before == 0 ? 1 : 0);
      screen.Keep(tessel, PageBench::kPageX + r.left, PageBench::kPageY + r.top,
                  mode == 0 ? "combi_tessel_page_timbre5" : "multi_tessel_page_track5");
      tessel.Hide(false);
    }
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test

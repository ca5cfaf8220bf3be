// The combination and multi insert-effect pages drawn in a real window on the page bench: headless
// (label gui) and on an X server (label x11). Each page and each of its eight sub-pages is drawn and
// kept as a screenshot; a click through the window system on the effect-routing tab brings that
// sub-page up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "CombiMultiBenchValues.h"
#include "PageBench.h"
#include "SubPageShots.h"
#include "editor/pages/combimulti/CombiInsertFXLayer.h"
#include "editor/pages/combimulti/MultiInsertFXLayer.h"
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

TEST(CombiMultiRoutingPagesInAWindow, BothInsertEffectPagesAndTheirSubPagesReachTheScreenAndATabClickSwitches) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("insert-effect pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    // Something to route: timbres 1 and 2 through IFX1 chained to IFX2, timbre 3 through IFX3.
    bench.EnterMode(0);
    for (const auto& [id, value] : {std::pair{0x4A00, 1},
                                    {0x4A01, 7},
                                    {0x4A02, 12},
                                    {0x4A05, 1},
                                    {0x4A06, 1},
                                    {0x4A28, 1},
                                    {0x2440, 2},
                                    {0x2540, 2},
                                    {0x2640, 4}})
      PutInEditBuffer(bench, 0, id, value);
    CombiInsertFXLayer& combi = bench.Open(new CombiInsertFXLayer(&bench.Synth()));
    combi.SetRedrawFlag(true);
    bench.Idle();
    // The routing graph's area is drawn.
    CHfcControl* graph = combi.GetControlById(combi.GetRoutingGraphId(), 0);
    ASSERT_NE(graph, nullptr);
    const int gx = origin.x + PageBench::kPageX + graph->GetControlRect().left + 20;
    const int gy = origin.y + PageBench::kPageY + graph->GetControlRect().top + 20;
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(gx, gy) != 0; }));
    ShootEachSubPage(bench, *driver, systemWindow.get(), combi, origin, "combi_insert_fx_page", 8);

    // A click on the second tab of the strip (first inset 2, tabs 76 wide and 3 apart).
    combi.SetActiveSublevelTabIndex(0, true);
    bench.Idle();
    CTabControl* strip = combi.GetSubTabControl();
    const tagHfcRect& tabs = strip->GetControlRect();
    const int tx = origin.x + PageBench::kPageX + tabs.left + 2 + 79 + 38;
    const int ty = origin.y + PageBench::kPageY + tabs.top + 16;
    driver->Move(tx, ty);
    driver->Button(1, true);
    driver->Button(1, false);
    EXPECT_TRUE(driver->Pump([&] {
      bench.Idle();
      return strip->GetTabPageLayer(1)->IsShown() && !strip->GetTabPageLayer(0)->IsShown();
    }));
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "combi_insert_fx_page_clicked");
    combi.Hide(false);

    bench.EnterMode(4);
    MultiInsertFXLayer& multi = bench.Open(new MultiInsertFXLayer(&bench.Synth()));
    multi.SetRedrawFlag(true);
    bench.Idle();
    ShootEachSubPage(bench, *driver, systemWindow.get(), multi, origin, "multi_insert_fx_page", 8);
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test

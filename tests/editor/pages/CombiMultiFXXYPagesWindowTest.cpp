// The combination and multi master-effect and X-Y pages on the main window of the editor opened on
// the editor bench: headless (label gui) and on an X server with XTest (label x11). Each page, and
// an effect editor of each master-effect strip, is captured once the screen shows the page's own
// pixels; a pointer click on the MFX1 type selector opens the effect browser for that parameter.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EditorOnScreen.h"
#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/pages/combimulti/CombiMultiMasterFXLayer.h"
#include "editor/pages/combimulti/CombiMultiXYLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"

namespace Z6200::test {
namespace {

constexpr int kXYPage = 3, kMasterFXPage = 9;

class FXXYPagesWindow : public EditorWindowOnScreen {
protected:
  FXXYPagesWindow()
      : EditorWindowOnScreen({.title = "master effect and X-Y pages", .x = 40, .y = 40, .fakeClock = false}) {}

  // The strip of the mode (0 combination, 4 multi), shown once the synthesizer is in that mode.
  CTabControl& EnterMode(int mode) {
    bench.Synth().PutMode(eMode(mode));
    CTabControl* strip = Main().GetMainTab(mode == 0 ? 0 : 1);
    EXPECT_NE(strip, nullptr);
    EXPECT_TRUE(IdleUntil([&] { return strip->IsShown(); }));
    return *strip;
  }
  // Page `index` of the strip active, with sub-page `sub` (unless -1), repainted and on the screen:
  // a pixel of the page's panel x, y shows what the page drew there. Then captured.
  EditTabPageLayerBase& Capture(CTabControl& strip, int index, int sub, int x, int y, const std::string& name) {
    strip.SetActivePageByIndex(index, true);
    auto* page = dynamic_cast<EditTabPageLayerBase*>(strip.GetTabPageLayer(index));
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(IdleUntil([&] { return strip.GetActiveIndex() == index && page->IsShown(); }));
    if (sub >= 0) {
      page->SetActiveSublevelTabIndex(sub, true);
      EXPECT_TRUE(IdleUntil([&] {
        return page->GetSubTabControl()->GetActiveIndex() == sub &&
               page->GetSubTabControl()->GetTabPageLayer(sub)->IsShown();
      }));
    }
    page->SetRedrawFlag(true);
    Idle();
    const std::uint32_t drawn = page->GetBackBuffer()->GetBmp()->GetPixel(x, y) & 0xFFFFFF;
    EXPECT_NE(drawn, 0u);
    tagHfcPoint point{page->GetRect().left + x, page->GetRect().top + y};
    host->LocalToScreen(&point);
    EXPECT_TRUE(IdleUntil([&] { return (driver->ScreenRgbAt(point.x, point.y) & 0xFFFFFF) == drawn; })) << name;
    Shoot(name);
    return *page;
  }
};

TEST_F(FXXYPagesWindow, BothModesPagesReachTheScreenAndAClickOnTheMFX1SelectorOpensTheEffectBrowser) {
  struct Mode {
    int mode;
    const char* name;
  };
  for (const Mode& m : {Mode{0, "combi"}, Mode{4, "multi"}}) {
    SCOPED_TRACE(m.name);
    CTabControl& strip = EnterMode(m.mode);
    // Inside the last timbre panel and inside the routing panel's body.
    auto& xy = dynamic_cast<CombiMultiXYLayer&>(
        Capture(strip, kXYPage, -1, 110 + 87 * 7 + 40, 300, std::string(m.name) + "_xy_page"));
    EXPECT_EQ(xy.GetTargetMode(), eMode(m.mode));
    auto& master = dynamic_cast<CombiMultiMasterFXLayer&>(
        Capture(strip, kMasterFXPage, 0, 20, 100, std::string(m.name) + "_master_fx_page"));
    EXPECT_EQ(master.GetTargetMode(), eMode(m.mode));
    Capture(strip, kMasterFXPage, 1, 20, 100, std::string(m.name) + "_master_fx_mfx1_editor");
    Capture(strip, kMasterFXPage, 0, 20, 100, std::string(m.name) + "_master_fx_chain");
  }

  // In Multi mode now: a click on the MFX1 type selector.
  CTabControl* strip = Main().GetMainTab(1);
  auto* master = dynamic_cast<CombiMultiMasterFXLayer*>(strip->GetTabPageLayer(kMasterFXPage));
  ASSERT_NE(master, nullptr);
  CHfcControl* selector = master->GetControlById(master->GetParamId(CombiMultiMasterFXLayer::kMFX1Type), 0);
  ASSERT_NE(selector, nullptr);
  const tagHfcRect& r = selector->GetControlRect();
  ASSERT_EQ(Main().GetModalBrowser(), nullptr);
  Click(master->GetRect().left + (r.left + r.right) / 2, master->GetRect().top + (r.top + r.bottom) / 2);
  ASSERT_TRUE(IdleUntil([&] { return Main().GetModalBrowserTab() != nullptr; }));
  auto* browser = dynamic_cast<EffectBrowser*>(Main().GetModalBrowserTab()->GetTabPageLayer(0));
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->GetTargetMode(), eMode(4));
  EXPECT_EQ(browser->GetParamId(), 0x8900);
  IdleUntil([&] { return Main().GetModalBrowser()->IsShown(); });
  for (int i = 0; i < 5; ++i) Idle();
  driver->Pump([] { return true; });
  Shoot("multi_master_fx_effect_browser");
  Main().CloseModalBrowser();
  Idle();
}

}  // namespace
}  // namespace Z6200::test

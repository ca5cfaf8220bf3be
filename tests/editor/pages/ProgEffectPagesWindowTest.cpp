// The program's insert- and master-effect pages drawn in a real window on the page bench, headless
// (label gui) and on an X server (label x11): each page and each of its sub-pages, with
// screenshots.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "PageBench.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "editor/shell/CTabControl.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

// Shows every sub-page of the page in turn and keeps a screenshot of each; the first sub-page stays
// active afterwards.
void ShootSubPages(PageBench& bench, InputDriver& driver, IHfcSystemWindow* window, tagHfcPoint origin,
                   EditTabPageLayerBase& page, const std::string& prefix, const char* const names[], int count) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(names[i]);
    page.SetActiveSublevelTabIndex(i, false);
    bench.Idle();
    CTabPageLayer* sub = strip->GetTabPageLayer(i);
    ASSERT_TRUE(sub->IsShown());
    sub->SetRedrawFlag(true);
    bench.Idle();
    EXPECT_EQ(strip->GetActiveIndex(), i);
    EXPECT_GT(sub->GetControlCount(), 0);
    // A pixel of the sub-page's panel reaches the screen.
    const int x = origin.x + PageBench::kPageX + 40, y = origin.y + PageBench::kPageY + 130 + 32 + 40;
    ASSERT_TRUE(driver.Pump([&] { return driver.ScreenRgbAt(x, y) != 0; }));
    SaveScreenshot(driver, window, kWidth, kHeight, prefix + "_" + names[i]);
  }
  page.SetActiveSublevelTabIndex(0, false);
  bench.Idle();
}

TEST(EffectPagesInAWindow, TheInsertAndMasterEffectPagesAndEachSubPageReachTheScreen) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("effect pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    bench.EnterMode(2);
    bench.PrepareProgram({{0x0, 1}});
    // Every insert and master effect holds a type, the oscillators feed insert effects 1 and 2, and
    // the master effects are chained.
    const std::map<int, int> play{{0x1C00, 1}, {0x1C01, 12}, {0x1C02, 30}, {0x1C03, 60}, {0x1C04, 90}, {0x1C05, 1},
                                  {0x1C06, 1}, {0x1C28, 1},  {0x2200, 20}, {0x2201, 40}, {0x2500, 5},  {0x2202, 1},
                                  {0x2206, 1}, {0x2207, 1},  {0x204, 1},   {0x304, 2},   {3, 1}};
    for (const auto& [id, value] : play) {
      ISection* section = nullptr;
      ASSERT_TRUE(bench.Synth().GetEditBuffer(2)->FindSectionByPID(id, &section));
      section->PutParamI(id, value);
    }
    auto* insert = new ProgInsertFXLayer(&bench.Synth());
    insert->mPCMMode = true;
    bench.Open(insert);
    insert->SetRedrawFlag(true);
    bench.Idle();
    const int x = origin.x + PageBench::kPageX + 200, y = origin.y + PageBench::kPageY + 40;
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(x, y) != 0; }));
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "program_ifx_page");
    const char* const insertNames[] = {"bus", "routing", "ifx1", "ifx2", "ifx3", "ifx4", "ifx5", "fx_lfo"};
    ShootSubPages(bench, *driver, systemWindow.get(), origin, *insert, "program_ifx", insertNames, 8);
    insert->Hide(false);

    auto* master = new ProgMasterFXLayer(&bench.Synth());
    bench.Open(master);
    master->SetRedrawFlag(true);
    bench.Idle();
    ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(x, y) != 0; }));
    SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "program_mfx_page");
    const char* const masterNames[] = {"chain", "mfx1", "mfx2", "tfx"};
    ShootSubPages(bench, *driver, systemWindow.get(), origin, *master, "program_mfx", masterNames, 4);
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test

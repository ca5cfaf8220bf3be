#pragma once
// For window tests on the page bench: every sub-page of a page's sub-level strip shown in turn, each
// drawn, waited for on the screen and kept as a screenshot "<name>_<index>.png".
//
// Window tests only: needs the input driver and the screenshot helper of the gui tests.

#include <gtest/gtest.h>

#include <string>

#include "PageBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {

// `origin` is the window's top-left corner on the screen; the strip must hold `count` pages.
inline void ShootEachSubPage(PageBench& bench, InputDriver& driver, IHfcSystemWindow* system,
                             EditTabPageLayerBase& page, tagHfcPoint origin, const std::string& name, int count) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), count);
  for (int i = 0; i < count; ++i) {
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
    SaveScreenshot(driver, system, PageBench::kWidth, PageBench::kHeight, name + "_" + std::to_string(i));
  }
}

}  // namespace Z6200::test

/*
 * Drives page tests through a window on the screen: a point of a page becomes a screen point by
 * adding the window's origin and the page's place in it, and is then read or dragged through the
 * driver. SetUp has to show the window and hand it to the bench before a case opens a page,
 * because the bench is built without one. Drawing is asked for with redraw flags and carried out
 * by the bench's idle; a pixel other than 0 is taken as the sign that it arrived.
 */
#include "PageWindowBench.h"

#include "editor/shell/CTabControl.h"

namespace Z6200::test {
void PageWindowBench::SetUp() {
  if (!Start(bench.Loop())) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(Show(m_title, 40, 40, kWidth, kHeight));
  bench.UseWindow(window.get());
}

void PageWindowBench::TearDown() { Close(); }

void PageWindowBench::Draw(CTabPageLayer& page, int x, int y) {
  page.SetRedrawFlag(true);
  bench.Idle();
  const int sx = origin.x + PageBench::kPageX + x, sy = origin.y + PageBench::kPageY + y;
  ASSERT_TRUE(IdleUntil([&] { return driver->ScreenRgbAt(sx, sy) != 0; })) << "nothing drawn at " << x << ", " << y;
  driver->Pump([] { return true; });
}

void PageWindowBench::Shoot(const std::string& name) {
  SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, name);
}

void PageWindowBench::ShootSubPage(EditTabPageLayerBase& page, int index, const std::string& name) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  page.SetActiveSublevelTabIndex(index, true);
  bench.Idle();
  CTabPageLayer* sub = strip->GetTabPageLayer(index);
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(IdleUntil([&] { return sub->IsShown(); }));
  sub->SetRedrawFlag(true);
  page.SetRedrawFlag(true);
  bench.Idle();
  // The sub-page's rectangle is in window coordinates already.
  const int x = origin.x + sub->GetRect().left + 30;
  const int y = origin.y + sub->GetRect().top + 12;
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(x, y) != 0; })) << name;
  Shoot(name);
}

void PageWindowBench::ShootEachSubPage(EditTabPageLayerBase& page, const std::string& name, int count) {
  CTabControl* strip = page.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->GetTabPageCount(), count);
  // A failed ASSERT in ShootSubPage only returns from that helper, so the loop asks
  // HasFatalFailure itself before it goes on.
  for (int i = 0; i < count && !HasFatalFailure(); ++i) ShootSubPage(page, i, name + "_" + std::to_string(i));
}

void PageWindowBench::Drag(int x, int y, int dx, int dy) {
  const int sx = origin.x + PageBench::kPageX + x, sy = origin.y + PageBench::kPageY + y;
  driver->Move(sx, sy);
  driver->Button(1, true);
  driver->Move(sx + dx / 2, sy + dy / 2);
  driver->Move(sx + dx, sy + dy);
  driver->Button(1, false);
}

}  // namespace Z6200::test

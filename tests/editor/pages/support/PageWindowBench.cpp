#include "PageWindowBench.h"

#include "editor/shell/CTabControl.h"
#include "gui/window/CHfcMouse.h"

namespace Z6200::test {
namespace {

// The window the pages are created on, tied to the window system's top-level window as the
// editor ties its own.
class BenchWindow : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

}  // namespace

void PageWindowBench::SetUp() {
  std::string whyNot;
  driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  systemWindow.reset(driver->System()->CreateTopLevel(m_title.c_str(), 40, 40, kWidth, kHeight));
  auto tied = std::make_unique<BenchWindow>();
  tied->SetSystemWindow(systemWindow.get());
  systemWindow->SetSink(tied.get());
  window = std::move(tied);
  systemWindow->Show();
  ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
  systemWindow->LocalToScreen(&origin);
  bench.UseWindow(window.get());
}

void PageWindowBench::TearDown() {
  if (!driver) return;
  window.reset();
  systemWindow.reset();
  // Every initialisation of the mouse is undone, however many the pages added.
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
  driver.reset();
}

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

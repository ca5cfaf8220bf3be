#pragma once
// The page bench in a real window: headless (label gui) or on an X server through XTest (label
// x11), as the input driver chooses. A fixture derives from it with the window's title; each case
// opens pages on `bench`, waits until they reach the screen, keeps screenshots and clicks through
// the window system. The case is skipped where the window system asked for is missing.
//
//   class GlobalPagesInAWindow : public PageWindowBench {
//   protected:
//     GlobalPagesInAWindow() : PageWindowBench("global pages") {}
//   };
//   auto& page = bench.Open(new GlobalSystemLayer(&bench.Synth()));
//   Draw(page, 20, 40);
//   Shoot("global_system_page");
//
// Points "of the page" are taken from where the main window's strips place their pages
// (PageBench::kPageX, kPageY), as the pages' own control rectangles are.
//
// Window tests only: needs the input driver and the screenshot helper of the gui tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "PageBench.h"
#include "ScreenWindow.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "gui/controls/CHfcControl.h"
#include "gui/menus/ModalScript.h"

namespace Z6200::test {

class PageWindowBench : public ::testing::Test, protected ScreenWindow {
protected:
  static constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

  explicit PageWindowBench(std::string title) : m_title(std::move(title)) {}
  void SetUp() override;
  // The windows go first and the bench, with the pages on them, last.
  void TearDown() override;

  // Runs the loop, with the bench's idle each round, until `done`; false if it never came.
  template <typename Done>
  bool IdleUntil(Done done) {
    return driver->Pump([&] {
      bench.Idle();
      return done();
    });
  }
  // The page drawn until its point (x, y) shows on the screen.
  void Draw(CTabPageLayer& page, int x, int y);
  // The window as the screen shows it, kept as "<name>.png".
  void Shoot(const std::string& name);
  // Sub-page `index` of the page's strip made active and drawn until it shows on the screen, then
  // kept as a screenshot.
  void ShootSubPage(EditTabPageLayerBase& page, int index, const std::string& name);
  // Every sub-page of the page's strip, which must hold `count`, kept as "<name>_<index>.png".
  void ShootEachSubPage(EditTabPageLayerBase& page, const std::string& name, int count);

  // A left click at the page's point (x, y) through the window system, waited for until `done`.
  template <typename Done>
  bool ClickAt(int x, int y, Done done) {
    driver->Move(origin.x + PageBench::kPageX + x, origin.y + PageBench::kPageY + y);
    driver->Button(1, true);
    driver->Button(1, false);
    return IdleUntil(done);
  }
  // The same at the middle of a control of the page.
  template <typename Done>
  bool Click(CHfcControl* control, Done done) {
    if (!control) {
      ADD_FAILURE() << "no control to click";
      return false;
    }
    const tagHfcRect& r = control->GetControlRect();
    return ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, done);
  }

  // A left-button drag through the window system from the page's point (x, y) by (dx, dy), in two
  // steps so that the control sees a move on the way.
  void Drag(int x, int y, int dx, int dy);

  PageBench bench{{}, false};

private:
  std::string m_title;
};

}  // namespace Z6200::test

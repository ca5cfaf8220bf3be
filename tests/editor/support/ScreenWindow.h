#pragma once
// A window of the framework on a real window system, for the window tests of layers and pages:
// headless (label gui) or on an X server through XTest (label x11), as the input driver chooses. A
// top-level window of the driver's window system with a window of the framework tied to it, shown
// and on the screen, with the mouse object up; Close() or the destructor undoes it in reverse.
//
//   RunLoop loop;
//   ScreenWindow screen;
//   if (!screen.Start(loop)) GTEST_SKIP() << screen.whyNot;
//   ASSERT_TRUE(screen.Show("pages", 40, 40, kWidth, kHeight));
//   ... layers on screen.window ...
//
// ScreenWindowTest is the fixture of a case that brings nothing else: its own loop, the case
// skipped where the window system is missing.
//
// Window tests only: needs the input driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {

class ScreenWindow {
public:
  ScreenWindow() = default;
  ~ScreenWindow() { Close(); }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;

  // The input driver on the loop, its window system the framework's; false, saying whyNot, where the
  // window system asked for is missing.
  bool Start(RunLoop& loop) {
    driver = InputDriver::Make(&loop, &whyNot);
    if (!driver) return false;
    HfcSetWindowSystem(driver->System());
    return true;
  }
  // The mouse object up and the window shown at the screen's point (x, y); false unless it reached
  // the screen.
  bool Show(const std::string& title, int x, int y, int width, int height) {
    if (!CHfcMouse::Initialize(false)) return false;
    systemWindow.reset(driver->System()->CreateTopLevel(title.c_str(), x, y, width, height));
    auto tied = std::make_unique<TiedWindow>();
    tied->SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(tied.get());
    window = std::move(tied);
    systemWindow->Show();
    if (!driver->Pump([&] { return systemWindow->IsOnScreen(); })) return false;
    systemWindow->LocalToScreen(&origin);
    return true;
  }
  void Close() {
    if (!driver) return;
    window.reset();
    systemWindow.reset();
    // Every initialisation of the mouse is undone, however many the layers added.
    while (CHfcMouse::Uninitialize()) {
    }
    HfcSetWindowSystem(nullptr);
    driver.reset();
  }

  std::string whyNot;
  std::unique_ptr<InputDriver> driver;
  std::unique_ptr<IHfcSystemWindow> systemWindow;
  std::unique_ptr<CHfcWindow> window;
  // The window's top-left corner on the screen.
  tagHfcPoint origin{0, 0};

private:
  // Tied to the window system's top-level window as the editor ties its own.
  class TiedWindow : public CHfcWindow {
  public:
    using CHfcWindow::SetSystemWindow;
  };
};

class ScreenWindowTest : public ::testing::Test, protected ScreenWindow {
protected:
  void SetUp() override {
    if (!Start(loop)) GTEST_SKIP() << whyNot;
  }
  void TearDown() override { Close(); }

  RunLoop loop;
};

}  // namespace Z6200::test

#pragma once
// An editor window fixture on a real window system: headless (label gui) or on an X server through
// XTest (label x11), as the input driver chooses; the case is skipped where the window system asked
// for is missing. Clicks go through the window system, screenshots come from the screen.
//
//   class FXPagesWindow : public EditorWindowOnScreen {
//   protected:
//     FXPagesWindow() : EditorWindowOnScreen({.title = "master effect pages", .x = 40, .y = 40}) {}
//   };
//   bench.Synth().PutMode(eMode(0));
//   ... Main().GetMainTab(0) ...; Idle(); Shoot("combi_master_fx_page");
//
// Window tests only: needs the input driver and the screenshot helper of the gui tests.

#include <functional>
#include <memory>
#include <string>

#include "EditorWindowBench.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {

template <class Bench>
class OnScreen : public Bench {
protected:
  using Bench::Bench;

  IHfcWindowSystem* MakeWindowSystem() override {
    driver = InputDriver::Make(&this->bench.Loop(), &this->whyNoWindows);
    return driver ? driver->System() : nullptr;
  }
  bool WaitUntil(const std::function<bool()>& done) override { return driver->Pump(done); }

  // Runs the loop, with the editor's idle each round, until `done`; false if it never came.
  bool IdleUntil(const std::function<bool()>& done) {
    return driver->Pump([&] {
      this->Idle();
      return done();
    });
  }
  // A left click through the window system at the window's point (x, y).
  void Click(int x, int y) {
    tagHfcPoint point{x, y};
    this->host->LocalToScreen(&point);
    driver->Move(point.x, point.y);
    driver->Button(1, true);
    driver->Button(1, false);
  }
  // The window as the screen shows it, kept as "<name>.png".
  void Shoot(const std::string& name) {
    SaveScreenshot(*driver, this->host.get(), this->options.width, this->options.height, name);
  }

  std::unique_ptr<InputDriver> driver;
};

using EditorWindowOnScreen = OnScreen<EditorWindowBench>;

}  // namespace Z6200::test

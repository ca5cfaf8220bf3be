#pragma once
// The editor's own main window in a real window: the plug-in editor opened on the editor bench (the
// real remote synthesizer connected to the simulated one) inside a top-level window of the window
// system, headless (label gui) or on an X server through XTest (label x11), as the input driver
// chooses. A fixture derives from it with the window's title; the case is skipped where the window
// system asked for is missing.
//
//   class FXPagesWindow : public EditorWindowBench {
//   protected:
//     FXPagesWindow() : EditorWindowBench("master effect pages") {}
//   };
//   bench.Synth().PutMode(eMode(0));
//   ... Main().GetMainTab(0) ...; Idle(); Shoot("combi_master_fx_page");
//
// Window tests only: needs the input driver and the screenshot helper of the gui tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "EditorBench.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/InputDriver.h"
#include "plugin/AudioEffectX.h"

namespace Z6200::test {

class EditorWindowBench : public ::testing::Test {
protected:
  static constexpr int kWidth = 814, kHeight = 600;

  explicit EditorWindowBench(std::string title);
  void SetUp() override;
  void TearDown() override;
  // What the case needs on the synthesizer before the editor opens, with the caches and forms
  // already loaded; a fatal failure here ends the set-up.
  virtual void BeforeEditorOpens() {}

  // The synthesizer's notifications delivered, then the editor's idle.
  void Idle();
  // Runs the loop, with the editor's idle each round, until `done`; false if it never came.
  bool IdleUntil(const std::function<bool()>& done);
  // A left click through the window system at the window's point (x, y).
  void Click(int x, int y);
  BackgroundLayer& Main() { return *m_editor->GetMainLayer(); }
  // The window as the screen shows it, kept as "<name>.png".
  void Shoot(const std::string& name);

  EditorBench bench;
  std::unique_ptr<InputDriver> m_driver;
  std::unique_ptr<IHfcSystemWindow> m_host;
  AudioEffectX m_effect;
  std::unique_ptr<Z62VstEditor> m_editor;

private:
  std::string m_title;
};

}  // namespace Z6200::test

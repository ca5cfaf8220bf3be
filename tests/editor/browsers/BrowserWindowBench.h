#pragma once
// The editor window opened on the editor bench for the browser and dialog tests: the main window
// over the real remote synthesizer on the simulated synthesizer, on the headless window system,
// with every idle driven by the test and alerts answered from a script.

#include <gtest/gtest.h>

#include <memory>

#include "EditorWindowBench.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/ModalLayer.h"
#include "platform/services/HfcAlertScripted.h"

namespace Z6200::test {

class BrowserWindowBench : public EditorWindowBench {
protected:
  void SetUp() override {
    EditorWindowBench::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Every page of the main window and every sub-page built at once, whichever a case shows: the window
    // then lists the same layers before each browser opens and after it closes.
    for (CTabControl* strip : {Main().GetMainTab(0), Main().GetMainTab(1), Main().GetProgMainTab(),
                               Main().GetTesselMainTab(), Main().GetMainTab(3)})
      for (int i = 0; strip && i < strip->GetTabPageCount(); ++i)
        if (CTabControl* sub = strip->GetTabPageLayer(i)->GetSubTabControl())
          for (int j = 0; j < sub->GetTabPageCount(); ++j) sub->GetTabPageLayer(j);
    baseLayers = editor->GetLayerCount();
    // After the editor's own alert window, so the script answers.
    scripted = std::make_unique<CHfcScriptedAlertView>();
  }
  void TearDown() override {
    scripted.reset();
    EditorWindowBench::TearDown();
  }

  // Changes the synthesizer's mode from the editor and lets the change come back.
  void SetMode(int mode) {
    bench.Synth().PutMode(eMode(mode));
    Idle();
    Idle();
  }
  // The page of the open modal browser, or null.
  CTabPageLayer* OpenPage() {
    CTabControl* strip = Main().GetModalBrowserTab();
    return strip ? strip->GetTabPageLayer(0) : nullptr;
  }
  template <class T>
  T* OpenAs() {
    return dynamic_cast<T*>(OpenPage());
  }
  // Posts a command and runs the idle that takes it.
  void Run(const XECommand& command) {
    Main().PostCommand(command);
    Idle();
  }

  int baseLayers = 0;
  std::unique_ptr<CHfcScriptedAlertView> scripted;
  CHfcScriptedAlertView& Alerts() { return *scripted; }
};

}  // namespace Z6200::test

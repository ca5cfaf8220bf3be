#pragma once
// The editor window opened on the editor bench for the browser and dialog tests: the main window
// over the real remote synthesizer on the simulated synthesizer, on the headless window system,
// with every idle driven by the test and alerts answered from a script.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditorTime.h"
#include "editor/base/FontManager.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/services/HfcAlertScripted.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

class BrowserWindowBench : public ::testing::Test {
protected:
  class FakeClock : public IEditorClock {
  public:
    std::uint32_t Milliseconds() override { return now; }
    void Sleep(unsigned ms) override { now += ms; }
    std::uint32_t now = 1000;
  };

  static intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

  void SetUp() override {
    SetEditorClock(&clock);
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    system = std::make_unique<CHfcHeadlessWindowSystem>(&bench.Loop());
    HfcSetWindowSystem(system.get());
    host.reset(system->CreateTopLevel("host", 0, 0, 814, 600));
    host->Show();
    editor = std::make_unique<Z62VstEditor>(&effect, &bench.Synth());
    ASSERT_TRUE(editor->Initialize());
    editor->SetIdleTimerWanted(false);
    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId()))));
    ASSERT_NE(editor->GetMainLayer(), nullptr);
    Idle();
    baseLayers = editor->GetLayerCount();
    // After the editor's own alert window, so the script answers.
    scripted = std::make_unique<CHfcScriptedAlertView>();
  }
  void TearDown() override {
    scripted.reset();
    if (editor) {
      editor->close();
      editor->Uninitialize();
    }
    effect.setEditor(nullptr);
    editor.reset();
    host.reset();
    HfcSetWindowSystem(nullptr);
    system.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    SetEditorClock(nullptr);
  }

  BackgroundLayer& Main() { return *editor->GetMainLayer(); }
  // The synthesizer's notifications reach the layers' queues, then one editor idle.
  void Idle() {
    bench.Settle();
    bench.Pump();
    editor->OnIdle();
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

  FakeClock clock;
  EditorBench bench;
  std::unique_ptr<CHfcHeadlessWindowSystem> system;
  std::unique_ptr<IHfcSystemWindow> host;
  AudioEffectX effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> editor;
  int baseLayers = 0;
  std::unique_ptr<CHfcScriptedAlertView> scripted;
  CHfcScriptedAlertView& Alerts() { return *scripted; }
};

}  // namespace Z6200::test

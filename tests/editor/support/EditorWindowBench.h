#pragma once
// The editor's own window on the editor bench: the caches, forms and fonts loaded, a window system
// on the bench's loop (headless unless a fixture brings another), a host top-level window, and the
// plug-in editor made over the real remote synthesizer, initialised, its idle timer off (the case
// runs every idle itself) and opened into the host window. The tear-down undoes it in reverse. A
// fixture derives from it and says in EditorWindowOptions what differs; OnScreen (EditorOnScreen.h)
// puts it on the input driver's window system for the window tests.
//
//   class FrontPanel : public EditorWindowBench {};
//   bench.Synth().PutMode(eMode(0));
//   Idle();
//   ... Main().GetMainTab(0) ...

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorBench.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/EditorTime.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "plugin/AudioEffectX.h"

namespace Z6200::test {

// The editor's clock: time moves only by the pauses, which are recorded and never slept.
class FakeEditorClock : public IEditorClock {
public:
  std::uint32_t Milliseconds() override { return now; }
  void Sleep(unsigned ms) override {
    pauses.push_back(ms);
    slept += ms;
    now += ms;
  }
  std::uint32_t now = 1000;
  unsigned slept = 0;
  std::vector<unsigned> pauses;
};

// A host that answers nothing.
intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float);

// What differs between the fixtures on the editor window.
struct EditorWindowOptions {
  std::string title = "host";
  int x = 0, y = 0, width = 814, height = 600;  // the host window
  bool open = true;                             // SetUp opens the editor into it
  bool fakeClock = true;                        // `clock` is the editor's, else the system's
  audioMasterCallback host = SilentHost;        // the plug-in object's host
};

class EditorWindowBench : public ::testing::Test {
protected:
  explicit EditorWindowBench(EditorWindowOptions options = {}, sim::CSimSynth::Setup synth = {});
  void SetUp() override;
  void TearDown() override;

  // The window system the editor opens on: a headless one on the bench's loop unless the fixture
  // gives another. Null skips the case, saying whyNoWindows.
  virtual IHfcWindowSystem* MakeWindowSystem();
  // Runs the window system until done(); the headless one needs no turn of the loop.
  virtual bool WaitUntil(const std::function<bool()>& done) { return done(); }
  // What the case needs before the editor is made, with the window system, caches and forms up; a
  // fatal failure here ends the set-up.
  virtual void BeforeEditorOpens() {}
  // The editor the case works on: the plug-in's own unless the case watches a subclass.
  virtual std::unique_ptr<Z62VstEditor> MakeEditor();
  // What goes in place once the editor is open, before its first idle: the editor put its own
  // dialog windows in place as it was initialised, so what replaces them comes here.
  virtual void OnEditorOpened() {}

  // The synthesizer's notifications delivered, then one editor idle.
  void Idle();
  BackgroundLayer& Main() { return *editor->GetMainLayer(); }
  // The main window's mode strip shown, -1 for none; two shown at once fail the case.
  int ShownStrip();
  // The host window as the plug-in's open() takes it.
  void* NativeHost() { return reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId())); }

  const EditorWindowOptions options;
  FakeEditorClock clock;
  EditorBench bench;
  std::string whyNoWindows;
  std::unique_ptr<CHfcHeadlessWindowSystem> headless;
  IHfcWindowSystem* system = nullptr;
  std::unique_ptr<IHfcSystemWindow> host;
  AudioEffectX effect;
  std::unique_ptr<Z62VstEditor> editor;

private:
  bool m_cachesUp = false;
};

}  // namespace Z6200::test

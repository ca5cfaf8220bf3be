/*
 * Puts the plug-in editor into a host window for a test case and leaves its idles to the case.
 * SetUp climbs in a fixed order: clock, window system, caches, host window, editor. TearDown
 * checks what exists, because the test framework runs it after a skipped or failed SetUp too.
 */
#include "EditorWindowBench.h"

#include <utility>

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// The parameter hides the member of the same name and is already moved from when effect is built,
// hence this->options.
EditorWindowBench::EditorWindowBench(EditorWindowOptions options, sim::CSimSynth::Setup synth)
    : options(std::move(options)), bench(std::move(synth)), effect(this->options.host, 1, 16) {}

void EditorWindowBench::SetUp() {
  if (options.fakeClock) SetEditorClock(&clock);
  system = MakeWindowSystem();
  if (!system) GTEST_SKIP() << whyNoWindows;
  HfcSetWindowSystem(system);
  // Set before the loads, so that TearDown unloads even when one of the asserts below ends the
  // set-up.
  m_cachesUp = true;
  ASSERT_TRUE(HfcRegisterArtworkResources());
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(UIFormManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  BeforeEditorOpens();
  // A fatal assertion leaves only the function it stands in, so SetUp has to ask for it.
  if (HasFatalFailure()) return;
  host.reset(system->CreateTopLevel(options.title.c_str(), options.x, options.y, options.width, options.height));
  host->Show();
  ASSERT_TRUE(WaitUntil([&] { return host->IsOnScreen(); }));
  editor = MakeEditor();
  ASSERT_TRUE(editor->Initialize());
  editor->SetIdleTimerWanted(false);
  if (!options.open) return;
  ASSERT_TRUE(editor->open(NativeHost()));
  ASSERT_NE(editor->GetMainLayer(), nullptr);
  OnEditorOpened();
  if (HasFatalFailure()) return;
  Idle();
}

void EditorWindowBench::TearDown() {
  if (editor) editor->Uninitialize();
  // The plug-in object owns the editor attached to it.
  effect.setEditor(nullptr);
  editor.reset();
  host.reset();
  if (m_cachesUp) {
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
  }
  // Cleared before headless is freed, so that the framework's pointer does not outlive the system.
  if (system) HfcSetWindowSystem(nullptr);
  headless.reset();
  if (options.fakeClock) SetEditorClock(nullptr);
}

IHfcWindowSystem* EditorWindowBench::MakeWindowSystem() {
  headless = std::make_unique<CHfcHeadlessWindowSystem>(&bench.Loop());
  return headless.get();
}

std::unique_ptr<Z62VstEditor> EditorWindowBench::MakeEditor() {
  return std::make_unique<Z62VstEditor>(&effect, &bench.Synth());
}

void EditorWindowBench::Idle() {
  bench.Settle();
  bench.Pump();
  editor->OnIdle();
}

int EditorWindowBench::ShownStrip() {
  int shown = -1;
  for (int i = 0; i < 4; ++i)
    if (Main().GetMainTab(i) && Main().GetMainTab(i)->IsShown()) {
      EXPECT_EQ(shown, -1) << "two strips shown";
      shown = i;
    }
  return shown;
}

}  // namespace Z6200::test

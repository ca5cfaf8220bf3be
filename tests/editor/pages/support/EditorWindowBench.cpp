/*
 * Opens the whole plug-in editor inside a real top-level window for one test case and takes it
 * down again. SetUp builds from the bottom up: input driver, window system, resources, host
 * window, editor. TearDown goes the other way. In between, a case sends input through the driver
 * and calls Idle to let the results reach the editor.
 */
#include "EditorWindowBench.h"

#include <cstdint>

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {
namespace {

// Stands in for the plug-in host and answers each call with 0.
intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

}  // namespace

EditorWindowBench::EditorWindowBench(std::string title) : m_effect(SilentHost, 1, 16), m_title(std::move(title)) {}

void EditorWindowBench::SetUp() {
  std::string whyNot;
  m_driver = InputDriver::Make(&bench.Loop(), &whyNot);
  // The skip leaves m_driver null, which is how TearDown knows that nothing was set up.
  if (!m_driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(m_driver->System());
  ASSERT_TRUE(HfcRegisterArtworkResources());
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(UIFormManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  BeforeEditorOpens();
  // A failed ASSERT in the hook returns from the hook alone, so it has to be looked for here.
  if (HasFatalFailure()) return;
  m_host.reset(m_driver->System()->CreateTopLevel(m_title.c_str(), 40, 40, kWidth, kHeight));
  m_host->Show();
  // The editor is opened as a child of this window, so the window is first waited for.
  ASSERT_TRUE(m_driver->Pump([&] { return m_host->IsOnScreen(); }));
  m_editor = std::make_unique<Z62VstEditor>(&m_effect, &bench.Synth());
  ASSERT_TRUE(m_editor->Initialize());
  // The case runs the editor's idle itself, so that nothing happens between its steps.
  m_editor->SetIdleTimerWanted(false);
  ASSERT_TRUE(m_editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(m_host->GetNativeId()))));
  Idle();
}

void EditorWindowBench::TearDown() {
  if (!m_driver) return;
  // The editor goes before its parent window, and the effect gives up its pointer before the
  // object behind it is destroyed. The managers follow once nothing is left to use them.
  if (m_editor) m_editor->Uninitialize();
  m_effect.setEditor(nullptr);
  m_editor.reset();
  m_host.reset();
  FontManager::Uninitialize();
  UIFormManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcSetWindowSystem(nullptr);
}

// Needs an open editor. The bench goes first, so the editor's idle already sees what the
// synthesizer sent.
void EditorWindowBench::Idle() {
  bench.Settle();
  bench.Pump();
  m_editor->OnIdle();
}

bool EditorWindowBench::IdleUntil(const std::function<bool()>& done) {
  return m_driver->Pump([&] {
    Idle();
    return done();
  });
}

void EditorWindowBench::Click(int x, int y) {
  // The driver works in screen coordinates, so the window's own point is converted first.
  tagHfcPoint point{x, y};
  m_host->LocalToScreen(&point);
  m_driver->Move(point.x, point.y);
  m_driver->Button(1, true);
  m_driver->Button(1, false);
}

void EditorWindowBench::Shoot(const std::string& name) {
  SaveScreenshot(*m_driver, m_host.get(), kWidth, kHeight, name);
}

}  // namespace Z6200::test

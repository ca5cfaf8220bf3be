// The program play page on the editor's main window in a real window system: headless (label gui)
// and on an X server with XTest (label x11). The page and each of its sub-tabs are captured; a
// pointer click on the pitch EG panel switches the synthesizer to program edit mode and opens the
// pitch page at its pitch EG sub-tab.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "EditorBench.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/pages/program/ProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/InputDriver.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = 814, kHeight = 600;

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

class PlayPageInAWindow : public ::testing::Test {
protected:
  void SetUp() override {
    std::string whyNot;
    m_driver = InputDriver::Make(&bench.Loop(), &whyNot);
    if (!m_driver) GTEST_SKIP() << whyNot;
    HfcSetWindowSystem(m_driver->System());
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(UIFormManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    m_host.reset(m_driver->System()->CreateTopLevel("program play page", 40, 40, kWidth, kHeight));
    m_host->Show();
    ASSERT_TRUE(Pump([&] { return m_host->IsOnScreen(); }));
    m_editor = std::make_unique<Z62VstEditor>(&m_effect, &bench.Synth());
    ASSERT_TRUE(m_editor->Initialize());
    m_editor->SetIdleTimerWanted(false);
    ASSERT_TRUE(m_editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(m_host->GetNativeId()))));
    Idle();
  }
  void TearDown() override {
    if (!m_driver) return;
    if (m_editor) m_editor->Uninitialize();
    m_effect.setEditor(nullptr);
    m_editor.reset();
    m_host.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    HfcSetWindowSystem(nullptr);
  }
  // Runs the loop, with the editor's idle, until done() or a few seconds have passed.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      bench.Loop().RunOnce(std::chrono::milliseconds(5));
      if (m_editor) Idle();
    }
    return done();
  }
  void Idle() {
    bench.Settle();
    bench.Pump();
    m_editor->OnIdle();
  }
  void Capture(const std::string& name) {
    for (int i = 0; i < 10; ++i) {
      bench.Loop().RunOnce(std::chrono::milliseconds(5));
      Idle();
    }
    SaveScreenshot(*m_driver, m_host.get(), kWidth, kHeight, name);
  }
  BackgroundLayer& Main() { return *m_editor->GetMainLayer(); }
  CTabControl& Strip() { return *Main().GetProgMainTab(); }

  EditorBench bench;
  std::unique_ptr<InputDriver> m_driver;
  std::unique_ptr<IHfcSystemWindow> m_host;
  AudioEffectX m_effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> m_editor;
};

TEST_F(PlayPageInAWindow, ThePageAndItsSubTabsReachTheScreenAndAPanelClickOpensThePitchEG) {
  bench.Synth().PutMode(eMode(2));
  ASSERT_TRUE(Pump([&] { return Strip().IsShown() && Strip().GetActiveIndex() == 0; }));
  auto* play = dynamic_cast<ProgPlayLayer*>(Strip().GetTabPageLayer(0));
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(Pump([&] { return play->IsShown(); }));
  CTabControl* subs = play->GetSubTabControl();
  ASSERT_NE(subs, nullptr);
  const char* names[3] = {"program_play_page_mixer", "program_play_page_tone_adjust", "program_play_page_plexa_rtc"};
  for (int i = 0; i < 3; ++i) {
    play->SetActiveSublevelTabIndex(i, true);
    ASSERT_TRUE(Pump([&] { return subs->GetActiveIndex() == i && subs->GetTabPageLayer(i)->IsShown(); }));
    play->SetRedrawFlag(true);
    Capture(names[i]);
  }
  play->SetActiveSublevelTabIndex(0, true);
  ASSERT_TRUE(Pump([&] { return subs->GetActiveIndex() == 0; }));

  // Right of the panel's title and above its graph, where no control lies.
  tagHfcPoint point{play->GetRect().left + 70, play->GetRect().top + 45};
  m_host->LocalToScreen(&point);
  m_driver->Move(point.x, point.y);
  m_driver->Button(1, true);
  m_driver->Button(1, false);
  ASSERT_TRUE(Pump([&] { return bench.Synth().GetMode() == eMode(3) && Strip().GetActiveIndex() == 2; }));
  CTabControl* pitchSubs = Strip().GetTabPageLayer(2)->GetSubTabControl();
  // The pitch page may still be without sub-tabs.
  if (pitchSubs && pitchSubs->GetTabPageCount() > 5) {
    EXPECT_TRUE(Pump([&] { return pitchSubs->GetActiveIndex() == 5; }));
  }
  Capture("program_play_page_click_to_pitch_eg");
}

}  // namespace
}  // namespace Z6200::test

// The program play page on the editor's main window in a real window system: headless (label gui)
// and on an X server with XTest (label x11). The page and each of its sub-tabs are captured; a
// pointer click on the pitch EG panel switches the synthesizer to program edit mode and opens the
// pitch page at its pitch EG sub-tab.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "EditorOnScreen.h"
#include "editor/pages/program/ProgPlayLayer.h"
#include "editor/shell/CTabControl.h"

namespace Z6200::test {
namespace {

class PlayPageInAWindow : public EditorWindowOnScreen {
protected:
  PlayPageInAWindow() : EditorWindowOnScreen({.title = "program play page", .x = 40, .y = 40, .fakeClock = false}) {}

  // Runs the loop, with the editor's idle, until done() or a few seconds have passed.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      bench.Loop().RunOnce(std::chrono::milliseconds(5));
      if (editor) Idle();
    }
    return done();
  }
  void Capture(const std::string& name) {
    for (int i = 0; i < 10; ++i) {
      bench.Loop().RunOnce(std::chrono::milliseconds(5));
      Idle();
    }
    Shoot(name);
  }
  CTabControl& Strip() { return *Main().GetProgMainTab(); }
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
  Click(play->GetRect().left + 70, play->GetRect().top + 45);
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

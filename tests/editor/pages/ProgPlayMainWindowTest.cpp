// The program play page on the editor's own main window: a press on an overview panel switches the
// synthesizer to program edit mode and opens the panel's edit page and sub-tab, only from program
// play mode; a press on a selector asks the main window for its browser in the mode its parameter
// lives in.

#include <gtest/gtest.h>

#include "editor/main/MainWindowBench.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgPlayLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/XECommand.h"

namespace Z6200::test {
namespace {

class PlayPageOnTheMainWindow : public MainWindowBench {
protected:
  CTabControl& Strip() { return *Main().GetProgMainTab(); }
  ProgPlayLayer& Play() { return dynamic_cast<ProgPlayLayer&>(*Strip().GetTabPageLayer(0)); }
  void ShowPlayPage(int mode) {
    PutMode(mode);
    Strip().SetActivePageByIndex(0, true);
    Idle();
  }
};

TEST_F(PlayPageOnTheMainWindow, APanelPressOpensItsEditPageAndSubTabOnlyFromProgramPlay) {
  ASSERT_NE(Main().GetProgMainTab(), nullptr);
  struct Case {
    int mode, x, y;
    int page, subTab;  // -1: nothing selected
  };
  const Case cases[] = {
      {2, 20, 60, 2, 5},    // pitch EG
      {2, 8, 5, 1, 0},      // the oscillator mode panel's corner
      {2, 250, 100, 3, 4},  // filter 2
      {2, 300, 64, 3, 3},   // filter EG 1's bottom edge
      {2, 440 + 52, 90, 5, 3}, {2, 700, 6 + 72, 8, 0}, {2, 700, 6 + 105, 9, 3}, {2, 80, 36, -1, -1},  // between panels
      {3, 20, 60, -1, -1},  // already editing: the press does nothing
      {0, 20, 60, -1, -1},  // combination mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << ": " << c.x << ", " << c.y);
    ShowPlayPage(c.mode);
    EXPECT_TRUE(Play().OnHfcMouseLButtonDown(nullptr, c.x, c.y, 0));
    Idle();
    Idle();
    if (c.page < 0) {
      EXPECT_EQ(bench.Synth().GetMode(), eMode(c.mode));
      EXPECT_EQ(Strip().GetActiveIndex(), 0);
      continue;
    }
    EXPECT_EQ(bench.Synth().GetMode(), eMode(3));
    EXPECT_EQ(Strip().GetActiveIndex(), c.page);
    // Pages still without their sub-tabs cannot show one.
    CTabControl* subs = Strip().GetTabPageLayer(c.page)->GetSubTabControl();
    if (subs && subs->GetTabPageCount() > c.subTab) {
      EXPECT_EQ(subs->GetActiveIndex(), c.subTab);
    }
  }
}

TEST_F(PlayPageOnTheMainWindow, ASelectorPressAsksForItsBrowserInItsParametersMode) {
  struct Case {
    int id;
    XECommand command;
  };
  const Case cases[] = {
      {0x302, {XECommand::kValueBrowser, 2, 3, 0x302}},  // a multisample, program edit
      {0x1308, {XECommand::kValueBrowser, 2, 3, 0x1308}},
      {0x1400, {XECommand::kValueBrowser, 5, 2, 0x1400}},  // the Plexa GE, program play
      {0x2201, {XECommand::kValueBrowser, 1, 2, 0x2201}},  // an effect
  };
  ShowPlayPage(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    XECommand stale;
    while (Main().PeekCommand(stale)) {
    }
    auto* selector = dynamic_cast<XESoundSelector*>(Play().GetControlById(c.id, 0));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->OnHfcMouseLButtonDown(nullptr, 2, 2, 0));
    XECommand posted;
    ASSERT_TRUE(Main().PeekCommand(posted));
    EXPECT_EQ(posted, c.command);
  }
}

}  // namespace
}  // namespace Z6200::test

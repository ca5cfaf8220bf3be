// Two message threads, as two plug-in instances in one process run them, each with a window system of its own, and
// one alert window serving both (as the plug-in's does): what one thread's window system needs is its own. The second
// thread's alert while the first's stands is shown and waits for its own answer; the second thread's windows going
// (its modal runs refused, its standing panels ended: an editor's close) leaves the first thread's alert standing,
// and the answer it then takes is the user's.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

#include "gui/dialogs/CHfcAlertWindow.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/services/HfcAlert.h"
#include "tests/gui/window/UiThread.h"
#include "tests/platform/PolledWait.h"

namespace {

// Not answered yet.
constexpr int kStands = 0;

IHfcWindowSystem* MakeHeadless(RunLoop* loop) { return new CHfcHeadlessWindowSystem(loop); }

class AlertThreads : public ::testing::Test {
protected:
  // An alert a failed test left standing ends, so that its thread can.
  void TearDown() override {
    m_first.Start([] { HfcEndAlerts(); });
    m_second.Start([] { HfcEndAlerts(); });
  }
  // The thread's question, asked there; its answer lands in answer.
  void Ask(CUiThread& thread, std::atomic<int>& answer) {
    thread.Start([this, &answer] { answer = m_alerts.RunAlert(HfcMakeAlert("Transmit All?", "J7", 1, 3)); });
  }
  // Whether the thread's alert is up and has the keyboard (keys typed reach it), looked at on the thread.
  bool Shown(CUiThread& thread) {
    return thread.Run([this] {
      IHfcSystemWindow* window = m_alerts.GetOpenWindow();
      return window && window->IsOnScreen() && window->HasInputFocus();
    });
  }
  // The user's answer, typed into the thread's alert.
  void Type(CUiThread& thread, unsigned long keysym) {
    thread.Run([&thread, keysym] {
      auto* headless = static_cast<CHfcHeadlessWindowSystem*>(thread.System());
      headless->InjectKey(keysym, true);
      headless->InjectKey(keysym, false);
    });
  }

  CHfcAlertWindow m_alerts;
  CUiThread m_first{MakeHeadless};
  CUiThread m_second{MakeHeadless};
  std::atomic<int> m_firstAnswer{kStands};
  std::atomic<int> m_secondAnswer{kStands};
};

TEST_F(AlertThreads, TheSecondThreadsAlertWhileTheFirstsStandsIsShownAndWaitsForItsOwnAnswer) {
  Ask(m_first, m_firstAnswer);
  ASSERT_TRUE(PollUntil([&] { return Shown(m_first); }));
  Ask(m_second, m_secondAnswer);
  ASSERT_TRUE(PollUntil([&] { return Shown(m_second) || m_secondAnswer != kStands; }));
  EXPECT_EQ(m_secondAnswer.load(), kStands) << "answered unseen";
  Type(m_second, XK_Escape);
  EXPECT_TRUE(PollUntil([&] { return m_secondAnswer != kStands; }));
  EXPECT_EQ(m_secondAnswer.load(), kHfcAlertCancel);
  EXPECT_TRUE(Shown(m_first)) << "the first alert went with the second";
  Type(m_first, XK_Return);
  EXPECT_TRUE(PollUntil([&] { return m_firstAnswer != kStands; }));
  EXPECT_EQ(m_firstAnswer.load(), kHfcAlertDefault);
}

// How the second thread's windows go, as an editor's close does it.
struct SGoing {
  const char* name;
  std::function<void()> go;
};

void PrintTo(const SGoing& going, std::ostream* os) { *os << going.name; }

class AlertThreadsGoing : public AlertThreads, public ::testing::WithParamInterface<SGoing> {};

TEST_P(AlertThreadsGoing, TheOtherThreadsWindowsGoingLeavesTheAlertToItsUser) {
  Ask(m_first, m_firstAnswer);
  ASSERT_TRUE(PollUntil([&] { return Shown(m_first); }));
  m_second.Run(GetParam().go);
  // Two passes of the first thread's loop: an alert ended meanwhile would have returned by the second.
  m_first.Run([] {});
  m_first.Run([] {});
  EXPECT_EQ(m_firstAnswer.load(), kStands) << "the other thread's windows took the alert with them";
  ASSERT_TRUE(Shown(m_first));
  Type(m_first, XK_Return);
  EXPECT_TRUE(PollUntil([&] { return m_firstAnswer != kStands; }));
  EXPECT_EQ(m_firstAnswer.load(), kHfcAlertDefault) << "the answer was not the user's";
}

INSTANTIATE_TEST_SUITE_P(Gui, AlertThreadsGoing,
                         ::testing::Values(SGoing{"ModalRunsRefused",
                                                  [] {
                                                    HfcRefuseModalRuns(true);
                                                    HfcRefuseModalRuns(false);
                                                  }},
                                           SGoing{"StandingPanelsEnded", [] { HfcEndStandingModalPanels(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

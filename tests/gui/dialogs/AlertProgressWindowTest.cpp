// The alert and progress windows, answered by synthetic input: on the headless screen (label gui)
// and on an X server with XTest (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "gui/dialogs/CHfcAlertWindow.h"
#include "gui/dialogs/CHfcProgressWindow.h"
#include "gui/window/IHfcWindowSystem.h"
#include "menus/ModalScript.h"
#include "platform/services/AsyncProgressUI.h"
#include "platform/services/HfcAlert.h"
#include "platform/services/HfcAppQuit.h"

namespace {

class DialogWindows : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    if (!m_driver) return;
    m_previousView = HfcSetAlertView(&m_alerts);
  }
  void TearDown() override {
    if (!m_driver) return;
    HfcSetAlertView(m_previousView);
    ModalWindowTest::TearDown();
  }

  // On the screen with the keyboard, so that synthetic keys reach it.
  bool AlertShown() {
    IHfcSystemWindow* window = m_alerts.GetOpenWindow();
    return window && window->IsOnScreen() && window->HasInputFocus();
  }
  tagHfcPoint OnScreen(IHfcSystemWindow* window, const tagHfcRect& rect) {
    tagHfcPoint point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    window->LocalToScreen(&point);
    return point;
  }

  CHfcAlertWindow m_alerts;
  IHfcAlertView* m_previousView = nullptr;
};

// A question reaches a person on a screen; the headless one has nobody in front of it. While an alert is up,
// another one would answer its default at once.
TEST_F(DialogWindows, OnlyAScreenWithNoAlertUpReachesAPerson) {
  const bool screen = std::string(HfcGetWindowSystem()->GetName()) != "headless";
  EXPECT_EQ(HfcAlertCanAsk(), screen);
  bool whileUp = true;
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        whileUp = HfcAlertCanAsk();
        script.Stroke(XK_Escape);
      },
      [&] { return AlertShown(); });
  script.Start();
  EXPECT_EQ(HfcMessageBox("text", "caption", 1, 0), kHfcAlertCancel);
  script.Stop();
  EXPECT_FALSE(script.TimedOut());
  EXPECT_FALSE(whileUp);
  script.Settle();
}

TEST_F(DialogWindows, AnAlertIsAnsweredByClicksKeysAndItsCloseBox) {
  struct Row {
    const char* how;
    long buttons;  // 0 OK; 1 OK, Cancel; 2 Yes, No; 3 three buttons
    int expected;
  };
  const Row rows[] = {
      {"click 2", 1, kHfcAlertCancel}, {"click 1", 2, kHfcAlertDefault}, {"click 3", 3, kHfcAlertOther},
      {"return", 1, kHfcAlertDefault}, {"escape", 1, kHfcAlertCancel},   {"escape", 0, kHfcAlertDefault},
      {"close", 2, kHfcAlertCancel},
  };
  for (const Row& row : rows) {
    const std::string how = row.how;
    int ticks = 0;
    const RunLoop::TimerId timer = m_loop.AddTimer(std::chrono::milliseconds(2), [&] { ++ticks; });
    ModalScript script(m_loop, *m_driver);
    script.Then(
        [&] {
          int width = 0, height = 0;
          m_alerts.GetWindowSize(&width, &height);
          if (how == "click 3")
            SaveScreenshot(*m_driver, m_alerts.GetOpenWindow(), width, height, "alert_three_buttons");
          if (how.rfind("click", 0) == 0) {
            tagHfcRect rect{};
            ASSERT_TRUE(m_alerts.GetButtonRect(how.back() - '0', &rect));
            const tagHfcPoint at = OnScreen(m_alerts.GetOpenWindow(), rect);
            script.Click(at.x, at.y);
          } else if (how == "close") {
            m_driver->Close(m_alerts.GetOpenWindow());
          } else {
            script.Stroke(how == "return" ? XK_Return : XK_Escape);
          }
        },
        [&] { return AlertShown() && ticks > 2; });  // timers keep running while it is up
    script.Start();
    EXPECT_EQ(HfcMessageBox("The data could not be written, because the disk is full.", "Save failed", row.buttons, 3),
              row.expected)
        << how << " " << row.buttons;
    script.Stop();
    m_loop.RemoveTimer(timer);
    EXPECT_FALSE(script.TimedOut()) << how;
    EXPECT_EQ(m_alerts.GetOpenWindow(), nullptr);
    script.Settle();
  }
}

class CancelRecorder : public IAsyncProgressHandler {
public:
  void OnAsyncCanceled() override { canceled = true; }
  std::atomic<bool> canceled{false};
};

TEST_F(DialogWindows, TheProgressWindowFollowsAWorkerAndItsCancelButtonStopsIt) {
  CHfcProgressWindowFactory factory;
  CAsyncProgressUI ui(&m_loop, &factory);
  CancelRecorder handler;
  ASSERT_TRUE(ui.BeginModal(nullptr, "Receiving", true, &handler));
  CHfcProgressWindow* window = factory.GetOpenWindow();
  ASSERT_NE(window, nullptr);

  // The worker reports until it is cancelled, then asks the window's loop to end.
  std::atomic<int> reported{0};
  std::thread worker([&] {
    for (int block = 0; !handler.canceled && block < 100000; ++block) {
      ui.NotifyProgress(("Receiving block " + std::to_string(block % 50)).c_str(), 50, block % 50);
      reported = block;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ui.NotifyBreak();
  });
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        SaveScreenshot(*m_driver, window->GetSystemWindow(), 360, 104, "progress_window");
        const tagHfcPoint at = OnScreen(window->GetSystemWindow(), window->GetCancelRect());
        script.Click(at.x, at.y);
      },
      [&] {
        return window->GetSystemWindow()->IsOnScreen() && window->GetValue() > 0 &&
               window->GetText().rfind("Receiving block", 0) == 0;
      });
  script.Start();
  EXPECT_TRUE(ui.RunModal());
  script.Stop();
  worker.join();
  EXPECT_TRUE(handler.canceled);
  EXPECT_FALSE(script.TimedOut());
  ui.EndModal();
  EXPECT_EQ(factory.GetOpenWindow(), nullptr);
}

TEST_F(DialogWindows, ADisabledCancelButtonDoesNothing) {
  CHfcProgressWindowFactory factory;
  CAsyncProgressUI ui(&m_loop, &factory);
  CancelRecorder handler;
  ASSERT_TRUE(ui.BeginModal(nullptr, "Sending", false, &handler));
  ui.SetCancellable(false);
  CHfcProgressWindow* window = factory.GetOpenWindow();
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        const tagHfcPoint at = OnScreen(window->GetSystemWindow(), window->GetCancelRect());
        script.Click(at.x, at.y);
        m_driver->Close(window->GetSystemWindow());
        script.Then([&] { ui.NotifyBreak(); });
      },
      [&] { return window->GetSystemWindow()->IsOnScreen(); });
  script.Start();
  ui.RunModal();
  script.Stop();
  EXPECT_FALSE(handler.canceled);
  ui.EndModal();
}

// A window of ours behind the progress window (the editor), whose focused control takes every key.
class KeyRecorder : public IHfcSystemKeySink {
public:
  int OnSystemKey(const tagHfcKeyEvent&) override {
    ++keys;
    return kHfcEventHandled;
  }
  void OnSystemKeyFocus(bool) override {}
  int keys = 0;
};

// Ctrl+Q over the progress window is the application's Quit, given by a host that loads us in process: while the
// window is up it may be the only one, and the host's windows wait for the transfer. In any other host it is the
// window's Cancel, as Escape is; so are both pressed over our editor behind the window.
TEST_F(DialogWindows, EscapeAndCtrlQCancelTheProgressWindowUnlessTheHostGivesItsQuit) {
  struct Row {
    const char* name;
    bool quitGiven;
    bool ctrlQ;       // else Escape
    bool overEditor;  // pressed with the editor's window focused
    bool quits;
  };
  const Row rows[] = {
      {"Ctrl+Q with the host's Quit", true, true, false, true},
      {"Ctrl+Q without one", false, true, false, false},
      {"Escape", false, false, false, false},
      {"Escape with the host's Quit", true, false, false, false},
      {"Ctrl+Q over the editor", false, true, true, false},
      {"Escape over the editor", false, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    KeyRecorder editorKeys;
    std::unique_ptr<IHfcSystemWindow> editor;
    if (row.overEditor) {
      editor.reset(m_driver->System()->CreateTopLevel("Editor", 40, 40, 300, 200));
      ASSERT_NE(editor, nullptr);
      editor->SetKeySink(&editorKeys);
      editor->Show();
    }
    CHfcProgressWindowFactory factory;
    CAsyncProgressUI ui(&m_loop, &factory);
    CancelRecorder handler;
    ASSERT_TRUE(ui.BeginModal(nullptr, "Receiving", true, &handler));
    CHfcProgressWindow* window = factory.GetOpenWindow();
    ASSERT_NE(window, nullptr);
    std::atomic<int> quits{0};
    if (row.quitGiven)
      HfcSetAppQuitHandler([&] {
        ++quits;
        ui.NotifyBreak();
      });
    const auto press = [&] {
      if (row.ctrlQ) {
        m_driver->Key(XK_Control_L, true);
        m_driver->Key(XK_q, true);
        m_driver->Key(XK_q, false);
        m_driver->Key(XK_Control_L, false);
      } else {
        m_driver->Key(XK_Escape, true);
        m_driver->Key(XK_Escape, false);
      }
    };
    ModalScript script(m_loop, *m_driver);
    if (row.overEditor)
      script.Then([&] { editor->SetInputFocus(); },
                  [&] { return window->GetSystemWindow()->HasInputFocus() && editor->IsOnScreen(); });
    script.Then(press, [&] {
      IHfcSystemWindow* focused = row.overEditor ? editor.get() : window->GetSystemWindow();
      return window->GetSystemWindow()->IsOnScreen() && focused->HasInputFocus();
    });
    // A cancel ends the loop as the transport does when the running exchange ends; a script that gave up ends it too.
    std::thread ender([&] {
      while (!handler.canceled && quits == 0 && !script.TimedOut())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (quits == 0) ui.NotifyBreak();
    });
    script.Start();
    ui.RunModal();
    script.Stop();
    ender.join();
    HfcSetAppQuitHandler(nullptr);
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(quits.load(), row.quits ? 1 : 0);
    EXPECT_EQ(handler.canceled.load(), !row.quits);
    EXPECT_EQ(editorKeys.keys, 0) << "the editor took keys while the progress window was up";
    ui.EndModal();
    script.Settle();
  }
}

}  // namespace

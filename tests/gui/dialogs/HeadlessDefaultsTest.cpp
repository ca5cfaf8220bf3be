// Without a display the alert and progress windows never block: alerts answer their default
// button, the progress factory makes no window.

#include <gtest/gtest.h>

#include "gui/dialogs/CHfcAlertWindow.h"
#include "gui/dialogs/CHfcDialogWindows.h"
#include "gui/dialogs/CHfcProgressWindow.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/RunLoop.h"
#include "platform/services/AsyncProgressUI.h"
#include "platform/services/HfcAlert.h"

namespace {

TEST(DialogHeadlessDefaults, NoWindowSystemMeansNoWaiting) {
  HfcSetWindowSystem(nullptr);
  RunLoop loop;
  CHfcAlertWindow alerts;
  IHfcAlertView* previous = HfcSetAlertView(&alerts);
  EXPECT_EQ(HfcMessageBox("text", "caption", 1, 4), kHfcAlertDefault);
  EXPECT_EQ(HfcMessageBox("text", "caption", 3, 0), kHfcAlertDefault);
  HfcSetAlertView(previous);

  CHfcProgressWindowFactory factory;
  EXPECT_EQ(factory.CreateProgressWindow(nullptr), nullptr);
  CAsyncProgressUI ui(&loop, &factory);
  EXPECT_FALSE(ui.BeginModal(nullptr, "title", true, nullptr));
  EXPECT_TRUE(ui.RunModal());  // no window: returns at once
}

TEST(DialogHeadlessDefaults, OurWindowsAreInChargeWhileInstalled) {
  HfcSetWindowSystem(nullptr);
  RunLoop loop;
  {
    CHfcDialogWindows windows;
    // Without a display the alert window answers the default button, which is nobody's answer; the
    // factory makes nothing.
    EXPECT_FALSE(HfcAlertCanAsk());
    EXPECT_EQ(HfcMessageBox("text", "caption", 1, 0), kHfcAlertDefault);
    std::unique_ptr<IAsyncProgressUI> ui(AsyncProgressUICreate());
    EXPECT_FALSE(ui->BeginModal(nullptr, "title", true, nullptr));
    EXPECT_EQ(HfcSetAlertView(&windows.Alerts()), &windows.Alerts());
  }
  EXPECT_EQ(HfcSetAlertView(nullptr), nullptr);
  EXPECT_EQ(AsyncProgressSetWindowFactory(nullptr), nullptr);
}

}  // namespace

#pragma once
// Puts our alert window and progress window in charge of alerts (IHfcAlertView.h) and progress
// windows (IAsyncProgressWindow.h) for as long as it lives, and restores what was there before.
// The editor or the host keeps one while its window system exists. Main (GUI) thread only.

#include "gui/dialogs/CHfcAlertWindow.h"
#include "gui/dialogs/CHfcProgressWindow.h"

class CHfcDialogWindows {
public:
  // ownDisplay: progress windows open a display of their own while no window system is
  // installed (CHfcProgressWindowFactory).
  explicit CHfcDialogWindows(bool ownDisplay = false);
  ~CHfcDialogWindows();
  CHfcDialogWindows(const CHfcDialogWindows&) = delete;
  CHfcDialogWindows& operator=(const CHfcDialogWindows&) = delete;

  CHfcAlertWindow& Alerts() { return m_alerts; }
  CHfcProgressWindowFactory& ProgressWindows() { return m_progress; }

private:
  CHfcAlertWindow m_alerts;
  CHfcProgressWindowFactory m_progress;
  IHfcAlertView* m_previousAlerts;
  IAsyncProgressWindowFactory* m_previousProgress;
};

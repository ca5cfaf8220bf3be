/*
 * Installs both members once they are constructed, keeps what they displaced, and reinstalls that
 * before the members are destroyed.
 */
#include "gui/dialogs/CHfcDialogWindows.h"

CHfcDialogWindows::CHfcDialogWindows(bool ownDisplay)
    : m_progress(ownDisplay),
      m_previousAlerts(HfcSetAlertView(&m_alerts)),
      m_previousProgress(AsyncProgressSetWindowFactory(&m_progress)) {}

CHfcDialogWindows::~CHfcDialogWindows() {
  HfcSetAlertView(m_previousAlerts);
  AsyncProgressSetWindowFactory(m_previousProgress);
}

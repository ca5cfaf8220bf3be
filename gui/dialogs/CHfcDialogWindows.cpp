#include "gui/dialogs/CHfcDialogWindows.h"

CHfcDialogWindows::CHfcDialogWindows()
    : m_previousAlerts(HfcSetAlertView(&m_alerts)), m_previousProgress(AsyncProgressSetWindowFactory(&m_progress)) {}

CHfcDialogWindows::~CHfcDialogWindows() {
  HfcSetAlertView(m_previousAlerts);
  AsyncProgressSetWindowFactory(m_previousProgress);
}

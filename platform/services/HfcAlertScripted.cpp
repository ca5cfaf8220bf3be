/*
 * Swaps itself in as the alert view for its lifetime and logs each alert before taking an answer;
 * nested instances must be destroyed in reverse order.
 */
#include "platform/services/HfcAlertScripted.h"

CHfcScriptedAlertView::CHfcScriptedAlertView() : m_previous(HfcSetAlertView(this)) {}

CHfcScriptedAlertView::~CHfcScriptedAlertView() { HfcSetAlertView(m_previous); }

int CHfcScriptedAlertView::RunAlert(const tagHfcAlert& alert) {
  m_shown.push_back(alert);
  if (m_answers.empty()) return kHfcAlertDefault;
  int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

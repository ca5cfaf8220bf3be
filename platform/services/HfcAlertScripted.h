#pragma once
// An alert view that answers from a script and records every alert: tests, and headless runs that must decide
// questions without a user.

#include "platform/services/IHfcAlertView.h"

#include <deque>
#include <vector>

class CHfcScriptedAlertView : public IHfcAlertView {
public:
  // Installs itself as the alert view; the destructor puts the previous view back.
  CHfcScriptedAlertView();
  ~CHfcScriptedAlertView() override;
  CHfcScriptedAlertView(const CHfcScriptedAlertView&) = delete;
  CHfcScriptedAlertView& operator=(const CHfcScriptedAlertView&) = delete;

  // Queues the answers of the next alerts, in order; when the script runs out the default button answers.
  void Answer(int button) { m_answers.push_back(button); }
  const std::vector<tagHfcAlert>& Shown() const { return m_shown; }

  int RunAlert(const tagHfcAlert& alert) override;

private:
  IHfcAlertView* m_previous;
  std::deque<int> m_answers;
  std::vector<tagHfcAlert> m_shown;
};

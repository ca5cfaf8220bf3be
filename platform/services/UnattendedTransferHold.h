#pragma once
// A transfer nobody watches (no display: no progress window, no alert that waits for a person) still runs nested
// runs of the message thread while it waits on the link. A host's call run there would find the link busy, and
// its end would be overwritten by the outer transfer's; so, as under a progress window, the host's calls other
// than the editor's wait for the transfer's end, in their order. With somebody to ask the progress window holds
// them instead, and an alert's wait for a person holds nothing.

#include "platform/MessageThread.h"
#include "platform/services/HfcAlert.h"

class CUnattendedTransferHold {
public:
  // Main thread.
  CUnattendedTransferHold() : m_held(!HfcAlertCanAsk()) {
    if (m_held) CMessageThread::AddTransferHold();
  }
  ~CUnattendedTransferHold() {
    if (m_held) CMessageThread::RemoveTransferHold();
  }
  CUnattendedTransferHold(const CUnattendedTransferHold&) = delete;
  CUnattendedTransferHold& operator=(const CUnattendedTransferHold&) = delete;

private:
  const bool m_held;
};

#pragma once
// A progress window without a display: it keeps what it was told so that a test (or a headless run) can read it,
// and presses Cancel when asked to.

#include "platform/services/IAsyncProgressWindow.h"

#include <string>
#include <vector>

class CHeadlessProgressWindow : public IAsyncProgressWindow {
public:
  struct tagState {
    std::string title;
    int percentage = 0;
    std::string text;
    bool cancelEnabled = true;
    bool shown = false;
    int updates = 0;  // progress bar values set so far
  };

  CHeadlessProgressWindow(IAsyncProgressWindowEvents* events, tagState* mirror, bool hasCancel);
  ~CHeadlessProgressWindow() override;

  bool SetTitle(const char* title) override;
  bool SetControlValue(int id, int value) override;
  bool SetControlText(int id, const char* text) override;
  bool EnableControl(int id, bool enabled) override;
  void Show() override;

  // What a click on Cancel does. Main thread.
  void PressCancel();

private:
  IAsyncProgressWindowEvents* m_events;
  tagState* m_state;
  bool m_hasCancel;
};

// Makes headless windows and keeps the state of the latest one readable after it is closed; it must outlive the
// windows it made.
class CHeadlessProgressWindowFactory : public IAsyncProgressWindowFactory {
public:
  std::unique_ptr<IAsyncProgressWindow> CreateProgressWindow(IAsyncProgressWindowEvents* events) override;

  // The next windows cannot be made (BeginModal fails) while set.
  void SetFailing(bool failing) { m_failing = failing; }
  // The next windows have no Cancel button.
  void SetWithoutCancel(bool without) { m_withoutCancel = without; }

  // The open window, or null.
  CHeadlessProgressWindow* Window() const { return m_window; }
  // The latest window's state, kept after it closed.
  const CHeadlessProgressWindow::tagState& State() const { return m_state; }
  int WindowsMade() const { return m_made; }

private:
  bool m_failing = false;
  bool m_withoutCancel = false;
  CHeadlessProgressWindow* m_window = nullptr;
  CHeadlessProgressWindow::tagState m_state;
  int m_made = 0;
};

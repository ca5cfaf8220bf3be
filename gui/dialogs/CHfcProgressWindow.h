#pragma once
// The progress window of long transfers on the window system: a titled window of our own with a
// line of text (id kProgressTextId), a progress bar (kProgressBarId, 0 to 100) and a Cancel
// button (kProgressCancelId) that reports kProgressCancelCommand, as do its close box, Escape and
// Ctrl+Q (the application's Quit instead, where a host gives one: HfcAppQuit.h). Its modal loop is
// the nested run of CAsyncProgressUI; while it is up our other windows get no mouse input, and
// those keys pressed over them are the window's. The factory makes none without a window system
// (callers then run without a window), unless it is told to open a display of its own for its
// windows (HfcOwnWindowSystem.h).
//
// Main (GUI) thread only.

#include <memory>
#include <string>

#include "platform/HfcGeometry.h"
#include "platform/services/IAsyncProgressWindow.h"

class CHfcProgressPanel;
class IHfcSystemWindow;

class CHfcProgressWindow : public IAsyncProgressWindow {
public:
  explicit CHfcProgressWindow(IAsyncProgressWindowEvents* events);
  ~CHfcProgressWindow() override;

  // False when the window cannot be made.
  bool Create();

  bool SetTitle(const char* title) override;
  bool SetControlValue(int id, int value) override;
  bool SetControlText(int id, const char* text) override;
  bool EnableControl(int id, bool enabled) override;
  void Show() override;

  // For tests and screenshots.
  IHfcSystemWindow* GetSystemWindow() const;
  tagHfcRect GetCancelRect() const;
  int GetValue() const;
  std::string GetText() const;

protected:
  // Closes the window before the object goes (what the window stands on may go next).
  void Close();

private:
  std::unique_ptr<CHfcProgressPanel> m_panel;
};

class CHfcProgressWindowFactory : public IAsyncProgressWindowFactory {
public:
  // ownDisplay: while no window system is installed, each window opens the display named by
  // $DISPLAY for as long as it lives (none when it cannot be opened).
  explicit CHfcProgressWindowFactory(bool ownDisplay = false) : m_ownDisplay(ownDisplay) {}
  std::unique_ptr<IAsyncProgressWindow> CreateProgressWindow(IAsyncProgressWindowEvents* events) override;
  // The window made last, while it exists (tests).
  CHfcProgressWindow* GetOpenWindow() const { return m_open; }

private:
  friend class CHfcProgressWindow;
  const bool m_ownDisplay;
  CHfcProgressWindow* m_open = nullptr;
};

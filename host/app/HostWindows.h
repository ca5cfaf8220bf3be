#pragma once
// The host with windows: the edit window with the menu bar and the effect's view, the settings
// window, alerts in our own alert window (the idle timer keeps running under them, so tasks
// queued meanwhile run inside the open alert), and the menu bar following the enabled commands.
// Main thread.

#include <memory>

#include "host/app/HostApplication.h"
#include "platform/RunLoop.h"

class CHostEditWindow;
class CSettingsWindowView;
class IHfcWindowSystem;

class CHostWindows {
public:
  CHostWindows(CHostApplication& app, RunLoop& loop);
  ~CHostWindows();
  CHostWindows(const CHostWindows&) = delete;
  CHostWindows& operator=(const CHostWindows&) = delete;

  // Needs the window system in place. The menu bar and both windows, then the application's
  // start-up; its status (non-zero: the reason was told).
  int Start();
  // Runs until the edit window is closed, a quit command or the signal descriptor; 0.
  int Run(int signalFd);

  CHostEditWindow* EditWindow() { return m_edit.get(); }
  CSettingsWindowView* SettingsView() { return m_settings.get(); }
  // Ends Run as closing the edit window does.
  void Quit();

private:
  class CAppObject;
  class CAlertsWithIdle;

  CHostApplication& m_app;
  RunLoop& m_loop;
  std::unique_ptr<CAppObject> m_appObject;
  std::unique_ptr<CAlertsWithIdle> m_alerts;
  std::unique_ptr<class CHfcMenuBar> m_menuBar;
  std::unique_ptr<CHostEditWindow> m_edit;
  std::unique_ptr<CSettingsWindowView> m_settings;
  RunLoop::TimerId m_idleTimer = 0;
  int m_ticks = 0;
};

// Opens the display, starts the application and runs the loop until the edit window closes or
// a quit signal arrives; the start-up's status, else 0. Without a display, runs headless.
int RunWithWindows(CHostApplication& app, RunLoop& loop, int signalFd);

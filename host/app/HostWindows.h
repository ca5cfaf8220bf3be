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
class IHfcSystemWindow;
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
  // From now on the signal descriptor (readable when SIGINT or SIGTERM arrived) quits the host,
  // from inside any modal run too (an alert during the start-up, say), and ends the unit's running
  // transfer at once, also while the main thread waits for it in one of the unit's calls; -1: none.
  // Before Start.
  void WatchQuitSignals(int signalFd);
  // Runs until the edit window is closed, a quit command or the signal descriptor (watched here
  // unless WatchQuitSignals did); 0, or a failure status when the idle cannot be woken.
  int Run(int signalFd);

  CHostEditWindow* EditWindow() { return m_edit.get(); }
  CSettingsWindowView* SettingsView() { return m_settings.get(); }
  // Ends Run as closing the edit window does.
  void Quit();
  // Ends Run and every modal run inside it (alerts, pop-ups), innermost first; an alert asked
  // for from then on answers at once. A quit signal does this.
  void QuitAll();
  void EndInnermostRun();
  // Any thread. A quit asked for over one of the unit's own windows: the unit's transfer ends now
  // and QuitAll follows on the main thread.
  void RequestQuit();
  // The alert window while an alert is up, else null.
  IHfcSystemWindow* OpenAlertWindow() const;

private:
  class CAppObject;
  class CAlertsWithIdle;

  CHostApplication& m_app;
  RunLoop& m_loop;
  std::unique_ptr<CAppObject> m_appObject;
  std::unique_ptr<CAlertsWithIdle> m_alerts;
  std::unique_ptr<class CHfcMenuBar> m_menuBar;
  std::unique_ptr<class CHfcMenuKeySink> m_menuKeys;  // the key sink of both windows
  std::unique_ptr<CHostEditWindow> m_edit;
  std::unique_ptr<CSettingsWindowView> m_settings;
  RunLoop::WatchId m_signalWatch = 0;
  std::unique_ptr<class CQuitSignalWatch> m_signalThread;
  bool m_quitting = false;
  bool m_started = false;                                        // the application's start-up and the windows are done
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // for the calls QuitAll posts
};

// Opens the display, starts the application and runs the loop until the edit window closes or
// a quit signal arrives; the start-up's status, else 0. Without a display, runs headless.
int RunWithWindows(CHostApplication& app, RunLoop& loop, int signalFd);

#pragma once
// The alert view on the window system: a titled window of our own with the alert's icon, its
// caption, its wrapped text and one to three buttons (button 1, the default, rightmost; button 2,
// the cancel button, left of it; button 3 at the left edge). Return answers the default button,
// Escape and the window's close box the cancel button (button 1 when there is none). Shown
// application-modal through a nested run of the thread's loop, so posted calls and timers go on.
// Without a window system or a loop, or on a display opened only for a transfer's progress window
// while no editor is open, it answers the default button at once. One alert stands at a time on each
// message thread (each has a window system of its own): an alert asked on a thread while one stands
// there answers its default at once, and alerts of other threads (another plug-in instance's) are
// shown and wait as if it were not. While modal runs are refused
// (HfcRefuseModalRuns: the window it stands over went), or once the thread's alerts are ended
// (HfcEndAlerts), it answers as its close box does. An alert that came on its own
// (CHfcUnaskedAlerts) takes the keyboard only while it is with us (the host's window that holds
// the editor, or a window of ours), and otherwise shows and waits for the user to come to it.
//
// Each message thread, for the window system installed there; several threads may use one alert window.

#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/IHfcAlertView.h"

class CHfcAlertPanel;
struct tagHfcRect;
class IHfcSystemWindow;

class CHfcAlertWindow : public IHfcAlertView {
public:
  CHfcAlertWindow();
  ~CHfcAlertWindow() override;

  int RunAlert(const tagHfcAlert& alert) override;
  // Only a window system with a screen (not the headless one, nor a display opened only for a
  // progress window) and a loop to run the alert in reach a person; none while an alert is up on
  // this thread.
  bool CanShow() override;

  // The window of the alert up now on this thread (null when none), and a button's place in it
  // (1-based; false when there is no such button). For tests and screenshots.
  IHfcSystemWindow* GetOpenWindow() const;
  bool GetButtonRect(int button, tagHfcRect* rect) const;
  bool GetWindowSize(int* width, int* height) const;

private:
  // The alert standing on the calling thread, else null.
  CHfcAlertPanel* Standing() const;
  void SetStanding(CHfcAlertPanel* panel);

  struct SStanding {
    std::thread::id thread;
    CHfcAlertPanel* panel;
  };
  mutable std::mutex m_lock;
  std::vector<SStanding> m_standing;  // guarded by m_lock; each thread reads and writes only its own
};

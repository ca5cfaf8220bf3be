#pragma once
// The window that shows an alert: the GUI's own alert window on a display, a scripted responder in tests.

#include "platform/services/HfcAlert.h"

class IHfcAlertView {
public:
  virtual ~IHfcAlertView() = default;
  // Shows the alert application-modal (pointer set to the arrow first; button 1 the default, button 2 the
  // cancel button) and returns when the user has answered: a button number from 1 to the number of buttons.
  // Any other answer is taken as the cancel button (or button 1 when there is none). An alert standing when
  // HfcEndAlerts ends the thread's alerts returns too, and counts as cancelled whatever it answers. Main thread.
  virtual int RunAlert(const tagHfcAlert& alert) = 0;
  // True when an alert run now would be seen and answered by a person; a view that cannot show one (no display)
  // answers at once with the default button, which must not be taken for a person's answer. Main thread.
  virtual bool CanShow() { return true; }
};

// Makes the view the one alerts are shown in (null: none) and returns the previous one; the caller keeps
// ownership and removes the view before deleting it. Main thread.
IHfcAlertView* HfcSetAlertView(IHfcAlertView* view);

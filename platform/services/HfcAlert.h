#pragma once
// Standard alerts: a bold caption, an explanatory text, one to three buttons and an icon. The alert's content is
// worked out here; showing it is the business of the alert view that the GUI registers (IHfcAlertView.h). With
// no view (no display, or a test without a responder) an alert is logged and answers its default button at once.

#include <functional>
#include <string>
#include <vector>

class CHfcWindow;

enum eHfcAlertKind { kHfcAlertPlain, kHfcAlertNote, kHfcAlertCaution, kHfcAlertStop };

// Answers: the button that was hit.
enum { kHfcAlertDefault = 1, kHfcAlertCancel = 2, kHfcAlertOther = 3 };

// One alert as the view shows it. Button 1 is the default button, button 2 (when present) the cancel button.
struct tagHfcAlert {
  std::string caption;               // the bold line, at most 255 bytes, cut at a character's start
  std::string text;                  // the explanation, the same
  std::vector<std::string> buttons;  // one to three texts, button 1 first
  eHfcAlertKind kind;
  long buttonsCode;  // the buttons and icon arguments as given, for logs and tests
  long iconCode;
};

inline constexpr std::size_t kHfcAlertTextMax = 255;

// The alert that HfcMessageBox shows for these arguments (null texts are empty). Any thread.
tagHfcAlert HfcMakeAlert(const char* text, const char* caption, long buttons, long icon);

// Shows the alert application-modal and returns the button hit (1, 2 or 3). Buttons: 0 OK; 1 OK and Cancel;
// 2 "Yes" and "No"; any other value OK, Cancel and a third button. Icon: 1 plain, 2 and 5 note, 3 caution, 4 stop;
// other values keep the kind the buttons give (note, or plain for three buttons). The window has no effect.
// A question the user's action asked (not in a CHfcUnaskedAlerts scope), answered other than Cancel, first runs the
// host's writes kept while it stood (CMessageThread::RunReleasedHostCalls), and answers Cancel when the instance's
// close came meanwhile. Main thread.
int HfcMessageBoxForWindow(const char* text, const char* caption, CHfcWindow* window, long buttons, long icon);
int HfcMessageBox(const char* text, const char* caption, long buttons, long icon);
// True when a question asked now reaches a person who can answer it: an alert view is registered and can show
// the alert. Main thread.
bool HfcAlertCanAsk();

// Nobody is left to answer this thread's alerts: the instance they speak for closes, or its host quits, while one
// stands (a question during the connection waits for a person, and every call of the host's waits behind it). The
// alert standing ends as its Cancel would (its only button when it has no other), and every alert asked on this
// thread from now on answers so at once, without showing. For good: the thread's alerts have nobody to speak for
// any more. Main thread.
void HfcEndAlerts();
bool HfcAlertsEnded();

// Whether an alert asked on this thread stands now (what runs meanwhile runs in its modal run). Main thread.
bool HfcAlertStands();
// Runs task on this thread once no alert asked on it stands, as the last one standing returns; at once when none
// stands. A task still waiting when the thread ends is dropped unrun. Main thread.
void HfcAfterAlerts(std::function<void()> task);

// While one lives, the alerts asked on this thread come on their own, not in answer to something the user did (a
// notice told from the idle, the connection's questions): such an alert takes the keyboard focus only from a window
// of ours, or the host's window that holds the editor, and otherwise shows and waits for the user to come to it.
// Nested scopes count. Main thread.
class CHfcUnaskedAlerts {
public:
  CHfcUnaskedAlerts();
  ~CHfcUnaskedAlerts();
  CHfcUnaskedAlerts(const CHfcUnaskedAlerts&) = delete;
  CHfcUnaskedAlerts& operator=(const CHfcUnaskedAlerts&) = delete;
};
// True inside a CHfcUnaskedAlerts scope of this thread. Main thread.
bool HfcAlertsUnasked();

// Formats the text printf-style (cut to the formatting buffer), then HfcMessageBox with buttons 0 and icon 0.
int HfcMessageBoxFormated(const char* format, const char* caption, ...) __attribute__((format(printf, 1, 3)));

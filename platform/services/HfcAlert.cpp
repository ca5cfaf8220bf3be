#include "platform/services/HfcAlert.h"

#include "platform/services/IHfcAlertView.h"
#include "platform/MessageThread.h"
#include "platform/Utf8Cut.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

std::atomic<IHfcAlertView*> g_view{nullptr};
// The thread's alerts were ended (HfcEndAlerts); how many unasked scopes stand on it.
thread_local bool tEnded = false;
thread_local int tUnasked = 0;
// The alerts standing on the thread, and what waits for the last one's end.
thread_local int tStanding = 0;
thread_local std::vector<std::function<void()>> tAfterAlerts;

std::string Cut(const char* text) { return text ? HfcUtf8Cut(text, kHfcAlertTextMax) : std::string(); }

const char* KindName(eHfcAlertKind kind) {
  switch (kind) {
    case kHfcAlertNote: return "note";
    case kHfcAlertCaution: return "caution";
    case kHfcAlertStop: return "stop";
    default: return "plain";
  }
}

}  // namespace

IHfcAlertView* HfcSetAlertView(IHfcAlertView* view) { return g_view.exchange(view); }

tagHfcAlert HfcMakeAlert(const char* text, const char* caption, long buttons, long icon) {
  tagHfcAlert alert{Cut(caption), Cut(text), {}, kHfcAlertNote, buttons, icon};
  switch (buttons) {
    case 0: alert.buttons = {"OK"}; break;
    case 1: alert.buttons = {"OK", "Cancel"}; break;
    case 2: alert.buttons = {"Yes", "No"}; break;
    default:
      alert.buttons = {"OK", "Cancel", "Don't Save"};
      alert.kind = kHfcAlertPlain;
      break;
  }
  switch (icon) {
    case 1: alert.kind = kHfcAlertPlain; break;
    case 2:
    case 5: alert.kind = kHfcAlertNote; break;
    case 3: alert.kind = kHfcAlertCaution; break;
    case 4: alert.kind = kHfcAlertStop; break;
    default: break;
  }
  return alert;
}

bool HfcAlertCanAsk() {
  IHfcAlertView* view = g_view.load();
  return view != nullptr && !tEnded && view->CanShow();
}

void HfcEndAlerts() { tEnded = true; }

bool HfcAlertsEnded() { return tEnded; }

CHfcUnaskedAlerts::CHfcUnaskedAlerts() { ++tUnasked; }

CHfcUnaskedAlerts::~CHfcUnaskedAlerts() { --tUnasked; }

bool HfcAlertsUnasked() { return tUnasked > 0; }

bool HfcAlertStands() { return tStanding > 0; }

void HfcAfterAlerts(std::function<void()> task) {
  if (!task) return;
  if (tStanding == 0) {
    task();
    return;
  }
  tAfterAlerts.push_back(std::move(task));
}

int HfcMessageBoxForWindow(const char* text, const char* caption, CHfcWindow* /*window*/, long buttons, long icon) {
  tagHfcAlert alert = HfcMakeAlert(text, caption, buttons, icon);
  int count = static_cast<int>(alert.buttons.size());
  IHfcAlertView* view = g_view.load();
  if (!view) {
    // Nobody can answer: never wait, take the default button and leave a trace of the question.
    std::fprintf(stderr, "alert (%s): %s: %s -> %s\n", KindName(alert.kind), alert.caption.c_str(), alert.text.c_str(),
                 alert.buttons[0].c_str());
    return kHfcAlertDefault;
  }
  if (tEnded) {
    // Nobody is left to answer: as its Cancel would, and told where the other unanswered alerts are.
    const int cancel = count >= 2 ? kHfcAlertCancel : kHfcAlertDefault;
    std::fprintf(stderr, "alert (%s): %s: %s -> %s (ended)\n", KindName(alert.kind), alert.caption.c_str(),
                 alert.text.c_str(), alert.buttons[static_cast<std::size_t>(cancel) - 1].c_str());
    return cancel;
  }
  int answer = 0;
  {
    struct SStanding {
      SStanding() { ++tStanding; }
      ~SStanding() {
        if (--tStanding > 0) return;
        // A task may ask an alert of its own: the list is taken first.
        for (std::function<void()>& task : std::exchange(tAfterAlerts, {})) {
          try {
            task();
          } catch (...) {
          }
        }
      }
    } standing;
    answer = view->RunAlert(alert);
  }
  // Ended while it stood: nobody's answer is acted on any more.
  if (tEnded || answer < 1 || answer > count) return count >= 2 ? kHfcAlertCancel : kHfcAlertDefault;
  // A question the user's own action asked, answered other than Cancel, starts what it asked about: the host's writes
  // kept while it stood (a restore) are done first, so that what the user confirmed after them is what the instance
  // and the synthesizer end up holding. A question that came on its own (the connection's) is answered inside a
  // transfer, where they would find the link busy: they wait for the loop.
  if (count >= 2 && answer != kHfcAlertCancel && tUnasked == 0) {
    CMessageThread::RunReleasedHostCalls();
    // The instance's close came while they ran: nothing is started that nobody is left to see.
    if (tEnded) return kHfcAlertCancel;
  }
  return answer;
}

int HfcMessageBox(const char* text, const char* caption, long buttons, long icon) {
  return HfcMessageBoxForWindow(text, caption, nullptr, buttons, icon);
}

int HfcMessageBoxFormated(const char* format, const char* caption, ...) {
  char text[512];
  text[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, caption);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  return HfcMessageBox(text, caption, 0, 0);
}

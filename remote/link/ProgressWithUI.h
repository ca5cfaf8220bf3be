#pragma once
// The transport's progress object over the platform's modal progress window: it shows long transfers, turns the
// progress the sender and read threads report into the window's 1,024 steps, and lets the main thread wait for the
// end of a session, modally in the window or on an event, with a time-out that any report of progress restarts.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AsyncDispatch.h"
#include "platform/CHfcCriticalSection.h"
#include "platform/XEvent.h"
#include "platform/services/IAsyncProgressUI.h"

namespace Z6200 {

class ProgressWithUI : public IAsyncDispatchHandler, public IAsyncProgressHandler {
public:
  static constexpr int kSteps = 1024;
  static constexpr long kTimerPeriodMs = 100;
  static constexpr std::uint32_t kWaitSliceMs = 10;  // how often a wait without a window looks at the clock

  // Makes the window object and a dispatcher with its timer on the calling thread's run loop. Main thread.
  ProgressWithUI();
  ~ProgressWithUI() override;
  ProgressWithUI(const ProgressWithUI&) = delete;
  ProgressWithUI& operator=(const ProgressWithUI&) = delete;

  // Main thread. A connection starts in that kind of host; the window is titled as the link's alerts are captioned
  // there (GetModalCaption).
  void Initialize(bool standalone);
  // Main thread. Shows the window with a Cancel button; false while one shows or when none can be made.
  bool UIActivate(void* parentWindow);
  // Main thread. Closes the window and forgets a cancel.
  void UIDeactivate();
  // Any thread. While the window shows: the stage line (what runs, and on which item) and where its positions lie
  // on the bar: a position of total maps to offset + scale * position / total of range.
  bool UIConfigure(const char* text, std::uint32_t range, std::uint32_t scale, std::uint32_t offset);
  // Any thread. While the window shows: the bar at position of total, and the line: the stage, the item text (given
  // now or earlier in the stage, when the stage does not already name it) and the percentage.
  void NotifyPos(std::uint32_t total, std::uint32_t position, const char* text);
  // Any thread. Narrows the stage's segment of the bar to part index of count equal parts (one item of a loop whose
  // exchanges each report from 0 to their whole), and answers the segment it replaced, for RestorePart.
  struct SSegment {
    std::uint32_t scale = 1;
    std::uint32_t offset = 0;
  };
  SSegment NarrowToPart(std::uint32_t index, std::uint32_t count);
  void RestorePart(const SSegment& segment);
  // The line shown for a stage, an item and a level of kSteps.
  static std::string Line(const std::string& stage, const std::string& item, std::uint32_t level);
  // Any thread. Ends the wait when it still runs; a cancel always wins.
  void NotifyEnd(std::int32_t status);
  // Any thread. Cancels the running wait as the window's Cancel button does (the plug-in closing).
  void Abort();
  // Main thread. A session starts: the wait counts as running from now on, so an end reported before Wait is kept.
  void MarkRunning();
  // Main thread. Waits up to ms of the link's clock (restarted by RestartClock) for NotifyEnd: modally in the window
  // when it shows and modal is set (its 100 ms timer reads the clock), else on an event, looking at the clock every
  // few milliseconds. The result: the end status, 0x80000004 on time-out, 1 when the window closed without an end
  // report.
  std::int32_t Wait(std::uint32_t ms, bool modal);
  // Any thread. Progress was made: the time-out counts from now.
  void RestartClock();

  bool IsShown() const { return m_shown.load(); }      // any thread
  bool IsAborted() const { return m_aborted.load(); }  // any thread
  // Any thread: the cancels the window's Cancel button or close box made so far (a close's Abort is none).
  std::uint32_t UserCancels() const { return m_userCancels.load(); }
  void ClearAborted() { m_aborted = false; }  // main thread
  std::int32_t Result();                      // any thread
  // Main thread: the window's own interface (for the All Sound Off of a transport's UIActivate and for tests).
  IAsyncProgressUI* Window() { return m_window.get(); }

  // Main thread.
  void OnAsyncTimer(long timerId) override;
  void OnAsyncEvent(long, long) override {}
  void OnAsyncCanceled() override;

  // The level shown for position of total, in steps of kSteps (clamped to them).
  static std::uint32_t Level(std::uint32_t total, std::uint32_t position, std::uint32_t range, std::uint32_t scale,
                             std::uint32_t offset);

private:
  // Main thread. While the window shows, the host's calls wait for the transfer's end rather than run in its loop
  // (the editor's own calls aside): a restore there would find the link busy.
  void HoldHostCalls(bool hold);
  std::string Title();

  std::unique_ptr<IAsyncProgressUI> m_window;
  std::unique_ptr<IAsyncDispatch> m_disp;
  long m_timer = 0;
  bool m_hasTimer = false;
  XEvent m_done;

  CHfcCriticalSection m_lock;  // guards the members below against the sender and read threads
  bool m_standalone = false;
  std::string m_text;
  std::string m_item;  // the stage's item, when a report named one
  std::uint32_t m_range = 1;
  std::uint32_t m_scale = 1;
  std::uint32_t m_offset = 0;
  std::uint32_t m_timeout = 0;
  std::uint32_t m_start = 0;
  std::int32_t m_result = 0;
  bool m_modal = false;

  bool m_holdsHostCalls = false;  // main thread
  std::atomic<bool> m_shown{false};
  std::atomic<bool> m_aborted{false};
  std::atomic<std::uint32_t> m_userCancels{0};
};

// One item of a loop on its share of the stage's bar, for the scope: the item's exchanges report on that share only.
class CProgressPart {
public:
  CProgressPart(ProgressWithUI& progress, std::uint32_t index, std::uint32_t count)
      : m_progress(progress), m_previous(progress.NarrowToPart(index, count)) {}
  ~CProgressPart() { m_progress.RestorePart(m_previous); }
  CProgressPart(const CProgressPart&) = delete;
  CProgressPart& operator=(const CProgressPart&) = delete;

private:
  ProgressWithUI& m_progress;
  ProgressWithUI::SSegment m_previous;
};

}  // namespace Z6200

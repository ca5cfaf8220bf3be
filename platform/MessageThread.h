#pragma once
// The plug-in's own "main" thread. Linux hosts pump no event loop for a plug-in, so the
// plug-in runs one RunLoop on this thread for its whole life: dispatcher events and timers,
// notifications, connecting and transfers and the editor's windows all run here. Host calls
// that need the main thread are handed over with CallAndWait.

#include "platform/RunLoop.h"

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <deque>

class CMessageThread {
public:
  // What a host's call is, for the holds below: the editor's own calls (its window's open, close, size, idle
  // and keys) run in a transfer's progress window, over the open editor or with its window closed, where every
  // other call waits. While a question, dialog or menu of the editor stands (CModalHold) only the host's writes wait
  // (kModel): its reads (kRead) answer at once from what the instance holds, and the close's own calls (kClose) go
  // on into it, which they end. A transfer's hold keeps reads and the close's calls as it keeps writes. A host's file
  // command (kFile), which opens a dialog of its own, waits as a write does and also for every nested run to end: the
  // action a question's answer starts (a transfer) runs before it, not under its dialog.
  enum class EHostCall { kModel, kEditor, kRead, kClose, kFile };

  // Starts the thread and returns once its loop exists.
  CMessageThread();
  // Not on the message thread. Stops the thread (Stop).
  ~CMessageThread();
  CMessageThread(const CMessageThread&) = delete;
  CMessageThread& operator=(const CMessageThread&) = delete;

  // Any thread; valid until the destructor. Timers and watches may be added from any thread.
  RunLoop& Loop() { return *m_loop; }
  // Any thread.
  bool IsCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }
  // Any thread. True once the destructor has asked the thread to end: from then on the loop
  // runs no call queued after the one in progress.
  bool EndRequested();

  // Any thread. False when the thread has already ended.
  bool Post(RunLoop::Task task);
  // Any thread. Runs fn on the message thread and waits for it: inline when already there;
  // otherwise queued behind calls posted before, and run also by a nested (modal) run in
  // progress there, so a host call made while a progress window is up does not dead-lock.
  // An exception from fn is rethrown here. False when the thread ended before running fn.
  // While HoldHostCallsInNestedRuns is set, a nested run keeps a call other than the editor's: the
  // wait then lasts as long as the hold (a transfer's progress window, which the link's time-outs and a close's abort
  // end), and a call still held when the thread ends is dropped, its caller released with false.
  bool CallAndWait(const std::function<void()>& fn, EHostCall kind = EHostCall::kModel);
  // Not on the message thread. Ends the outermost run (after any nested run in progress has returned) and joins;
  // calls still queued are dropped, and their waiters released. Afterwards Post and CallAndWait answer false. Once
  // is enough; the object may outlive it for callers that still hold it.
  void Stop();
  // A host's call posted with PostHostCall, for WithdrawHostCall.
  struct SHostCall;
  using HostCallRef = std::weak_ptr<SHostCall>;
  // Any thread. Post for a host's call, which nobody waits for here: held as CallAndWait's calls
  // are, for as long as the hold, and dropped unrun when the thread ends. False when it has ended.
  // onHeld (message thread) is told when a nested run keeps the call behind a hold: its caller may then answer
  // without it rather than wait for the transfer or the question, and withdraw it (ref names it).
  bool PostHostCall(RunLoop::Task task, EHostCall kind = EHostCall::kModel, RunLoop::Task onHeld = {},
                    HostCallRef* ref = nullptr);
  // Any thread. Takes back a host's call not yet begun, whose caller answered without it (a read answered from
  // what the instance holds) or which a later call replaces: it never runs, and nothing of it stays queued or held;
  // its task is destroyed here, with no lock of this thread held. False when it has begun or ran, or was dropped.
  bool WithdrawHostCall(const HostCallRef& call);
  // Any thread. The host's calls posted to every message thread and neither begun, withdrawn nor dropped: those
  // queued and those held. What answered reads leave behind shows here.
  static std::size_t QueuedHostCalls();
  // Any thread. While set, the nested runs of every message thread keep the host's calls other than
  // the editor's; they run in their order once the hold is lifted (at once, also inside a nested run
  // that goes on) or every nested run has returned. Set while a transfer's progress window stands on
  // a display opened for it alone: the host's calls then wait for the transfer as they do without a
  // window, while the editor's answer at once (a closed window has nothing to draw, and one opened
  // meanwhile stands under the progress window).
  static void HoldHostCallsInNestedRuns(bool hold);
  // Any thread. Counted, one hold per transfer whose progress window stands (or that runs unattended, see
  // platform/services/UnattendedTransferHold.h): the nested runs keep the host's
  // calls other than the editor's, as above, until the last hold is lifted. A host's restore run inside another
  // transfer's window would find the link busy, and its end would be overwritten by the outer one's.
  static void AddTransferHold();
  static void RemoveTransferHold();
  // Message thread (elsewhere it does nothing). Runs now, in their order, the host's writes and reads that holds since
  // ended had kept, rather than at the loop's next turn; those still held, and a window's or the close's call with
  // what follows it, stay for the loop. Called by the editor's questions and the file dialog's Open before what the
  // user's answer starts: a host's restore given while it stood is done first, and the user's load or receive,
  // confirmed after it, is what the instance ends up holding.
  static void RunReleasedHostCalls();
  // Message thread. While one lives, RunReleasedHostCalls calls before() once, ahead of the first host's call it runs:
  // the caller of a question takes what the user answered on (the mode, the sound) before a restore kept under the
  // question changes it. The innermost scope is called.
  class CBeforeReleasedCalls {
  public:
    explicit CBeforeReleasedCalls(std::function<void()> before);
    ~CBeforeReleasedCalls();
    CBeforeReleasedCalls(const CBeforeReleasedCalls&) = delete;
    CBeforeReleasedCalls& operator=(const CBeforeReleasedCalls&) = delete;

  private:
    std::function<void()> m_before;
    std::function<void()>* const m_outer;
  };
  // Message thread (elsewhere it holds nothing). While one lives, a question, a dialog or a menu of the editor stands
  // on this thread, in a nested run or as a sheet over the window: the host's writes (kModel) wait for the last one's
  // end, in their order, at any depth of the thread's runs; a restore or program change run under a question would
  // change what it asks about. Nested scopes count.
  class CModalHold {
  public:
    CModalHold();
    ~CModalHold();
    CModalHold(const CModalHold&) = delete;
    CModalHold& operator=(const CModalHold&) = delete;

  private:
    CMessageThread* const m_thread;
  };

private:
  void Main(std::promise<void>* started);
  // Message thread.
  bool HoldsNow(EHostCall kind) const;
  void RunOrHold(const std::shared_ptr<SHostCall>& call);
  // m_heldMutex held: the call begins.
  static RunLoop::Task Take(SHostCall& call);
  void ReleaseHeld();                   // posts the run of what is held
  static void ReleaseHeldEverywhere();  // any thread: a hold was lifted
  void RunHeld();
  void RunReleasedWrites();  // the writes and reads at the head of what is held and no longer held

  std::mutex m_mutex;  // guards m_loop against the thread's end
  RunLoop* m_loop = nullptr;
  bool m_stop = false;
  std::thread m_thread;
  // Guards m_held and what a host's call says of its state, which WithdrawHostCall changes from any thread.
  std::mutex m_heldMutex;
  // The host calls held, in their order.
  std::deque<std::shared_ptr<SHostCall>> m_held;
  bool m_drainPosted = false;  // message thread
  int m_modalHolds = 0;        // message thread: CModalHold
};

#include "platform/AsyncDispatch.h"
#include "platform/MessageThread.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

// Spins until done() or the guard against a hang has passed; false then.
template <typename Done>
bool WaitFor(const Done& done) {
  const auto guard = steady_clock::now() + minutes(2);
  while (!done()) {
    if (steady_clock::now() > guard) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

TEST(MessageThread, CallAndWaitRunsOnTheMessageThreadAndInlineThere) {
  CMessageThread messages;
  EXPECT_FALSE(messages.IsCurrent());
  std::thread::id ranOn;
  bool innerInline = false;
  EXPECT_TRUE(messages.CallAndWait([&] {
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(messages.IsCurrent());
    EXPECT_EQ(RunLoop::Current(), &messages.Loop());
    // Already on the thread: runs at once instead of waiting for itself.
    messages.CallAndWait([&] { innerInline = true; });
    EXPECT_TRUE(innerInline);
  }));
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(MessageThread, ExceptionsReachTheCaller) {
  CMessageThread messages;
  EXPECT_THROW(messages.CallAndWait([] { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_TRUE(messages.CallAndWait([] {}));  // the thread survives
}

// The X server's connection is written on the message thread: a write to a peer that has gone fails there with a
// broken pipe and leaves the process (whose broken-pipe signal ends it by default, as in most hosts) running.
TEST(MessageThread, AWriteToAPeerThatHasGoneFailsThereAndTheProcessLivesOn) {
  // As a host leaves it, whatever this run inherited.
  const auto disposition = std::signal(SIGPIPE, SIG_DFL);
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  close(ends[1]);
  CMessageThread messages;
  ssize_t written = 0;
  int error = 0;
  EXPECT_TRUE(messages.CallAndWait([&] {
    written = write(ends[0], "x", 1);
    error = errno;
  }));
  EXPECT_EQ(written, -1);
  EXPECT_EQ(error, EPIPE);
  close(ends[0]);
  std::signal(SIGPIPE, disposition);
}

// A host call arrives while the message thread sits in a modal loop: the nested run executes
// it, so neither side waits for the other.
TEST(MessageThread, HandedOverCallRunsInsideAModalLoop) {
  CMessageThread messages;
  std::atomic<bool> modalUp{false};
  bool modalDone = false;
  messages.Post([&] {
    modalUp = true;
    messages.Loop().RunUntil([&] { return modalDone; });
  });
  while (!modalUp) std::this_thread::yield();
  int depthSeen = 0;
  EXPECT_TRUE(messages.CallAndWait([&] {
    depthSeen = messages.Loop().Depth();
    modalDone = true;
  }));
  EXPECT_EQ(depthSeen, 2);
}

// While host calls are held, a modal loop runs the posted work but keeps the host's calls; the
// outermost run takes them once the modal loop has returned, in the order they came, also ahead of
// a host call that comes after the modal loop has ended.
TEST(MessageThread, HeldHostCallsWaitForTheModalLoopsEndAndKeepTheirOrder) {
  // Declared before the thread: a call it still runs while it ends finds them.
  std::atomic<bool> modalUp{false};
  std::atomic<bool> modalDone{false};
  std::atomic<int> ran{0};
  std::atomic<bool> passed{false};
  std::vector<std::string> order;  // message thread
  CMessageThread messages;
  messages.Post([&] {
    CMessageThread::HoldHostCallsInNestedRuns(true);
    modalUp = true;
    // The thread's end also ends the modal loop, so a test that stops early does not hang in it.
    messages.Loop().RunUntil([&] { return modalDone.load() || messages.EndRequested(); });
    CMessageThread::HoldHostCallsInNestedRuns(false);
    order.push_back("modal ended");
  });
  ASSERT_TRUE(WaitFor([&] { return modalUp.load(); })) << "the modal loop never began";
  messages.PostHostCall([&] { order.push_back("first"), ++ran; });
  std::thread second([&] { messages.CallAndWait([&] { order.push_back("second"), ++ran; }); });
  // Posted work still runs in the modal loop, after the first call has come.
  messages.Post([&] { passed = true; });
  const bool modalRan = WaitFor([&] { return passed.load(); });
  EXPECT_TRUE(modalRan) << "posted work did not run in the modal loop";
  EXPECT_EQ(ran, 0) << "a held call ran inside the modal loop";
  modalDone = true;
  messages.Loop().Wake();
  // A held call never released would leave its caller waiting: that fails here, and the waiting
  // thread is released with false when the message thread ends with the test.
  if (!WaitFor([&] { return ran.load() == 2; })) {
    second.detach();
    FAIL() << "the held calls did not run once the modal loop had ended";
  }
  second.join();  // its call has run: the caller is on its way out
  // Nothing holds any more: the call runs at once, or answers false if the thread had ended.
  EXPECT_TRUE(messages.CallAndWait([&] { order.push_back("third"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"modal ended", "first", "second", "third"}));
}

TEST(MessageThread, HeldHostCallsGoOnOnceTheHoldIsLiftedWhileTheNestedRunLastsOn) {
  std::atomic<bool> modalUp{false};
  std::atomic<bool> lift{false};
  std::atomic<bool> modalDone{false};
  std::atomic<bool> ran{false};  // these outlive the thread, which may still run a call as it ends
  std::atomic<bool> passed{false};
  CMessageThread messages;
  messages.Post([&] {
    CMessageThread::HoldHostCallsInNestedRuns(true);
    modalUp = true;
    // The progress window goes, the nested run it stood in goes on (an alert after it).
    messages.Loop().RunUntil([&] { return lift.load() || messages.EndRequested(); });
    CMessageThread::HoldHostCallsInNestedRuns(false);
    messages.Loop().RunUntil([&] { return modalDone.load() || messages.EndRequested(); });
  });
  ASSERT_TRUE(WaitFor([&] { return modalUp.load(); })) << "the modal loop never began";
  messages.PostHostCall([&] { ran = true; });
  messages.Post([&] { passed = true; });
  EXPECT_TRUE(WaitFor([&] { return passed.load(); })) << "posted work did not run in the modal loop";
  EXPECT_FALSE(ran) << "a held call ran inside the modal loop";
  lift = true;
  messages.Loop().Wake();
  // No further host call comes, and the nested run does not end until the call has run.
  EXPECT_TRUE(WaitFor([&] { return ran.load(); })) << "the held call waited for more than its hold";
  modalDone = true;
  messages.Loop().Wake();
}

// The hold of a progress window that stands alone (no editor open) keeps the host's calls but not the editor's: a
// closed window's idle or close, or its reopening, answers inside the nested run, also past a host call held there.
TEST(MessageThread, TheHoldOfAProgressWindowAloneLetsTheEditorsCallsThrough) {
  std::atomic<bool> modalUp{false};
  std::atomic<bool> modalDone{false};
  std::atomic<bool> modelRan{false};  // these outlive the thread, which may still run a call as it ends
  std::atomic<bool> editorRan{false};
  CMessageThread messages;
  messages.Post([&] {
    CMessageThread::HoldHostCallsInNestedRuns(true);
    modalUp = true;
    messages.Loop().RunUntil([&] { return modalDone.load() || messages.EndRequested(); });
    CMessageThread::HoldHostCallsInNestedRuns(false);
  });
  ASSERT_TRUE(WaitFor([&] { return modalUp.load(); })) << "the modal loop never began";
  messages.PostHostCall([&] { modelRan = true; });
  messages.PostHostCall([&] { editorRan = true; }, CMessageThread::EHostCall::kEditor);
  EXPECT_TRUE(WaitFor([&] { return editorRan.load(); })) << "the editor's call waited for the nested run";
  EXPECT_FALSE(modelRan) << "a host call ran inside the modal loop";
  modalDone = true;
  messages.Loop().Wake();
  EXPECT_TRUE(WaitFor([&] { return modelRan.load(); })) << "the held call did not run once the modal loop had ended";
}

// A transfer's hold (its progress window over the open editor) keeps the host's calls in the nested run but lets the
// editor's own through; the kept ones run in their order once the last of its holds is lifted.
TEST(MessageThread, ATransferHoldKeepsHostCallsButTheEditorsUntilItsLastHoldIsLifted) {
  std::atomic<bool> modalUp{false};
  std::atomic<bool> lift{false};
  std::atomic<bool> heldRunsLeft{false};
  std::atomic<bool> modalDone{false};
  std::atomic<int> ran{0};  // these outlive the thread, which may still run a call as it ends
  std::atomic<bool> inOrder{false};
  std::atomic<bool> queued{false};
  CMessageThread messages;
  messages.Post([&] {
    CMessageThread::AddTransferHold();
    CMessageThread::AddTransferHold();  // a transfer inside another
    modalUp = true;
    messages.Loop().RunUntil([&] { return lift.load() || messages.EndRequested(); });
    CMessageThread::RemoveTransferHold();
    std::atomic<bool> passed{false};
    messages.Post([&] { passed = true; });
    messages.Loop().RunUntil([&] { return passed.load() || messages.EndRequested(); });
    heldRunsLeft = ran.load() == 0;
    CMessageThread::RemoveTransferHold();
    messages.Loop().RunUntil([&] { return modalDone.load() || messages.EndRequested(); });
  });
  ASSERT_TRUE(WaitFor([&] { return modalUp.load(); })) << "the modal loop never began";
  // The editor's call runs inside the transfer's window.
  EXPECT_TRUE(messages.CallAndWait([] {}, CMessageThread::EHostCall::kEditor));
  messages.PostHostCall([&] { ++ran; });
  messages.PostHostCall([&] { inOrder = ran.load() == 1; });
  messages.Post([&] { queued = true; });
  ASSERT_TRUE(WaitFor([&] { return queued.load(); }));
  EXPECT_EQ(ran, 0) << "a host call ran inside the transfer's window";
  lift = true;
  messages.Loop().Wake();
  EXPECT_TRUE(WaitFor([&] { return inOrder.load(); })) << "the held calls did not run, or not in their order";
  EXPECT_TRUE(heldRunsLeft) << "a held call ran while a hold was left";
  modalDone = true;
  messages.Loop().Wake();
}

TEST(MessageThread, ManyCallersAllGetTheirCallsRun) {
  CMessageThread messages;
  int counter = 0;  // touched only on the message thread
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) ASSERT_TRUE(messages.CallAndWait([&] { ++counter; }));
    });
  for (auto& c : callers) c.join();
  int final = 0;
  messages.CallAndWait([&] { final = counter; });
  EXPECT_EQ(final, 800);
}

TEST(MessageThread, EndingTheThreadReleasesAWaitingCaller) {
  auto owned = std::make_unique<CMessageThread>();
  CMessageThread* messages = owned.get();
  std::atomic<bool> busy{false}, release{false};
  messages->Post([&] {
    busy = true;
    while (!release) std::this_thread::sleep_for(milliseconds(1));
  });
  while (!busy) std::this_thread::yield();
  std::atomic<int> result{-1};
  std::thread caller([&] { result = messages->CallAndWait([] {}) ? 1 : 0; });
  std::this_thread::sleep_for(milliseconds(50));  // the call is queued behind the busy one
  std::atomic<bool> ending{false};
  std::thread ender([&] {
    ending = true;
    owned.reset();
  });
  // The busy call goes on until the stop request is in, however late the ender runs.
  while (!ending) std::this_thread::yield();
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!messages->EndRequested() && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(milliseconds(1));
  EXPECT_TRUE(messages->EndRequested());
  release = true;
  ender.join();
  caller.join();
  EXPECT_EQ(result, 0);
}

namespace {

struct ThreadCheckingHandler : IAsyncDispatchHandler {
  CMessageThread* messages;
  std::atomic<int> events{0};
  void OnAsyncTimer(long) override {}
  void OnAsyncEvent(long, long) override {
    EXPECT_TRUE(messages->IsCurrent());
    ++events;
  }
};

}  // namespace

TEST(MessageThread, DispatcherMadeThereDeliversWorkerEventsThere) {
  CMessageThread messages;
  ThreadCheckingHandler handler;
  handler.messages = &messages;
  IAsyncDispatch* dispatch = nullptr;
  messages.CallAndWait([&] { dispatch = AsyncDispatchCreate(); });
  ASSERT_NE(dispatch, nullptr);
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) dispatch->NotifyEvent(&handler, 3, i, false);
  });
  worker.join();
  messages.CallAndWait([] {});  // every wake-up was posted before this call
  EXPECT_EQ(handler.events, 100);
  messages.CallAndWait([&] { delete dispatch; });
}

// A host's call the nested run of a transfer holds tells its caller so at once (who may answer without it); one run
// at once, outside a hold, is never told held. The held one still runs when the hold ends.
TEST(MessageThread, AHostCallHeldByATransferTellsItsCaller) {
  std::atomic<bool> modalUp{false};
  std::atomic<bool> lift{false};
  std::atomic<bool> heldTold{false}, heldRan{false}, freeTold{false}, freeRan{false};
  CMessageThread messages;
  messages.PostHostCall([&] { freeRan = true; }, CMessageThread::EHostCall::kModel, [&] { freeTold = true; });
  ASSERT_TRUE(WaitFor([&] { return freeRan.load(); }));
  messages.Post([&] {
    CMessageThread::AddTransferHold();
    modalUp = true;
    messages.Loop().RunUntil([&] { return lift.load() || messages.EndRequested(); });
    CMessageThread::RemoveTransferHold();
  });
  ASSERT_TRUE(WaitFor([&] { return modalUp.load(); })) << "the modal loop never began";
  messages.PostHostCall([&] { heldRan = true; }, CMessageThread::EHostCall::kModel, [&] { heldTold = true; });
  EXPECT_TRUE(WaitFor([&] { return heldTold.load(); })) << "the held call's caller was not told";
  EXPECT_FALSE(heldRan) << "the call ran inside the transfer's window";
  lift = true;
  messages.Loop().Wake();
  EXPECT_TRUE(WaitFor([&] { return heldRan.load(); })) << "the held call did not run once the hold ended";
  EXPECT_FALSE(freeTold) << "a call run at once was told held";
}

// A question, dialog or menu of the editor standing on the thread, here as a sheet over the window in the outermost
// run: the host's writes wait for its end, in their order, while its reads, the editor's calls and the close's (which
// end it) go on past them.
TEST(MessageThread, AModalHoldKeepsTheHostsWritesUntilItEndsAndLetsTheOtherCallsPast) {
  std::optional<CMessageThread::CModalHold> hold;  // message thread
  std::atomic<int> writes{0};
  std::atomic<bool> inOrder{false};
  std::atomic<int> passed{0};
  std::atomic<bool> up{false};
  CMessageThread messages;
  messages.Post([&] {
    hold.emplace();
    up = true;
  });
  ASSERT_TRUE(WaitFor([&] { return up.load(); }));
  messages.PostHostCall([&] { ++writes; });
  messages.PostHostCall([&] { inOrder = writes.load() == 1; });
  for (const auto kind :
       {CMessageThread::EHostCall::kRead, CMessageThread::EHostCall::kEditor, CMessageThread::EHostCall::kClose})
    messages.PostHostCall([&] { ++passed; }, kind);
  EXPECT_TRUE(WaitFor([&] { return passed.load() == 3; })) << "a read, the editor's or the close's call waited";
  EXPECT_EQ(writes.load(), 0) << "a write ran under the question";
  messages.Post([&] { hold.reset(); });
  EXPECT_TRUE(WaitFor([&] { return inOrder.load(); })) << "the kept writes did not run at its end, or not in order";
}

// A host's file command opens a dialog of its own. Given while a question stands, it waits for the question's end and
// for what the answer starts in a nested run (a transfer's window, also before the transfer's hold begins), and runs
// once back in the outermost run.
TEST(MessageThread, AHostsFileCommandWaitsForEveryNestedRunToEnd) {
  std::optional<CMessageThread::CModalHold> question;  // message thread
  std::atomic<bool> up{false}, nestedUp{false}, lift{false}, looked{false};
  std::atomic<int> ranAtDepth{0};
  CMessageThread messages;
  messages.Post([&] {
    question.emplace();
    up = true;
  });
  ASSERT_TRUE(WaitFor([&] { return up.load(); }));
  messages.PostHostCall([&] { ranAtDepth = messages.Loop().Depth(); }, CMessageThread::EHostCall::kFile);
  messages.Post([&] {
    question.reset();
    CMessageThread::RunReleasedHostCalls();
    nestedUp = true;
    messages.Loop().RunUntil([&] { return lift.load() || messages.EndRequested(); });
  });
  ASSERT_TRUE(WaitFor([&] { return nestedUp.load(); })) << "the nested run never began";
  // Run by the nested run, after everything posted before it.
  messages.Post([&] { looked = true; });
  ASSERT_TRUE(WaitFor([&] { return looked.load(); }));
  EXPECT_EQ(ranAtDepth.load(), 0) << "the file command ran under the question or inside what its answer started";
  lift = true;
  messages.Loop().Wake();
  EXPECT_TRUE(WaitFor([&] { return ranAtDepth.load() != 0; })) << "the file command never ran";
  EXPECT_EQ(ranAtDepth.load(), 1);
}

// What the user's answer starts right at a question's end comes after the writes the host gave while it stood: those
// run when asked for, at once, but not while another question still stands; and once only.
TEST(MessageThread, TheWritesAHoldKeptRunBeforeWhatItsAnswerStarts) {
  std::optional<CMessageThread::CModalHold> outer, inner;  // message thread
  std::atomic<int> writes{0};
  std::atomic<int> underOuter{-1}, atAnswer{-1};
  std::atomic<bool> up{false};
  CMessageThread messages;
  messages.Post([&] {
    outer.emplace();
    inner.emplace();
    up = true;
  });
  ASSERT_TRUE(WaitFor([&] { return up.load(); }));
  messages.PostHostCall([&] { ++writes; });
  // Taken after the write, which the holds keep.
  messages.Post([&] {
    inner.reset();
    CMessageThread::RunReleasedHostCalls();
    underOuter = writes.load();
    outer.reset();
    CMessageThread::RunReleasedHostCalls();
    atAnswer = writes.load();
  });
  ASSERT_TRUE(WaitFor([&] { return atAnswer.load() >= 0; }));
  EXPECT_EQ(underOuter.load(), 0) << "a write ran while a question still stood";
  EXPECT_EQ(atAnswer.load(), 1) << "the kept write had not run when the answer's work began";
  // Behind everything before it, the drain the hold's end posted included; bounded, as the thread may hang.
  std::atomic<bool> drained{false};
  messages.Post([&] { drained = true; });
  ASSERT_TRUE(WaitFor([&] { return drained.load(); })) << "the message thread never ran what was posted";
  EXPECT_EQ(writes.load(), 1) << "the kept write ran twice";
}

// The caller of a question takes what the user answered on before the host's writes kept under it run: at the answer,
// ahead of the first of them, once; with nothing kept, never.
TEST(MessageThread, WhatTheAnswerWasGivenOnIsTakenBeforeTheKeptWritesRun) {
  std::optional<CMessageThread::CModalHold> question;  // message thread
  std::atomic<int> writes{0};
  std::atomic<bool> up{false}, done{false};
  std::vector<int> taken;  // message thread, read once done
  CMessageThread messages;
  messages.Post([&] {
    question.emplace();
    up = true;
  });
  ASSERT_TRUE(WaitFor([&] { return up.load(); }));
  messages.PostHostCall([&] { ++writes; });
  messages.PostHostCall([&] { ++writes; });
  messages.Post([&] {
    {
      CMessageThread::CBeforeReleasedCalls atAnswer([&] { taken.push_back(writes.load()); });
      question.reset();
      CMessageThread::RunReleasedHostCalls();
      CMessageThread::RunReleasedHostCalls();
    }
    CMessageThread::CBeforeReleasedCalls nothingKept([&] { taken.push_back(-1); });
    CMessageThread::RunReleasedHostCalls();
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] { return done.load(); })) << "the message thread never ran what was posted";
  EXPECT_EQ(taken, std::vector<int>{0}) << "taken after a kept write, more than once, or with nothing kept";
  EXPECT_EQ(writes.load(), 2);
}

// A host's call its caller answered without (a read answered from what the instance holds) is withdrawn: it never
// runs, and nothing of it stays queued, whether a transfer's nested run holds it or the thread is busy with a transfer
// that runs no nested run. Many such calls leave the count of queued host calls where it was.
TEST(MessageThread, HostCallsWithdrawnLeaveNothingQueuedAndNeverRun) {
  constexpr int kCalls = 1000;
  for (const bool nested : {true, false}) {
    SCOPED_TRACE(nested ? "held by a transfer's nested run" : "queued behind a transfer with no nested run");
    std::atomic<bool> up{false};
    std::atomic<bool> lift{false};
    std::atomic<int> ran{0}, told{0};
    std::atomic<bool> passed{false};
    CMessageThread messages;
    const std::size_t before = CMessageThread::QueuedHostCalls();
    messages.Post([&] {
      CMessageThread::AddTransferHold();
      up = true;
      if (nested)
        messages.Loop().RunUntil([&] { return lift.load() || messages.EndRequested(); });
      else
        while (!lift.load() && !messages.EndRequested()) std::this_thread::sleep_for(milliseconds(1));
      CMessageThread::RemoveTransferHold();
    });
    ASSERT_TRUE(WaitFor([&] { return up.load(); })) << "the transfer never began";
    for (int i = 0; i < kCalls; ++i) {
      CMessageThread::HostCallRef call;
      ASSERT_TRUE(messages.PostHostCall([&] { ++ran; }, CMessageThread::EHostCall::kRead, [&] { ++told; }, &call));
      // The caller goes on once it is told its call is held, or at once beside a transfer with no nested run.
      if (nested) {
        ASSERT_TRUE(WaitFor([&] { return told.load() == i + 1; })) << "the held call's caller was not told";
      }
      EXPECT_TRUE(messages.WithdrawHostCall(call));
      EXPECT_FALSE(messages.WithdrawHostCall(call)) << "withdrawn twice";
    }
    EXPECT_EQ(CMessageThread::QueuedHostCalls(), before) << "withdrawn calls stay queued";
    lift = true;
    messages.Loop().Wake();
    // Behind everything posted before it, the hold's end and what it released included.
    messages.Post([&] { passed = true; });
    ASSERT_TRUE(WaitFor([&] { return passed.load(); }));
    std::atomic<bool> after{false};
    messages.Post([&] { after = true; });
    ASSERT_TRUE(WaitFor([&] { return after.load(); }));
    EXPECT_EQ(ran.load(), 0) << "a withdrawn call ran";
    // A call that has run cannot be withdrawn.
    CMessageThread::HostCallRef call;
    std::atomic<bool> done{false};
    ASSERT_TRUE(messages.PostHostCall([&] { done = true; }, CMessageThread::EHostCall::kRead, {}, &call));
    ASSERT_TRUE(WaitFor([&] { return done.load(); }));
    EXPECT_FALSE(messages.WithdrawHostCall(call));
  }
}

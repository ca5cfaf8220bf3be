/*
 * Drives the modal progress window through a headless window that records what it is shown.
 * BeginModal makes the window, RunModal runs the loop until a break arrives, and EndModal takes
 * the window away. NotifyProgress and NotifyBreak may come from a worker thread; they are queued
 * on the RunLoop and take effect when it runs, in RunUntilIdle or RunModal. Several tests turn on
 * that delay, since a queued call can outlive the window, the run or the object it was meant for.
 */
#include "platform/MessageThread.h"
#include "platform/RunLoop.h"
#include "platform/services/AsyncProgressUI.h"
#include "platform/services/AsyncProgressWindowHeadless.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace {

using namespace std::chrono_literals;

class CountingHandler : public IAsyncProgressHandler {
public:
  // Without a ui the handler only counts, which suits the tests that never enter the modal loop.
  explicit CountingHandler(IAsyncProgressUI* ui = nullptr) : m_ui(ui) {}
  // As the transfer's waiter does: record the cancellation and end the modal loop.
  void OnAsyncCanceled() override {
    ++canceled;
    if (m_ui) m_ui->NotifyBreak();
  }
  int canceled = 0;

private:
  IAsyncProgressUI* m_ui;
};

class ProgressWindow : public ::testing::Test {
protected:
  // Runs the modal loop with a safety net: a loop that nothing ends is ended after a while and reported.
  bool RunModalEndedByItself() {
    // RunModal returns true even when the net ended it, so this flag is what tells a hang from a
    // proper end.
    std::atomic<bool> netFired{false};
    RunLoop::TimerId net = m_loop.AddTimer(5000ms, [&] {
      netFired = true;
      m_ui.NotifyBreak();
    });
    EXPECT_TRUE(m_ui.RunModal());
    m_loop.RemoveTimer(net);
    return !netFired;
  }
  // Asks for a break only in the loop's second pass, so that a break already queued that wrongly ended the loop
  // in its first pass shows as a false result.
  bool RunModalUntilALaterBreak() {
    bool breakAsked = false;
    m_loop.Post([&] {
      m_loop.Post([&] {
        breakAsked = true;
        m_ui.NotifyBreak();
      });
    });
    bool ended = RunModalEndedByItself();
    // Two different failures: breakAsked is false when something ended the loop too early, and
    // ended is false when even the later break did not end it.
    return ended && breakAsked;
  }
  const CHeadlessProgressWindow::tagState& Shown() const { return m_factory.State(); }

  // The loop and the factory come before m_ui, which points at both, so they are destroyed after
  // it.
  RunLoop m_loop;
  CHeadlessProgressWindowFactory m_factory;
  CAsyncProgressUI m_ui{&m_loop, &m_factory};
};

TEST(ProgressPercentage, IsPositionTimes100OverRangeTruncatedTowardZero) {
  struct Case {
    int range;
    int position;
    int percent;
  };
  // 1023 of 1024 is 99.9 and gives 99; -1 of 3 is -33.3 and gives -33. INT_MAX times 100 does not
  // fit in 32 bits, so the product needs a wider type: 214748364700 / 1024 gives 209715199. With a
  // range of 1 the result itself would overflow and is held at INT_MAX or INT_MIN. A range of 0
  // gives 0 instead of a division by zero.
  const Case cases[] = {
      {1024, 512, 50}, {1024, 1023, 99}, {1024, 1024, 100},          {1024, 0, 0},          {0, 512, 0},
      {3, -1, -33},    {-4, 2, -50},     {1024, INT_MAX, 209715199}, {1, INT_MAX, INT_MAX}, {1, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAsyncProgressUI::Percentage(c.range, c.position), c.percent) << c.position << "/" << c.range;
}

TEST_F(ProgressWindow, OnlyChangesOfTextOrPercentageReachTheWindow) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  EXPECT_EQ(Shown().title, "J7Editor");
  EXPECT_TRUE(Shown().shown);
  m_ui.NotifyProgress("Receiving", 1024, 512);
  m_ui.NotifyProgress("Receiving", 1024, 513);  // still 50 %
  m_ui.NotifyProgress("Receiving", 1024, 514);
  m_loop.RunUntilIdle();
  // 512, 513 and 514 of 1024 all come to 50 %, so three reports make one update.
  EXPECT_EQ(Shown().updates, 1);
  EXPECT_EQ(Shown().percentage, 50);
  EXPECT_EQ(Shown().text, "Receiving");

  // The percentage is still 50, but the text is new, and that alone is enough to pass the report
  // on.
  m_ui.NotifyProgress("Receiving\nProgram A001", 1024, 514);
  m_ui.NotifyProgress("Receiving\nProgram A001", 1024, 1023);
  m_loop.RunUntilIdle();
  EXPECT_EQ(Shown().percentage, 99);
  EXPECT_EQ(Shown().text, "Receiving\nProgram A001");
  m_ui.EndModal();
  EXPECT_FALSE(m_ui.IsActive());
  EXPECT_FALSE(Shown().shown);
}

TEST_F(ProgressWindow, AWorkerThreadDrivesTheModalLoopToItsEnd) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  std::thread worker([this] {
    // 129 reports, from 0 to 1024 in steps of 8, each posted from the worker. The break is posted
    // after them.
    for (int position = 0; position <= 1024; position += 8) m_ui.NotifyProgress("Transmitting...", 1024, position);
    m_ui.NotifyBreak();
  });
  EXPECT_TRUE(RunModalEndedByItself());
  worker.join();
  // Runs whatever is left in the queue after the loop has ended, so that the last report is
  // certain to have arrived.
  m_loop.RunUntilIdle();
  EXPECT_EQ(Shown().percentage, 100);
  EXPECT_EQ(Shown().text, "Transmitting...");
  EXPECT_TRUE(m_ui.IsActive()) << "the window stays until EndModal";
  m_ui.EndModal();
  EXPECT_FALSE(m_ui.IsActive());
}

TEST_F(ProgressWindow, CancelReachesTheHandlerWhichEndsTheLoop) {
  CountingHandler handler(&m_ui);
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, &handler));
  // Posted rather than called, so that the press happens inside the modal loop. The loop then ends
  // only because the handler answers with NotifyBreak.
  m_loop.Post([this] { m_factory.Window()->PressCancel(); });
  EXPECT_TRUE(RunModalEndedByItself());
  EXPECT_EQ(handler.canceled, 1);
  m_ui.EndModal();
}

TEST_F(ProgressWindow, CancelWithoutAHandlerDoesNothing) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  m_factory.Window()->PressCancel();
  m_loop.RunUntilIdle();
  EXPECT_TRUE(m_ui.IsActive());
  m_ui.EndModal();
}

TEST_F(ProgressWindow, ASecondBeginFailsKeepsTheFirstWindowButTakesTheNewHandler) {
  CountingHandler first, second;
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "First", true, &first));
  EXPECT_FALSE(m_ui.BeginModal(nullptr, "Second", true, &second));
  EXPECT_EQ(m_factory.WindowsMade(), 1);
  EXPECT_EQ(Shown().title, "First");
  // The refused BeginModal has still replaced the handler, so the press goes to the second one and
  // the first hears nothing.
  m_factory.Window()->PressCancel();
  EXPECT_EQ(first.canceled, 0);
  EXPECT_EQ(second.canceled, 1);
  m_ui.EndModal();
}

TEST_F(ProgressWindow, TitleAndCancelButtonFollowTheWindow) {
  // Without a window the two calls differ: SetTitle reports failure, while SetCancellable reports
  // success.
  EXPECT_FALSE(m_ui.SetTitle("no window"));
  EXPECT_TRUE(m_ui.SetCancellable(false));
  // BeginModal accepts a null title; SetTitle refuses one.
  ASSERT_TRUE(m_ui.BeginModal(nullptr, nullptr, true, nullptr));
  EXPECT_FALSE(m_ui.SetTitle(nullptr));
  EXPECT_TRUE(m_ui.SetTitle("J7 Editor"));
  EXPECT_EQ(Shown().title, "J7 Editor");
  EXPECT_TRUE(m_ui.SetCancellable(false));
  EXPECT_FALSE(Shown().cancelEnabled);
  EXPECT_TRUE(m_ui.SetCancellable(true));
  EXPECT_TRUE(Shown().cancelEnabled);
  m_ui.EndModal();

  m_factory.SetWithoutCancel(true);
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7 Editor", true, nullptr));
  EXPECT_TRUE(m_ui.SetCancellable(false)) << "true even when the window has no Cancel button";
  m_ui.EndModal();
}

TEST_F(ProgressWindow, AWindowThatCannotBeMadeFailsBeginAndRunModalReturnsAtOnce) {
  CountingHandler handler;
  m_factory.SetFailing(true);
  EXPECT_FALSE(m_ui.BeginModal(nullptr, "J7Editor", true, &handler));
  EXPECT_FALSE(m_ui.IsActive());
  // Without a window there is nothing to wait for, so RunModal returns instead of waiting for a
  // break.
  EXPECT_TRUE(m_ui.RunModal());
  m_ui.EndModal();  // without a window: nothing to do
  EXPECT_FALSE(m_ui.IsActive());
}

TEST_F(ProgressWindow, ABreakBetweenBeginAndRunEndsTheLoopAtOnce) {
  // In the first round the break is still queued when RunModal starts. In the second it has
  // already been processed, so the object must have remembered it or the loop would wait until the
  // safety net fires.
  for (bool processedBeforeRun : {false, true}) {
    ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
    // Joining at once makes sure that the break has been posted before the next line runs.
    std::thread([this] { m_ui.NotifyBreak(); }).join();
    if (processedBeforeRun) m_loop.RunUntilIdle();
    EXPECT_TRUE(RunModalEndedByItself()) << processedBeforeRun;
    m_ui.EndModal();
  }
}

TEST_F(ProgressWindow, UpdatesAndBreaksOfAClosedWindowDoNotReachTheNextOne) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "First", true, nullptr));
  m_ui.NotifyProgress("first window", 100, 30);
  m_ui.NotifyBreak();
  m_ui.EndModal();     // both still queued
  m_ui.NotifyBreak();  // no window: nothing to end

  ASSERT_TRUE(m_ui.BeginModal(nullptr, "Second", true, nullptr));
  // The loop now runs the first window's report and break while the second window is up. Neither
  // may touch it: the old break must not end this run, and the update count stays 0.
  EXPECT_TRUE(RunModalUntilALaterBreak());
  EXPECT_EQ(Shown().updates, 0);
  EXPECT_EQ(Shown().text, "");
  m_ui.EndModal();
}

TEST_F(ProgressWindow, ANewWindowShowsItsFirstReportEvenWhenPartOfItRepeatsTheLastWindow) {
  // The last window ended on "Receiving" at 100 %; a fresh window shows no text at 0 %.
  struct Case {
    const char* text;
    int position;
  };
  // Each case repeats the text, the percentage or both from the last window, and the first two
  // also match one half of what a fresh window shows. A comparison with values left over from the
  // last window would drop the third report, though the new window has shown nothing yet.
  const Case cases[] = {{"Receiving", 0}, {"", 1024}, {"Receiving", 1024}};
  for (const Case& c : cases) {
    ASSERT_TRUE(m_ui.BeginModal(nullptr, "First", true, nullptr));
    m_ui.NotifyProgress("Receiving", 1024, 1024);
    m_loop.RunUntilIdle();
    m_ui.EndModal();
    ASSERT_TRUE(m_ui.BeginModal(nullptr, "Second", true, nullptr));
    m_ui.NotifyProgress(c.text, 1024, c.position);
    m_loop.RunUntilIdle();
    EXPECT_EQ(Shown().updates, 1) << "'" << c.text << "' " << c.position;
    EXPECT_EQ(Shown().text, c.text);
    m_ui.EndModal();
  }
}

TEST_F(ProgressWindow, EachRunOfTheModalLoopWaitsForItsOwnBreak) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  // The first run uses up this break. If it stayed set, the second run would return at once.
  m_ui.NotifyBreak();
  EXPECT_TRUE(RunModalEndedByItself());
  // The window stays: a second wait on it runs until a break of its own.
  EXPECT_TRUE(RunModalUntilALaterBreak());
  m_ui.EndModal();
}

TEST_F(ProgressWindow, TheModalLoopKeepsTimersAndPostedCallsGoing) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  int ticks = 0, posted = 0;
  RunLoop::TimerId timer = m_loop.AddTimer(2ms, [&] {
    if (++ticks == 3) m_ui.NotifyBreak();
  });
  m_loop.Post([&] { ++posted; });
  EXPECT_TRUE(RunModalEndedByItself());
  m_loop.RemoveTimer(timer);
  // The third tick asks for the break, and the loop must end before a fourth tick can run.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(posted, 1);
  m_ui.EndModal();
}

TEST_F(ProgressWindow, EndModalFromInsideTheLoopEndsIt) {
  ASSERT_TRUE(m_ui.BeginModal(nullptr, "J7Editor", true, nullptr));
  // No break is asked for here, so EndModal has to release the running loop by itself.
  m_loop.Post([this] { m_ui.EndModal(); });
  EXPECT_TRUE(RunModalEndedByItself());
  EXPECT_FALSE(m_ui.IsActive());
}

TEST(ProgressWindowOnTheMessageThread, AWorkerEndsTheModalLoopWhileHostCallsAreStillServed) {
  CMessageThread thread;
  CHeadlessProgressWindowFactory factory;  // touched on the message thread only
  std::unique_ptr<CAsyncProgressUI> ui;
  // -1 means that the message thread has not got there yet, 0 that BeginModal failed and 1 that
  // the window is up.
  std::atomic<int> begun{-1};
  std::atomic<bool> modalReturned{false}, activeAfterEnd{true};
  ASSERT_TRUE(thread.CallAndWait([&] { ui = std::make_unique<CAsyncProgressUI>(&thread.Loop(), &factory); }));
  // Posted and not waited for, because this call stays in RunModal until the break that the test
  // thread sends further down.
  thread.Post([&] {
    begun = ui->BeginModal(nullptr, "J7Editor", true, nullptr) ? 1 : 0;
    ui->RunModal();
    ui->EndModal();
    // Stored before modalReturned, so a thread that has seen modalReturned turn true can rely on
    // this value.
    activeAfterEnd = ui->IsActive();
    modalReturned = true;
  });
  while (begun < 0) std::this_thread::yield();
  ASSERT_EQ(begun, 1);

  for (int position = 0; position <= 1024; position += 64) ui->NotifyProgress("Receiving...", 1024, position);
  int seenPercentage = -1;
  // The modal loop itself has to serve this call. It queues behind the 17 reports posted above, so
  // it sees the last of them, 100 %.
  ASSERT_TRUE(thread.CallAndWait([&] { seenPercentage = factory.State().percentage; }));
  EXPECT_EQ(seenPercentage, 100) << "a host call made during the modal loop runs after the updates posted before";
  EXPECT_FALSE(modalReturned);

  ui->NotifyBreak();
  while (!modalReturned) std::this_thread::yield();
  EXPECT_FALSE(activeAfterEnd);
  // The object goes on the thread it was made on, while that thread and the factory still exist.
  ASSERT_TRUE(thread.CallAndWait([&] { ui.reset(); }));
}

TEST(ProgressWindowLifetime, CallsStillQueuedWhenTheObjectGoesAreHarmless) {
  RunLoop loop;
  CHeadlessProgressWindowFactory factory;
  auto* ui = new CAsyncProgressUI(&loop, &factory);
  ASSERT_TRUE(ui->BeginModal(nullptr, "J7Editor", true, nullptr));
  ui->NotifyProgress("late", 10, 5);
  ui->NotifyBreak();
  // Deleted with its window open and two calls in the queue. The destructor closes the window, and
  // the queued calls must notice that their object is gone.
  delete ui;
  loop.RunUntilIdle();
  EXPECT_FALSE(factory.State().shown);
  EXPECT_EQ(factory.State().updates, 0);
}

TEST(ProgressWindowFactory, TheCreatedWindowUsesTheRegisteredFactoryAndThisThreadsLoop) {
  RunLoop loop;
  std::unique_ptr<IAsyncProgressUI> ui(AsyncProgressUICreate());
  EXPECT_FALSE(ui->BeginModal(nullptr, "J7Editor", true, nullptr)) << "no window can be made without a factory";

  CHeadlessProgressWindowFactory factory;
  IAsyncProgressWindowFactory* previous = AsyncProgressSetWindowFactory(&factory);
  // The same object now succeeds, so the factory is looked up at BeginModal and not when the
  // object is created.
  EXPECT_TRUE(ui->BeginModal(nullptr, "J7Editor", true, nullptr));
  ui->NotifyBreak();
  EXPECT_TRUE(ui->RunModal());
  ui->EndModal();
  // The factory is a local, so its registration has to be taken back before it goes out of scope.
  AsyncProgressSetWindowFactory(previous);
}

}  // namespace

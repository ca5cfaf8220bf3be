// The host's close against its chunk calls on other threads: no close returns, and nothing of the instance goes, while
// a call is inside, however long it stays there and whichever thread closes, a call waiting for the start too; a close
// made on the plug-in's message thread answers the calls waiting for that thread with nothing; a call made while the
// close takes the instance down finds nothing, and under ThreadSanitizer reads nothing the close writes.

#include "PluginFixture.h"
#include "ThreadStall.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// Longer than any wait a close could put in place of knowing that the calls inside have left: the close is still
// waiting when it ends.
constexpr auto kHeldLongerThanAnyGuess = std::chrono::seconds(5);

// Opened once by one thread, waited for by others.
class CGate {
public:
  void Open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
  }
  bool Wait(std::chrono::milliseconds limit = kFakePartsPatience) {
    std::unique_lock lock(m_mutex);
    return m_opened.wait_for(lock, limit, [this] { return m_open; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_opened;
  bool m_open = false;
};

// Opens the gate when the test leaves, so that a part it holds never outlasts a failed expectation.
struct SOpenAtEnd {
  CGate& gate;
  ~SOpenAtEnd() { gate.Open(); }
};

bool Logged(const PartsLog& log, const std::string& what) {
  const std::vector<std::string> names = log.Names();
  return std::find(names.begin(), names.end(), what) != names.end();
}

intptr_t Restore(AEffect* e, std::vector<uint8_t>& chunk) {
  return e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
}

intptr_t Save(AEffect* e) {
  void* data = nullptr;
  return e->dispatcher(e, effGetChunk, 0, 0, &data, 0);
}

// The host closes the instance from inside audioMasterUpdateDisplay, on the plug-in's message thread, once told to.
struct SCloseInTheDisplayCall {
  CGate inDisplay, closeNow, closed;
  std::function<void()> afterClose = [] {};
  SOpenAtEnd closing{closeNow};
};

class PluginClose : public PluginObject {
protected:
  ~PluginClose() override { host.onUpdateDisplay = nullptr; }
  // The message thread calls the host from a pass of its own, as after any change the host did not make itself.
  void CloseInTheDisplayCall(AEffect* e, SCloseInTheDisplayCall& close) {
    host.onUpdateDisplay = [e, &close] {
      close.inDisplay.Open();
      close.closeNow.Wait();
      e->dispatcher(e, effClose, 0, 0, nullptr, 0);
      close.afterClose();
      close.closed.Open();
    };
    ObjectOf(e)->RunOnMessageThread([&] { parts.synth->sink->OnRemoteSynthImageChanged(parts.synth); });
  }

  // The start, on whichever thread makes it, opens held and goes on once release is open.
  void HoldTheStart(CGate& held, CGate& release) {
    parts.onInitializeCaches = [&] {
      held.Open();
      release.Wait();
    };
  }

  std::vector<uint8_t> chunk = std::vector<uint8_t>(4097, 0x5A);  // the fake image's stream type and bytes
};

// A call held inside, on the host's thread that made it: the close still waits when the hold has lasted longer than
// any guess, nothing it takes down has gone, and it returns once the call has left.
TEST_F(PluginClose, NoCloseReturnsWhileAChunkCallIsInsideWhicheverThreadCloses) {
  {
    SCOPED_TRACE("a restore that starts the instance, closed on another host thread");
    CGate held, release;
    SOpenAtEnd released{release};
    HoldTheStart(held, release);
    AEffect* const e = Create().release();
    auto restore = std::async(std::launch::async, [&] { return Restore(e, chunk); });
    ASSERT_TRUE(held.Wait());
    auto close = std::async(std::launch::async, [e] { e->dispatcher(e, effClose, 0, 0, nullptr, 0); });
    EXPECT_EQ(close.wait_for(kHeldLongerThanAnyGuess), std::future_status::timeout) << "closed with a call inside";
    release.Open();
    ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready);
    ASSERT_EQ(restore.wait_for(kFakePartsPatience), std::future_status::ready);
    // The start it made is taken down again; the restore itself came after the close had begun.
    EXPECT_EQ(restore.get(), 0);
    EXPECT_TRUE(Logged(parts.log, "synth deleted"));
    parts.onInitializeCaches = nullptr;
    parts.log.Clear();
  }
  {
    SCOPED_TRACE("a save on another host thread, closed on the message thread");
    AEffect* const e = Open().release();
    ASSERT_NE(e, nullptr);
    SCloseInTheDisplayCall close;
    CGate held, release;
    SOpenAtEnd released{release};
    parts.synth->onSaveCompleteImage = [&] {
      held.Open();
      release.Wait();
    };
    CloseInTheDisplayCall(e, close);
    ASSERT_TRUE(close.inDisplay.Wait());
    // The message thread is in the host's call: the save is answered on its own thread.
    auto save = std::async(std::launch::async, [e] { return Save(e); });
    ASSERT_TRUE(held.Wait());
    close.closeNow.Open();
    EXPECT_FALSE(close.closed.Wait(kHeldLongerThanAnyGuess)) << "closed with a call inside";
    EXPECT_FALSE(Logged(parts.log, "synth deleted"));
    release.Open();
    EXPECT_TRUE(close.closed.Wait());
    ASSERT_EQ(save.wait_for(kFakePartsPatience), std::future_status::ready);
    EXPECT_EQ(save.get(), 0);
    EXPECT_TRUE(Logged(parts.log, "synth deleted"));
  }
}

// One host thread's save starts the instance, a second thread's save waits for that start, and the host closes on a
// third: the waiting save is inside from the moment it came. The close waits for it even when it sleeps through the
// start's end (stalled there for longer than any guess), and it then finds the close begun and answers no chunk.
TEST_F(PluginClose, NoCloseReturnsWhileACallWaitsForTheStart) {
  CGate held, release;
  SOpenAtEnd released{release};
  HoldTheStart(held, release);
  AEffect* const e = Create().release();
  auto first = std::async(std::launch::async, [e] { return Save(e); });
  ASSERT_TRUE(held.Wait());
  std::atomic<pid_t> task{0};
  std::atomic<intptr_t> saved{-1};
  std::thread second([&] {
    task = gettid();
    saved = Save(e);
  });
  struct SJoin {
    std::thread& thread;
    ~SJoin() {
      if (thread.joinable()) thread.join();
    }
  } joined{second};
  ASSERT_TRUE(WaitUntilWaitsInKernel(task, kFakePartsPatience));
  CThreadStall stall;
  ASSERT_TRUE(stall.Stall(second.native_handle(), kFakePartsPatience));
  auto close = std::async(std::launch::async, [e] { e->dispatcher(e, effClose, 0, 0, nullptr, 0); });
  // Whatever fails below, the start and the stalled call go on before the close is waited for.
  struct SGoOn {
    CGate& release;
    CThreadStall& stall;
    ~SGoOn() {
      release.Open();
      stall.Release();
    }
  } goOn{release, stall};
  release.Open();
  ASSERT_EQ(first.wait_for(kFakePartsPatience), std::future_status::ready);
  EXPECT_EQ(close.wait_for(kHeldLongerThanAnyGuess), std::future_status::timeout)
      << "closed with a call waiting for the start";
  stall.Release();
  ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready);
  second.join();
  EXPECT_EQ(saved.load(), 0);
}

// A program change, a program's name or a parameter's text asked on one host thread counts as inside the instance
// from its entry to its return, as a chunk call does: a close of another host thread meanwhile waits for it, and
// nothing of the instance goes under its last steps (AddressSanitizer, ThreadSanitizer).
TEST_F(PluginClose, AProgramChangeOrANameReadIsInsideUntilItReturns) {
  const struct {
    const char* what;
    int32_t opcode;
    int32_t index;
    intptr_t value;
  } cases[] = {
      {"program change", effSetProgram, 0, 5},
      {"program name", effGetProgramName, 0, 0},
      {"indexed program name", effGetProgramNameIndexed, 4, 0},
      {"parameter text", effGetParamDisplay, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AEffect* const e = Open().release();
    ASSERT_NE(e, nullptr);
    // Once the start's own work there has run, the call held where the message thread runs it.
    Settle(e);
    CGate running, release;
    SOpenAtEnd released{release};
    parts.model->onHostCall = [&] {
      running.Open();
      release.Wait();
    };
    char text[256] = {};
    auto call = std::async(std::launch::async, [&, e] { e->dispatcher(e, c.opcode, c.index, c.value, text, 0); });
    ASSERT_TRUE(running.Wait());
    EXPECT_EQ(ObjectOf(e)->ChunkCallsInside(), 1) << "the call is not inside";
    auto close = std::async(std::launch::async, [e] { e->dispatcher(e, effClose, 0, 0, nullptr, 0); });
    release.Open();
    ASSERT_EQ(call.wait_for(kFakePartsPatience), std::future_status::ready);
    ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready);
    parts.log.Clear();
  }
}

// A host's restore on one thread, while the host closes on another: the restore's thread is held right after its call
// has left the calls inside, where the close may go on and delete the instance, until the close has returned. Its
// call has taken every step on the instance before: none reads or writes the deleted object (AddressSanitizer,
// ThreadSanitizer), nor reads the instance's clock after the close returned. A running instance's restore is inside
// when the close comes, and the close waits for it; a refused instance's keeps the host's bytes and leaves at once.
TEST_F(PluginClose, ARestoreTakesNoStepOnTheInstanceOnceItHasLetTheCloseGo) {
  const struct {
    const char* what;
    bool starts;
  } cases[] = {{"a running instance, its restore inside as the close comes", true}, {"a refused instance", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    parts.editorInitializes = c.starts;
    AEffect* const e = Create().release();
    // The first restore starts the instance, or finds it refused.
    ASSERT_EQ(Restore(e, chunk), 1);
    ASSERT_EQ(ObjectOf(e)->IsInitialised(), c.starts);
    if (c.starts) Settle(e);
    std::atomic<bool> closeReturned{false}, clockReadAfterClose{false};
    ObjectOf(e)->SetRestoreEchoClock([&] {
      if (closeReturned.load()) clockReadAfterClose = true;
      return std::chrono::steady_clock::now();
    });
    CGate loading, release, closing, left, closed;
    SOpenAtEnd released{release}, closedAtEnd{closed};
    if (c.starts) {
      parts.synth->onLoad = [&] {
        loading.Open();
        release.Wait();
      };
      parts.synth->onAbortForClose = [&] { closing.Open(); };
    }
    Z62Vst::SetCallLeftProbe([&](int32_t opcode) {
      if (opcode != effSetChunk) return;
      left.Open();
      closed.Wait();
    });
    struct SNoProbe {
      ~SNoProbe() { Z62Vst::SetCallLeftProbe(nullptr); }
    } noProbe;
    auto restore = std::async(std::launch::async, [&, e] { return Restore(e, chunk); });
    const auto closeNow = [&closeReturned, &closed, e] {
      return std::async(std::launch::async, [&closeReturned, &closed, e] {
        e->dispatcher(e, effClose, 0, 0, nullptr, 0);
        closeReturned = true;
        closed.Open();
      });
    };
    std::future<void> close;
    if (c.starts) {
      ASSERT_TRUE(loading.Wait());
      close = closeNow();
      // The close has begun while the restore is inside.
      ASSERT_TRUE(closing.Wait());
      release.Open();
    }
    ASSERT_TRUE(left.Wait()) << "the restore never left";
    if (!c.starts) close = closeNow();
    ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready) << "the close did not return";
    ASSERT_EQ(restore.wait_for(kFakePartsPatience), std::future_status::ready);
    EXPECT_EQ(restore.get(), 1);
    EXPECT_FALSE(clockReadAfterClose) << "the restore read the instance after the close returned";
  }
  parts.editorInitializes = true;
}

// The host's activation starts the instance, or waits for the start a restore of another host thread makes (sleeping
// through the start's end, stalled there), and goes on in it: it resumes and asks the host for MIDI. A close of
// another host thread waits for its return however long the host takes to answer, and nothing of the instance goes
// meanwhile; answered at once, the close is still ordered after it (ThreadSanitizer, AddressSanitizer).
TEST_F(PluginClose, NoCloseReturnsWhileAnActivationThatMadeOrAwaitedTheStartIsInside) {
  const struct {
    const char* what;
    bool makesTheStart;  // else a restore of another thread makes it, and the activation waits for it
    bool slowAnswer;
  } cases[] = {
      {"the activation makes the start, the host answers its MIDI request slowly", true, true},
      {"the activation makes the start, the host answers at once", true, false},
      {"the activation waits for a restore's start, the host answers its MIDI request slowly", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CGate started, release, asked, answer;
    SOpenAtEnd released{release}, answered{answer};
    parts.onInitializeCaches = [&] {
      started.Open();
      if (!c.makesTheStart) release.Wait();
    };
    host.onWantMidi = [&] {
      asked.Open();
      if (c.slowAnswer) answer.Wait();
    };
    AEffect* const e = Create().release();
    std::future<intptr_t> restore;
    if (!c.makesTheStart) {
      restore = std::async(std::launch::async, [&, e] { return Restore(e, chunk); });
      ASSERT_TRUE(started.Wait());
    }
    std::atomic<pid_t> task{0};
    std::atomic<bool> activated{false};
    std::thread activate([&task, &activated, e] {
      task = gettid();
      e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
      activated = true;
    });
    struct SJoin {
      std::thread& thread;
      ~SJoin() {
        if (thread.joinable()) thread.join();
      }
    } joined{activate};
    if (!c.makesTheStart) {
      // Whatever fails below, the start and the stalled call go on before the activation is joined.
      CThreadStall stall;
      struct SGoOn {
        CGate& release;
        CThreadStall& stall;
        ~SGoOn() {
          release.Open();
          stall.Release();
        }
      } goOn{release, stall};
      // Counted as it waits for the start, beside the restore that makes it.
      const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
      while (ObjectOf(e)->ChunkCallsInside() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_EQ(ObjectOf(e)->ChunkCallsInside(), 2) << "the activation does not wait for the start";
      ASSERT_TRUE(WaitUntilWaitsInKernel(task, kFakePartsPatience));
      ASSERT_TRUE(stall.Stall(activate.native_handle(), kFakePartsPatience));
      release.Open();
      ASSERT_EQ(restore.wait_for(kFakePartsPatience), std::future_status::ready);
      EXPECT_EQ(restore.get(), 1);
      stall.Release();
    }
    ASSERT_TRUE(started.Wait());
    auto close = std::async(std::launch::async, [e] { e->dispatcher(e, effClose, 0, 0, nullptr, 0); });
    if (c.slowAnswer) {
      ASSERT_TRUE(asked.Wait());
      EXPECT_EQ(close.wait_for(kHeldLongerThanAnyGuess), std::future_status::timeout)
          << "closed with the activation inside";
      EXPECT_FALSE(Logged(parts.log, "synth deleted"));
      answer.Open();
    }
    // Bounded only against a hang: an activation still inside then fails here, and the join waits for its end.
    const auto activationEnd = std::chrono::steady_clock::now() + kFakePartsPatience;
    while (!activated.load() && std::chrono::steady_clock::now() < activationEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(activated.load()) << "the activation never returned";
    ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready);
    EXPECT_TRUE(asked.Wait()) << "the activation never asked for MIDI";
    EXPECT_TRUE(Logged(parts.log, "synth deleted"));
    host.onWantMidi = nullptr;
    parts.onInitializeCaches = nullptr;
    parts.log.Clear();
  }
}

// The host closes as it does, its window first (effEditClose, effMainsChanged 0, effClose), while its writes are kept:
// a project's restore after the program it selects (Ardour's order) or a program change alone, kept beside a transfer
// that holds the message thread without a nested run (a Write, a New Song) until the close's abort ends it; the same
// kept while the start that a restore makes waits in a call to the host. Each write was answered as it was kept, the
// close returns, and none runs: not before the close has returned, nor after (AddressSanitizer).
TEST_F(PluginClose, ACloseWhileTheHostsWritesAreKeptReturnsAndRunsNoneOfThem) {
  const auto closeAsHosts = [](AEffect* e) {
    return std::async(std::launch::async, [e] {
      e->dispatcher(e, effEditClose, 0, 0, nullptr, 0);
      e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0);
      e->dispatcher(e, effClose, 0, 0, nullptr, 0);
    });
  };
  const struct {
    const char* what;
    bool beforeStart;  // else beside a transfer
    bool restore;      // after the program change
  } cases[] = {{"a restore after a program change, beside a transfer", false, true},
               {"a program change beside a transfer", false, false},
               {"a restore after a program change, kept for after the start", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    parts.hostWritesRun.Clear();
    intptr_t programSet = -1, restored = -1;
    const auto write = [&](AEffect* e) {
      return std::async(std::launch::async, [&, e] {
        programSet = e->dispatcher(e, effSetProgram, 0, 5, nullptr, 0);
        if (c.restore) restored = Restore(e, chunk);
      });
    };
    std::future<void> close;
    if (!c.beforeStart) {
      AEffect* const e = Open().release();
      ASSERT_NE(e, nullptr);
      FakeRemoteSynth* const synth = parts.synth;
      // Its window never opened: the host's effEditClose has nothing to close.
      parts.editor->nothingToClose = true;
      CGate begun, aborted;
      SOpenAtEnd ends{aborted};
      synth->onAbortForClose = [&aborted] { aborted.Open(); };
      auto transfer = std::async(std::launch::async, [&, e] {
        ObjectOf(e)->RunOnMessageThread([&] {
          synth->transferRuns = true;
          synth->TellTransferBegins();
          begun.Open();
          aborted.Wait();
          synth->transferRuns = false;
        });
      });
      ASSERT_TRUE(begun.Wait());
      ASSERT_EQ(write(e).wait_for(kFakePartsPatience), std::future_status::ready) << "a write waited for the transfer";
      close = closeAsHosts(e);
      ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready) << "the close did not return";
      ASSERT_EQ(transfer.wait_for(kFakePartsPatience), std::future_status::ready);
    } else {
      AEffect* const e = Create().release();
      std::atomic<bool> taken{false};
      bool answered = false, closing = false;
      host.onProductString = [&] {
        if (taken.exchange(true)) return;
        answered = write(e).wait_for(kFakePartsPatience) == std::future_status::ready;
        close = closeAsHosts(e);
        // Until the close has begun: another thread's save then finds nothing, where it found the kept restore.
        closing = std::async(std::launch::async, [e] {
                    const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
                    while (Save(e) != 0 && std::chrono::steady_clock::now() < end)
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return Save(e) == 0;
                  }).get();
      };
      std::vector<uint8_t> project(chunk);
      auto start = std::async(std::launch::async, [&] { return Restore(e, project); });
      ASSERT_EQ(start.wait_for(kFakePartsPatience), std::future_status::ready);
      host.onProductString = nullptr;
      ASSERT_TRUE(taken) << "the start never asked for the product string";
      EXPECT_TRUE(answered) << "the writes waited for the start";
      EXPECT_TRUE(closing);
      EXPECT_EQ(start.get(), 0) << "the restore that made the start ran after the close had begun";
      ASSERT_TRUE(close.valid());
      ASSERT_EQ(close.wait_for(kFakePartsPatience), std::future_status::ready) << "the close did not return";
    }
    EXPECT_EQ(programSet, 0);
    EXPECT_EQ(restored, c.restore ? 1 : -1) << "the restore was not taken";
    EXPECT_TRUE(parts.hostWritesRun.Get().empty()) << "a kept write ran after the close had begun";
    parts.log.Clear();
  }
}

// The host closes from inside audioMasterUpdateDisplay, on the plug-in's message thread, while another of its threads
// waits for that thread with a restore or a save: the close answers it with nothing (it cannot run before the close
// has returned, and must not run after), so the call has returned while the message thread is still in the host's
// call.
TEST_F(PluginClose, ACloseOnTheMessageThreadAnswersTheChunkCallsWaitingForIt) {
  const struct {
    const char* what;
    bool restore;
  } cases[] = {{"restore", true}, {"save", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AEffect* const e = Open().release();
    ASSERT_NE(e, nullptr);
    SCloseInTheDisplayCall close;
    std::future<intptr_t> call;
    bool answeredInTheHostsCall = false;
    close.afterClose = [&] { answeredInTheHostsCall = call.wait_for(kFakePartsPatience) == std::future_status::ready; };
    CloseInTheDisplayCall(e, close);
    ASSERT_TRUE(close.inDisplay.Wait());
    call = std::async(std::launch::async, [&, e] { return c.restore ? Restore(e, chunk) : Save(e); });
    const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
    while (ObjectOf(e)->ChunkCallsInside() == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    close.closeNow.Open();
    ASSERT_TRUE(close.closed.Wait());
    EXPECT_TRUE(answeredInTheHostsCall);
    ASSERT_EQ(call.wait_for(kFakePartsPatience), std::future_status::ready);
    EXPECT_EQ(call.get(), 0);
    host.onUpdateDisplay = nullptr;
  }
}

// A restore and a save made on another host thread while the close takes the instance down (it has stopped the
// message thread and let the parts go) answer 0 at once: neither runs on that thread nor reads what the close resets.
// Nothing but the plug-in orders the two threads (relaxed flags), so that ThreadSanitizer sees any read the close
// does not order.
TEST_F(PluginClose, AChunkCallMadeWhileTheCloseTakesTheInstanceDownFindsNothing) {
  AEffect* const e = Open().release();
  ASSERT_NE(e, nullptr);
  std::atomic<int> phase{0};  // 1: the close is taking the instance down; 2: the calls have returned
  intptr_t restored = -1, saved = -1;
  const auto wait = [&phase](int value) {
    const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
    while (phase.load(std::memory_order_relaxed) < value && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
  };
  std::thread caller([&] {
    wait(1);
    restored = Restore(e, chunk);
    saved = Save(e);
    phase.store(2, std::memory_order_relaxed);
  });
  parts.onUninitializeCaches = [&] {
    phase.store(1, std::memory_order_relaxed);
    wait(2);
  };
  e->dispatcher(e, effClose, 0, 0, nullptr, 0);
  caller.join();
  EXPECT_EQ(restored, 0);
  EXPECT_EQ(saved, 0);
}

}  // namespace

// What the process's exit does to instances a host never closed: the exit guard's hook (run here directly, as the
// exit runs it) takes each one down as its close would, on a thread of its own, within a bound that a close which
// never ends cannot stretch; the host's later calls on the instance do nothing, and the lock is free again.

#include "PluginFixture.h"

#include "plugin/ExitGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Names = std::vector<std::string>;

// Generous: only a guard against a hang; the closes below end at once.
constexpr std::chrono::minutes kHangGuard{2};

TEST_F(PluginObject, TheExitClosesAnInstanceTheHostLeftRunning) {
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  const std::thread::id messageThread = parts.log.ThreadOf("synth created");
  parts.log.Clear();

  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0);
  EXPECT_EQ(parts.log.Names(), (Names{"Disconnect", "SetRTMIDISink null", "UnadviseSink", "editor Uninitialize",
                                      "synth deleted", "UninitializeCaches"}));
  EXPECT_EQ(parts.log.ThreadOf("synth deleted"), messageThread);
  EXPECT_NE(parts.log.ThreadOf("Disconnect"), std::this_thread::get_id()) << "closed on the guard's own thread";

  // The host's later calls find nothing to call.
  parts.log.Clear();
  AEffect* e = plugin.get();
  EXPECT_EQ(e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0), 0);
  EXPECT_EQ(e->dispatcher(e, effSetProgram, 0, 3, nullptr, 0), 0);
  EXPECT_TRUE(parts.log.Names().empty());
  EXPECT_FALSE(ObjectOf(e)->IsInitialised());
  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0) << "closed once";
  EXPECT_TRUE(parts.log.Names().empty());

  // Its close, should the host still send it, deletes what is left.
  plugin.reset();
  EXPECT_EQ(parts.log.Names(), (Names{"editor deleted"}));
  EXPECT_NE(Open().get(), nullptr) << "the lock was released";
}

TEST_F(PluginObject, TheExitLeavesClosedAndUnstartedInstancesAlone) {
  PluginPtr scanned = Create();
  PluginPtr closed = Open();
  ASSERT_NE(closed, nullptr);
  closed.reset();
  parts.log.Clear();
  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0);
  EXPECT_TRUE(parts.log.Names().empty());
}

TEST_F(PluginObject, TheExitDuringAModalConnectEndsItBeforeTakingItDown) {
  parts.modalConnect = true;
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());  // runs inside the connect's modal run
  parts.log.Clear();
  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0);
  EXPECT_EQ(parts.log.Names(), (Names{"Disconnect", "SetRTMIDISink null", "UnadviseSink", "Connect returned",
                                      "editor Uninitialize", "synth deleted", "UninitializeCaches"}));
}

TEST_F(PluginObject, AnExitOnTheMessageThreadClosesThereWithoutWaitingForItself) {
  PluginPtr plugin = Open();
  ASSERT_NE(plugin, nullptr);
  Settle(plugin.get());
  const std::thread::id messageThread = parts.log.ThreadOf("synth created");
  parts.log.Clear();
  // As when a host callback made on the message thread exits the process. That thread never returns into its loop
  // in a real exit; here it does, and lives on unjoined.
  int left = -1;
  ObjectOf(plugin.get())->RunOnMessageThread([&] { left = ExitGuard::CloseAll(kHangGuard); });
  EXPECT_EQ(left, 0);
  EXPECT_EQ(parts.log.Names(), (Names{"Disconnect", "SetRTMIDISink null", "UnadviseSink", "editor Uninitialize",
                                      "synth deleted", "UninitializeCaches"}));
  EXPECT_EQ(parts.log.ThreadOf("synth deleted"), messageThread);
}

// An instance whose close waits until the test lets it go.
class StuckInstance : public IExitClosable {
public:
  void CloseForExit() override {
    std::unique_lock held(m_lock);
    m_began = true;
    m_changed.notify_all();
    m_changed.wait(held, [this] { return m_released; });
    m_closed = true;
    m_changed.notify_all();
  }
  bool IsOwnThread() const override { return false; }
  void Release() {
    std::lock_guard held(m_lock);
    m_released = true;
    m_changed.notify_all();
  }
  bool WaitBegan() {
    std::unique_lock held(m_lock);
    return m_changed.wait_for(held, kHangGuard, [this] { return m_began; });
  }
  // After Release: the close went on to its end.
  bool WaitClosed() {
    std::unique_lock held(m_lock);
    return m_changed.wait_for(held, kHangGuard, [this] { return m_closed; });
  }

private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_began = false;
  bool m_released = false;
  bool m_closed = false;
};

// Closes at once and notes on which thread.
class QuickInstance : public IExitClosable {
public:
  explicit QuickInstance(bool ownThread) : m_ownThread(ownThread) {}
  void CloseForExit() override {
    std::lock_guard held(m_lock);
    m_closedOn = std::this_thread::get_id();
    ++m_closes;
    m_changed.notify_all();
  }
  bool IsOwnThread() const override { return m_ownThread; }
  // The thread of its first close, or none when it was not closed in time.
  std::thread::id WaitClosed() {
    std::unique_lock held(m_lock);
    m_changed.wait_for(held, kHangGuard, [this] { return m_closes > 0; });
    return m_closedOn;
  }
  int Closes() {
    std::lock_guard held(m_lock);
    return m_closes;
  }

private:
  const bool m_ownThread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::thread::id m_closedOn;
  int m_closes = 0;
};

// Only a close that cannot end takes the hook to its bound, so the count it answers does not depend on how soon
// the closes' threads run.
TEST(ExitGuard, AStuckCloseIsLeftAtTheBound) {
  StuckInstance stuck;
  QuickInstance own(true);
  QuickInstance withdrawn(false);
  for (IExitClosable* instance : std::initializer_list<IExitClosable*>{&stuck, &own, &withdrawn})
    ExitGuard::Enrol(*instance);
  ExitGuard::Withdraw(withdrawn);

  // The stuck close never ends by itself: only the bound brings the hook back.
  EXPECT_EQ(ExitGuard::CloseAll(std::chrono::milliseconds(50)), 1);
  EXPECT_EQ(own.Closes(), 1);
  EXPECT_EQ(own.WaitClosed(), std::this_thread::get_id()) << "an instance whose own thread exits closes inline";
  EXPECT_EQ(withdrawn.Closes(), 0);
  EXPECT_TRUE(stuck.WaitBegan());

  // The close left running goes on once it can, and nothing is closed twice.
  stuck.Release();
  EXPECT_TRUE(stuck.WaitClosed());
  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0);
  EXPECT_EQ(own.Closes(), 1);
  EXPECT_EQ(withdrawn.Closes(), 0);
}

// The others close on threads of their own while one close is stuck, and the hook waits for them all.
TEST(ExitGuard, TheOthersCloseWhileOneIsStuck) {
  StuckInstance stuck;
  QuickInstance first(false);
  QuickInstance last(false);
  for (IExitClosable* instance : std::initializer_list<IExitClosable*>{&first, &stuck, &last})
    ExitGuard::Enrol(*instance);

  int left = -1;
  std::thread exiting([&left] { left = ExitGuard::CloseAll(kHangGuard); });
  const std::thread::id firstOn = first.WaitClosed();
  const std::thread::id lastOn = last.WaitClosed();
  EXPECT_NE(firstOn, std::thread::id()) << "closed while the other close was stuck";
  EXPECT_NE(lastOn, std::thread::id()) << "closed while the other close was stuck";
  EXPECT_NE(firstOn, exiting.get_id());
  EXPECT_NE(lastOn, exiting.get_id());
  EXPECT_NE(firstOn, lastOn);
  EXPECT_TRUE(stuck.WaitBegan());

  stuck.Release();
  exiting.join();
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(stuck.WaitClosed());
  EXPECT_EQ(ExitGuard::CloseAll(kHangGuard), 0);
  EXPECT_EQ(first.Closes(), 1);
  EXPECT_EQ(last.Closes(), 1);
}

}  // namespace

// The host's calls while a transfer's progress window stands alone on a real X server (the editor never opened, or
// closed during the transfer), against the shipped instrument and the simulated synthesizer: the editor's own calls
// answer at once instead of waiting behind the transfer, and the host's close ends a restore it finds running.
// The synthesizer holds back its answer to the transfer's message while the host calls, so that the transfer is
// still running when each call returns; only the link's own time-out (seconds) would end it otherwise.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tools/simsynth/SimServer.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-host-calls", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

// The link waits 10 s for the synthesizer's answer to a dump under a progress window before it gives up.
constexpr auto kWellBeforeTheLinkGivesUp = std::chrono::seconds(5);

bool Returned(std::future<intptr_t>& call) {
  return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class ProductHostCallsX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (!x11.display()) GTEST_SKIP() << "no X display";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    Open();
    project = host.GetChunk(false);
    ASSERT_FALSE(project.empty());
  }
  void TearDown() override {
    if (!x11.display()) return;
    host.Dispatch(effEditClose);
    host.Close();
  }
  // Switched on, connected, and its receive-all done (a refused instance never connects).
  void Open() {
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
  }
  // In the mode the synthesizer was left in: a restore the host's close ends leaves it in the program mode its send
  // had put it in, and the connection keeps the mode it finds.
  bool Connected() { return ReadsSynthesizersNames(host); }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  // The host restores a project from a thread of its own, as a host's loader thread does. The call returns once the
  // restore's send has begun; the send runs on after it.
  std::future<intptr_t> Restore(const std::vector<uint8_t>& chunk) {
    return std::async(std::launch::async, [this, &chunk] { return host.SetChunk(chunk, false); });
  }

  CX11HostWindow x11;
  CVstTestHost host;
  std::vector<uint8_t> project;
};

// The editor was never opened: the restore's progress window stands alone. The host's call returns once the send has
// begun; the host closes the editor (it has none open) and then the instance from its main thread while the send
// waits for the synthesizer. Both answer well before the link would give up on it: the instance's close ends the
// send, says that the close cut it short and what the host's session holds, and lets the lock go, so that the next
// instance connects.
TEST_F(ProductHostCallsX11, ClosingTheInstanceDuringARestoreWithTheEditorNeverOpenedEndsTheRestore) {
  const std::vector<uint8_t> chunk = EveryBankChanged(project, 0x61);
  ASSERT_FALSE(chunk.empty());
  std::future<intptr_t> restore;
  testing::internal::CaptureStdout();
  {
    CMessageHold hold(Sim(), IsProgramBankDump);
    restore = Restore(chunk);
    ASSERT_TRUE(hold.WaitHeld()) << "the restore sent no bank";
    const auto held = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] { return Returned(restore); })) << "the host's call waited for the send";
    host.Dispatch(effEditClose);
    host.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - held, kWellBeforeTheLinkGivesUp)
        << "the close waited for the link to give up on the synthesizer";
  }
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(restore.get(), 1);
  EXPECT_NE(said.find("The host's session holds the project as the host last saved it"), std::string::npos) << said;
  // The close cut it short: the link was not lost.
  EXPECT_NE(said.find("the plug-in was closed while sending it"), std::string::npos) << said;
  EXPECT_EQ(said.find("link was lost"), std::string::npos) << said;
  Open();
}

// The host closes the editor while a restore sends into it, then idles the closed editor and opens it again: each
// call answers while the send still waits for the synthesizer, and the send then ends as it would have (the link
// never gave up waiting), the synthesizer holding the project.
TEST_F(ProductHostCallsX11, TheEditorsCallsDuringARestoreAnswerOnceItsWindowIsClosed) {
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> chunk = EveryBankChanged(project, 0x62);
  ASSERT_FALSE(chunk.empty());
  std::future<intptr_t> restore;
  bool reopened = false;
  testing::internal::CaptureStdout();
  {
    CMessageHold hold(Sim(), IsProgramBankDump);
    restore = Restore(chunk);
    ASSERT_TRUE(hold.WaitHeld()) << "the restore sent no bank";
    host.Dispatch(effEditClose);
    host.Dispatch(effEditIdle);
    reopened = OpenEditor();
    EXPECT_FALSE(hold.GuardEnded()) << "the editor's calls waited for the send";
  }
  EXPECT_TRUE(reopened);
  EXPECT_EQ(restore.get(), 1);
  EXPECT_TRUE(AwaitRestoreEnd(host)) << "the send never ended";
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(said.find("could not be sent"), std::string::npos) << "the link gave up on the synthesizer: " << said;
  EXPECT_TRUE(Connected()) << "the link went down";
  EXPECT_EQ(Sim().Image().programs[0][0].raw[100], 0x62);
  EXPECT_EQ(Sim().Image().combis[0][0][100], 0x62);
}

// The host opens the editor while the connection's receive-all runs in its progress window: the open answers while
// the synthesizer still holds back a bank, and the receive-all then ends as it would have.
TEST_F(ProductHostCallsX11, OpeningTheEditorDuringTheReceiveAllAnswersAtOnce) {
  host.Close();
  bool asked = false, opened = false, connected = false;
  testing::internal::CaptureStdout();
  {
    CMessageHold hold(Sim(), IsBankRequest);
    if (host.Open() && (asked = hold.WaitHeld())) opened = OpenEditor();
  }
  if (asked) connected = WaitFor([&] { return Connected(); });
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(asked) << "no bank was asked for";
  EXPECT_TRUE(opened);
  EXPECT_TRUE(connected);
  EXPECT_EQ(said.find("failed"), std::string::npos) << "the receive-all did not end as it would have: " << said;
}

}  // namespace

// Alerts and questions that come on their own, on the shipped instrument in a real X server (the in-tree test host,
// the simulated synthesizer, sent input). The user works in another program's window, which holds the keyboard: the
// notice of a project that waits (told as the editor opens), the notice of the synthesizer's dumps refused over it
// (told while the editor stands open), and the connection's progress window and "Retry?" question (the synthesizer
// falls silent during the receive-all) show without taking the keyboard from it; a notice takes it once the user comes
// to the editor's window. The host closes the instance, without closing the editor's window first, while the
// "Retry?" question stands: the close returns, the question goes as its Cancel would, and the lock is free. The
// host's other calls return while the question stands, and its restore is done once it is answered. The alerts are
// saved as screenshots.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-unasked-alert", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

// Whether the single-instance lock is free: its file gone, or lockable by another open file.
bool LockFree() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string path = std::string(runtime ? runtime : "") + "/j7-editor.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

class ProductUnaskedAlertX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    // Windows of the plug-in's may go while they are looked at or sent to.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    x11.Map(814, 600, kHostBackground);
    // Another program's window, beside the host's, where the user works.
    other = XCreateSimpleWindow(display, DefaultRootWindow(display), 830, 0, 300, 200, 0, 0, 0x406080);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    XEvent event{};
    do XNextEvent(display, &event);
    while (event.type != MapNotify);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
  }
  void TearDown() override {
    if (!display) return;
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    Sim().OnRequest(nullptr);
    Sim().SetSilent(false);
    host.Dispatch(effEditClose);
    host.Close();
    XDestroyWindow(display, other);
    XSync(display, False);
    XSetErrorHandler(previousHandler);
  }

  Window Focus() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }
  void WorkInTheOtherWindow() {
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);
    ASSERT_EQ(Focus(), other);
  }
  Window AlertWindow() { return FindPluginAlert(display, kPluginWindowTitle); }
  // The alert once its text is drawn, else 0.
  Window DrawnAlert() {
    const Window alert = AlertWindow();
    return alert && X11WindowDrawn(display, alert) ? alert : 0;
  }
  // Two calls of the editor's made while the alert stands run inside its modal run, one after the other (also while
  // the connection holds the host's other calls): by the time the second has returned, the run has looked at its
  // window at least once since it was on the screen, and asked for the keyboard if it was to.
  void LetTheAlertsRunGoRound() {
    host.Dispatch(effEditIdle);
    host.Dispatch(effEditIdle);
    XSync(display, False);
  }
  // The alert that came on its own: shown and drawn, saved as a screenshot, and the keyboard still in the other
  // program's window.
  Window ExpectShownWithoutTheKeyboard(const char* what, const std::string& screenshot) {
    SCOPED_TRACE(what);
    Window alert = 0;
    EXPECT_TRUE(WaitFor([&] { return (alert = DrawnAlert()) != 0; })) << "no alert";
    if (!alert) return 0;
    LetTheAlertsRunGoRound();
    screenshots.push_back(SaveX11Screenshot(display, alert, screenshot));
    EXPECT_EQ(Focus(), other) << "the alert took the keyboard from the window the user works in";
    return alert;
  }
  void CloseAlert(Window alert) {
    CloseWindow(display, alert);
    EXPECT_TRUE(WaitFor([&] { return AlertWindow() != alert; })) << "the alert stayed";
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  Window other = 0;
  CVstTestHost host;
  std::vector<std::string> screenshots;
  XErrorHandler previousHandler = nullptr;
};

// A project restored while the editor was closed, whose send the user cancelled after its first bank, waits. The user
// works in another program's window while the editor opens (told what waits) and while another program receives all
// of the synthesizer's data (told what was refused of its dumps): each notice shows, and the keyboard stays where it
// is. The user then clicks the host's window that holds the editor: the notice takes the keyboard there.
TEST_F(ProductUnaskedAlertX11, ANoticeThatComesOnItsOwnLeavesTheKeyboardInAnotherProgramsWindow) {
  ASSERT_NE(host.Open(), nullptr);
  std::vector<uint8_t> project;
  ASSERT_TRUE(WaitFor([&] {
    return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !(project = host.GetChunk(false)).empty();
  }));
  const std::vector<uint8_t> edited = EditedChunk(project, [](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.combis[0][5], "Project restored", kNameSize);
    for (int bank : {0, 1})
      for (Z6200::CHUNK_PROG& program : image.programs[bank]) program.raw[100] = 0x5A;
  });
  ASSERT_FALSE(edited.empty());
  {
    std::atomic<int> dumps{0};
    CMessageHold second(Sim(),
                        [&](const Bytes& m) { return IsDump(m) && m[5] == Z6200::kTypeProgBank && ++dumps == 2; });
    auto restore = std::async(std::launch::async, [&] { return host.SetChunk(edited, false); });
    ASSERT_TRUE(second.WaitHeld()) << "the restore sent no second bank";
    Window progress = 0;
    ASSERT_TRUE(WaitFor([&] { return (progress = FindProgressWindow(display)) != 0; })) << "no progress window";
    CloseWindow(display, progress);
    ASSERT_TRUE(WaitFor([&] { return FindProgressWindow(display) == 0; }));
    second.Release();
    ASSERT_EQ(restore.get(), 1);
  }

  WorkInTheOtherWindow();
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  const Window waiting = ExpectShownWithoutTheKeyboard("the notice of the waiting project", "unasked_notice_open.png");
  ASSERT_NE(waiting, 0u);
  CloseAlert(waiting);

  WorkInTheOtherWindow();
  ASSERT_TRUE(unasked::AllReceivedByAnotherProgram(host, Sim())) << "the plug-in never dealt with the dumps";
  const Window refused = ExpectShownWithoutTheKeyboard("the notice of the refused dumps", "unasked_notice_refused.png");
  ASSERT_NE(refused, 0u);

  // The user comes to the editor: its notice has the keyboard then.
  XSetInputFocus(display, x11.window(), RevertToParent, CurrentTime);
  XSync(display, False);
  EXPECT_TRUE(WaitFor([&] { return Focus() == refused; })) << "the notice never took the keyboard";
  CloseAlert(refused);
}

// The editor opens while the instance connects; the synthesizer falls silent at the receive-all's first bank, and the
// link gives up on it: "Retry?" asks, over the progress window, neither having taken the keyboard from the other
// program's window. The host then closes the instance without closing the editor's window first. The close returns
// while nobody has answered, the question is gone, and the instance's lock is free.
TEST_F(ProductUnaskedAlertX11, TheHostsCloseEndsTheConnectionsRetryQuestion) {
  std::atomic<bool> silenced{false};
  Sim().OnRequest([&](const Bytes& m) {
    if (IsBankRequest(m) && !silenced.exchange(true)) Sim().SetSilent(true);
  });
  WorkInTheOtherWindow();
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  ASSERT_TRUE(WaitFor([&] { return silenced.load(); })) << "the receive-all asked for no bank";
  EXPECT_NE(FindProgressWindow(display), 0u) << "no progress window during the receive-all";
  EXPECT_EQ(Focus(), other) << "the connection's progress window took the keyboard";
  const Window question = ExpectShownWithoutTheKeyboard("the connection's question", "unasked_retry_question.png");
  ASSERT_NE(question, 0u);

  auto closed = std::async(std::launch::async, [&] {
    host.Close();
    return true;
  });
  const bool returned = WaitFor([&] { return closed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_TRUE(returned) << "the close waited for the question";
  if (!returned) {
    // Answered for nobody, so that the test ends.
    CloseWindow(display, question);
    closed.wait();
  }
  EXPECT_EQ(AlertWindow(), 0u) << "the question outlived the instance";
  EXPECT_EQ(FindProgressWindow(display), 0u) << "the progress window outlived the instance";
  EXPECT_TRUE(LockFree()) << "the instance kept its lock";
}

// The connection's "Retry?" stands (the synthesizer silent at the receive-all's first bank) while the host, on another
// of its threads, reads its program, names and parameter texts, saves, restores its project and saves again: every
// call returns while the question still stands, the save after the restore with the host's bytes. The synthesizer
// answers again and the user answers Retry (the receive-all goes on) or Cancel (the connection ends with what it
// received): either way the restore is done after the connection, over what it received, the synthesizer holding the
// project and the host's save giving it back byte for byte.
TEST_F(ProductUnaskedAlertX11, TheHostsCallsWhileRetryStandsReturnAndItsRestoreIsDoneAfter) {
  ASSERT_NE(host.Open(), nullptr);
  std::vector<uint8_t> project;
  ASSERT_TRUE(WaitFor([&] {
    return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !(project = host.GetChunk(false)).empty();
  }));
  static constexpr char kRestored[] = "Kept over Retry?";
  const std::vector<uint8_t> restore = EditedChunk(
      project, [](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[0][5], kRestored, kNameSize); });
  ASSERT_FALSE(restore.empty());
  host.Close();
  const std::string kept(reinterpret_cast<const char*>(Sim().Image().combis[0][5]), kNameSize);
  const struct {
    const char* answer;
    bool retry;
  } answers[] = {{"Retry", true}, {"Cancel", false}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    std::memcpy(Sim().Image().combis[0][5], kept.data(), kNameSize);
    std::atomic<bool> silenced{false};
    Sim().OnRequest([&](const Bytes& m) {
      if (IsBankRequest(m) && !silenced.exchange(true)) Sim().SetSilent(true);
    });
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return silenced.load(); })) << "the receive-all asked for no bank";
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = DrawnAlert()) != 0; })) << "no question";
    SHeldHostCalls calls;
    const bool returned = CallWhileHeld(host, restore, calls, WaitFor, [&] { CloseAlert(question); });
    EXPECT_TRUE(returned) << "the host's calls waited for the question";
    if (!returned) return;
    EXPECT_EQ(AlertWindow(), question) << "the question went before the calls returned";
    EXPECT_GE(calls.reads.program, 0);
    EXPECT_LT(calls.reads.program, 128);
    EXPECT_FALSE(calls.reads.indexedName.empty());
    EXPECT_EQ(calls.restored, 1);
    EXPECT_TRUE(calls.savedAfterRestore == restore) << "the save after the restore is not what the host gave";
    Sim().OnRequest(nullptr);
    Sim().SetSilent(false);
    if (a.retry)
      TypeKey(display, question, XK_Return);
    else
      CloseAlert(question);
    EXPECT_TRUE(WaitFor([&] {
      return std::string(reinterpret_cast<const char*>(Sim().Image().combis[0][5]), kNameSize) ==
                 std::string(kRestored, kNameSize) &&
             FindProgressWindow(display) == 0;
    })) << "the restore never reached the synthesizer";
    EXPECT_TRUE(host.GetChunk(false) == restore) << "the host's save is not the project it restored";
    host.Dispatch(effEditClose);
    host.Close();
  }
}

}  // namespace

// Two live instances of the shipped instrument in one process, as a bench or a test host runs them (each holds the
// single-instance lock of a runtime folder of its own), on a real X server, both against one simulated synthesizer,
// each with its editor in a host window of its own. Each instance's window system keeps its own place in Xlib's
// handlers' chain, its own alert and its own modal runs:
// - an X error of the host's own connection, with both instances started, with their editors open and after both
//   closed, reaches the host's handler once and returns; so does the end of the display (in a child process on an X
//   server of its own, whose end the host is told of and exits on);
// - after a host set its own X error handler around the first instance's start and put the one it found back, the
//   plug-in's own errors stay its own, and the host's error reaches the host's handler once;
// - the second instance's question while the first's stands is shown and waits for its answer;
// - one instance's editor or the instance closed leaves the other's question or file dialog up.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11PrivateServer.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr int kHostWidth = 814, kHostHeight = 600;
// The second host window stands right of the first, over part of it: both editors' utility buttons stay in sight.
constexpr int kSecondHostX = 466;
// The editor's utility button, and its menu's rows on the combination Play page: Write Combination..., Load...,
// Save..., Import..., the program order's conversion, Receive All, Transmit All.
constexpr int kUtilityX = 117, kUtilityY = 51;
constexpr int kLoadRow = 2, kTransmitAllRow = 7;
// Load's file dialog, titled Open.
constexpr int kFileDialogWidth = 560, kFileDialogHeight = 420;
// A display case's child: the case it runs, the file it makes once both instances stand as the case wants them, and
// its status when the host was told its display ended (the host's own handler exits with it) or was never told.
constexpr const char* kChildCaseVariable = "J7_TWO_INSTANCES_CHILD";
constexpr const char* kChildReadyVariable = "J7_TWO_INSTANCES_READY";
constexpr int kHostLostDisplay = 9;
constexpr int kDisplayStayed = 10;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-two-instances", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

// One instance in a host window of its own, connected and holding the synthesizer's sounds.
class CInstance {
public:
  explicit CInstance(int number) : m_number(number) {}

  bool Start() {
    Display* display = x11.display();
    if (!display) return false;
    x11.Map(kHostWidth, kHostHeight, kHostBackground);
    XMoveWindow(display, x11.window(), m_number == 0 ? 0 : kSecondHostX, 0);
    XSync(display, False);
    // A runtime folder of its own: the second instance of one folder is refused.
    const std::string shared = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = shared + "/instance-" + std::to_string(m_number);
    std::filesystem::create_directories(folder);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const bool opened = host.Load(J7_EDITOR_SO) && host.Open() != nullptr;
    if (opened) AwaitPluginThread(host);
    setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
    return opened && WaitFor([&] {
             return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !host.GetChunk(false).empty();
           });
  }
  bool OpenEditor() {
    if (host.Dispatch(effEditOpen, 0, 0, x11.Handle()) != 1) return false;
    return WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; });
  }
  // The utility menu's item that many rows down chosen.
  bool Choose(int row) { return ChooseFromMenuAt(x11.display(), x11.window(), kUtilityX, kUtilityY, row, WaitFor); }
  // The instance's alert: the one kept over its host window.
  Window Alert() { return FindPluginAlertOver(x11.display(), kPluginWindowTitle, x11.window()); }
  Window FileDialog() {
    return FindTitledTopLevel(x11.display(), "Open", [](int width, int height) {
      return width == kFileDialogWidth && height == kFileDialogHeight;
    });
  }

  CX11HostWindow x11;
  CVstTestHost host;

private:
  int m_number;
};

// Both instances started one after the other, so that each connection's receive-all has ended before the next.
struct STwoInstances {
  bool Start() { return first.Start() && second.Start(); }
  bool OpenEditors() { return first.OpenEditor() && second.OpenEditor(); }
  void Close() {
    first.host.Close();
    second.host.Close();
  }

  CInstance first{0};
  CInstance second{1};
};

// How far the instances have come when the host's connection meets its error or its end.
enum class EPhase { kStarted, kEditorsOpen, kClosed };
enum class EFault { kXError, kDisplayEnds };

struct SHostCase {
  const char* name;
  EPhase phase;
  EFault fault;
};

void PrintTo(const SHostCase& c, std::ostream* os) { *os << c.name; }

const SHostCase kHostCases[] = {
    {"XErrorStarted", EPhase::kStarted, EFault::kXError},
    {"XErrorEditorsOpen", EPhase::kEditorsOpen, EFault::kXError},
    {"XErrorClosed", EPhase::kClosed, EFault::kXError},
    {"DisplayEndsStarted", EPhase::kStarted, EFault::kDisplayEnds},
    {"DisplayEndsEditorsOpen", EPhase::kEditorsOpen, EFault::kDisplayEnds},
    {"DisplayEndsClosed", EPhase::kClosed, EFault::kDisplayEnds},
};

// Brings both instances to the phase; false (with a failure) when they did not come.
bool BringTo(STwoInstances& instances, EPhase phase) {
  if (!instances.Start()) {
    ADD_FAILURE() << "the instances did not start";
    return false;
  }
  if (phase == EPhase::kStarted) return true;
  if (!instances.OpenEditors()) {
    ADD_FAILURE() << "the editors did not open";
    return false;
  }
  if (phase == EPhase::kClosed) instances.Close();
  return true;
}

// The host's handlers, put in at its start before it loads a plug-in, as toolkits do.
std::atomic<int> g_hostErrors{0};
int CountHostError(Display*, XErrorEvent*) {
  ++g_hostErrors;
  return 0;
}
int ExitOnDisplayLoss(Display*) { std::exit(kHostLostDisplay); }

// A request of the host's own connection that fails (a window it destroyed, mapped), made on a thread of its own:
// true once it returned. A handler that never returns keeps that thread for good, and no test after it could end:
// the program ends at once, failed.
bool HostRequestFailsAndReturns(Display* display) {
  auto returned = std::make_shared<std::atomic<bool>>(false);
  std::thread([display, returned] {
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XMapWindow(display, gone);
    XSync(display, False);
    *returned = true;
  }).detach();
  if (WaitFor([&] { return returned->load(); })) return true;
  ADD_FAILURE() << "the host's failed request never returned: an X error handler spins";
  std::fflush(stdout);
  std::_Exit(EXIT_FAILURE);
}

// The child's last word, after the plug-in's exit hook (registered later, so run earlier) has closed what it closes:
// the host's status, the simulated synthesizer's threads joined (a thread sanitizer takes one left for a leak) and the
// child's folders gone.
std::atomic<bool> g_awaitingDisplayEnd{false};
void AfterTheExitHook() {
  if (!g_awaitingDisplayEnd) return;
  ProductSimEnvironment::server.reset();
  std::error_code ignored;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) std::filesystem::remove_all(runtime, ignored);
  _exit(kHostLostDisplay);
}

// The child's run of a display case: both instances brought to the phase, then the host goes on using its display
// until Xlib tells it the display went away, and exits then.
void RunDisplayChild(const SHostCase& c) {
  std::atexit(&AfterTheExitHook);
  XSetIOErrorHandler(ExitOnDisplayLoss);
  CX11HostWindow hostConnection;
  ASSERT_NE(hostConnection.display(), nullptr);
  STwoInstances instances;
  ASSERT_TRUE(BringTo(instances, c.phase));
  g_awaitingDisplayEnd = true;
  // The host's own request may be written in the instant the server goes, and a broken pipe's signal would end it
  // there on its own account: its thread takes that as an error, so the host's end always comes through its handler.
  // The plug-in's threads, started before, keep masks of their own: a write of theirs that ends it is a failure.
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
  std::ofstream(std::getenv(kChildReadyVariable)).put('1');
  // Bounded only as a guard: the server's end comes first.
  for (int round = 0; round < 30000; ++round) {
    XSync(hostConnection.display(), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  g_awaitingDisplayEnd = false;
  _exit(kDisplayStayed);
}

// Runs the display case in a child process on an X server of its own, which ends once the child is ready; how it
// ended, described ("" when the host was told and exited on it).
std::string RunDisplayCase(const SHostCase& c) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / c.name;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);  // a repeat's: its ready file would end the new server at once
  std::filesystem::create_directories(folder);
  const std::filesystem::path ready = folder / "ready";
  CPrivateServer server(folder);
  if (server.Name().empty()) return "no X server of its own";
  const SChildEnd end = RunThisProgram(
      {"--gtest_filter=ProductTwoInstancesChild.*"},
      {std::string(kChildCaseVariable) + "=" + c.name, std::string(kChildReadyVariable) + "=" + ready.string()},
      &server, ready);
  if (!end.started) return "not started";
  if (end.hung) return "hung (killed): a handler spins";
  if (WIFEXITED(end.status)) {
    if (WEXITSTATUS(end.status) == kHostLostDisplay) return "";
    if (WEXITSTATUS(end.status) == kDisplayStayed) return "the host was never told its display ended";
    return "exit status " + std::to_string(WEXITSTATUS(end.status));
  }
  if (WIFSIGNALED(end.status)) return "signal " + std::to_string(WTERMSIG(end.status));
  return "status " + std::to_string(end.status);
}

class ProductTwoInstancesHostConnection : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv(kChildCaseVariable)) GTEST_SKIP() << "the child runs its own case";
    if (!hostConnection.display()) GTEST_SKIP() << "no X display";
  }

  CX11HostWindow hostConnection;
};

class ProductTwoInstancesHost : public ProductTwoInstancesHostConnection,
                                public ::testing::WithParamInterface<SHostCase> {};
class ProductTwoInstancesBracket : public ProductTwoInstancesHostConnection {};

TEST_P(ProductTwoInstancesHost, TheHostsOwnErrorReachesItsHandlerOnce) {
  const SHostCase& c = GetParam();
  if (c.fault == EFault::kDisplayEnds) {
    EXPECT_EQ(RunDisplayCase(c), "");
    return;
  }
  const XErrorHandler before = XSetErrorHandler(CountHostError);
  {
    STwoInstances instances;
    if (BringTo(instances, c.phase)) {
      g_hostErrors = 0;
      EXPECT_TRUE(HostRequestFailsAndReturns(hostConnection.display()));
      EXPECT_EQ(g_hostErrors.load(), 1) << "the host's handler was not called once";
    }
    instances.Close();
  }
  // Nothing of ours stays in the chain once both have gone.
  EXPECT_EQ(XSetErrorHandler(before), &CountHostError);
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductTwoInstancesHost, ::testing::ValuesIn(kHostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that sets its own X error handler around the first instance's start and then puts back the one it found (its
// own): the plug-in's errors after it (a window the host destroyed, given to effEditOpen) stay the plug-in's, for the
// instance started inside the bracket and for the one started after it, and the host's own error reaches its handler
// once.
std::atomic<int> g_bracketErrors{0};
int CountBracketError(Display*, XErrorEvent*) {
  ++g_bracketErrors;
  return 0;
}

TEST_F(ProductTwoInstancesBracket, ThePluginsErrorsStayItsOwnAfterTheHostBracketsAStart) {
  const XErrorHandler before = XSetErrorHandler(CountHostError);
  {
    STwoInstances instances;
    const XErrorHandler found = XSetErrorHandler(CountBracketError);
    const bool firstStarted = instances.first.Start();
    XSetErrorHandler(found);
    if (firstStarted && instances.second.Start()) {
      g_hostErrors = g_bracketErrors = 0;
      for (CInstance* instance : {&instances.first, &instances.second}) {
        Display* display = instance->x11.display();
        const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display, gone);
        XSync(display, False);
        EXPECT_EQ(instance->host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(gone))), 0)
            << "an editor opened in a gone window";
      }
      EXPECT_EQ(g_hostErrors.load() + g_bracketErrors.load(), 0) << "the plug-in's error reached the host's handler";
      EXPECT_TRUE(HostRequestFailsAndReturns(hostConnection.display()));
      EXPECT_EQ(g_hostErrors.load(), 1) << "the host's handler was not called once";
      EXPECT_EQ(g_bracketErrors.load(), 0);
    } else {
      ADD_FAILURE() << "the instances did not start";
    }
    instances.Close();
  }
  EXPECT_EQ(XSetErrorHandler(before), &CountHostError);
}

// The child process of a display case (skipped in any other run).
TEST(ProductTwoInstancesChild, BringsItsCaseUpAndWaitsForTheDisplaysEnd) {
  const char* name = std::getenv(kChildCaseVariable);
  if (!name) GTEST_SKIP() << "run by a display case only";
  for (const SHostCase& c : kHostCases)
    if (std::string(c.name) == name) RunDisplayChild(c);
  FAIL() << "no case " << name;
}

// Both instances started with their editors open; the synthesizer's dumps counted from then on.
class ProductTwoInstancesModal : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::getenv(kChildCaseVariable)) GTEST_SKIP() << "the child runs its own case";
    if (!first().x11.display()) GTEST_SKIP() << "no X display";
    // The test's looks at windows that go meanwhile are no errors of anybody's.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_TRUE(instances.Start()) << "the instances did not start";
    ASSERT_TRUE(instances.OpenEditors()) << "the editors did not open";
    Sim().OnRequest([this](const Bytes& m) { dumps += IsDump(m) ? 1 : 0; });
  }
  void TearDown() override {
    if (!previousHandler) return;
    Sim().OnRequest(nullptr);
    instances.Close();
    XSetErrorHandler(previousHandler);
  }
  CInstance& first() { return instances.first; }
  CInstance& second() { return instances.second; }

  // The instance's Transmit All asked; its question's window, else 0 (with a failure).
  Window TransmitQuestionUp(CInstance& instance) {
    Window question = 0;
    if (!instance.Choose(kTransmitAllRow)) return 0;
    EXPECT_TRUE(WaitFor([&] { return (question = instance.Alert()) != 0 || dumps > 0; })) << "nothing came";
    EXPECT_NE(question, 0u) << "the question was not shown";
    EXPECT_EQ(dumps.load(), 0) << "the question was answered unseen";
    return question;
  }

  STwoInstances instances;
  std::atomic<int> dumps{0};
  XErrorHandler previousHandler = nullptr;
};

TEST_F(ProductTwoInstancesModal, TheSecondsQuestionWhileTheFirstsStandsIsShownAndWaitsForItsAnswer) {
  const Window firstQuestion = TransmitQuestionUp(first());
  ASSERT_NE(firstQuestion, 0u);
  const Window secondQuestion = TransmitQuestionUp(second());
  ASSERT_NE(secondQuestion, 0u);
  Display* display = second().x11.display();
  ASSERT_TRUE(WaitFor([&] { return X11WindowDrawn(display, secondQuestion); })) << "the question was not drawn";
  std::cout << "screenshot: " << SaveX11Screenshot(display, secondQuestion, "x11_two_instances_second_question.png")
            << std::endl;
  // Each answer is its own question's: the second's Cancel leaves the first's standing.
  TypeKey(display, secondQuestion, XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return second().Alert() == 0; })) << "the second question stayed";
  EXPECT_EQ(first().Alert(), firstQuestion) << "the first question went with the second";
  TypeKey(display, firstQuestion, XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return first().Alert() == 0; })) << "the first question stayed";
  EXPECT_EQ(dumps.load(), 0) << "a cancelled Transmit All sent";
}

// What stands on the first instance, and how the second one goes.
enum class EStanding { kQuestion, kFileDialog };
enum class ELeave { kEditorCloses, kInstanceCloses };

struct SLeaveCase {
  const char* name;
  EStanding standing;
  ELeave leave;
};

void PrintTo(const SLeaveCase& c, std::ostream* os) { *os << c.name; }

class ProductTwoInstancesLeave : public ProductTwoInstancesModal, public ::testing::WithParamInterface<SLeaveCase> {};

TEST_P(ProductTwoInstancesLeave, OneInstancesCloseLeavesTheOthersModalWindowUp) {
  const SLeaveCase& c = GetParam();
  Window question = 0, dialog = 0;
  if (c.standing == EStanding::kQuestion) {
    ASSERT_NE(question = TransmitQuestionUp(first()), 0u);
  } else {
    ASSERT_TRUE(first().Choose(kLoadRow));
    ASSERT_TRUE(WaitFor([&] { return (dialog = first().FileDialog()) != 0; })) << "no file dialog";
  }
  if (c.leave == ELeave::kEditorCloses) {
    // The close runs on the second's thread; its window goes last.
    second().host.Dispatch(effEditClose);
    ASSERT_TRUE(WaitFor([&] { return second().x11.ChildCount() == 0; })) << "the second editor stayed";
  } else {
    second().host.Close();
  }
  Display* display = first().x11.display();
  if (c.standing == EStanding::kFileDialog) {
    // A dialog the close ended would have gone before the close's end.
    ASSERT_EQ(first().FileDialog(), dialog) << "the other instance's close took the file dialog";
    CloseWindow(display, dialog);
    EXPECT_TRUE(WaitFor([&] { return first().FileDialog() == 0; })) << "the dialog took no Cancel";
    return;
  }
  ASSERT_EQ(first().Alert(), question) << "the other instance's close answered the question";
  // A question the close answered as Cancel takes that answer at its loop's next pass, long before the user's: only a
  // question still standing takes the user's OK, which starts Transmit All.
  TypeKey(display, question, XK_Return);
  EXPECT_TRUE(WaitFor([&] { return dumps > 0; })) << "the question took no OK";
}

const SLeaveCase kLeaveCases[] = {
    {"QuestionEditorCloses", EStanding::kQuestion, ELeave::kEditorCloses},
    {"QuestionInstanceCloses", EStanding::kQuestion, ELeave::kInstanceCloses},
    {"FileDialogEditorCloses", EStanding::kFileDialog, ELeave::kEditorCloses},
    {"FileDialogInstanceCloses", EStanding::kFileDialog, ELeave::kInstanceCloses},
};

INSTANTIATE_TEST_SUITE_P(Plugin, ProductTwoInstancesLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

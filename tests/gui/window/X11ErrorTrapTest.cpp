// Xlib's error handlers with two X11 window systems in one process, each made on a message thread of its own, as two
// plug-in instances make them, on an X server (skips without a display). The host's handlers are put in first, as a
// toolkit does at the host's start. Each system's errors are its own, recorded where it looks for them, and never the
// host's; the host's own X error and IO error reach the host's handlers once, whichever systems live then; once both
// have gone, the host's handlers stand in the chain again.
// Then hosts that use Xlib's handlers in their own ways, each with one system and with two (each case in a child
// process, whose status says whether it lived): one that leaves its IO error handler by longjmp and lives through
// its connection's loss three times in a row; one that sets its own error handler around a system's start and puts
// the one it found back (Xlib's default, or its own); one that puts handlers over ours that pass each error on to the
// one they found, and has the systems closed and made again. The host's own errors and losses reach each of its
// handlers once, the systems' errors none of them.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <setjmp.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "gui/window/HfcWindowSystemX11.h"
#include "tests/gui/window/UiThread.h"
#include "tests/platform/PolledWait.h"

namespace {

std::atomic<int> g_hostErrors{0};
std::atomic<int> g_hostIOErrors{0};
int CountHostError(Display*, XErrorEvent*) {
  ++g_hostErrors;
  return 0;
}
int CountHostIOError(Display*) {
  ++g_hostIOErrors;
  return 0;
}

IHfcWindowSystem* MakeX11(RunLoop* loop) {
  CHfcX11WindowSystem* system = CHfcX11WindowSystem::Open(loop);
  // A plug-in's system, inside a host.
  if (system) system->LeaveDisplayLossToHost();
  return system;
}

// A child made in a gone window on the thread's system: refused, the error recorded as the system's own.
bool ChildRefused(CUiThread& thread, Window gone) {
  return thread.Run([&thread, gone] { return thread.System()->CreateChild(gone, 0, 0, 10, 10) == nullptr; });
}

// Which of the two systems still live when the host's connection meets its errors.
struct SLiving {
  const char* name;
  bool first;
  bool second;
};

void PrintTo(const SLiving& living, std::ostream* os) { *os << living.name; }

class X11ErrorTrap : public ::testing::TestWithParam<SLiving> {
protected:
  void SetUp() override {
    m_host = XOpenDisplay(nullptr);
    if (!m_host) GTEST_SKIP() << "no X display";
    m_previous = XSetErrorHandler(CountHostError);
    m_previousIO = XSetIOErrorHandler(CountHostIOError);
    // A window that is gone: naming it is an X error of whichever connection does.
    m_gone = XCreateSimpleWindow(m_host, DefaultRootWindow(m_host), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(m_host, m_gone);
    XSync(m_host, False);
  }
  void TearDown() override {
    if (!m_host) return;
    XSetErrorHandler(m_previous);
    XSetIOErrorHandler(m_previousIO);
    XCloseDisplay(m_host);
  }
  // The host's failed request, on a thread of its own: true once it returned. A handler that never returns keeps the
  // thread for good, and nothing after it could end: the program ends at once, failed.
  bool HostRequestReturns(const std::function<void()>& request) {
    auto returned = std::make_shared<std::atomic<bool>>(false);
    std::thread([request, returned] {
      request();
      *returned = true;
    }).detach();
    if (PollUntil([&] { return returned->load(); })) return true;
    ADD_FAILURE() << "the host's failed request never returned: an error handler spins";
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
  }

  Display* m_host = nullptr;
  Window m_gone = 0;
  XErrorHandler m_previous = nullptr;
  XIOErrorHandler m_previousIO = nullptr;
};

TEST_P(X11ErrorTrap, EachSystemsErrorsAreItsOwnAndTheHostsReachItsHandlersOnce) {
  const SLiving& living = GetParam();
  std::optional<CUiThread> first(std::in_place, MakeX11), second(std::in_place, MakeX11);
  ASSERT_NE(first->System(), nullptr);
  ASSERT_NE(second->System(), nullptr);
  g_hostErrors = 0;
  // Both at once, each on its own thread.
  std::thread other([&] { EXPECT_TRUE(ChildRefused(*second, m_gone)); });
  EXPECT_TRUE(ChildRefused(*first, m_gone));
  other.join();
  EXPECT_EQ(g_hostErrors.load(), 0) << "a system's own error reached the host's handler";
  if (!living.first) first.reset();
  if (!living.second) second.reset();

  g_hostErrors = 0;
  ASSERT_TRUE(HostRequestReturns([this] {
    XMapWindow(m_host, m_gone);
    XSync(m_host, False);
  }));
  EXPECT_EQ(g_hostErrors.load(), 1);
  // Xlib calls the IO error handler that stands when the host's connection is lost.
  g_hostIOErrors = 0;
  const XIOErrorHandler standing = XSetIOErrorHandler(CountHostIOError);
  XSetIOErrorHandler(standing);
  ASSERT_TRUE(HostRequestReturns([this, standing] { standing(m_host); }));
  EXPECT_EQ(g_hostIOErrors.load(), 1);

  // A system left records its own errors still.
  if (first) {
    EXPECT_TRUE(ChildRefused(*first, m_gone));
  }
  if (second) {
    EXPECT_TRUE(ChildRefused(*second, m_gone));
  }
  first.reset();
  second.reset();
  EXPECT_EQ(XSetErrorHandler(CountHostError), &CountHostError) << "ours stayed in the chain";
  EXPECT_EQ(XSetIOErrorHandler(CountHostIOError), &CountHostIOError) << "ours stayed in the chain";
}

INSTANTIATE_TEST_SUITE_P(X11, X11ErrorTrap,
                         ::testing::Values(SLiving{"BothLive", true, true}, SLiving{"FirstLives", true, false},
                                           SLiving{"SecondLives", false, true}, SLiving{"NoneLives", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the host uses Xlib's handlers.
enum class EHost { kLeavesLossByLongjmp, kBracketsStartOverDefault, kBracketsStartOverItsOwn, kForwardsOverOurs };

struct SHostCase {
  const char* name;
  EHost host;
  int systems;
};

void PrintTo(const SHostCase& c, std::ostream* os) { *os << c.name; }

// The host's other handlers: the one it sets around a system's start, those it puts over ours that pass each error on
// to the one they found, and the IO error handler that leaves by longjmp.
std::atomic<int> g_bracketErrors{0}, g_forwardedErrors{0}, g_forwardedIOErrors{0};
XErrorHandler g_forwardTo = nullptr;
XIOErrorHandler g_forwardIOTo = nullptr;
sigjmp_buf g_afterLoss;
int CountBracketError(Display*, XErrorEvent*) {
  ++g_bracketErrors;
  return 0;
}
int ForwardError(Display* display, XErrorEvent* error) {
  ++g_forwardedErrors;
  return g_forwardTo(display, error);
}
int ForwardIOError(Display* display) {
  ++g_forwardedIOErrors;
  return g_forwardIOTo(display);
}
int LeaveLossByLongjmp(Display*) {
  ++g_hostIOErrors;
  siglongjmp(g_afterLoss, 1);
}

// A host's run in a child process: what went wrong, one line each.
class CHostRun {
public:
  explicit CHostRun(const SHostCase& c) : m_case(c) {}

  std::string Run() {
    // A write to a connection the host has just lost is an error of its, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    m_host = XOpenDisplay(nullptr);
    if (!m_host) return "no X display";
    m_gone = XCreateSimpleWindow(m_host, DefaultRootWindow(m_host), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(m_host, m_gone);
    XSync(m_host, False);
    switch (m_case.host) {
      case EHost::kLeavesLossByLongjmp: LeavesLossByLongjmp(); break;
      case EHost::kBracketsStartOverDefault:
      case EHost::kBracketsStartOverItsOwn: BracketsStart(); break;
      case EHost::kForwardsOverOurs: ForwardsOverOurs(); break;
    }
    m_systems.clear();
    XCloseDisplay(m_host);
    return m_failures;
  }

private:
  void Check(bool holds, const std::string& what) {
    if (!holds) m_failures += what + "\n";
  }
  void Start(int systems) {
    for (int i = 0; i < systems; ++i) {
      m_systems.push_back(std::make_unique<CUiThread>(MakeX11));
      Check(m_systems.back()->System() != nullptr, "a system did not start");
    }
  }
  // The systems' own errors: a child refused in a gone window, and an editor's child whose host window is destroyed
  // under it, used and deleted. Each recorded by its system, none the host's.
  void SystemsErrorsAreTheirOwn(const char* when) {
    const int before = g_hostErrors + g_bracketErrors + g_forwardedErrors;
    for (auto& thread : m_systems) {
      if (!thread->System()) continue;
      Check(ChildRefused(*thread, m_gone), std::string("a system's own error was not its own ") + when);
      const Window hostWindow = XCreateSimpleWindow(m_host, DefaultRootWindow(m_host), 0, 0, 50, 50, 0, 0, 0);
      XSync(m_host, False);
      IHfcSystemWindow* child =
          thread->Run([&thread, hostWindow] { return thread->System()->CreateChild(hostWindow, 0, 0, 10, 10); });
      Check(child != nullptr, "no editor's child in the host's window");
      XDestroyWindow(m_host, hostWindow);
      XSync(m_host, False);
      thread->Run([&thread, child] {
        if (!child) return;
        child->Move(1, 1);
        child->Show();
        thread->System()->KeyboardFocusWithUs();
        delete child;
      });
    }
    Check(g_hostErrors + g_bracketErrors + g_forwardedErrors == before,
          std::string("a system's own error reached a handler of the host's ") + when);
  }
  // The host's own failed request: how many times each of its handlers was called.
  void HostsErrorReaches(int host, int forwarded, const char* when) {
    g_hostErrors = g_bracketErrors = g_forwardedErrors = 0;
    XMapWindow(m_host, m_gone);
    XSync(m_host, False);
    Check(g_hostErrors == host && g_forwardedErrors == forwarded && g_bracketErrors == 0,
          std::string("the host's error reached its handlers ") + std::to_string(g_hostErrors) + "+" +
              std::to_string(g_forwardedErrors) + "+" + std::to_string(g_bracketErrors) + " times " + when);
  }

  void LeavesLossByLongjmp() {
    XSetErrorHandler(CountHostError);
    XSetIOErrorHandler(LeaveLossByLongjmp);
    Start(m_case.systems);
    // Each time a connection of the host's own, lost: the host's handler leaves by longjmp, the host goes on.
    g_hostIOErrors = 0;
    for (int loss = 1; loss <= 3; ++loss) {
      Display* connection = XOpenDisplay(nullptr);
      if (!connection) break;
      if (sigsetjmp(g_afterLoss, 0) == 0) {
        shutdown(ConnectionNumber(connection), SHUT_RDWR);
        XSync(connection, False);
        Check(false, "Xlib went on after the loss");
      }
      XCloseDisplay(connection);
      Check(g_hostIOErrors == loss, "loss " + std::to_string(loss) + " reached the host's handler " +
                                        std::to_string(g_hostIOErrors) + " times in all");
    }
    SystemsErrorsAreTheirOwn("after the losses");
    HostsErrorReaches(1, 0, "after the losses");
  }

  void BracketsStart() {
    const bool itsOwn = m_case.host == EHost::kBracketsStartOverItsOwn;
    XSetErrorHandler(itsOwn ? CountHostError : nullptr);
    const XErrorHandler found = XSetErrorHandler(CountBracketError);
    Start(1);
    XSetErrorHandler(found);
    // A later one is started outside it.
    Start(m_case.systems - 1);
    SystemsErrorsAreTheirOwn("after the bracket");
    // Xlib's default would end the process on the host's own error, with or without us.
    if (itsOwn) HostsErrorReaches(1, 0, "after the bracket");
  }

  void ForwardsOverOurs() {
    XSetErrorHandler(CountHostError);
    XSetIOErrorHandler(CountHostIOError);
    Start(m_case.systems);
    g_forwardTo = XSetErrorHandler(ForwardError);
    g_forwardIOTo = XSetIOErrorHandler(ForwardIOError);
    HostsErrorReaches(1, 1, "over the first systems");
    m_systems.clear();
    Start(m_case.systems);
    HostsErrorReaches(1, 1, "over the systems made again");
    // Xlib calls the IO error handler that stands when the host's connection is lost.
    g_hostIOErrors = g_forwardedIOErrors = 0;
    const XIOErrorHandler standing = XSetIOErrorHandler(CountHostIOError);
    XSetIOErrorHandler(standing);
    standing(m_host);
    Check(g_hostIOErrors == 1 && g_forwardedIOErrors == 1, "the host's loss reached its handlers " +
                                                               std::to_string(g_hostIOErrors) + "+" +
                                                               std::to_string(g_forwardedIOErrors) + " times");
    SystemsErrorsAreTheirOwn("over the systems made again");
  }

  const SHostCase& m_case;
  Display* m_host = nullptr;
  Window m_gone = 0;
  std::vector<std::unique_ptr<CUiThread>> m_systems;
  std::string m_failures;
};

class X11HostHandlers : public ::testing::TestWithParam<SHostCase> {};

TEST_P(X11HostHandlers, TheHostsErrorsReachEachOfItsHandlersOnceAndTheSystemsNoneAndTheHostLives) {
  if (Display* display = XOpenDisplay(nullptr))
    XCloseDisplay(display);
  else
    GTEST_SKIP() << "no X display";
  // The child runs the case alone, a new run of this program: Xlib's handlers are the process's.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string failures = CHostRun(GetParam()).Run();
        std::fputs(failures.c_str(), stderr);
        std::exit(failures.empty() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(X11, X11HostHandlers,
                         ::testing::Values(SHostCase{"LongjmpOne", EHost::kLeavesLossByLongjmp, 1},
                                           SHostCase{"LongjmpTwo", EHost::kLeavesLossByLongjmp, 2},
                                           SHostCase{"BracketOverDefaultOne", EHost::kBracketsStartOverDefault, 1},
                                           SHostCase{"BracketOverDefaultTwo", EHost::kBracketsStartOverDefault, 2},
                                           SHostCase{"BracketOverItsOwnOne", EHost::kBracketsStartOverItsOwn, 1},
                                           SHostCase{"BracketOverItsOwnTwo", EHost::kBracketsStartOverItsOwn, 2},
                                           SHostCase{"ForwarderOne", EHost::kForwardsOverOurs, 1},
                                           SHostCase{"ForwarderTwo", EHost::kForwardsOverOurs, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

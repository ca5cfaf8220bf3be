// Xlib's error handlers with two X11 window systems in one process, each made on a message thread of its own, as two
// plug-in instances make them, on an X server (skips without a display). The host's handlers are put in first, as a
// toolkit does at the host's start. Each system's errors are its own, recorded where it looks for them, and never the
// host's; the host's own X error and IO error reach the host's handlers once, whichever systems live then; once both
// have gone, the host's handlers stand in the chain again.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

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
  // A child made in the gone window on the thread's system: refused, the error recorded as the system's own.
  bool ChildRefused(CUiThread& thread) {
    return thread.Run([&thread, gone = m_gone] { return thread.System()->CreateChild(gone, 0, 0, 10, 10) == nullptr; });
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
  std::thread other([&] { EXPECT_TRUE(ChildRefused(*second)); });
  EXPECT_TRUE(ChildRefused(*first));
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
    EXPECT_TRUE(ChildRefused(*first));
  }
  if (second) {
    EXPECT_TRUE(ChildRefused(*second));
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

}  // namespace

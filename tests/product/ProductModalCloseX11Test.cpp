// The host leaves while the shipped instrument's editor waits on a person or runs a transfer of its own, on a real X
// server: the restore notice up (a restore cancelled while the editor was closed, told at its open), Transmit All's
// question up, or Transmit All sending (the synthesizer holding back its reply). The host closes the instance
// (mains off and close), closes the editor's window and then the instance, destroys the instance from another
// thread, or exits without closing it. Nobody ever answers the alert: each close must return while it, or the
// synthesizer's reply, still waits; an exit must find the instance closed (its lock free) when the exit's hook has
// run, and end with status 0.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/host/app/X11TopLevel.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11Input.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

extern char** environ;

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;
// The child process of an exit case runs the case named here, then exits without closing.
constexpr const char* kChildCaseVariable = "J7_MODAL_CLOSE_CHILD";
// The child's status when the instance still held its lock after the exit's hook had run.
constexpr int kLockStillHeld = 7;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-modal-close", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done, std::chrono::seconds(60)); }

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }
bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

// What waits: the restore notice; Transmit All's question, also over a project that waits to be sent (its own
// wording); Transmit All sending; the alert that tells how Transmit All ended.
enum class EModal { kRestoreNotice, kTransmitQuestion, kTransmitOverPendingQuestion, kTransmitting, kTransmitEnded };
enum class ELeave { kClose, kEditCloseThenClose, kCloseFromAnotherThread, kExit };

struct SCase {
  const char* name;
  EModal modal;
  ELeave leave;
};

void PrintTo(const SCase& c, std::ostream* os) { *os << c.name; }

const SCase kCases[] = {
    {"RestoreNoticeClose", EModal::kRestoreNotice, ELeave::kClose},
    {"RestoreNoticeEditCloseThenClose", EModal::kRestoreNotice, ELeave::kEditCloseThenClose},
    {"RestoreNoticeExit", EModal::kRestoreNotice, ELeave::kExit},
    {"TransmitQuestionClose", EModal::kTransmitQuestion, ELeave::kClose},
    {"TransmitQuestionEditCloseThenClose", EModal::kTransmitQuestion, ELeave::kEditCloseThenClose},
    {"TransmitQuestionExit", EModal::kTransmitQuestion, ELeave::kExit},
    {"TransmittingClose", EModal::kTransmitting, ELeave::kClose},
    {"TransmittingCloseFromAnotherThread", EModal::kTransmitting, ELeave::kCloseFromAnotherThread},
    {"TransmittingExit", EModal::kTransmitting, ELeave::kExit},
    {"TransmitOverPendingQuestionClose", EModal::kTransmitOverPendingQuestion, ELeave::kClose},
    {"TransmitOverPendingQuestionEditCloseThenClose", EModal::kTransmitOverPendingQuestion,
     ELeave::kEditCloseThenClose},
    {"TransmitOverPendingQuestionExit", EModal::kTransmitOverPendingQuestion, ELeave::kExit},
    {"TransmitEndedClose", EModal::kTransmitEnded, ELeave::kClose},
    {"TransmitEndedEditCloseThenClose", EModal::kTransmitEnded, ELeave::kEditCloseThenClose},
    {"TransmitEndedExit", EModal::kTransmitEnded, ELeave::kExit},
};

// Whether the case's question, taken for OK, would send the synthesizer dumps.
bool AsksToTransmit(EModal modal) {
  return modal == EModal::kTransmitQuestion || modal == EModal::kTransmitOverPendingQuestion;
}

// The pop-up menu that stands, else 0: a viewable window that the window manager is to leave alone.
Window ShownPopup(Display* display) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        attributes.override_redirect)
      found = children[i];
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// A host call made on a thread of its own; Waiting() once it sleeps in the plug-in or has returned.
class CHostCall {
public:
  explicit CHostCall(std::function<intptr_t()> call)
      : m_result(std::async(std::launch::async, [this, call = std::move(call)] {
          m_tid = static_cast<pid_t>(syscall(SYS_gettid));
          return call();
        })) {}
  bool Waiting() {
    if (Returned()) return true;
    const pid_t tid = m_tid.load();
    if (tid == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
  }
  bool Returned() { return m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  intptr_t Result() { return m_result.get(); }

private:
  std::atomic<pid_t> m_tid{0};
  std::future<intptr_t> m_result;
};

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

// Set by the child just before it exits on purpose: an exit after a failure keeps the test's own status.
std::atomic<bool> g_exitingWithoutClose{false};

// The child's last word, after the exit's hook (registered later, so run earlier) has closed what it closes.
void AfterTheExitHook() {
  if (!g_exitingWithoutClose) return;
  const int status = LockFree() ? 0 : kLockStillHeld;
  // The child's folders; the rest of the exit (the simulated synthesizer's threads, one of which a hold may keep
  // waiting) has nothing more to show.
  std::error_code ignored;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) std::filesystem::remove_all(runtime, ignored);
  _exit(status);
}

// The editor in a host window, and the ways to bring up what waits.
class CModalScene {
public:
  bool Start() {
    if (!x11.display()) return false;
    x11.Map(814, 600, kHostBackground);
    if (!host.Load(J7_EDITOR_SO) || !host.Open()) return false;
    // Connected, and holding the synthesizer's sounds.
    return WaitFor([&] {
      return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !(project = host.GetChunk(false)).empty();
    });
  }
  Display* display() { return x11.display(); }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  Window AlertWindow() { return FindPluginAlert(x11.display(), host.Text(effGetProductString).c_str()); }
  Window ProgressWindow() { return FindProgressWindow(x11.display()); }
  std::string SynthCombiName() { return NameOf(Sim().Image().combis[0][5]); }

  // Brings the modal state up; false (with a failure added) when it did not come.
  bool BringUp(EModal modal) {
    kept = SynthCombiName();
    if (modal == EModal::kRestoreNotice) return RestoreNoticeUp();
    if (modal == EModal::kTransmitOverPendingQuestion) {
      // The notice read, the project still waits to be sent: Transmit All asks in words of its own.
      if (!RestoreNoticeUp()) return false;
      TypeKey(x11.display(), AlertWindow(), XK_Return);
      if (!WaitFor([&] { return AlertWindow() == 0; })) {
        ADD_FAILURE() << "the restore notice stayed";
        return false;
      }
    }
    if (!TransmitQuestionUp()) return false;
    if (AsksToTransmit(modal)) return true;
    // OK: the transfer sends, and waits for the synthesizer's reply to its first dump.
    hold.emplace(Sim(), IsDump);
    TypeKey(x11.display(), AlertWindow(), XK_Return);
    if (!hold->WaitHeld()) {
      ADD_FAILURE() << "Transmit All sent nothing";
      return false;
    }
    if (modal == EModal::kTransmitting) return true;
    // The user cancels with the progress window's close box; the alert that says so stands.
    Window progress = 0;
    if (!WaitFor([&] { return (progress = ProgressWindow()) != 0; })) {
      ADD_FAILURE() << "no progress window";
      return false;
    }
    CloseWindow(x11.display(), progress);
    const bool gone = WaitFor([&] { return ProgressWindow() == 0; });
    hold->Release();
    if (!gone || !WaitFor([&] { return AlertWindow() != 0; })) {
      ADD_FAILURE() << "Transmit All's end was not told";
      return false;
    }
    return true;
  }

  CX11HostWindow x11;
  CVstTestHost host;
  std::vector<uint8_t> project;
  std::string kept;
  std::optional<CMessageHold> hold;

private:
  // A restore whose send the user cancels after its first bank, with the editor closed; the editor, opened, says so.
  bool RestoreNoticeUp() {
    // A mark of its own for each restore: the synthesizer keeps what an earlier case sent it.
    static std::uint8_t mark = 0x60;
    ++mark;
    const std::vector<uint8_t> edited = EditedChunk(project, [](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[0][5], "Project restored", kNameSize);
      for (int bank : {0, 1})
        for (Z6200::CHUNK_PROG& program : image.programs[bank]) program.raw[100] = mark;
    });
    if (edited.empty()) {
      ADD_FAILURE() << "no project";
      return false;
    }
    {
      std::atomic<int> dumps{0};
      CMessageHold second(Sim(),
                          [&](const Bytes& m) { return IsDump(m) && m[5] == Z6200::kTypeProgBank && ++dumps == 2; });
      // In Ardour's order: the program saved with the chunk is selected before each restore.
      CHostCall restore([&] {
        host.Dispatch(effSetProgram, 0, 0);
        return host.SetChunk(edited, false);
      });
      if (!second.WaitHeld()) {
        ADD_FAILURE() << "the restore sent no second bank";
        return false;
      }
      Window progress = 0;
      EXPECT_TRUE(WaitFor([&] { return (progress = ProgressWindow()) != 0; })) << "no progress window";
      if (progress != 0) CloseWindow(x11.display(), progress);
      EXPECT_TRUE(WaitFor([&] { return ProgressWindow() == 0 || restore.Waiting(); }));
      second.Release();
      EXPECT_EQ(restore.Result(), 1);
    }
    if (!OpenEditor() || !WaitFor([&] { return AlertWindow() != 0; })) {
      ADD_FAILURE() << "the restore notice did not come";
      return false;
    }
    return true;
  }
  // Utility > Transmit All: its question stands.
  bool TransmitQuestionUp() {
    if (!OpenEditor() || !WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; })) {
      ADD_FAILURE() << "the editor did not open";
      return false;
    }
    Display* display = x11.display();
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, x11.window(), DefaultRootWindow(display), 117, 51, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Window menu = 0;
    if (!WaitFor([&] { return (menu = ShownPopup(display)) != 0; })) {
      ADD_FAILURE() << "the utility menu did not open";
      return false;
    }
    // The combination Play page's menu from the top: Write Combination..., Load..., Save..., Import..., the program
    // order's conversion, Receive All, Transmit All. Typed into the menu itself, which takes keys whether or not it
    // holds the keyboard yet.
    for (int down = 0; down < 7; ++down) TypeKey(display, menu, XK_Down);
    TypeKey(display, menu, XK_Return);
    if (!WaitFor([&] { return AlertWindow() != 0; })) {
      ADD_FAILURE() << "Transmit All asked nothing";
      return false;
    }
    return true;
  }
};

// What a call waits for, let go after the guard so that a failing test still ends: the alert closed with its close
// box, the synthesizer's reply sent. Its own connection to the display, as it runs beside the test's.
class CUnblocker {
public:
  explicit CUnblocker(CModalScene& scene) : m_scene(scene) {
    m_thread = std::thread([this] {
      if (CX11HostWindow::WaitFor([this] { return m_done.load(); }, std::chrono::seconds(60))) return;
      m_unblocked = true;
      Display* display = XOpenDisplay(nullptr);
      for (int round = 0; round < 100 && !m_done; ++round) {
        if (display)
          if (const Window alert = FindPluginAlert(display, kPluginWindowTitle)) CloseWindow(display, alert);
        if (m_scene.hold) m_scene.hold->Release();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (display) XCloseDisplay(display);
    });
  }
  ~CUnblocker() { Done(); }
  // True when the call had to be let go: it waited for what nobody would have given it.
  bool Done() {
    m_done = true;
    if (m_thread.joinable()) m_thread.join();
    return m_unblocked;
  }

private:
  CModalScene& m_scene;
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_unblocked{false};
  std::thread m_thread;
};

// The child's run of an exit case: the modal state up, then the exit without a close.
void RunChild(const SCase& c) {
  CModalScene scene;
  ASSERT_TRUE(scene.Start());
  ASSERT_TRUE(scene.BringUp(c.modal));
  g_exitingWithoutClose = true;
  std::exit(0);
}

// Runs the exit case in a child process; its status, described ("" for 0).
std::string RunExitingChild(const SCase& c) {
  std::vector<std::string> args{"/proc/self/exe", "--gtest_filter=ProductModalCloseChild.*"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{std::string(kChildCaseVariable) + "=" + c.name};
  for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return "not started";
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return "lost";
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return "hung (killed)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return "";
    if (WEXITSTATUS(status) == kLockStillHeld) return "the instance still held its lock after the exit's hook";
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

class ProductModalClose : public ::testing::TestWithParam<SCase> {
protected:
  void SetUp() override {
    if (std::getenv(kChildCaseVariable)) GTEST_SKIP() << "the child runs its own case";
    if (!scene.display()) GTEST_SKIP() << "no X display";
  }
  void TearDown() override {
    if (scene.hold) scene.hold->Release();
    scene.host.Close();
  }

  CModalScene scene;
};

TEST_P(ProductModalClose, TheHostsLeaveEndsWhatWaitsAndReleasesTheInstance) {
  const SCase& c = GetParam();
  if (c.leave == ELeave::kExit) {
    EXPECT_EQ(RunExitingChild(c), "");
    return;
  }
  ASSERT_TRUE(scene.Start());
  ASSERT_TRUE(scene.BringUp(c.modal));
  CVstTestHost& host = scene.host;
  std::atomic<int> dumps{0};
  if (AsksToTransmit(c.modal)) Sim().OnRequest([&](const Bytes& m) { dumps += IsDump(m) ? 1 : 0; });
  {
    CUnblocker unblocker(scene);
    if (c.leave == ELeave::kEditCloseThenClose) {
      host.Dispatch(effEditClose);
      // The alert went with the window, unanswered.
      EXPECT_TRUE(WaitFor([&] { return scene.AlertWindow() == 0; })) << "the alert stayed without its window";
      if (c.modal == EModal::kRestoreNotice) {
        ASSERT_TRUE(scene.OpenEditor());
        EXPECT_TRUE(WaitFor([&] { return scene.AlertWindow() != 0; })) << "the unread notice was not told again";
      }
    }
    if (c.leave == ELeave::kCloseFromAnotherThread)
      std::thread([&] { host.Close(); }).join();
    else
      host.Close();
    EXPECT_FALSE(unblocker.Done()) << "the close waited for what nobody would give it";
  }
  if (scene.hold) scene.hold->Release();
  if (AsksToTransmit(c.modal)) Sim().OnRequest(nullptr);
  EXPECT_EQ(scene.AlertWindow(), 0u) << "an alert outlived the instance";
  EXPECT_TRUE(LockFree()) << "the instance kept its lock";
  // Nothing was sent on the close's account: the project stays pending, the question was not taken for OK.
  if (c.modal == EModal::kRestoreNotice || c.modal == EModal::kTransmitOverPendingQuestion) {
    EXPECT_EQ(scene.SynthCombiName(), scene.kept);
  }
  EXPECT_EQ(dumps.load(), 0) << "the question was taken for OK";
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductModalClose, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The child process of an exit case (skipped in any other run).
TEST(ProductModalCloseChild, BringsItsCaseUpAndExitsWithoutClosing) {
  const char* name = std::getenv(kChildCaseVariable);
  if (!name) GTEST_SKIP() << "run by an exit case only";
  // Before the plug-in arms its exit hook, so that it runs after it.
  std::atexit(&AfterTheExitHook);
  for (const SCase& c : kCases)
    if (std::string(c.name) == name) RunChild(c);
  FAIL() << "no case " << name;
}

}  // namespace

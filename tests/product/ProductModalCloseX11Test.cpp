// The host leaves while the shipped instrument's editor waits on a person or runs a transfer of its own, on a real X
// server: the restore notice up (a restore cancelled while the editor was closed, told at its open), Transmit All's
// question up, Transmit All sending (the synthesizer holding back its reply), the Load or Save file dialog up, or a
// knob held with the mouse. The host closes the instance (mains off and close), closes the editor's window and then
// the instance (or first types Return where the file dialog stood), destroys the instance from another thread, or
// exits without closing it. Nobody ever answers the alert or lets the knob go: each close must return while it, or
// the synthesizer's reply, still waits, and take the file dialog with it unanswered; an exit must find the instance
// closed (its lock free, no file dialog left) when the exit's hook has run, and end with status 0. After a file
// dialog or a held knob, an editor opened again answers clicks.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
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
#include "tests/product/X11Pointer.h"
#include "tests/product/X11PrivateServer.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;
// The child process of an exit case runs the case named here, then exits without closing.
constexpr const char* kChildCaseVariable = "J7_MODAL_CLOSE_CHILD";
// The child's status when the instance still held its lock after the exit's hook had run, or a file dialog of the
// editor still stood.
constexpr int kLockStillHeld = 7;
constexpr int kFileDialogStillUp = 8;
// The host's own status when Xlib tells it its display went away, and the child's when it was never told.
constexpr int kHostLostDisplay = 9;
constexpr int kDisplayStayed = 10;
// Where the child of a display case says its modal state is up (a file it makes), for the test to end the server.
constexpr const char* kChildReadyVariable = "J7_MODAL_CLOSE_READY";
// The file dialogs' size; Load's is titled Open.
constexpr int kFileDialogWidth = 560, kFileDialogHeight = 420;
// The first realtime control knob, in the host window.
constexpr int kKnobX = 472, kKnobY = 38;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-modal-close", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }
bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

// What waits: the restore notice; Transmit All's question, also over a project that waits to be sent (its own
// wording); Transmit All sending; the alert that tells how Transmit All ended; Utility > Load... or Save...'s file
// dialog; a knob held with the mouse button.
enum class EModal {
  kRestoreNotice,
  kTransmitQuestion,
  kTransmitOverPendingQuestion,
  kTransmitting,
  kTransmitEnded,
  kLoadDialog,
  kSaveDialog,
  kKnobHeld
};
// kEditCloseThenReturn: the editor's window closed, Return typed where the file dialog stood, the editor opened again,
// then the close. kDisplayEnds: the X server the host and the editor use ends (one of the test's own), and the host,
// told so by Xlib, exits with a status of its own.
enum class ELeave { kClose, kEditCloseThenClose, kEditCloseThenReturn, kCloseFromAnotherThread, kExit, kDisplayEnds };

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
    {"TransmitQuestionDisplayEnds", EModal::kTransmitQuestion, ELeave::kDisplayEnds},
    {"TransmittingClose", EModal::kTransmitting, ELeave::kClose},
    {"TransmittingCloseFromAnotherThread", EModal::kTransmitting, ELeave::kCloseFromAnotherThread},
    {"TransmittingExit", EModal::kTransmitting, ELeave::kExit},
    {"TransmittingDisplayEnds", EModal::kTransmitting, ELeave::kDisplayEnds},
    {"TransmitOverPendingQuestionClose", EModal::kTransmitOverPendingQuestion, ELeave::kClose},
    {"TransmitOverPendingQuestionEditCloseThenClose", EModal::kTransmitOverPendingQuestion,
     ELeave::kEditCloseThenClose},
    {"TransmitOverPendingQuestionExit", EModal::kTransmitOverPendingQuestion, ELeave::kExit},
    {"TransmitEndedClose", EModal::kTransmitEnded, ELeave::kClose},
    {"TransmitEndedEditCloseThenClose", EModal::kTransmitEnded, ELeave::kEditCloseThenClose},
    {"TransmitEndedExit", EModal::kTransmitEnded, ELeave::kExit},
    {"TransmitEndedDisplayEnds", EModal::kTransmitEnded, ELeave::kDisplayEnds},
    {"LoadDialogClose", EModal::kLoadDialog, ELeave::kClose},
    {"LoadDialogEditCloseThenClose", EModal::kLoadDialog, ELeave::kEditCloseThenClose},
    {"LoadDialogEditCloseThenReturn", EModal::kLoadDialog, ELeave::kEditCloseThenReturn},
    {"LoadDialogExit", EModal::kLoadDialog, ELeave::kExit},
    {"SaveDialogClose", EModal::kSaveDialog, ELeave::kClose},
    {"SaveDialogEditCloseThenClose", EModal::kSaveDialog, ELeave::kEditCloseThenClose},
    {"SaveDialogEditCloseThenReturn", EModal::kSaveDialog, ELeave::kEditCloseThenReturn},
    {"SaveDialogExit", EModal::kSaveDialog, ELeave::kExit},
    {"KnobHeldClose", EModal::kKnobHeld, ELeave::kClose},
    {"KnobHeldEditCloseThenClose", EModal::kKnobHeld, ELeave::kEditCloseThenClose},
};

// Whether the case's question, taken for OK, would send the synthesizer dumps.
bool AsksToTransmit(EModal modal) {
  return modal == EModal::kTransmitQuestion || modal == EModal::kTransmitOverPendingQuestion;
}
bool IsFileDialog(EModal modal) { return modal == EModal::kLoadDialog || modal == EModal::kSaveDialog; }

// The editor's file dialog that stands, else 0.
Window FindFileDialog(Display* display) {
  for (const char* title : {"Open", "Save"})
    if (const Window found = FindTitledTopLevel(display, title, [](int width, int height) {
          return width == kFileDialogWidth && height == kFileDialogHeight;
        }))
      return found;
  return 0;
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
// Set by the child of a display case once its modal state is up: the exit its display's end brings is the host's.
std::atomic<bool> g_awaitingDisplayEnd{false};

// The child's last word, after the exit's hook (registered later, so run earlier) has closed what it closes.
void AfterTheExitHook() {
  const bool displayEnded = g_awaitingDisplayEnd;
  if (!g_exitingWithoutClose && !displayEnded) return;
  int status = LockFree() ? (displayEnded ? kHostLostDisplay : 0) : kLockStillHeld;
  if (Display* display = displayEnded ? nullptr : XOpenDisplay(nullptr)) {
    if (status == 0 && FindFileDialog(display) != 0) status = kFileDialogStillUp;
    XCloseDisplay(display);
  }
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
    // Where the file dialogs start, and a save would write: the test's own folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) setenv("HOME", runtime, 1);
    x11.Map(814, 600, kHostBackground);
    return host.Load(J7_EDITOR_SO) && Connect();
  }
  // A new instance of the loaded plug-in, connected, and holding the synthesizer's sounds.
  bool Connect() {
    if (!host.Open()) return false;
    return WaitFor([&] {
      return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !(project = host.GetChunk(false)).empty();
    });
  }
  Display* display() { return x11.display(); }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  Window AlertWindow() { return FindPluginAlert(x11.display(), host.Text(effGetProductString).c_str()); }
  Window ProgressWindow() { return FindProgressWindow(x11.display()); }
  Window FileDialog() { return FindFileDialog(x11.display()); }
  std::string SynthCombiName() { return NameOf(Sim().Image().combis[0][5]); }

  // Brings the modal state up; false (with a failure added) when it did not come.
  bool BringUp(EModal modal) {
    kept = SynthCombiName();
    if (modal == EModal::kRestoreNotice) return RestoreNoticeUp();
    if (IsFileDialog(modal)) return FileDialogUp(modal);
    if (modal == EModal::kKnobHeld) return KnobHeld();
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

  // The editor opened (again) answers a click: its utility menu pops up, and goes with Escape.
  bool AnswersClicks() {
    if (!OpenEditor() || !WaitPainted()) return false;
    const Window menu = OpenUtilityMenu();
    if (menu == 0) return false;
    TypeKey(x11.display(), menu, XK_Escape);
    return WaitFor([&] { return ShownPopup(x11.display()) == 0; });
  }
  // The mouse button the knob case holds goes up.
  void ReleaseButton() {
    if (!buttonHeld.exchange(false)) return;
    XTestFakeButtonEvent(x11.display(), 1, False, CurrentTime);
    XFlush(x11.display());
  }

  CX11HostWindow x11;
  CVstTestHost host;
  std::vector<uint8_t> project;
  std::string kept;
  std::optional<CMessageHold> hold;
  std::atomic<bool> buttonHeld{false};

private:
  bool WaitPainted() {
    return WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; });
  }
  void MovePointer(int x, int y) {
    Display* display = x11.display();
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, x11.window(), DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XFlush(display);
  }
  // Clicks the utility button of the editor: its menu, or 0 when it did not pop up.
  Window OpenUtilityMenu() {
    Display* display = x11.display();
    MovePointer(117, 51);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Window menu = 0;
    WaitFor([&] { return (menu = ShownPopup(display)) != 0; });
    return menu;
  }
  // Utility > Load... or Save...: the file dialog stands.
  bool FileDialogUp(EModal modal) {
    // Below Write Combination...: Load..., Save....
    if (!UtilityItemChosen(modal == EModal::kLoadDialog ? 2 : 3)) return false;
    if (!WaitFor([&] { return FileDialog() != 0; })) {
      ADD_FAILURE() << "no file dialog";
      return false;
    }
    return true;
  }
  // A knob of the combination Play page pressed and turned; the button stays down.
  bool KnobHeld() {
    if (!OpenEditor() || !WaitPainted()) {
      ADD_FAILURE() << "the editor did not open";
      return false;
    }
    const std::size_t sent = Sim().Traffic().size();
    MovePointer(kKnobX, kKnobY);
    XTestFakeButtonEvent(x11.display(), 1, True, CurrentTime);
    buttonHeld = true;
    XFlush(x11.display());
    // Up, the button still down: the knob's control reaches the synthesizer while the drag runs.
    MovePointer(kKnobX, kKnobY - 30);
    if (!WaitFor([&] { return Sim().Traffic().size() > sent; })) {
      ADD_FAILURE() << "the knob did not turn";
      return false;
    }
    return true;
  }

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
    // The combination Play page's menu from the top: Write Combination..., Load..., Save..., Import..., the program
    // order's conversion, Receive All, Transmit All.
    if (!UtilityItemChosen(7)) return false;
    if (!WaitFor([&] { return AlertWindow() != 0; })) {
      ADD_FAILURE() << "Transmit All asked nothing";
      return false;
    }
    return true;
  }
  // The editor opened, its utility menu popped up and the item that many rows down from the top chosen, typed into
  // the menu itself, which takes keys whether or not it holds the keyboard yet.
  bool UtilityItemChosen(int downs) {
    if (!OpenEditor() || !WaitPainted()) {
      ADD_FAILURE() << "the editor did not open";
      return false;
    }
    Display* display = x11.display();
    const Window menu = OpenUtilityMenu();
    if (menu == 0) {
      ADD_FAILURE() << "the utility menu did not open";
      return false;
    }
    for (int down = 0; down < downs; ++down) TypeKey(display, menu, XK_Down);
    TypeKey(display, menu, XK_Return);
    return true;
  }
};

// What a call waits for, let go after the guard so that a failing test still ends: the alert closed with its close
// box, the synthesizer's reply sent, the held button released. Its own connection to the display, as it runs beside
// the test's.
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
        if (display && m_scene.buttonHeld.exchange(false)) {
          XTestFakeButtonEvent(display, 1, False, CurrentTime);
          XFlush(display);
        }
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

// The child's run of an exit case: the modal state up, then the exit without a close. In a display case the host goes
// on using its display until Xlib tells it the display went away, and exits then as hosts do. The plug-in's own
// connection meets the end quietly; were the host's handler run for it too, two threads would exit at once and the
// exit's handlers run in both, the test's last word perhaps before the plug-in's hook.
void RunChild(const SCase& c) {
  // Set at the host's start, as toolkits do, before it loads a plug-in: one that opens a display of its own puts its
  // handler in front of it and leaves the host's for the host's display.
  if (c.leave == ELeave::kDisplayEnds) XSetIOErrorHandler([](Display*) -> int { std::exit(kHostLostDisplay); });
  CModalScene scene;
  ASSERT_TRUE(scene.Start());
  ASSERT_TRUE(scene.BringUp(c.modal));
  if (c.leave != ELeave::kDisplayEnds) {
    g_exitingWithoutClose = true;
    std::exit(0);
  }
  g_awaitingDisplayEnd = true;
  std::ofstream(std::getenv(kChildReadyVariable)).put('1');
  // Bounded only as a guard: the server's end comes first.
  for (int round = 0; round < 30000; ++round) {
    XSync(scene.display(), False);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  g_awaitingDisplayEnd = false;
  _exit(kDisplayStayed);
}

// Runs the exit case in a child process; its status, described ("" for 0, and for the host's own status when its
// display ended). A display case runs on a server of its own, which ends once the child's modal state is up.
std::string RunExitingChild(const SCase& c) {
  std::vector<std::string> env{std::string(kChildCaseVariable) + "=" + c.name};
  const bool displayEnds = c.leave == ELeave::kDisplayEnds;
  const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / c.name;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);  // a repeat's: its ready file would end the new server at once
  std::filesystem::create_directories(folder);
  const std::filesystem::path ready = folder / "ready";
  std::optional<CPrivateServer> server;
  if (displayEnds) {
    server.emplace(folder);
    if (server->Name().empty()) return "no X server of its own";
    env.push_back(std::string(kChildReadyVariable) + "=" + ready.string());
  }
  const SChildEnd end =
      RunThisProgram({"--gtest_filter=ProductModalCloseChild.*"}, env, server ? &*server : nullptr, ready);
  if (!end.started) return "not started";
  if (end.hung) return "hung (killed)";
  const int status = end.status;
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return "";
    if (WEXITSTATUS(status) == kLockStillHeld) return "the instance still held its lock after the exit's hook";
    if (WEXITSTATUS(status) == kFileDialogStillUp) return "the file dialog outlived the instance";
    if (WEXITSTATUS(status) == kHostLostDisplay && displayEnds) return "";
    if (WEXITSTATUS(status) == kDisplayStayed) return "the host was never told its display ended";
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
    scene.ReleaseButton();
    scene.host.Close();
  }

  CModalScene scene;
};

TEST_P(ProductModalClose, TheHostsLeaveEndsWhatWaitsAndReleasesTheInstance) {
  const SCase& c = GetParam();
  if (c.leave == ELeave::kExit || c.leave == ELeave::kDisplayEnds) {
    EXPECT_EQ(RunExitingChild(c), "");
    return;
  }
  ASSERT_TRUE(scene.Start());
  ASSERT_TRUE(scene.BringUp(c.modal));
  CVstTestHost& host = scene.host;
  std::atomic<int> dumps{0};
  if (AsksToTransmit(c.modal)) Sim().OnRequest([&](const Bytes& m) { dumps += IsDump(m) ? 1 : 0; });
  const Window dialog = scene.FileDialog();
  {
    CUnblocker unblocker(scene);
    if (c.leave == ELeave::kEditCloseThenClose || c.leave == ELeave::kEditCloseThenReturn) {
      host.Dispatch(effEditClose);
      // The alert went with the window, unanswered.
      EXPECT_TRUE(WaitFor([&] { return scene.AlertWindow() == 0; })) << "the alert stayed without its window";
      if (IsFileDialog(c.modal)) {
        EXPECT_TRUE(WaitFor([&] { return scene.FileDialog() == 0; })) << "the file dialog outlived the editor's window";
      }
      if (c.modal == EModal::kRestoreNotice) {
        ASSERT_TRUE(scene.OpenEditor());
        EXPECT_TRUE(WaitFor([&] { return scene.AlertWindow() != 0; })) << "the unread notice was not told again";
      }
    }
    if (c.leave == ELeave::kEditCloseThenReturn) {
      // Typed where the dialog stood: nobody takes it for Open or Save. The editor opened again answers a click
      // taken after the key.
      Display* display = scene.display();
      const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      TypeKey(display, dialog, XK_Return);
      XSync(display, False);
      XSetErrorHandler(previous);
      EXPECT_TRUE(scene.AnswersClicks()) << "the editor opened again took no click";
      EXPECT_EQ(scene.AlertWindow(), 0u) << "the Return was taken for the dialog's answer";
    }
    if (c.leave == ELeave::kCloseFromAnotherThread)
      std::thread([&] { host.Close(); }).join();
    else
      host.Close();
    EXPECT_FALSE(unblocker.Done()) << "the close waited for what nobody would give it";
  }
  if (scene.hold) scene.hold->Release();
  scene.ReleaseButton();
  if (AsksToTransmit(c.modal)) Sim().OnRequest(nullptr);
  EXPECT_EQ(scene.AlertWindow(), 0u) << "an alert outlived the instance";
  EXPECT_EQ(scene.FileDialog(), 0u) << "the file dialog outlived the instance";
  EXPECT_TRUE(LockFree()) << "the instance kept its lock";
  if (IsFileDialog(c.modal)) {
    // Nothing was saved on the close's account, nor on the Return's.
    std::vector<std::string> saved;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("HOME"), error))
      if (entry.path().filename().string().rfind("Untitled", 0) == 0) saved.push_back(entry.path().string());
    EXPECT_TRUE(saved.empty()) << saved.front();
  }
  if (IsFileDialog(c.modal) || c.modal == EModal::kKnobHeld) {
    // The next instance's editor is not held by what the last one left.
    ASSERT_TRUE(scene.Connect());
    EXPECT_TRUE(scene.AnswersClicks()) << "the next instance's editor took no click";
  }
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

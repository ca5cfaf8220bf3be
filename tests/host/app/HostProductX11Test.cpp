// The shipped J7FxHost as a user starts it beside the simulated synthesizer, on an X server: the
// effect's own editor opens in the edit window, connects and receives the synthesizer's data,
// shows the sound the synthesizer selects, follows a mode chosen on the synthesizer's panel, and
// SIGTERM ends the host with status 0. A quit during the start-up's receive-all (SIGTERM, SIGINT,
// or Ctrl+Q over the progress window, the only window up then) ends the host while the
// synthesizer still holds its answer. A quit while the effect's "Retry?" question stands (the
// synthesizer fell silent during the receive-all) ends the host unanswered, and a bank command
// given during the connection waits for its end. An editor that came before the synthesizer
// answered shows the link in its logo as soon as it answers, while the receive-all runs.
// Screenshots name each state.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "gui/PngEncoder.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "platform/LargeBlock.h"
#include "platform/services/HfcPreferences.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

// Xlib's macros last: they clash with names above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "X11TopLevel.h"
#include "tests/product/MessageHold.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A guard against hangs only: each wait ends as soon as its condition holds.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// An X server started for the tests resets when its last client leaves and refuses connections meanwhile: one
// connection stays open for the program's life, so that each test finds it up.
Display* KeepServerUp() {
  static Display* const keeper = XOpenDisplay(nullptr);
  return keeper;
}

class XScreen {
public:
  XScreen() : m_display((KeepServerUp(), XOpenDisplay(nullptr))) {}
  ~XScreen() {
    if (m_display) XCloseDisplay(m_display);
  }
  Display* display() const { return m_display; }
  Window Find(const char* title) { return FindTopLevel(m_display, title); }
  // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
  std::vector<std::uint32_t> Pixels(Window window, int* width, int* height) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes)) return {};
    *width = attributes.width;
    *height = attributes.height;
    XImage* image = XGetImage(m_display, window, 0, 0, unsigned(*width), unsigned(*height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < *height; ++y)
      for (int x = 0; x < *width; ++x) pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
  }

private:
  Display* m_display;
};

void SavePng(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& name) {
  TestPng png;
  png.colorType = PNG_COLOR_TYPE_RGB;
  png.width = width;
  png.height = height;
  for (std::uint32_t pixel : pixels) {
    png.samples.push_back(std::uint16_t((pixel >> 16) & 0xFF));
    png.samples.push_back(std::uint16_t((pixel >> 8) & 0xFF));
    png.samples.push_back(std::uint16_t(pixel & 0xFF));
  }
  const std::vector<unsigned char> bytes = EncodePng(png);
  const std::string file = (fs::current_path() / (name + ".png")).string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::printf("screenshot: %s (%dx%d)\n", file.c_str(), width, height);
}

// How many pixels of the rows from top to bottom differ between two pictures of one window.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width, int top,
              int bottom) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) count += a[std::size_t(y * width + x)] != b[std::size_t(y * width + x)];
  return count;
}

// A folder of its own for the host's home, settings and runtime files, with the editor's setup as a user leaves
// it: receive all data when connecting, and look first on the MIDI port saved (none: on every port).
class HostFolder {
public:
  explicit HostFolder(const char* savedPort = "") {
    char pattern[] = "/tmp/j7hostproductXXXXXX";
    m_dir = mkdtemp(pattern);
    for (const char* sub : {"home", "config", "runtime"}) fs::create_directories(m_dir / sub);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    CHfcPreferences preferences;
    m_ok = preferences.Open("J7 Editor");
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.WriteString("MIDIInName", savedPort);
    preferences.Synchronize();
    preferences.Close();
  }
  ~HostFolder() { fs::remove_all(m_dir); }
  bool Ok() const { return m_ok; }
  const fs::path& Path() const { return m_dir; }
  std::string Socket() const { return (m_dir / "j7.sock").string(); }

private:
  fs::path m_dir;
  bool m_ok = false;
};

// The shipped J7FxHost started on the folder against the synthesizer at its socket; killed when a failed step
// leaves it running, so that it never outlives the test.
class HostProcess {
public:
  // instrumentPauses: the link pauses as it does for the instrument (else not at all).
  explicit HostProcess(const HostFolder& folder, bool instrumentPauses = false)
      : m_out((folder.Path() / "host.out").string()) {
    const fs::path& dir = folder.Path();
    const std::vector<std::string> own = {"HOME=" + (dir / "home").string(),
                                          "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                          "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
                                          "J7_MIDI_SOCKET=" + folder.Socket(),
                                          std::string("J7_LINK_PAUSE_PERCENT=") + (instrumentPauses ? "100" : "0"),
                                          std::string("J7FX_COMPONENT_PATH=")};
    // The test's own values, not the ones it was started with (the first of a name is the one read).
    std::vector<std::string> variables = own;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      const std::string name = variable.substr(0, variable.find('=') + 1);
      if (std::none_of(own.begin(), own.end(), [&](const std::string& o) { return o.rfind(name, 0) == 0; }))
        variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char* argv[] = {const_cast<char*>(J7_HOST_BINARY), nullptr};
    if (posix_spawn(&m_pid, J7_HOST_BINARY, &actions, nullptr, argv, envp.data()) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~HostProcess() {
    if (m_pid == 0 || m_reaped) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  // True once the host has ended (its status in *status); false while it runs.
  bool Ended(int* status) {
    if (!m_reaped && m_pid != 0 && waitpid(m_pid, status, WNOHANG) == m_pid) m_reaped = true;
    return m_reaped;
  }
  std::string Output() const {
    std::ifstream in(m_out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::string m_out;
  pid_t m_pid = 0;
  bool m_reaped = false;
};

}  // namespace

TEST(HostProduct, TheEffectsEditorFollowsTheSimulatedSynthesizerAndSigtermEndsTheHost) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynthServer server(folder.Socket());
  Z6200::sim::FillSounds(server.Synth().Image());
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);
  auto output = [&] { return host.Output(); };

  // The settings window of a first start stands beside the edit window, not over it.
  Window edit = 0;
  ASSERT_TRUE(WaitFor([&] { return (edit = screen.Find("J7FxHost")) != 0; })) << output();
  if (Window settings = 0; WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) {
    XMoveWindow(screen.display(), settings, 900, 0);
    XSync(screen.display(), False);
  }
  int width = 0, height = 0;
  // Connected: the link asked the synthesizer for its data, and the editor painted its panel.
  EXPECT_TRUE(server.Synth().WaitRequests(2)) << "the effect never asked the synthesizer";
  std::vector<std::uint32_t> connected;
  ASSERT_TRUE(WaitFor([&] {
    connected = screen.Pixels(edit, &width, &height);
    return height > 300 && connected[std::size_t(height / 2 * width + 5)] != 0;
  }));
  const std::size_t requestsBefore = server.Synth().Requests().size();
  // A sound chosen on the synthesizer: its name shows in place of the one before.
  server.Synth().SelectSound(0, 0, 5);
  std::vector<std::uint32_t> selected;
  ASSERT_TRUE(WaitFor([&] {
    selected = screen.Pixels(edit, &width, &height);
    return Differing(connected, selected, width, 0, height) > 0;
  })) << "the selected sound's name never showed";
  SavePng(selected, width, height, "host_product_sound_selected");
  // A mode chosen on its panel: the strip of that mode replaces the one before.
  server.Synth().ChangeMode(2);
  std::vector<std::uint32_t> changed;
  ASSERT_TRUE(WaitFor([&] {
    changed = screen.Pixels(edit, &width, &height);
    return Differing(selected, changed, width, height / 4, height * 3 / 4) > width * 10;
  })) << "the strip did not follow the mode";
  SavePng(changed, width, height, "host_product_mode_changed");
  EXPECT_GE(server.Synth().Requests().size(), requestsBefore);
  EXPECT_EQ(server.Synth().Mode(), 2);

  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
  EXPECT_TRUE(WIFEXITED(status)) << output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << output();
  EXPECT_EQ(output().find("no MIDI device serves"), std::string::npos) << output();
}

namespace {

// Holds the synthesizer's answer to the receive-all's first bank request until the test lets go: a receive-all
// that lasts as long as the test wants, however fast or slow the machine.
class AnswerGate {
public:
  // Delivery thread. Bounded, so that a test that never lets go still ends.
  void Hold() {
    std::unique_lock lock(m_lock);
    m_held = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::seconds(180), [this] { return m_open; });
  }
  bool Held() {
    std::lock_guard lock(m_lock);
    return m_held;
  }
  bool WaitHeld() {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(90), [this] { return m_held; });
  }
  void Open() {
    std::lock_guard lock(m_lock);
    m_open = true;
    m_changed.notify_all();
  }

private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_held = false;
  bool m_open = false;
};

bool IsProgramBankRequest(const std::vector<std::uint8_t>& message) {
  return message.size() >= 7 && message[4] == Z6200::kFnDumpReq && message[5] == Z6200::kTypeProgBank;
}

// The synthesizer's answer to the start-up's first request for a bank of programs held until this goes (let go before
// the synthesizer goes, also when a step failed).
class HeldAtFirstBank {
public:
  explicit HeldAtFirstBank(Z6200::sim::CSimSynth& synth) : m_synth(synth) {
    synth.OnRequest([this](const std::vector<std::uint8_t>& message) {
      if (IsProgramBankRequest(message)) m_gate.Hold();
    });
  }
  ~HeldAtFirstBank() {
    m_gate.Open();
    m_synth.OnRequest(nullptr);
  }
  HeldAtFirstBank(const HeldAtFirstBank&) = delete;
  HeldAtFirstBank& operator=(const HeldAtFirstBank&) = delete;
  AnswerGate& Gate() { return m_gate; }

private:
  Z6200::sim::CSimSynth& m_synth;
  AnswerGate m_gate;
};

// The synthesizer falls silent at the start-up's first request for a bank of programs, for as long as this lives: the
// link gives up on it, and the effect asks "Retry?".
class SilentAtFirstBank {
public:
  explicit SilentAtFirstBank(Z6200::sim::CSimSynth& synth) : m_synth(synth) {
    synth.OnRequest([this](const std::vector<std::uint8_t>& message) {
      if (IsProgramBankRequest(message) && !m_silenced.exchange(true)) m_synth.SetSilent(true);
    });
  }
  ~SilentAtFirstBank() { m_synth.OnRequest(nullptr); }
  SilentAtFirstBank(const SilentAtFirstBank&) = delete;
  SilentAtFirstBank& operator=(const SilentAtFirstBank&) = delete;
  bool Silenced() const { return m_silenced.load(); }

private:
  Z6200::sim::CSimSynth& m_synth;
  std::atomic<bool> m_silenced{false};
};

// Ctrl+Q typed into the window, as a user does with the window in front.
void PressCtrlQ(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  const KeyCode q = XKeysymToKeycode(display, XK_q);
  XTestFakeKeyEvent(display, control, True, CurrentTime);
  XTestFakeKeyEvent(display, q, True, CurrentTime);
  XTestFakeKeyEvent(display, q, False, CurrentTime);
  XTestFakeKeyEvent(display, control, False, CurrentTime);
  XSync(display, False);
}

enum class EQuit { kSigterm, kSigint, kCtrlQOverProgress };

struct QuitCase {
  const char* name;
  EQuit how;
};

void PrintTo(const QuitCase& quit, std::ostream* out) { *out << quit.name; }

class HostQuitDuringStartUp : public testing::TestWithParam<QuitCase> {};

}  // namespace

TEST_P(HostQuitDuringStartUp, EndsTheHostWhileTheSynthesizerStillHoldsItsAnswer) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  int event = 0, error = 0, major = 0, minor = 0;
  if (GetParam().how == EQuit::kCtrlQOverProgress &&
      !XTestQueryExtension(screen.display(), &event, &error, &major, &minor))
    GTEST_SKIP() << "the X server has no XTest";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  // On the port the synthesizer's maker names "VELD", whose requests wait minutes for an answer: the link's own
  // time-out ends no receive-all within the test's bound.
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";
  Z6200::sim::CSimSynthServer server(folder.Socket(), setup);
  Z6200::sim::FillSounds(server.Synth().Image());
  HeldAtFirstBank held(server.Synth());
  AnswerGate& gate = held.Gate();
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);

  // The start-up's receive-all waits for the held answer in the effect's progress window.
  ASSERT_TRUE(gate.WaitHeld()) << host.Output();
  Window progress = 0;
  ASSERT_TRUE(WaitFor([&] { return (progress = screen.Find("J7 Editor")) != 0; })) << host.Output();
  if (GetParam().how == EQuit::kSigterm) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = screen.Pixels(progress, &width, &height);
    if (!pixels.empty()) SavePng(pixels, width, height, "host_progress_window_receive_all");
  }
  switch (GetParam().how) {
    case EQuit::kSigterm: ASSERT_EQ(kill(host.Pid(), SIGTERM), 0); break;
    case EQuit::kSigint: ASSERT_EQ(kill(host.Pid(), SIGINT), 0); break;
    case EQuit::kCtrlQOverProgress: PressCtrlQ(screen.display(), progress); break;
  }
  // The host ends within 2 s of the quit. The bound only guards against a hang: a quit that waits for the
  // receive-all waits for as long as the synthesizer holds its answer, far beyond it.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = -1;
  while (!host.Ended(&status) && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(host.Ended(&status)) << "the quit waited for the receive-all\n" << host.Output();
  EXPECT_TRUE(WIFEXITED(status)) << host.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(Quits, HostQuitDuringStartUp,
                         testing::Values(QuitCase{"Sigterm", EQuit::kSigterm}, QuitCase{"Sigint", EQuit::kSigint},
                                         QuitCase{"CtrlQOverTheProgressWindow", EQuit::kCtrlQOverProgress}),
                         [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

namespace {

// The effect's alerts in the host are captioned as its progress window is titled; told apart by their size.
constexpr const char* kEffectCaption = "J7 Editor";

Window FindEffectQuestion(Display* display) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display, children[i], &name) && name && std::string(name) == kEffectCaption &&
        !(attributes.width == 360 && attributes.height == 104))
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// Ctrl and a letter typed into the window, as a user does with the window in front.
void PressCtrl(Display* display, Window window, KeySym letter) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  const KeyCode key = XKeysymToKeycode(display, letter);
  XTestFakeKeyEvent(display, control, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XTestFakeKeyEvent(display, control, False, CurrentTime);
  XSync(display, False);
}

// How the user quits while the question stands: a signal, the edit window's close box, Ctrl+Q in it; or File > Open
// Bank... (Ctrl+O) given during the connection, before the question came, and then SIGTERM.
enum class EQuitOverQuestion { kSigterm, kCloseBox, kCtrlQ, kOpenBankThenSigterm };

struct QuestionQuitCase {
  const char* name;
  EQuitOverQuestion how;
};

void PrintTo(const QuestionQuitCase& quit, std::ostream* out) { *out << quit.name; }

class HostQuitOverTheRetryQuestion : public testing::TestWithParam<QuestionQuitCase> {};

}  // namespace

// The synthesizer falls silent at the start-up's receive-all: the link gives up on it, and the effect asks "Retry?"
// over its progress window. Nobody answers; the user quits. The host ends, with status 0, and the question with it. A
// bank command given while the connection ran waits for its end: no Open dialog comes over the receive-all, nor
// during the quit.
TEST_P(HostQuitOverTheRetryQuestion, EndsTheHostWithTheQuestionUnanswered) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(screen.display(), &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynthServer server(folder.Socket());
  Z6200::sim::FillSounds(server.Synth().Image());
  SilentAtFirstBank silent(server.Synth());
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);
  Window edit = 0;
  ASSERT_TRUE(WaitFor([&] { return (edit = screen.Find("J7FxHost")) != 0; })) << host.Output();
  ASSERT_TRUE(WaitFor([&] { return silent.Silenced(); })) << "the receive-all asked for no bank\n" << host.Output();

  const EQuitOverQuestion how = GetParam().how;
  if (how == EQuitOverQuestion::kOpenBankThenSigterm) PressCtrl(screen.display(), edit, XK_o);
  bool openDialog = false;
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] {
    openDialog = openDialog || screen.Find("Open") != 0;
    return (question = FindEffectQuestion(screen.display())) != 0;
  })) << "no question\n"
      << host.Output();
  int width = 0, height = 0;
  if (how == EQuitOverQuestion::kSigterm) {
    const std::vector<std::uint32_t> pixels = screen.Pixels(question, &width, &height);
    if (!pixels.empty()) SavePng(pixels, width, height, "host_retry_question");
  }
  switch (how) {
    case EQuitOverQuestion::kSigterm:
    case EQuitOverQuestion::kOpenBankThenSigterm: ASSERT_EQ(kill(host.Pid(), SIGTERM), 0); break;
    case EQuitOverQuestion::kCloseBox: CloseWindow(screen.display(), edit); break;
    case EQuitOverQuestion::kCtrlQ: {
      // The question came on its own: it takes the keyboard once the user is in the host's window again, and then
      // leaves it where the user puts it. Ctrl+Q is typed after that turn, so that it reaches the window it is typed
      // in.
      XSetInputFocus(screen.display(), edit, RevertToParent, CurrentTime);
      XSync(screen.display(), False);
      WaitFor([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(screen.display(), &focus, &revert);
        return focus == question;
      });
      PressCtrl(screen.display(), edit, XK_q);
      break;
    }
  }
  // Bounded only as a guard: a quit that waits for the question waits for as long as nobody answers it.
  int status = -1;
  const bool ended = WaitFor([&] {
    openDialog = openDialog || screen.Find("Open") != 0;
    return host.Ended(&status);
  });
  if (!ended) {
    const std::vector<std::uint32_t> pixels = screen.Pixels(question, &width, &height);
    if (!pixels.empty()) SavePng(pixels, width, height, "host_retry_question_left");
  }
  EXPECT_FALSE(openDialog) << "the bank command ran during the connection or the quit";
  ASSERT_TRUE(ended) << "the quit waited for the question\n" << host.Output();
  EXPECT_TRUE(WIFEXITED(status)) << host.Output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << host.Output();
}

INSTANTIATE_TEST_SUITE_P(Quits, HostQuitOverTheRetryQuestion,
                         testing::Values(QuestionQuitCase{"Sigterm", EQuitOverQuestion::kSigterm},
                                         QuestionQuitCase{"CloseBox", EQuitOverQuestion::kCloseBox},
                                         QuestionQuitCase{"CtrlQ", EQuitOverQuestion::kCtrlQ},
                                         QuestionQuitCase{"OpenBankThenSigterm",
                                                          EQuitOverQuestion::kOpenBankThenSigterm}),
                         [](const testing::TestParamInfo<QuestionQuitCase>& info) { return info.param.name; });

namespace {

// The effect's view stands under the host's menu bar. The logo of its front panel doubles as the link's display:
// its lamp, 8 pixels in from its lower left corner, is dark offline, green with the MIDI link up and blue with the
// audio link too.
constexpr int kMenuBarHeight = 20;
constexpr int kLampX = 4 + 8, kLampY = kMenuBarHeight + 545 + 50 - 8;

enum class ELamp { kDark, kGreen, kBlue, kUnknown };

ELamp Lamp(std::uint32_t pixel) {
  const int r = int(pixel >> 16) & 0xFF, g = int(pixel >> 8) & 0xFF, b = int(pixel) & 0xFF;
  if (std::max({r, g, b}) < 0x90) return ELamp::kDark;
  if (g > std::max(r, b) + 0x30) return ELamp::kGreen;
  if (b > std::max(r, g) + 0x30) return ELamp::kBlue;
  return ELamp::kUnknown;
}

// A top-level window of the effect's own that is neither its progress window nor one of the host's: its alert, else 0.
// A window that goes while it is looked at is passed over.
Window FindEffectAlert(Display* display) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        !attributes.override_redirect && XFetchName(display, children[i], &name) && name &&
        std::string(name).rfind("J7FxHost", 0) != 0 && !(attributes.width == 360 && attributes.height == 104))
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

bool IsDeviceInquiry(const std::vector<std::uint8_t>& message) {
  return message.size() >= 5 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x01;
}

// The port the synthesizer of maker "VELD" serves on, as the effect saves it.
constexpr const char* kMakersPort = "FW-MIDI";

}  // namespace

// J7FxHost opens the effect's editor at its start, while the effect looks for the synthesizer: the editor may come
// before the synthesizer has answered. Here it does: the synthesizer answers neither J7FxHost's own inquiry at its
// start nor the effect's first, on the port the effect saved, so that the effect looks on every port a second later;
// the editor's open waits by then, and runs in the instrument's pause before the inquiry there. (Had the editor come
// before the first inquiry ended, the effect asks whether to look on every port: Return answers it.) The logo shows
// the link as soon as the synthesizer has answered: by the time the start-up's receive-all asks for the first bank
// of sounds (held there), not only at the receive-all's end.
TEST(HostProduct, TheLogoShowsTheLinkOnceTheSynthesizerAnswersBeforeTheReceiveAllBringsData) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  HostFolder folder(kMakersPort);
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";  // its requests wait minutes for an answer: the hold outlasts no time-out
  Z6200::sim::CSimSynthServer server(folder.Socket(), setup);
  Z6200::sim::FillSounds(server.Synth().Image());
  Z6200::sim::CSimSynth& synth = server.Synth();
  AnswerGate gate;
  int inquiries = 0;  // delivery thread
  synth.OnRequest([&](const std::vector<std::uint8_t>& message) {
    if (IsDeviceInquiry(message)) synth.SetSilent(++inquiries <= 2);
    if (IsProgramBankRequest(message)) gate.Hold();
  });
  struct Release {
    AnswerGate& gate;
    Z6200::sim::CSimSynth& synth;
    ~Release() {
      gate.Open();
      synth.OnRequest(nullptr);
    }
  } release{gate, synth};
  HostProcess host(folder, true);
  ASSERT_NE(host.Pid(), 0);

  Window edit = 0;
  ASSERT_TRUE(WaitFor([&] { return (edit = screen.Find("J7FxHost")) != 0; })) << host.Output();
  if (Window settings = 0; WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) {
    XMoveWindow(screen.display(), settings, 900, 0);
    XSync(screen.display(), False);
  }
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  auto lamp = [&] {
    pixels = screen.Pixels(edit, &width, &height);
    return kLampY < height && kLampX < width ? Lamp(pixels[std::size_t(kLampY * width + kLampX)]) : ELamp::kUnknown;
  };
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] { return gate.Held() || (question = FindEffectAlert(screen.display())) != 0; }))
      << host.Output();
  if (question != 0) {
    ASSERT_TRUE(WaitFor([&] { return lamp() == ELamp::kDark; })) << "the editor does not show the link down";
    SavePng(pixels, width, height, "host_logo_before_the_link");
    TypeKey(screen.display(), question, XK_Return);
  }
  ASSERT_TRUE(gate.WaitHeld()) << host.Output();

  // The receive-all waits for its first bank: the logo shows the MIDI link.
  const bool shown = WaitFor([&] { return lamp() == ELamp::kGreen; });
  SavePng(pixels, width, height, "host_logo_link_during_receive_all");
  EXPECT_TRUE(shown) << "the logo does not show the link while the receive-all runs";
  gate.Open();
  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
}

namespace {

// The position of a top-level window in the screen's stacking order, bottom first; -1 when it is not there.
int StackingIndex(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  int index = -1;
  XSync(display, False);
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    for (unsigned i = 0; i < count; ++i)
      if (children[i] == window) index = int(i);
  if (children) XFree(children);
  return index;
}

// The effect's progress window (its size tells it from the effect's alerts, which share its title), else 0.
Window FindProgressWindow(Display* display) {
  const Window window = FindTopLevel(display, kEffectCaption);
  XWindowAttributes attributes{};
  return window && XGetWindowAttributes(display, window, &attributes) && attributes.width == 360 &&
                 attributes.height == 104
             ? window
             : 0;
}

// The whole screen as a picture.
void SaveScreen(XScreen& screen, const std::string& name) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = screen.Pixels(DefaultRootWindow(screen.display()), &width, &height);
  if (!pixels.empty()) SavePng(pixels, width, height, name);
}

}  // namespace

// The start-up's receive-all runs in the effect's progress window, which came before the host's edit window showed
// with the editor in it: it stands over the edit window, the window it belongs to, for the whole receive-all (here
// held at its first bank of programs).
TEST(HostProduct, TheConnectionsProgressWindowStandsOverTheEditWindow) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";  // its requests wait minutes for an answer: the hold outlasts no time-out
  Z6200::sim::CSimSynthServer server(folder.Socket(), setup);
  Z6200::sim::FillSounds(server.Synth().Image());
  HeldAtFirstBank held(server.Synth());
  AnswerGate& gate = held.Gate();
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);

  ASSERT_TRUE(gate.WaitHeld()) << host.Output();
  // The settings window of a first start stands beside them.
  if (Window settings = 0; WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) {
    XMoveWindow(screen.display(), settings, 900, 0);
    XSync(screen.display(), False);
  }
  Window edit = 0, progress = 0;
  ASSERT_TRUE(WaitFor([&] {
    return (edit = screen.Find("J7FxHost")) != 0 && (progress = FindProgressWindow(screen.display())) != 0;
  })) << host.Output();
  const bool over =
      WaitFor([&] { return StackingIndex(screen.display(), progress) > StackingIndex(screen.display(), edit); });
  SaveScreen(screen, "host_progress_over_the_edit_window");
  EXPECT_TRUE(over) << "the progress window stands under the edit window";
  EXPECT_TRUE(gate.Held()) << "the receive-all went on";
  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
}

// The synthesizer falls silent at the start-up's receive-all, and the effect asks "Retry?" while the user works in
// the host's own settings window: the question takes the keyboard from it, as from the edit window, and Escape
// answers it.
TEST(HostProduct, TheRetryQuestionTakesTheKeyboardFromTheSettingsWindowAndEscapeAnswersIt) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(screen.display(), &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynthServer server(folder.Socket());
  Z6200::sim::FillSounds(server.Synth().Image());
  SilentAtFirstBank silent(server.Synth());
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);
  // A first start: the settings window shows beside the edit window.
  Window settings = 0, question = 0;
  ASSERT_TRUE(WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) << host.Output();
  XMoveWindow(screen.display(), settings, 900, 0);
  ASSERT_TRUE(WaitFor([&] { return (question = FindEffectQuestion(screen.display())) != 0; })) << "no question\n"
                                                                                               << host.Output();
  // The user is in the settings window: the question that came on its own takes the keyboard from it.
  XSetInputFocus(screen.display(), settings, RevertToParent, CurrentTime);
  XSync(screen.display(), False);
  const bool taken = WaitFor([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(screen.display(), &focus, &revert);
    return focus == question;
  });
  SaveScreen(screen, "host_retry_question_over_the_settings_window");
  ASSERT_TRUE(taken) << "the question left the keyboard with the settings window";
  const KeyCode escape = XKeysymToKeycode(screen.display(), XK_Escape);
  XTestFakeKeyEvent(screen.display(), escape, True, CurrentTime);
  XTestFakeKeyEvent(screen.display(), escape, False, CurrentTime);
  XSync(screen.display(), False);
  EXPECT_TRUE(WaitFor([&] { return FindEffectQuestion(screen.display()) != question; })) << "Escape did not answer";
  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << host.Output();
}

namespace {

// The editor's Utility switch in the edit window (under the host's menu bar), and the row of Transmit All in its menu.
constexpr int kUtilityX = 127, kUtilityY = kMenuBarHeight + 51;
constexpr int kTransmitAllRow = 7;

// An all-data file cut in half, in the folder the Open dialog starts in: listed as one, refused by the Load.
void WriteBrokenBankFile(const fs::path& path) {
  auto image = MakeLargeBlock<Z6200::CHUNK_REMOTESYNTH>();
  Z6200::InitAllChunk(
      image.get(), {Z6200::INITCHUNK_GLOBAL, Z6200::INITCHUNK_DRUMKIT, Z6200::INITCHUNK_FMOTION, Z6200::INITCHUNK_PROG,
                    Z6200::INITCHUNK_TESSELOSC, Z6200::INITCHUNK_COMBI, Z6200::INITCHUNK_SEQTIMBRE});
  Z6200::PERSISTPARAMS params{};
  params.type = Z6200::kFTypeAllData;
  params.pChunk = image.get();
  std::ostringstream out(std::ios::binary);
  Z6200::PersistSaveStream(out, 0, &params, Z6200::ePCMSET(1));
  const std::string bytes = out.str();
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
}

}  // namespace

// File > Open Bank... (Ctrl+O) given while the editor's "Transmit All?" question stands waits for its end: no Open
// dialog comes under the question. Answered (Cancel), the dialog comes; the file chosen there fails to load, and an
// alert says so.
TEST(HostProduct, AFileCommandUnderAQuestionWaitsForItsEndAndItsLoadsFailureIsTold) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(screen.display(), &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  WriteBrokenBankFile(folder.Path() / "home" / "Broken.J7all");
  Z6200::sim::CSimSynthServer server(folder.Socket());
  Z6200::sim::FillSounds(server.Synth().Image());
  std::atomic<bool> asked{false};
  server.Synth().OnRequest([&](const std::vector<std::uint8_t>& message) {
    if (IsProgramBankRequest(message)) asked = true;
  });
  struct Unhook {
    Z6200::sim::CSimSynth& synth;
    ~Unhook() { synth.OnRequest(nullptr); }
  } unhook{server.Synth()};
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);
  Display* display = screen.display();

  // Connected, the receive-all over; the settings window of a first start closed (Ctrl+, brings it back).
  Window edit = 0, settings = 0;
  ASSERT_TRUE(WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) << host.Output();
  ASSERT_TRUE(WaitFor([&] { return (edit = screen.Find("J7FxHost")) != 0; })) << host.Output();
  ASSERT_TRUE(WaitFor([&] { return asked.load() && FindProgressWindow(display) == 0; })) << host.Output();
  CloseWindow(display, settings);
  ASSERT_TRUE(WaitFor([&] { return screen.Find("J7FxHost Settings") == 0; }));

  // Utility > Transmit All: its question stands.
  ASSERT_TRUE(ChooseFromMenuAt(display, edit, kUtilityX, kUtilityY, kTransmitAllRow, WaitFor));
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] { return (question = FindEffectQuestion(display)) != 0; })) << host.Output();
  // Ctrl+O, then Ctrl+, in the edit window: the host has given the unit the bank command once its settings window
  // is back.
  bool openUnderQuestion = false;
  PressCtrl(display, edit, XK_o);
  PressCtrl(display, edit, XK_comma);
  ASSERT_TRUE(WaitFor([&] {
    openUnderQuestion = openUnderQuestion || screen.Find("Open") != 0;
    return screen.Find("J7FxHost Settings") != 0;
  })) << host.Output();
  openUnderQuestion = openUnderQuestion || screen.Find("Open") != 0;
  SaveScreen(screen, "host_file_command_under_the_question");
  EXPECT_FALSE(openUnderQuestion) << "the Open dialog came under the question";

  // Cancel: the question goes, and the Open dialog comes.
  TypeKey(display, question, XK_Escape);
  ASSERT_TRUE(WaitFor([&] { return FindEffectQuestion(display) != question; })) << host.Output();
  Window open = 0;
  ASSERT_TRUE(WaitFor([&] { return (open = screen.Find("Open")) != 0; })) << "the bank command was lost";
  // The only file listed, chosen: its Load fails, and says so.
  TypeKey(display, open, XK_Down);
  TypeKey(display, open, XK_Return);
  Window alert = 0;
  const bool told = WaitFor([&] { return screen.Find("Open") == 0 && (alert = FindEffectQuestion(display)) != 0; });
  SaveScreen(screen, "host_failed_load_told");
  EXPECT_TRUE(told) << "the failed Load was told nowhere\n" << host.Output();
  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
}

// The same command under the question, answered OK: it runs once the transfer the answer started has ended, as it
// does after any transfer. Its Open dialog never stands over the progress window, which would keep the keyboard
// (Escape meant for the dialog would cancel Transmit All).
TEST(HostProduct, AFileCommandUnderAQuestionRunsAfterTheTransferItsOKStarts) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(screen.display(), &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
  HostFolder folder;
  ASSERT_TRUE(folder.Ok());
  Z6200::sim::CSimSynthServer server(folder.Socket());
  Z6200::sim::FillSounds(server.Synth().Image());
  std::atomic<bool> asked{false};
  server.Synth().OnRequest([&](const std::vector<std::uint8_t>& message) {
    if (IsProgramBankRequest(message)) asked = true;
  });
  HostProcess host(folder);
  ASSERT_NE(host.Pid(), 0);
  Display* display = screen.display();

  Window edit = 0, settings = 0;
  ASSERT_TRUE(WaitFor([&] { return (settings = screen.Find("J7FxHost Settings")) != 0; })) << host.Output();
  ASSERT_TRUE(WaitFor([&] { return (edit = screen.Find("J7FxHost")) != 0; })) << host.Output();
  ASSERT_TRUE(WaitFor([&] { return asked.load() && FindProgressWindow(display) == 0; })) << host.Output();
  CloseWindow(display, settings);
  ASSERT_TRUE(WaitFor([&] { return screen.Find("J7FxHost Settings") == 0; }));

  ASSERT_TRUE(ChooseFromMenuAt(display, edit, kUtilityX, kUtilityY, kTransmitAllRow, WaitFor));
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] { return (question = FindEffectQuestion(display)) != 0; })) << host.Output();
  // Ctrl+O, then Ctrl+,: the host has given the unit the bank command once its settings window is back.
  PressCtrl(display, edit, XK_o);
  PressCtrl(display, edit, XK_comma);
  ASSERT_TRUE(WaitFor([&] { return screen.Find("J7FxHost Settings") != 0; })) << host.Output();

  // OK: Transmit All sends, and waits for the synthesizer's reply to its first dump while its window stands.
  bool openOverTransfer = false;
  {
    CMessageHold hold(server.Synth(),
                      [](const std::vector<std::uint8_t>& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; });
    TypeKey(display, question, XK_Return);
    ASSERT_TRUE(hold.WaitHeld()) << "Transmit All sent nothing\n" << host.Output();
    ASSERT_TRUE(WaitFor([&] { return FindProgressWindow(display) != 0; })) << "no progress window";
    openOverTransfer = screen.Find("Open") != 0;
    SaveScreen(screen, "host_file_command_during_the_transfer");
  }
  // The transfer ends; the bank command runs then.
  Window open = 0;
  ASSERT_TRUE(WaitFor([&] {
    open = screen.Find("Open");
    openOverTransfer = openOverTransfer || (open != 0 && FindProgressWindow(display) != 0);
    return open != 0 && FindProgressWindow(display) == 0;
  })) << "the bank command was lost\n"
      << host.Output();
  EXPECT_FALSE(openOverTransfer) << "the Open dialog came while the transfer ran";
  SaveScreen(screen, "host_file_command_after_the_transfer");
  TypeKey(display, open, XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return screen.Find("Open") == 0; })) << "Escape did not reach the Open dialog";
  EXPECT_EQ(host.Output().find("Transmit All Cancelled"), std::string::npos) << host.Output();
  server.Synth().OnRequest(nullptr);
  ASSERT_EQ(kill(host.Pid(), SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return host.Ended(&status); })) << "SIGTERM did not end the host";
}

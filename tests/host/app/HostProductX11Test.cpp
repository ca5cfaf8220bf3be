// The shipped J7FxHost as a user starts it beside the simulated synthesizer, on an X server: the
// effect's own editor opens in the edit window, connects and receives the synthesizer's data,
// shows the sound the synthesizer selects, follows a mode chosen on the synthesizer's panel, and
// SIGTERM ends the host with status 0. Screenshots name each state.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gui/PngEncoder.h"
#include "platform/services/HfcPreferences.h"
#include "tools/simsynth/SimServer.h"

// Xlib's macros last: they clash with names above.
#include "X11TopLevel.h"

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

class XScreen {
public:
  XScreen() : m_display(XOpenDisplay(nullptr)) {}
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

}  // namespace

TEST(HostProduct, TheEffectsEditorFollowsTheSimulatedSynthesizerAndSigtermEndsTheHost) {
  XScreen screen;
  if (!screen.display()) GTEST_SKIP() << "no X server";
  char pattern[] = "/tmp/j7hostproductXXXXXX";
  const fs::path dir = mkdtemp(pattern);
  for (const char* sub : {"home", "config", "runtime"}) fs::create_directories(dir / sub);
  // The editor's setup as a user leaves it: receive all data when connecting.
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  {
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.Synchronize();
    preferences.Close();
  }
  const std::string socket = (dir / "j7.sock").string();
  Z6200::sim::CSimSynthServer server(socket);
  Z6200::sim::FillSounds(server.Synth().Image());

  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  for (const std::string& extra : {"HOME=" + (dir / "home").string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                   "XDG_RUNTIME_DIR=" + (dir / "runtime").string(), "J7_MIDI_SOCKET=" + socket,
                                   std::string("J7_LINK_PAUSE_PERCENT=0"), std::string("J7FX_COMPONENT_PATH=")})
    variables.push_back(extra);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string out = (dir / "host.out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  char* argv[] = {const_cast<char*>(J7_HOST_BINARY), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, J7_HOST_BINARY, &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // A host a failed step leaves running does not outlive the test.
  struct Reaper {
    pid_t pid;
    bool reaped = false;
    ~Reaper() {
      if (reaped) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{pid};
  auto output = [&] {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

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

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; })) << "SIGTERM did not end the host";
  reaper.reaped = true;
  EXPECT_TRUE(WIFEXITED(status)) << output();
  EXPECT_EQ(WEXITSTATUS(status), 0) << output();
  EXPECT_EQ(output().find("no MIDI device serves"), std::string::npos) << output();
  fs::remove_all(dir);
}

// The shipped instrument's editor in a real X server: the in-tree test host loads J7Editor.so
// (an empty configuration home; the simulated synthesizer on the development MIDI backend), opens
// its editor into a window of the host's own and saves a screenshot of the front panel over the
// current mode's strip. Open/close cycles leave no window, descriptor or thread behind, and
// closing the editor during a transfer's progress window, or the plug-in with its editor still
// open, ends cleanly.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "plugin/PrivateLockFolder.h"
#include "platform/services/HfcPreferences.h"
#include "tests/gui/PngEncoder.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tools/simsynth/SimServer.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;

// The plug-in keeps the MIDI backend it found first for as long as the process lives: one
// simulated synthesizer serves every test.
std::unique_ptr<Z6200::sim::CSimSynthServer> g_server;

bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done, std::chrono::seconds(20)); }

class ProductEditorX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (!x11.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    x11.Map(width, height, kHostBackground);
  }
  void TearDown() override {
    if (!x11.display()) return;
    host.Dispatch(effEditClose);
    host.Close();
  }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  unsigned long Pixel(int x, int y) { return x11.Pixel(x, y); }
  bool Painted(int x, int y) {
    const unsigned long pixel = Pixel(x, y);
    return pixel != kHostBackground && pixel != 0;
  }
  unsigned ChildCount() { return x11.ChildCount(); }
  std::string SaveScreenshot(const std::string& name) {
    XImage* image = XGetImage(x11.display(), x11.window(), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    TestPng png;
    png.colorType = PNG_COLOR_TYPE_RGB;
    png.width = width;
    png.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        png.samples.push_back((pixel >> 16) & 0xFF);
        png.samples.push_back((pixel >> 8) & 0xFF);
        png.samples.push_back(pixel & 0xFF);
      }
    XDestroyImage(image);
    const std::vector<unsigned char> bytes = EncodePng(png);
    const std::string path = (std::filesystem::current_path() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  CX11HostWindow x11;
  int width = 0, height = 0;
  CVstTestHost host;
};

TEST_F(ProductEditorX11, OpensOnTheFrontPanelOverTheModesStrip) {
  EXPECT_EQ(width, 814);
  EXPECT_EQ(height, 600);
  ASSERT_TRUE(OpenEditor());
  EXPECT_EQ(ChildCount(), 1u);
  // The first idle paints the whole panel, the strip below it and the keyboard at the bottom
  // (until then the editor's window is black).
  ASSERT_TRUE(WaitFor([&] { return Painted(400, 5) && Painted(300, 560); }));
  ASSERT_TRUE(WaitFor([&] { return Pixel(40, 105) != Pixel(40, 95) || Pixel(200, 300) != kHostBackground; }));
  // The host is answered while the editor is open.
  EXPECT_EQ(host.Text(effGetProductString), "J7Editor");
  EXPECT_EQ(host.Dispatch(effGetProgram) >= 0, true);
  const std::string path = SaveScreenshot("product_editor_panel.png");
  ASSERT_FALSE(path.empty());
  std::cout << "screenshot: " << path << std::endl;
}

TEST_F(ProductEditorX11, OpenCloseCyclesLeaveNoWindowDescriptorOrThread) {
  ASSERT_TRUE(OpenEditor());
  host.Dispatch(effEditIdle);
  host.Dispatch(effEditClose);
  const int descriptors = CX11HostWindow::CountEntries("/proc/self/fd");
  const int threads = CX11HostWindow::CountEntries("/proc/self/task");
  for (int cycle = 0; cycle < 20; ++cycle) {
    ASSERT_TRUE(OpenEditor()) << cycle;
    host.Dispatch(effEditIdle);
    host.Dispatch(effEditClose);
    EXPECT_EQ(ChildCount(), 0u) << cycle;
  }
  EXPECT_EQ(CX11HostWindow::CountEntries("/proc/self/fd"), descriptors);
  EXPECT_EQ(CX11HostWindow::CountEntries("/proc/self/task"), threads);
}

TEST_F(ProductEditorX11, ClosingThePluginWithItsEditorOpenEndsCleanly) {
  ASSERT_TRUE(OpenEditor());
  ASSERT_TRUE(WaitFor([&] { return Painted(400, 5); }));
  host.Close();  // no effEditClose first
  EXPECT_EQ(host.Effect(), nullptr);
  XSync(x11.display(), False);
  EXPECT_EQ(ChildCount(), 0u);
}

TEST_F(ProductEditorX11, ClosingTheEditorDuringATransfersProgressWindowEndsCleanly) {
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> chunk = host.GetChunk(false);
  ASSERT_FALSE(chunk.empty());
  // The synthesizer holds back its answer to the transfer's first message until the editor has
  // closed, so the close arrives while the transfer waits in its progress window.
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, closed = false, heldUntilClosed = false;
  g_server->Synth().OnRequest([&](const Z6200::sim::Bytes&) {
    std::unique_lock lock(mutex);
    if (started) return;
    started = true;
    changed.notify_all();
    // Bounded only so that a plug-in that cannot take the close fails instead of hanging.
    heldUntilClosed = changed.wait_for(lock, std::chrono::seconds(120), [&] { return closed; });
  });
  std::atomic<bool> loaded{false};
  intptr_t result = 0;
  std::thread loading([&] {
    result = host.SetChunk(chunk, false);
    loaded = true;
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  host.Dispatch(effEditClose);
  EXPECT_FALSE(loaded) << "the close ran inside the transfer's wait";
  {
    std::lock_guard lock(mutex);
    closed = true;
    changed.notify_all();
  }
  loading.join();
  g_server->Synth().OnRequest(nullptr);
  EXPECT_TRUE(heldUntilClosed);
  EXPECT_EQ(result, 1) << "the transfer went on without the editor";
  XSync(x11.display(), False);
  EXPECT_EQ(ChildCount(), 0u);
  // The plug-in goes on: its editor opens again and the host is answered.
  ASSERT_TRUE(OpenEditor());
  EXPECT_EQ(host.GetChunk(false), chunk);
}

}  // namespace

int main(int argc, char** argv) {
  // A configuration home of our own holds no saved port; the synthesizer needs none of the
  // instrument's pauses.
  char folder[] = "/tmp/j7-product-editor-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("J7_MIDI_SOCKET", (std::string(folder) + "/midi.sock").c_str(), 1);
  setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
  {
    // The editor's setup as a user leaves it: receive all data when connecting, so the panel
    // shows the synthesizer's sound names.
    CHfcPreferences preferences;
    if (!preferences.Open("J7 Editor")) return 1;
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.Synchronize();
    preferences.Close();
  }
  g_server = std::make_unique<Z6200::sim::CSimSynthServer>(std::string(folder) + "/midi.sock");
  Z6200::sim::FillSounds(g_server->Synth().Image());
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new CPrivateLockFolder);
  const int result = RUN_ALL_TESTS();
  g_server.reset();
  std::filesystem::remove_all(folder);
  return result;
}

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
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/plugin/host/VstTestHost.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/X11Screenshot.h"
#include "tests/host/app/X11TopLevel.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

namespace {

// The chunk with one byte of every program of bank I-A changed: a restore sends only what differs from what the
// synthesizer holds, and this has to send.
std::vector<uint8_t> ChangedInOneBank(const std::vector<uint8_t>& chunk) {
  return EditedChunk(chunk, [](Z6200::CHUNK_REMOTESYNTH& image) {
    for (Z6200::CHUNK_PROG& program : image.programs[0]) program.raw[100] ^= 0x5A;
  });
}

constexpr unsigned long kHostBackground = 0x202020;

// The plug-in keeps the MIDI backend it found first for as long as the process lives: one
// simulated synthesizer serves every test.
::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-editor", ProductSimEnvironment::EDisplay::Kept));

bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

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
  std::string SaveScreenshot(const std::string& name) { return SaveScreenshot(name, x11.window(), width, height); }
  std::string SaveScreenshot(const std::string& name, Window window, int w, int h) {
    return SaveX11Screenshot(x11.display(), window, name, w, h);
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
  // The editor opens at once, also while the connection's receive-all still runs: the project is the one it ends with.
  std::vector<uint8_t> project;
  ASSERT_TRUE(WaitFor([&] { return !(project = host.GetChunk(false)).empty(); }));
  const std::vector<uint8_t> chunk = ChangedInOneBank(project);
  ASSERT_FALSE(chunk.empty());
  // The synthesizer holds back its answer to the transfer's first message until the editor has
  // closed, so the close arrives while the transfer waits in its progress window.
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, closed = false, heldUntilClosed = false;
  ProductSimEnvironment::Sim().OnRequest([&](const Z6200::sim::Bytes&) {
    std::unique_lock lock(mutex);
    if (started) return;
    started = true;
    changed.notify_all();
    // Bounded only so that a plug-in that cannot take the close fails instead of hanging.
    heldUntilClosed = changed.wait_for(lock, std::chrono::seconds(120), [&] { return closed; });
  });
  intptr_t result = 0;
  std::thread loading([&] { result = host.SetChunk(chunk, false); });
  {
    std::unique_lock lock(mutex);
    // A transfer that never reaches the synthesizer fails here rather than hanging the suite.
    if (!changed.wait_for(lock, std::chrono::seconds(120), [&] { return started; })) {
      // A request that comes after all is not held: the restore ends on its own (what it sends is answered,
      // or the link's time-outs end it), and its thread with it.
      closed = true;
      lock.unlock();
      loading.join();
      ProductSimEnvironment::Sim().OnRequest(nullptr);
      FAIL() << "the restore sent nothing to the synthesizer";
    }
  }
  // The host's call returned once the send had begun; the editor closes while the send waits.
  host.Dispatch(effEditClose);
  {
    std::lock_guard lock(mutex);
    closed = true;
    changed.notify_all();
  }
  // The held answer goes now, so the restore ends (or the link's time-outs end it), and its thread with it.
  loading.join();
  ProductSimEnvironment::Sim().OnRequest(nullptr);
  EXPECT_TRUE(heldUntilClosed);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(AwaitRestoreEnd(host)) << "the transfer never ended";
  XSync(x11.display(), False);
  EXPECT_EQ(ChildCount(), 0u);
  // The plug-in goes on: its editor opens again and the host is answered.
  ASSERT_TRUE(OpenEditor());
  EXPECT_EQ(host.GetChunk(false), chunk);
}

// A request for a bank of sounds: the first one a receive-all sends after the global data.
bool IsBankRequest(const Z6200::sim::Bytes& m) {
  return m.size() == 10 && m[4] == Z6200::kFnDumpReq && m[5] != Z6200::kTypeGlobal;
}

constexpr int kProgressWidth = 360, kProgressHeight = 104;

// The progress window of the plug-in's own connection, once it shows its line of text and its
// bar; else 0.
Window PaintedProgressWindow(Display* display) {
  const Window window = FindProgressWindow(display);
  if (!window) return 0;
  // A window that goes while it is read (the fixture's instance closing its own) is passed over.
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetImage(display, window, 0, 0, kProgressWidth, kProgressHeight, AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return 0;
  const unsigned long face = XGetPixel(image, 4, 4) & 0xFFFFFF;
  bool text = false;
  for (int y = 14; y < 34 && !text; ++y)
    for (int x = 16; x < 200 && !text; ++x) text = (XGetPixel(image, x, y) & 0xFFFFFF) != face;
  const bool bar = (XGetPixel(image, 300, 44) & 0xFFFFFF) != face;
  XDestroyImage(image);
  return text && bar ? window : 0;
}

// A session reopened with the synthesizer on and the editor closed: the connection's receive-all
// shows the transfer's progress window on the display, a top-level window of the plug-in's own,
// and closes it when it ends. The plug-in's display connection stays for its next window, and goes
// with the instance.
TEST_F(ProductEditorX11, AReceiveAllWithTheEditorClosedShowsItsProgressWindowUntilItEnds) {
  host.Close();  // the fixture's instance: the next one connects while the test looks
  const int descriptorsBefore = CX11HostWindow::CountEntries("/proc/self/fd");
  CMessageHold hold(ProductSimEnvironment::Sim(), IsBankRequest);
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
  Window progress = 0;
  const bool shown = WaitFor([&] { return (progress = PaintedProgressWindow(x11.display())) != 0; });
  const std::string path =
      shown ? SaveScreenshot("product_progress_editor_closed.png", progress, kProgressWidth, kProgressHeight) : "";
  hold.Release();
  ASSERT_TRUE(shown) << "no progress window on the display while the editor is closed";
  ASSERT_FALSE(path.empty());
  std::cout << "screenshot: " << path << std::endl;
  // The receive-all went on to its end: the names are the synthesizer's.
  EXPECT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }))
      << host.Text(effGetProgramName);
  EXPECT_TRUE(WaitFor([&] { return FindProgressWindow(x11.display()) == 0; })) << "the window stayed";
  // The display connection opened for the window goes with the instance.
  host.Close();
  EXPECT_EQ(CX11HostWindow::CountEntries("/proc/self/fd"), descriptorsBefore);
}

// The host restores its project while that progress window is up: the restore is done after the
// receive-all, as it is without a window, and reaches the synthesizer over a link that stays up.
// Run inside the window's loop, its send would find the link busy with the receive-all. An editor
// opened meanwhile opens.
TEST_F(ProductEditorX11, AProjectRestoredWhileTheProgressWindowIsUpFollowsTheReceiveAll) {
  // The fixture's instance has connected and holds the synthesizer's sounds.
  std::vector<uint8_t> chunk;
  ASSERT_TRUE(WaitFor([&] {
    return host.Text(effGetProgramName).rfind("Combination ", 0) == 0 && !(chunk = host.GetChunk(false)).empty();
  }));
  host.Close();
  Z6200::CHUNK_REMOTESYNTH& image = ProductSimEnvironment::Sim().Image();
  char saved[16];
  std::memcpy(saved, image.combis[0][5], sizeof saved);
  std::memcpy(image.combis[0][5], "Edited elsewhere", 16);
  CMessageHold hold(ProductSimEnvironment::Sim(), IsBankRequest);
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
  ASSERT_TRUE(WaitFor([&] { return PaintedProgressWindow(x11.display()) != 0; }));
  std::atomic<bool> restoring{false};
  auto restored = std::async(std::launch::async, [&] {
    restoring = true;
    return host.SetChunk(chunk, false);
  });
  ASSERT_TRUE(WaitFor([&] { return restoring.load(); }));
  // The user opens the editor meanwhile: it opens once the transfers are over, beside no second
  // progress window.
  std::atomic<bool> opening{false};
  auto opened = std::async(std::launch::async, [&] {
    opening = true;
    return OpenEditor();
  });
  ASSERT_TRUE(WaitFor([&] { return opening.load(); }));
  // The rest of the receive-all's waits run the window's loop.
  hold.Release();
  EXPECT_EQ(restored.get(), 1);
  EXPECT_TRUE(opened.get());
  EXPECT_TRUE(WaitFor([&] { return Painted(400, 5); }));
  EXPECT_TRUE(WaitFor([&] {
    return std::memcmp(image.combis[0][5], saved, sizeof saved) == 0 && FindProgressWindow(x11.display()) == 0;
  })) << "the project did not reach the synthesizer, or a progress window stayed";
  EXPECT_EQ(host.Text(effGetProgramName).rfind("Combination ", 0), 0u) << "the link went down";
  std::memcpy(image.combis[0][5], saved, sizeof saved);
}

// A viewable top-level window other than the host's and the progress window, else 0.
Window OtherTopLevel(Display* display, Window hostWindow) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XSync(display, False);
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) count = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (children[i] != hostWindow && XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable &&
        !(attributes.width == kProgressWidth && attributes.height == kProgressHeight))
      found = children[i];
  }
  if (children) XFree(children);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// The receive-all fails while its progress window is up and the editor is closed: a display opened
// for the progress alone has nobody known to be in front of it, so no question is asked, and the
// plug-in goes offline at the first failure as it does without a display.
TEST_F(ProductEditorX11, AReceiveAllThatFailsUnderItsProgressWindowAsksNothing) {
  host.Close();
  ProductSimEnvironment::Sim().SetMisnamedBank(Z6200::kTypeProgBank, 0x01, 0x02);
  std::string status;
  bool asked = false;
  bool ended = false;
  {
    CStdoutFollow out;
    ASSERT_NE(host.Open(), nullptr);
    // Until the connection has ended offline and its window has gone. Bounded only so that a plug-in that waits for
    // an answer fails instead of hanging.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    const auto endedOffline = [&] {
      return out.Text().find("working offline") != std::string::npos && FindProgressWindow(x11.display()) == 0;
    };
    while (!(ended = endedOffline()) && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const Window alert = OtherTopLevel(x11.display(), x11.window());
      if (!alert) continue;
      // The question showed: its close box answers Cancel, which ends the receive-all.
      asked = true;
      XEvent close{};
      close.xclient.type = ClientMessage;
      close.xclient.window = alert;
      close.xclient.message_type = XInternAtom(x11.display(), "WM_PROTOCOLS", False);
      close.xclient.format = 32;
      close.xclient.data.l[0] = static_cast<long>(XInternAtom(x11.display(), "WM_DELETE_WINDOW", False));
      XSendEvent(x11.display(), alert, False, NoEventMask, &close);
      XFlush(x11.display());
    }
    status = out.Text();
  }
  ProductSimEnvironment::Sim().SetMisnamedBank(0, 0, 0);
  EXPECT_TRUE(ended) << "the connection never ended offline: " << status;
  EXPECT_FALSE(asked) << "a question was asked with the editor closed";
  const std::string name = host.Text(effGetProgramName);
  EXPECT_NE(name.rfind("Combination ", 0), 0u) << "offline: " << name;
}

}  // namespace

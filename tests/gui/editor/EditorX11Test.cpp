// The editor window in a real X server: the in-tree test host loads the test plug-in, opens its
// editor into a window of the host's own, and an XTest click on the button layer reaches the
// plug-in (which starts an edit gesture with the host). A screenshot of the host's window shows
// both layers, and open/close cycles leave no window and no connection behind.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../../plugin/PrivateLockFolder.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"

namespace {

// The test editor's client size (TestEditor.h); the framework itself lives only in the plug-in.
constexpr int kEditorWidth = 300;
constexpr int kEditorHeight = 200;

bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }
int OpenDescriptors() { return CX11HostWindow::CountEntries("/proc/self/fd"); }

class EditorX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    ASSERT_TRUE(host.Load(J7_TEST_EDITOR_PLUGIN));
    ASSERT_NE(host.Open(), nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    x11.Map(width, height, 0x202020);
    window = x11.window();
  }
  void TearDown() override {
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
  }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  unsigned long Pixel(int x, int y) { return x11.Pixel(x, y); }
  unsigned ChildCount() { return x11.ChildCount(); }

  CX11HostWindow x11;
  Display* display = nullptr;
  Window window = 0;
  int width = 0, height = 0;
  CVstTestHost host;
};

TEST_F(EditorX11, AClickReachesTheButtonLayerAndTheScreenShowsTheLayers) {
  EXPECT_EQ(width, kEditorWidth);
  EXPECT_EQ(height, kEditorHeight);
  ASSERT_TRUE(OpenEditor());
  EXPECT_EQ(ChildCount(), 1u);
  // The idle timer flushes what the layers queued.
  ASSERT_TRUE(WaitFor([&] { return Pixel(150, 80) == 0x0000FF; }));
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(99, 80), 0xFF0000u);  // just left of the button layer
  EXPECT_EQ(Pixel(100, 50), 0x0000FFu);

  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 150, 80, &x, &y, &child);
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  ASSERT_TRUE(WaitFor([&] { return host.CountCalls(audioMasterEndEdit) == 1; }));
  EXPECT_EQ(host.CountCalls(audioMasterBeginEdit), 1);
}

TEST_F(EditorX11, OpenCloseCyclesLeaveNothingBehind) {
  ASSERT_TRUE(OpenEditor());
  host.Dispatch(effEditClose);
  const int descriptors = OpenDescriptors();
  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_TRUE(OpenEditor()) << cycle;
    host.Dispatch(effEditIdle);
    host.Dispatch(effEditClose);
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(ChildCount(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new CPrivateLockFolder);
  return RUN_ALL_TESTS();
}

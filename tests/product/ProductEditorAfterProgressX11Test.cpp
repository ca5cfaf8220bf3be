// The editor opened right after the connection's progress window has gone, under a window manager (openbox) slow to
// let that window go: stopped from before the window goes until after the editor has opened, it then unmanages the
// progress window by its id, moving and reparenting the window of that id to the root. The editor's window must not be
// that window: it stays in the host's window, at its own size and shown. On the shipped instrument in a real X server,
// against the simulated synthesizer, which holds its answer to the receive-all's first bank request so that the test
// knows the progress window is up.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11WindowManager.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-editor-after-progress", ProductSimEnvironment::EDisplay::Kept));

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

class ProductEditorAfterProgressX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    // Windows the test looks at may go meanwhile: an error for a window gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_TRUE(manager.Start(display)) << "openbox did not start";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(WaitFor([&] { return CX11WindowManager::Manages(display, x11.window()); }));
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
  }
  void TearDown() override {
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
    manager.Stop();
    XSetErrorHandler(previousHandler);
  }
  bool Exists(Window window) {
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSync(display, False);
    return exists;
  }
  // The host's window's children: id, parent, map state and size of each.
  std::string Children() {
    std::ostringstream text;
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, x11.window(), &root, &parent, &list, &count))
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, list[i], &a);
        text << " 0x" << std::hex << list[i] << std::dec << ":" << a.map_state << " " << a.width << "x" << a.height;
      }
    if (list) XFree(list);
    return text.str();
  }

  CX11WindowManager manager;
  CX11HostWindow x11;  // the test's own connection: the host's window
  Display* display = nullptr;
  CVstTestHost host;
  XErrorHandler previousHandler = nullptr;
};

TEST_F(ProductEditorAfterProgressX11, TheEditorStaysInTheHostsWindowWhileTheWindowManagerLetsTheProgressWindowGo) {
  Window progress = 0;
  {
    CMessageHold hold(ProductSimEnvironment::Sim(), IsBankRequest);
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
    ASSERT_TRUE(WaitFor([&] {
      progress = FindProgressWindow(display);
      return progress != 0 && CX11WindowManager::Manages(display, progress);
    })) << "no managed progress window";
    manager.Pause();
  }
  ASSERT_TRUE(AwaitSynthesizersNames(host)) << "the receive-all did not end";
  ASSERT_TRUE(WaitFor([&] { return !Exists(progress); })) << "the progress window stays";

  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  ERect* rect = nullptr;
  ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  manager.Resume();
  ASSERT_TRUE(manager.CaughtUp(display)) << "openbox did not answer";

  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display, x11.window(), &root, &parent, &children, &count));
  const Window editor = count == 1 ? children[0] : 0;
  if (children) XFree(children);
  ASSERT_NE(editor, 0u) << "the host's window holds" << Children() << "; the progress window was 0x" << std::hex
                        << progress;
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, editor, &attributes));
  EXPECT_EQ(attributes.width, width);
  EXPECT_EQ(attributes.height, height);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_NE(editor, progress) << "the editor's window took the id of the progress window";
}

}  // namespace

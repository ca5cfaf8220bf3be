// The plug-in's own window system while an instance keeps it, on an X server (skips without a display): windows made
// one after another, each on a hold of its own, come on one connection that stays open between them, so that no window
// takes an id an earlier one had; unused, the system is not installed. A connection the server has ended is not used
// again: the next window comes on a new one.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <vector>

#include "gui/window/HfcOwnWindowSystem.h"
#include "gui/window/HfcWindowSystemX11.h"
#include "platform/RunLoop.h"

namespace {

CHfcX11WindowSystem* InstalledX11() { return dynamic_cast<CHfcX11WindowSystem*>(HfcGetWindowSystem()); }

class OwnWindowSystemX11 : public ::testing::Test {
protected:
  void SetUp() override {
    test = XOpenDisplay(nullptr);
    if (!test) GTEST_SKIP() << "no X display";
    // A resource looked up after its connection has gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    HfcKeepOwnWindowSystem(true);
  }
  void TearDown() override {
    if (!test) return;
    HfcKeepOwnWindowSystem(false);
    XSetErrorHandler(previousHandler);
    XCloseDisplay(test);
  }
  // A top-level window made on the installed system and destroyed again; its id.
  unsigned long MakeWindow() {
    IHfcSystemWindow* window = HfcGetWindowSystem()->CreateTopLevel("J7", 0, 0, 20, 20);
    if (!window) return 0;
    const unsigned long id = window->GetNativeId();
    delete window;
    return id;
  }
  // A pixmap made on the connection of the installed system, standing for it on the server while the connection lives.
  Pixmap Mark() {
    Display* display = InstalledX11()->GetDisplay();
    const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 1, 1,
                                        static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    XSync(display, False);
    return pixmap;
  }
  // Whether the server holds the resource, looked at on the test's own connection.
  bool OnServer(Drawable drawable) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    const bool found = XGetGeometry(test, drawable, &root, &x, &y, &width, &height, &border, &depth) != 0;
    XSync(test, False);
    return found;
  }

  RunLoop loop;  // the test thread's: the window systems run on it
  Display* test = nullptr;
  XErrorHandler previousHandler = nullptr;
};

TEST_F(OwnWindowSystemX11, WindowsOneAfterAnotherComeOnOneConnectionThatStaysOpenBetweenThem) {
  Pixmap mark = 0;
  std::vector<unsigned long> ids;
  for (const EHfcWindowSystemUse use :
       {EHfcWindowSystemUse::kProgress, EHfcWindowSystemUse::kEditor, EHfcWindowSystemUse::kProgress}) {
    CHfcOwnWindowSystemHold hold;
    ASSERT_TRUE(hold.Acquire(use));
    ASSERT_NE(InstalledX11(), nullptr);
    if (!mark) mark = Mark();
    ids.push_back(MakeWindow());
    ASSERT_NE(ids.back(), 0u);
    hold.Release();
    EXPECT_EQ(HfcGetWindowSystem(), nullptr) << "the unused system stays installed";
    EXPECT_TRUE(OnServer(mark)) << "the connection closed after window " << ids.size();
  }
  EXPECT_NE(ids[1], ids[0]);
  EXPECT_NE(ids[2], ids[0]);
  EXPECT_NE(ids[2], ids[1]);
}

TEST_F(OwnWindowSystemX11, AConnectionTheServerEndedMakesWayForANewOne) {
  CHfcOwnWindowSystemHold hold;
  ASSERT_TRUE(hold.Acquire(EHfcWindowSystemUse::kProgress));
  ASSERT_NE(InstalledX11(), nullptr);
  const Pixmap mark = Mark();
  hold.Release();
  // The server ends the kept connection (as when its display goes away).
  XKillClient(test, mark);
  XSync(test, False);
  ASSERT_FALSE(OnServer(mark));
  ASSERT_TRUE(hold.Acquire(EHfcWindowSystemUse::kEditor));
  ASSERT_NE(InstalledX11(), nullptr);
  IHfcSystemWindow* window = HfcGetWindowSystem()->CreateTopLevel("J7", 0, 0, 20, 20);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(OnServer(window->GetNativeId())) << "the window was made on the ended connection";
  delete window;
  hold.Release();
}

}  // namespace

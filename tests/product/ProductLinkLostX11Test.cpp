// The synthesizer goes away while the shipped instrument's editor is open in a real X server (the in-tree test
// host, the simulated synthesizer on the development MIDI backend, XTest clicks): the logo shows the offline state
// at once, as an instance that started without a synthesizer shows it, the editor acts on every click at once, and
// a mode switch made offline reaches the host as a change of the state it saves. Screenshots of the panel connected
// and after the synthesizer has gone.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimServer.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;

// The front panel's logo, which doubles as the connection display.
constexpr int kLogoX = 4, kLogoY = 545, kLogoWidth = 64, kLogoHeight = 50;
// The mode switches' centres.
constexpr int kCombiSwitchX = 39, kProgSwitchX = 83, kModeSwitchY = 27;
// The second tab of the current mode's strip of edit pages, and the page below the strip.
constexpr int kSecondTabX = 127, kTabY = 106;
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;
// The main display's sound: its number and name, its bank and category (left of the tempo).
constexpr int kSoundX = 157, kSoundY = 28, kSoundWidth = 190, kSoundHeight = 42;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-link-lost", ProductSimEnvironment::EDisplay::Kept));

bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

class ProductLinkLostX11 : public ::testing::Test {
protected:
  void SetUp() override {
    // A test before this one may have made the synthesizer go away: it serves again at the same socket.
    if (!ProductSimEnvironment::server) {
      const char* socket = std::getenv("J7_MIDI_SOCKET");
      ASSERT_NE(socket, nullptr);
      ProductSimEnvironment::server = std::make_unique<Z6200::sim::CSimSynthServer>(socket);
      Z6200::sim::FillSounds(ProductSimEnvironment::Sim().Image());
    }
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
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
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
  }

  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }
  // The editor opened once the instance has connected (or found nobody and works offline): a host call runs behind
  // the connection. The editor's first paint then shows the logo of that state; one opened during the connection
  // shows the logo of the connection's first steps, until an idle of its own takes in the connection's end.
  bool OpenEditorOnceStarted(const char* programName) {
    return WaitFor([&] { return host.Text(effGetProgramName).rfind(programName, 0) == 0; }) && OpenEditor() &&
           WaitFor([&] { return Painted(); });
  }
  // The pixels of a part of the host's window, row by row.
  std::vector<unsigned long> Region(int x, int y, int w, int h) {
    XImage* image =
        XGetImage(display, x11.window(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    for (int row = 0; row < h; ++row)
      for (int column = 0; column < w; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
  std::vector<unsigned long> Logo() { return Region(kLogoX, kLogoY, kLogoWidth, kLogoHeight); }
  std::vector<unsigned long> Page() { return Region(kPageX, kPageY, kPageWidth, kPageHeight); }
  std::vector<unsigned long> Sound() { return Region(kSoundX, kSoundY, kSoundWidth, kSoundHeight); }
  // The editor has painted its panel, and the logo is drawn.
  bool Painted() {
    const std::vector<unsigned long> logo = Logo();
    for (unsigned long pixel : logo)
      if (pixel != kHostBackground && pixel != 0) return true;
    return false;
  }
  // One press and release of the left button at a point of the host's window.
  void Click(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, x11.window(), DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
  }
  // The mode the state the host saves carries; -1 when the chunk cannot be read.
  int SavedMode() {
    const auto image = ImageOfChunk(host.GetChunk(false));
    return image ? image->mode : -1;
  }
  std::string SaveScreenshot(const std::string& name) {
    const std::string path = SaveX11Screenshot(display, x11.window(), name, width, height);
    std::cout << "screenshot: " << path << std::endl;
    return path;
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  int width = 0, height = 0;
  CVstTestHost host;
};

TEST_F(ProductLinkLostX11, TheEditorShowsTheSynthesizerGoneAtOnceAndWorksOnAsOffline) {
  // Connected: the receive-all has brought the synthesizer's names, and the panel shows the link.
  ASSERT_TRUE(OpenEditorOnceStarted("Combination "));
  const std::vector<unsigned long> connected = Logo();
  SaveScreenshot("product_link_up.png");

  // The synthesizer goes away.
  ProductSimEnvironment::server.reset();
  ASSERT_TRUE(WaitFor([&] { return Logo() != connected; })) << "the logo still shows the synthesizer connected";
  const std::vector<unsigned long> gone = Logo();
  ASSERT_FALSE(SaveScreenshot("product_link_lost.png").empty());
  // A host call runs behind what the plug-in's thread had queued by now: the host has heard of the change the
  // loss itself made, and every count from here on is the clicks' own.
  const int savedBefore = SavedMode();
  ASSERT_GE(savedBefore, 0);

  // A mode switch: the state the host saves changes, and the host is told.
  const int modeSwitchX = savedBefore == 2 ? kCombiSwitchX : kProgSwitchX;
  const int savedAfter = savedBefore == 2 ? 0 : 2;
  const int told = host.CountCalls(audioMasterUpdateDisplay);
  Click(modeSwitchX, kModeSwitchY);
  EXPECT_TRUE(WaitFor([&] { return host.CountCalls(audioMasterUpdateDisplay) > told; }))
      << "the host was not told of the mode switch";
  EXPECT_EQ(SavedMode(), savedAfter);

  // One click on a tab of the new mode's strip shows its page.
  ASSERT_TRUE(WaitFor([&] { return !Page().empty(); }));
  const std::vector<unsigned long> playPage = Page();
  Click(kSecondTabX, kTabY);
  EXPECT_TRUE(WaitFor([&] { return Page() != playPage; })) << "the tab's page did not show after its click";
  SaveScreenshot("product_link_lost_tab.png");

  // The logo is the one an instance that starts without a synthesizer shows.
  host.Dispatch(effEditClose);
  host.Close();
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(OpenEditorOnceStarted(""));
  std::vector<unsigned long> offline;
  ASSERT_TRUE(WaitFor([&] { return (offline = Logo()) == gone; })) << "the logo differs from an offline start's";
}

// The synthesizer goes away while a program's edit page shows: the display keeps the selected sound, as it does on
// the play page, and the host, which has just saved, hears nothing: what it saves is the same, byte for byte.
TEST_F(ProductLinkLostX11, TheSynthesizerGoingAwayOnAnEditPageKeepsTheSoundShownAndTellsTheHostNothing) {
  ASSERT_TRUE(OpenEditorOnceStarted("Combination "));
  const std::vector<unsigned long> connected = Logo();
  // The program mode, then the second tab of its strip: an edit page.
  Click(kProgSwitchX, kModeSwitchY);
  ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Program ", 0) == 0; }));
  ASSERT_TRUE(WaitFor([&] { return !Page().empty(); }));
  const std::vector<unsigned long> playPage = Page();
  const std::vector<unsigned long> playSound = Sound();
  Click(kSecondTabX, kTabY);
  ASSERT_TRUE(WaitFor([&] { return Page() != playPage; })) << "the edit page did not show";
  SaveScreenshot("product_link_edit_page.png");
  const std::vector<unsigned long> editSound = Sound();
  // The host saves; what it was told of before has been told by the time the chunk is made.
  const std::vector<uint8_t> saved = host.GetChunk(false);
  ASSERT_FALSE(saved.empty());
  const int told = host.CountCalls(audioMasterUpdateDisplay);

  ProductSimEnvironment::server.reset();
  ASSERT_TRUE(WaitFor([&] { return Logo() != connected; })) << "the logo still shows the synthesizer connected";
  // The display is redrawn with the logo, from the same pass; a host call runs behind what that pass queued.
  const std::vector<uint8_t> after = host.GetChunk(false);
  XSync(display, False);
  SaveScreenshot("product_link_lost_edit_page.png");
  EXPECT_TRUE(Sound() == editSound) << "the sound display changed when the synthesizer went away";
  EXPECT_TRUE(after == saved) << "the saved state changed";
  EXPECT_EQ(host.CountCalls(audioMasterUpdateDisplay), told) << "the host was told of a change it does not save";
}

}  // namespace

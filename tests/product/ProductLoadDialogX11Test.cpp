// Utility > Load... of the shipped instrument's editor on a real X server, against the simulated synthesizer: the
// file dialog whose Open was pressed goes once its answer is taken, before the load's transfer starts, so that no
// dialog that answers nothing any more stands on the screen for as long as the load sends (held here at its first
// dump). The file loaded is one the editor's own Save dialog wrote before the synthesizer sent a program of its own.
// A screenshot of the screen while the load waits.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimServer.h"

namespace {

namespace fs = std::filesystem;
using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
// The file dialogs' size; Load's is titled Open.
constexpr int kFileDialogWidth = 560, kFileDialogHeight = 420;
// The utility button of the front panel.
constexpr int kUtilityX = 117, kUtilityY = 51;

// The synthesizer of maker "VELD": its requests wait minutes for an answer, so that the hold below outlasts every
// time-out of the load.
Z6200::sim::CSimSynth::Setup MakersSetup() {
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";
  return setup;
}

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-load-dialog", ProductSimEnvironment::EDisplay::Kept, MakersSetup()));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

Window FindFileDialog(Display* display, const char* title) {
  return FindTitledTopLevel(
      display, title, [](int width, int height) { return width == kFileDialogWidth && height == kFileDialogHeight; });
}

class ProductLoadDialogX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    // The dialogs start in the home folder, which holds nothing but what the test saves.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    home = fs::path(runtime) / "home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    // Connected, and holding the synthesizer's sounds.
    ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
  }
  void TearDown() override {
    if (!display) return;
    hold.reset();
    host.Dispatch(effEditClose);
    host.Close();
  }

  // The utility menu popped up and the item that many rows down chosen, typed into the menu itself. The combination
  // Play page's menu from the top: Write Combination..., Load..., Save..., ...
  bool UtilityItemChosen(int downs) {
    return ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, downs, WaitFor);
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  fs::path home;
  CVstTestHost host;
  std::optional<CMessageHold> hold;
};

TEST_F(ProductLoadDialogX11, TheDialogWhoseOpenWasPressedGoesBeforeTheLoadsTransferStarts) {
  // A file to load: Save..., its proposed name taken with Return.
  ASSERT_TRUE(UtilityItemChosen(3));
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = FindFileDialog(display, "Save")) != 0; })) << "no Save dialog";
  TypeKey(display, dialog, XK_Return);
  const fs::path saved = home / "Untitled.J7all";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saved) && FindFileDialog(display, "Save") == 0; }))
      << "the save wrote no file";

  // A program written on the synthesizer's panel and sent with its dump key: the file differs from it.
  Sim().ChangeSilently([](Z6200::CHUNK_REMOTESYNTH& image) { ++image.programs[0][0].raw[100]; });
  ASSERT_TRUE(unasked::ProgramDumped(host, Sim(), 0, 0));

  // Load...: the file, the only one listed, selected with the arrow key and opened with Return. The load sends the
  // file's program bank back to the synthesizer, whose answer to it waits.
  ASSERT_TRUE(UtilityItemChosen(2));
  ASSERT_TRUE(WaitFor([&] { return (dialog = FindFileDialog(display, "Open")) != 0; })) << "no Open dialog";
  hold.emplace(Sim(), IsDump);
  TypeKey(display, dialog, XK_Down);
  TypeKey(display, dialog, XK_Return);
  ASSERT_TRUE(hold->WaitHeld()) << "the load sent nothing";

  // The load runs in its progress window, and its dialog has gone.
  const bool gone = WaitFor([&] { return FindFileDialog(display, "Open") == 0; });
  XSync(display, False);
  std::cout << "screenshot: " << SaveX11Screenshot(display, DefaultRootWindow(display), "product_load_running.png")
            << std::endl;
  EXPECT_TRUE(gone) << "the Load dialog stands while the load it started runs";
  EXPECT_NE(FindProgressWindow(display), 0u) << "the load did not run in its progress window";

  // The load ends once the synthesizer answers.
  hold->Release();
  EXPECT_TRUE(WaitFor([&] { return FindProgressWindow(display) == 0; })) << "the load did not end";
}

}  // namespace

// The shipped instrument's editor in a real X server (the in-tree host, the simulated synthesizer on the development
// MIDI backend, XTest clicks): looking at an edit page changes nothing of the state the host saves. A project opened
// in combination mode after the instance worked in program mode keeps its knob state when its EQ page is first shown.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/files/ChunkTrailer.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tools/simsynth/SimServer.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;
// The second tab of the current mode's strip of edit pages (a combination's EQ page), and the page below the strip.
constexpr int kSecondTabX = 127, kTabY = 106;
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;

// A bank chunk closes with the state byte (the saved mode), three zero bytes, the 128-byte knob state and the trailer
// word, before the origins block.
constexpr std::size_t kKnobStateSize = 128;
constexpr std::size_t kKnobStateFromEnd = kKnobStateSize + 4;
constexpr std::size_t kModeFromEnd = kKnobStateFromEnd + 4;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-page-view", ProductSimEnvironment::EDisplay::Kept));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

std::vector<uint8_t> KnobStateOf(const std::vector<uint8_t>& chunk) {
  if (chunk.size() < kModeFromEnd) return {};
  const auto knobs = chunk.begin() + std::ptrdiff_t(Z6200::test::OriginsBlockAt(chunk) - kKnobStateFromEnd);
  return std::vector<uint8_t>(knobs, knobs + std::ptrdiff_t(kKnobStateSize));
}

class ProductPageViewX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    x11.Map(rect->right - rect->left, rect->bottom - rect->top, kHostBackground);
  }
  void TearDown() override {
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
  }

  // The pixels of the page below the strip, row by row.
  std::vector<unsigned long> Page() {
    XImage* image = XGetImage(display, x11.window(), kPageX, kPageY, unsigned(kPageWidth), unsigned(kPageHeight),
                              AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    for (int row = 0; row < kPageHeight; ++row)
      for (int column = 0; column < kPageWidth; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
  bool Painted() {
    for (unsigned long pixel : Page())
      if (pixel != kHostBackground && pixel != 0) return true;
    return false;
  }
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

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
};

TEST_F(ProductPageViewX11, ShowingAnEditPageOfAnOpenedProjectLeavesItsKnobStateAsSaved) {
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
  // A project saved in combination mode by an instance whose knobs were never reset there.
  std::vector<uint8_t> project = host.GetChunk(false);
  ASSERT_GT(project.size(), kModeFromEnd);
  const std::size_t end = Z6200::test::OriginsBlockAt(project);
  project[end - kModeFromEnd] = 0;
  for (std::size_t i = 0; i < kKnobStateSize; ++i) project[end - kKnobStateFromEnd + i] = 0x40;

  // The instance works in program mode first: the synthesizer's panel switches it.
  Sim().ChangeMode(2);
  ASSERT_TRUE(WaitFor([&] { return SavedMode() == 2; }));

  ASSERT_EQ(host.SetChunk(project, false), 1);
  const std::vector<uint8_t> opened = host.GetChunk(false);
  ASSERT_EQ(KnobStateOf(opened), KnobStateOf(project));
  ASSERT_EQ(SavedMode(), 0);
  // The play page as drawn once the editor has caught up with the restore: a host call runs on the plug-in's thread
  // behind what it had queued.
  std::vector<unsigned long> playPage;
  ASSERT_TRUE(WaitFor([&] {
    playPage = Page();
    host.Text(effGetProgramName);
    return Painted() && Page() == playPage;
  }));

  // The first look at the combination's EQ page.
  Click(kSecondTabX, kTabY);
  ASSERT_TRUE(WaitFor([&] { return Page() != playPage; })) << "the EQ page did not show after its click";
  const std::vector<uint8_t> viewed = host.GetChunk(false);
  EXPECT_EQ(KnobStateOf(viewed), KnobStateOf(project)) << "the page view rewrote the knob state";
  EXPECT_TRUE(viewed == opened) << "the page view changed the state the host saves";
}

}  // namespace

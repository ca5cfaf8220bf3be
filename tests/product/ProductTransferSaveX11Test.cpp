// A host's save during the editor's own transfers, on the shipped instrument in a real X server (the in-tree test host,
// the simulated synthesizer, XTest and sent input): the transfer runs from the Utility menu in its progress window,
// which holds the host's other calls until it ends, and the host saves on another of its threads meanwhile. The save
// returns while the transfer still waits for the synthesizer, with the state as the transfer began: a send leaves the
// image as it was, a receive rewrites it and the save is of the image before it.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;
// The utility switch, and in the combination Play page's menu (Write Combination..., Load..., Save..., Import..., the
// program order's conversion, Receive All, Transmit All, Receive All Combi) the rows of the two transfers.
constexpr int kUtilityX = 117, kUtilityY = 51;
constexpr int kTransmitAllRow = 7, kReceiveAllCombiRow = 8;

// The synthesizer of maker "VELD": its requests wait minutes for an answer, so that the holds below outlast every
// time-out of the transfers.
Z6200::sim::CSimSynth::Setup MakersSetup() {
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";
  return setup;
}

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-transfer-save", ProductSimEnvironment::EDisplay::Kept, MakersSetup()));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }
bool IsCurrentCombiRequest(const Bytes& m) {
  return m.size() > 5 && m[4] == Z6200::kFnCurDumpReq && m[5] == Z6200::kTypeCombi;
}

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }

std::string CombiNameOf(const std::vector<uint8_t>& chunk) {
  auto image = ImageOfChunk(chunk);
  return image ? NameOf(image->combis[0][5]) : "(no chunk)";
}

class ProductTransferSaveX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    // Connected: the receive-all has brought the synthesizer's names.
    ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
    std::memcpy(kept, Sim().Image().combis[0][5], kNameSize);
  }
  void TearDown() override {
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
    Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[0][5], kept, kNameSize); });
  }

  Window Alert() { return FindPluginAlert(display, host.Text(effGetProductString).c_str()); }
  // The row of the Utility menu, and OK to its question; true once the question has gone.
  bool Choose(int row) {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, row, WaitFor)) return false;
    Window question = 0;
    if (!WaitFor([&] { return (question = Alert()) != 0; })) {
      ADD_FAILURE() << "no question";
      return false;
    }
    TypeKey(display, question, XK_Return);
    return WaitFor([&] { return Alert() != question; });
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  char kept[kNameSize] = {};
};

// The synthesizer's combination I-A 005 is renamed on its panel, unheard. The user runs Transmit All, whose first dump
// the synthesizer holds unanswered, and Receive All Combi, whose last request (the current combination, once every bank
// came) it holds. Meanwhile the host saves its bank and its preset on another thread: both return while the request
// is still held, as the host saved them before the transfer; the receive has taken the synthesizer's banks into the
// image by then. Released, each transfer goes on to its end: the send gives the synthesizer the image's combination
// back, the receive brings the synthesizer's into the image.
TEST_F(ProductTransferSaveX11, AHostsSaveDuringTheEditorsTransferReturnsAtOnceWithTheStateAsItBegan) {
  struct Row {
    const char* what;
    int menuRow;
    bool (*held)(const Bytes&);
    const char* renamed;
    bool receives;
  };
  const Row rows[] = {
      {"Transmit All", kTransmitAllRow, IsDump, "Renamed to send ", false},
      {"Receive All Combi", kReceiveAllCombiRow, IsCurrentCombiRequest, "Renamed to take ", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Sim().ChangeSilently(
        [&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[0][5], row.renamed, kNameSize); });
    const std::vector<uint8_t> bank = host.GetChunk(false);
    const std::vector<uint8_t> preset = host.GetChunk(true);
    ASSERT_FALSE(bank.empty());
    ASSERT_FALSE(preset.empty());
    const std::string imageName = CombiNameOf(bank);
    ASSERT_NE(imageName, row.renamed);
    std::future<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> save;
    bool returned = false;
    {
      CMessageHold hold(Sim(), row.held);
      ASSERT_TRUE(Choose(row.menuRow));
      ASSERT_TRUE(hold.WaitHeld()) << "the transfer never reached the synthesizer";
      save = std::async(std::launch::async, [&] { return std::pair(host.GetChunk(false), host.GetChunk(true)); });
      // Before the hold's release: the transfer waits for the held request's answer all along.
      returned = WaitFor([&] { return save.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
      EXPECT_TRUE(returned) << "the save waited for the transfer";
    }
    const auto [bankDuring, presetDuring] = save.get();
    if (!returned) continue;
    EXPECT_TRUE(bankDuring == bank) << "a bank other than the image's as the transfer began";
    EXPECT_TRUE(presetDuring == preset) << "a preset other than the current sound's as the transfer began";
    EXPECT_EQ(CombiNameOf(bankDuring), imageName);
    // The host's calls no longer wait for the transfer: its end is what the synthesizer and the host's save show.
    if (row.receives) {
      EXPECT_TRUE(WaitFor([&] { return CombiNameOf(host.GetChunk(false)) == row.renamed; }))
          << "the receive did not take the synthesizer's banks";
    } else {
      EXPECT_TRUE(WaitFor([&] {
        return NameOf(Sim().Image().combis[0][5]) == imageName && !FindProgressWindow(display);
      })) << "the send did not go on to its end";
      EXPECT_TRUE(host.GetChunk(false) == bank);
    }
  }
}

}  // namespace

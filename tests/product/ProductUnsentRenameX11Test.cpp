// A rename the synthesizer does not take, on the shipped instrument in a real X server (the in-tree test host, the
// simulated synthesizer made silent, XTest clicks): Utility > Rename Drum Kit... on the Global drum-kit page, whose
// field holds the kit's name as the dialog opened, while the synthesizer renames the kit meanwhile: OK gives the kit
// the dialog's name again. The editor keeps that name, which the host saves and is told of; the page shows it, and the
// alert (and standard output) says what each side holds. A send that fails after the host closed the editor's window
// is told when the window opens again. Each alert is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/X11AlertText.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
// The GLOBAL mode switch, and the drum-kit tab (the seventh) of the Global strip.
constexpr int kGlobalSwitchX = 83, kGlobalSwitchY = 54;
constexpr int kDrumKitTabX = 522, kTabY = 106;
// The Utility switch; Rename Drum Kit... is the second entry of its menu on the drum-kit page.
constexpr int kUtilityX = 127, kUtilityY = 51;
constexpr int kRenameRow = 2;
// The rename dialog's OK switch: a point of it, and its left edge.
constexpr int kOkX = 184, kOkY = 509, kOkLeft = 145;
// The page below the strip.
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;

constexpr const char* kToldText =
    "Rename Error!\nThe editor keeps the new name; the synthesizer may not hold it yet:\nTransmit Drum Kit sends it.";

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-unsent-rename", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsKitDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump && m[5] == Z6200::kTypeDrumkit; }

// The text as told on one line of standard output.
std::string Line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return "J7: " + text;
}

class ProductUnsentRenameX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    // Input is sent to the plug-in's windows, which may go at any moment: an error for a window gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
    ASSERT_TRUE(OpenEditorPainted());
  }
  void TearDown() override {
    if (!display) return;
    Sim().SetSilent(false);
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    host.Dispatch(effEditClose);
    host.Close();
    XSetErrorHandler(previousHandler);
  }

  // The editor's window opened (again); a host call after its first idle runs once that idle has ended.
  bool OpenEditorPainted() {
    if (host.Dispatch(effEditOpen, 0, 0, x11.Handle()) != 1) return false;
    if (!WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
  std::vector<unsigned long> Page() {
    return X11WindowPixels(display, x11.window(), kPageX, kPageY, kPageWidth, kPageHeight);
  }
  // The GLOBAL mode, then its drum-kit page.
  bool ShowDrumKitPage() {
    const std::vector<unsigned long> before = Page();
    Click(display, x11.window(), kGlobalSwitchX, kGlobalSwitchY);
    if (!WaitFor([&] { return Page() != before; })) return false;
    const std::vector<unsigned long> global = Page();
    Click(display, x11.window(), kDrumKitTabX, kTabY);
    if (!WaitFor([&] { return Page() != global; })) return false;
    // Shown, the page follows the program's kit on its next idle: a host call runs behind it.
    host.Text(effGetProgramName);
    return true;
  }
  // The synthesizer renames its first kit and sends it, as its panel's dump would; true once the host saves the name.
  bool KitRenamedOnTheSynthesizer(const std::string& name) {
    std::vector<std::uint8_t> kit;
    Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memset(image.drumKits[0], ' ', Z6200::kNameSize);
      std::memcpy(image.drumKits[0], name.data(), name.size());
      kit.assign(image.drumKits[0], image.drumKits[0] + Z6200::kDrumKitSize);
    });
    Sim().Send(Z6200::sim::Dump(0, Z6200::kTypeDrumkit, Z6200::WireKitBank(0), 0, 0, 0, kit.data(), kit.size()));
    return WaitFor([&] { return KitsNamed(name) == std::vector<int>{0}; });
  }
  // Utility > Rename Drum Kit... over the first kit; the dialog stands once a host call after the menu's choice runs.
  bool OpenRenameDialog() {
    const std::vector<unsigned long> page = Page();
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kRenameRow, WaitFor)) return false;
    if (!WaitFor([&] { return Page() != page; })) {
      ADD_FAILURE() << "no rename dialog";
      return false;
    }
    // Built and drawn, the dialog shows its OK switch's left edge over its dark background, where the page below has
    // nothing but its plain panel.
    if (!WaitFor([&] {
          const std::vector<unsigned long> row = X11WindowPixels(display, x11.window(), kOkLeft - 10, kOkY, 16, 1);
          return row.size() == 16 && row[0] != row[15] && row[1] == row[0];
        })) {
      ADD_FAILURE() << "the rename dialog is not drawn";
      return false;
    }
    return true;
  }
  void PressOK() { Click(display, x11.window(), kOkX, kOkY); }
  // The kits the host's chunk names so (the name padded with blanks or zero bytes).
  std::vector<int> KitsNamed(const std::string& name) {
    std::vector<int> kits;
    const auto image = ImageOfChunk(host.GetChunk(false));
    for (int kit = 0; image && kit < Z6200::kDrumKitCount; ++kit) {
      std::string stored(reinterpret_cast<const char*>(image->drumKits[kit]), Z6200::kNameSize);
      stored.erase(stored.find_last_not_of(std::string(" \0", 2)) + 1);
      if (stored == name) kits.push_back(kit);
    }
    return kits;
  }
  // The first kit's name, for a failure's message.
  std::string FirstKitName() {
    const auto image = ImageOfChunk(host.GetChunk(false));
    return image ? std::string(reinterpret_cast<const char*>(image->drumKits[0]), Z6200::kNameSize) : "";
  }
  std::string Caption() { return host.Text(effGetProductString); }
  Window Alert() { return FindPluginAlert(display, Caption().c_str()); }
  // The alert that stands, drawn with the text, saved as a screenshot and closed with its close box.
  void ExpectAlert(const std::string& text, const std::string& screenshot) {
    Window alert = 0;
    ASSERT_TRUE(WaitFor([&] { return (alert = Alert()) != 0 && AlertIconHolds(display, alert, kAlertStopColour); }))
        << "no stop alert";
    EXPECT_TRUE(WaitFor([&] { return AlertShowsText(display, alert, text, Caption()); }))
        << "the alert does not say: " << text;
    screenshots.push_back(SaveX11Screenshot(display, alert, screenshot));
    CloseWindow(display, alert);
    EXPECT_TRUE(WaitFor([&] { return Alert() == 0; })) << "the alert stayed";
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  std::vector<std::string> screenshots;
  XErrorHandler previousHandler = nullptr;
};

// The dialog opens on the kit's name, the synthesizer renames the kit meanwhile, and stays silent through the rename
// back: the words say the editor keeps the dialog's name, the page shows it as it did before the synthesizer's rename,
// and the host saves it and is told.
TEST_F(ProductUnsentRenameX11, ARenameTheSynthesizerDoesNotAnswerIsKeptShownAndToldSo) {
  ASSERT_TRUE(ShowDrumKitPage());
  const std::vector<unsigned long> before = Page();
  ASSERT_TRUE(KitRenamedOnTheSynthesizer("unsent kit"));
  std::vector<unsigned long> named;
  ASSERT_TRUE(WaitFor([&] { return (named = Page()) != before; })) << "the page does not show the kit's name";
  ASSERT_TRUE(OpenRenameDialog());
  ASSERT_TRUE(KitRenamedOnTheSynthesizer("renamed on panel"));
  const int told = host.CountCalls(audioMasterUpdateDisplay);
  std::string said;
  {
    CStdoutFollow out;
    Sim().SetSilent(true);
    PressOK();
    ExpectAlert(kToldText, "product_unsent_rename_alert.png");
    Sim().SetSilent(false);
    said = out.Text();
  }
  EXPECT_NE(said.find(Line(kToldText)), std::string::npos) << said;
  EXPECT_EQ(KitsNamed("unsent kit"), std::vector<int>{0}) << "the dialog's name is not kept: " << FirstKitName();
  EXPECT_TRUE(WaitFor([&] { return host.CountCalls(audioMasterUpdateDisplay) > told; })) << "the host was not told";
  EXPECT_TRUE(WaitFor([&] { return Page() == named; })) << "the page does not show the name the editor keeps";
  screenshots.push_back(SaveX11Screenshot(display, x11.window(), "product_unsent_rename_page.png"));
}

// The host closes the editor's window while the rename's send waits for the synthesizer, which stays silent: the
// failure is told on standard output and, when the window opens again, in the alert; once.
TEST_F(ProductUnsentRenameX11, ARenameThatFailsAfterTheWindowClosedIsToldAtTheNextOpen) {
  ASSERT_TRUE(ShowDrumKitPage());
  ASSERT_TRUE(KitRenamedOnTheSynthesizer("closed kit"));
  ASSERT_TRUE(OpenRenameDialog());
  ASSERT_TRUE(KitRenamedOnTheSynthesizer("renamed on panel"));
  std::string said;
  bool alertWhileClosed = false;
  {
    CStdoutFollow out;
    Sim().SetSilent(true);
    CMessageHold hold(Sim(), IsKitDump);
    PressOK();
    ASSERT_TRUE(hold.WaitHeld()) << "the rename sent no kit";
    host.Dispatch(effEditClose);
    hold.Release();
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("J7: Rename Error!") != std::string::npos; }))
        << "nothing on standard output";
    Sim().OnRequest(nullptr);
    Sim().SetSilent(false);
    said = out.Text();
    // The alert, if any came, went with the window.
    alertWhileClosed = !WaitFor([&] { return Alert() == 0; });
  }
  EXPECT_NE(said.find(Line(kToldText)), std::string::npos) << said;
  EXPECT_FALSE(alertWhileClosed) << "an alert without the editor";
  EXPECT_EQ(KitsNamed("closed kit"), std::vector<int>{0}) << "the dialog's name is not kept: " << FirstKitName();
  ASSERT_TRUE(OpenEditorPainted()) << "the editor did not open again";
  ExpectAlert(kToldText, "product_unsent_rename_reopened_alert.png");
  // Told once.
  host.Dispatch(effEditClose);
  ASSERT_TRUE(OpenEditorPainted());
  EXPECT_EQ(Alert(), 0u) << "told twice";
}

}  // namespace

// A rename the synthesizer does not take, on the shipped instrument in a real X server (the in-tree test host, the
// simulated synthesizer made silent, XTest clicks and sent keys): Utility > Rename Drum Kit... on the Global drum-kit
// page. The editor keeps the new name, which the host saves and is told of; the page shows it as after a rename that
// took, and the alert (and standard output) says what each side holds. A send that fails after the host closed the
// editor's window is told when the window opens again. Each alert is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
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
// The rename dialog's name field and its OK switch.
constexpr int kNameFieldX = 120, kNameFieldY = 185;
constexpr int kOkX = 184, kOkY = 509;
// The page below the strip.
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;

constexpr const char* kToldText =
    "Rename Error!\nThe editor keeps the new name; the synthesizer may not hold it yet:\nTransmit Drum Kit sends it.";

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-unsent-rename", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done, std::chrono::seconds(60)); }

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
  // The editor's own window, in the host's.
  Window EditorWindow() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, x11.window(), &root, &parent, &children, &count) && count > 0) found = children[0];
    if (children) XFree(children);
    return found;
  }
  // Utility > Rename Drum Kit..., the name typed over the selected kit's (lower case letters and blanks) and OK.
  bool StartRename(const std::string& name) {
    const std::vector<unsigned long> page = Page();
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kRenameRow, WaitFor)) return false;
    if (!WaitFor([&] { return Page() != page; })) {
      ADD_FAILURE() << "no rename dialog";
      return false;
    }
    // The menu's choice has run, and the dialog stands, once a host call after it runs.
    host.Text(effGetProgramName);
    // A double click starts the field's editing; it takes the keys once the editor's window has the keyboard, which
    // the click asks for.
    const Window editor = EditorWindow();
    Click(display, x11.window(), kNameFieldX, kNameFieldY);
    Click(display, x11.window(), kNameFieldX, kNameFieldY);
    if (!WaitFor([&] {
          Window focus = 0;
          int revert = 0;
          XGetInputFocus(display, &focus, &revert);
          return focus == editor;
        })) {
      ADD_FAILURE() << "the editor never took the keyboard";
      return false;
    }
    const auto type = [&](KeySym keysym) {
      const KeyCode code = XKeysymToKeycode(display, keysym);
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
    };
    for (int i = 0; i < 30; ++i) type(XK_BackSpace);
    for (char c : name) type(c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str()));
    type(XK_Return);
    XFlush(display);
    Click(display, x11.window(), kOkX, kOkY);
    return true;
  }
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

// The synthesizer stays silent through the rename: the words say the editor keeps the name, the page shows it as a
// rename that took shows it, and the host saves it and is told.
TEST_F(ProductUnsentRenameX11, ARenameTheSynthesizerDoesNotAnswerIsKeptShownAndToldSo) {
  ASSERT_TRUE(ShowDrumKitPage());
  const int told = host.CountCalls(audioMasterUpdateDisplay);
  std::string said;
  {
    CStdoutFollow out;
    Sim().SetSilent(true);
    ASSERT_TRUE(StartRename("unsent kit"));
    ExpectAlert(kToldText, "product_unsent_rename_alert.png");
    Sim().SetSilent(false);
    said = out.Text();
  }
  EXPECT_NE(said.find(Line(kToldText)), std::string::npos) << said;
  const std::vector<int> kits = KitsNamed("unsent kit");
  ASSERT_EQ(kits.size(), 1u) << "the new name is not kept: " << FirstKitName();
  EXPECT_TRUE(WaitFor([&] { return host.CountCalls(audioMasterUpdateDisplay) > told; })) << "the host was not told";
  host.Text(effGetProgramName);
  const std::vector<unsigned long> unsent = Page();
  const auto shot = SaveX11Screenshot(display, x11.window(), "product_unsent_rename_page.png");
  screenshots.push_back(shot);

  // The same kit renamed back and then again to the same name, the synthesizer answering: the page after the rename
  // that took is the page after the one that did not.
  std::vector<unsigned long> before;
  ASSERT_TRUE(StartRename("kit before"));
  ASSERT_TRUE(WaitFor([&] { return KitsNamed("kit before") == kits; }));
  host.Text(effGetProgramName);
  ASSERT_TRUE(WaitFor([&] { return (before = Page()) != unsent; })) << "the page does not show the kit's name";
  ASSERT_TRUE(StartRename("unsent kit"));
  ASSERT_TRUE(WaitFor([&] { return KitsNamed("unsent kit") == kits; }));
  EXPECT_TRUE(WaitFor([&] { return Page() == unsent; }))
      << "the page after the failed send differs from the page after one that took";
  EXPECT_EQ(Alert(), 0u) << "an alert for a rename that took";
}

// The host closes the editor's window while the rename's send waits for the synthesizer, which stays silent: the
// failure is told on standard output and, when the window opens again, in the alert; once.
TEST_F(ProductUnsentRenameX11, ARenameThatFailsAfterTheWindowClosedIsToldAtTheNextOpen) {
  ASSERT_TRUE(ShowDrumKitPage());
  std::string said;
  bool alertWhileClosed = false;
  {
    CStdoutFollow out;
    Sim().SetSilent(true);
    CMessageHold hold(Sim(), IsKitDump);
    ASSERT_TRUE(StartRename("closed kit"));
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
  EXPECT_EQ(KitsNamed("closed kit").size(), 1u) << "the new name is not kept: " << FirstKitName();
  ASSERT_TRUE(OpenEditorPainted()) << "the editor did not open again";
  ExpectAlert(kToldText, "product_unsent_rename_reopened_alert.png");
  // Told once.
  host.Dispatch(effEditClose);
  ASSERT_TRUE(OpenEditorPainted());
  EXPECT_EQ(Alert(), 0u) << "told twice";
}

}  // namespace

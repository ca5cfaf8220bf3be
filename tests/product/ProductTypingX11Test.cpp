// Typing into the editor's name fields as a user does, on the shipped instrument in a real X server (the in-tree test
// host, the simulated synthesizer, XTest clicks and keys): the editor sits in the host's top-level window, with a
// window manager (openbox) that frames that window and gives it the keyboard, and without one. The host's window is a
// toolkit's (X11ToolkitWindow.h): the editor goes into an inner window, and the window manager's activation for a
// click moves the keyboard into the toolkit's own focus window, also after the click has reached the editor (a busy
// toolkit), so that a field keeps the keyboard only if it takes it back; the host forwards no keys. A click on the name
// field of Write Program or of Rename Drum Kit, the name typed on the keyboard (or sent by a host that forwards keys
// through the editor's key calls), then the dialog's OK: the host saves the typed name, the synthesizer stores it, and
// the keyboard is back where it was. The host closing the editor while a field has the keyboard gives it back too.
// Each field with its typed text is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "model/RemoteImage.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/X11AlertText.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tests/product/X11ToolkitWindow.h"
#include "tests/product/X11WindowManager.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;
constexpr int kEditorWidth = 814, kEditorHeight = 600;
// The PROG and GLOBAL mode switches, the drum-kit tab (the seventh) of the Global strip.
constexpr int kProgSwitchX = 83, kProgSwitchY = 27;
constexpr int kGlobalSwitchX = 83, kGlobalSwitchY = 54;
constexpr int kDrumKitTabX = 522, kTabY = 106;
// The category-name tab (the sixth), and the second program category's name field on its page.
constexpr int kCategoryNameTabX = 443;
constexpr int kSecondCategoryX = 110, kSecondCategoryY = 238;
// The Utility switch.
constexpr int kUtilityX = 127, kUtilityY = 51;
// The page below the strip, where the dialogs stand.
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-typing", ProductSimEnvironment::EDisplay::Kept));

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

std::string Trimmed(const std::uint8_t* name) {
  std::string text(reinterpret_cast<const char*>(name), Z6200::kNameSize);
  text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
  return text;
}

// The keys of the text as a host forwards them through the editor's key calls: the character, the interface's key
// number for a space, Shift among the modifiers for capitals.
void ForwardText(CVstTestHost& host, const std::string& text) {
  constexpr int kReturnKey = 4, kSpaceKey = 7, kShiftModifier = 1;
  for (const char c : text) {
    const int modifiers = std::isupper(static_cast<unsigned char>(c)) ? kShiftModifier : 0;
    const int virtualKey = c == ' ' ? kSpaceKey : c == '\n' ? kReturnKey : 0;
    host.Dispatch(effEditKeyDown, c, virtualKey, nullptr, static_cast<float>(modifiers));
    host.Dispatch(effEditKeyUp, c, virtualKey, nullptr, static_cast<float>(modifiers));
  }
}

// A name dialog: how it is reached, where its field and OK switch lie, and where the synthesizer keeps the name.
struct NameDialog {
  const char* what;
  bool program;        // Write Program (program mode), else Rename Drum Kit (the Global drum-kit page)
  int utilityRow;      // the downs to its entry of the Utility menu
  int fieldX, fieldY;  // a point of the name field
  int okX, okY;        // a point of the OK switch
  bool confirms;       // asks "Are you sure?" first
};

constexpr NameDialog kWriteProgram{"write_program", true, 1, 110, 332, 184, 509, true};
constexpr NameDialog kRenameDrumKit{"rename_drum_kit", false, 2, 120, 186, 184, 509, false};

struct Case {
  NameDialog dialog;
  bool windowManager;
  bool forwarded;  // the host sends the keys, else they are typed on the X server's keyboard
};

std::string CaseName(const Case& c) {
  return std::string(c.dialog.what) + (c.windowManager ? "_managed" : "_unmanaged") + (c.forwarded ? "_forwarded" : "");
}

class ProductTypingX11 : public ::testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    // Input goes to the plug-in's windows, which may go at any moment: an error for a window gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (GetParam().windowManager) {
      ASSERT_TRUE(manager.Start(display)) << "openbox did not start";
    }
    ASSERT_TRUE(toolkit.Map(display, kEditorWidth, kEditorHeight, kHostBackground));
    hostWindow = toolkit.window();
    // The host's inner window the editor goes into, and the one its toolkit keeps the keyboard in.
    embedding = toolkit.inner();
    keyboardWindow = toolkit.focusWindow();
    hostFocus = PointerRoot;
    if (GetParam().windowManager) {
      // Framed and activated as the window a user works in: the toolkit moves the keyboard to its focus window.
      ASSERT_TRUE(WaitFor([&] { return CX11WindowManager::Manages(display, hostWindow); }));
      ASSERT_TRUE(WaitFor([&] {
        toolkit.Answer();
        return FocusWindow() == keyboardWindow;
      })) << "the host's window has no focus";
      hostFocus = keyboardWindow;
    }
    // The connection keeps the mode it finds: an earlier case left the synthesizer in the program or global mode.
    ProductSimEnvironment::Sim().ChangeMode(0);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(embedding))), 1);
    const bool painted = WaitFor([&] {
      const std::vector<unsigned long> pixel = X11WindowPixels(display, hostWindow, 400, 5, 1, 1);
      return !pixel.empty() && pixel[0] != kHostBackground && pixel[0] != 0;
    });
    if (!painted)
      screenshots.push_back(SaveX11Screenshot(display, DefaultRootWindow(display),
                                              "product_typing_" + CaseName(GetParam()) + "_unpainted.png"));
    std::string children;
    if (!painted) {
      Window root = 0, parent = 0, *list = nullptr;
      unsigned count = 0;
      if (XQueryTree(display, embedding, &root, &parent, &list, &count))
        for (unsigned i = 0; i < count; ++i) {
          XWindowAttributes a{};
          XGetWindowAttributes(display, list[i], &a);
          children += " " + std::to_string(list[i]) + ":" + std::to_string(a.map_state) + "@" + std::to_string(a.x) +
                      "," + std::to_string(a.y) + " " + std::to_string(a.width) + "x" + std::to_string(a.height);
        }
      if (list) XFree(list);
    }
    ASSERT_TRUE(painted) << "the editor did not paint in the host's window; inner children:" << children;
    host.Text(effGetProgramName);
  }
  void TearDown() override {
    if (!display) return;
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    host.Dispatch(effEditClose);
    host.Close();
    manager.Stop();
    XSetErrorHandler(previousHandler);
  }

  // Where the host keeps the keyboard: its keyboard window, or its top-level window, which a window manager gives it
  // to for a click in it; without one, wherever the pointer is. Never the window the editor sits in.
  bool WithHost(Window focus) {
    return GetParam().windowManager ? focus == keyboardWindow || focus == hostWindow
                                    : focus == PointerRoot || focus == DefaultRootWindow(display);
  }
  Window FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }
  std::vector<unsigned long> Page() {
    return X11WindowPixels(display, hostWindow, kPageX, kPageY, kPageWidth, kPageHeight);
  }
  // Clicks a switch and waits for the page to change.
  bool ClickChangingPage(int x, int y) {
    const std::vector<unsigned long> before = Page();
    Click(display, hostWindow, x, y);
    return WaitFor([&] { return Page() != before; });
  }
  // The mode and page the dialog is reached from; a host call runs behind the page's first idle.
  bool ShowDialogsPage(const NameDialog& dialog) {
    if (dialog.program) {
      Click(display, hostWindow, kProgSwitchX, kProgSwitchY);
      // The program mode's current program, which a case before may have written under its typed name.
      if (!WaitFor([&] {
            const std::string name = host.Text(effGetProgramName);
            return !name.empty() && name.rfind("Combination ", 0) != 0;
          }))
        return false;
    } else {
      if (!ClickChangingPage(kGlobalSwitchX, kGlobalSwitchY) || !ClickChangingPage(kDrumKitTabX, kTabY)) return false;
    }
    host.Text(effGetProgramName);
    return true;
  }
  bool OpenDialog(const NameDialog& dialog) {
    const std::vector<unsigned long> page = Page();
    if (!ChooseFromMenuAt(display, hostWindow, kUtilityX, kUtilityY, dialog.utilityRow, WaitFor)) return false;
    if (!WaitFor([&] { return Page() != page; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
  // The name the host saves where the dialog stores it: the current program, or the first drum kit.
  std::string SavedName(const NameDialog& dialog) {
    const auto image = ImageOfChunk(host.GetChunk(false));
    if (!image) return {};
    if (!dialog.program) return Trimmed(image->drumKits[0]);
    const int slot = Z6200::ImageSlotOfBank(image->progSelection.bank);
    return slot >= 0 ? Trimmed(image->programs[slot][image->progSelection.number].raw) : std::string();
  }
  // The name the synthesizer was given: in its current program, which the Write's request stores, or in the first
  // drum kit.
  std::string StoredName(const NameDialog& dialog) {
    const Z6200::CHUNK_REMOTESYNTH& synth = ProductSimEnvironment::Sim().Image();
    return Trimmed(dialog.program ? synth.currentProgram.raw : synth.drumKits[0]);
  }
  std::string Caption() { return host.Text(effGetProductString); }
  // The dialog opened from its page, its name field double-clicked. Under the window manager, the host's toolkit
  // answers the manager's activation for the clicks only once they have reached the field.
  void ClickNameField(const NameDialog& dialog) {
    ASSERT_TRUE(ShowDialogsPage(dialog));
    ASSERT_TRUE(OpenDialog(dialog)) << "no dialog";
    screenshots.push_back(
        SaveX11Screenshot(display, hostWindow, "product_typing_" + CaseName(GetParam()) + "_open.png"));
    // A double click starts the edit, as in every field of the editor.
    toolkit.Answer();
    Click(display, hostWindow, dialog.fieldX, dialog.fieldY);
    Click(display, hostWindow, dialog.fieldX, dialog.fieldY);
    if (GetParam().windowManager) {
      ASSERT_TRUE(WaitFor([&] { return toolkit.Unanswered() >= 2; }))
          << "the window manager activated the host's window " << toolkit.Unanswered() << " times";
      // The clicks have reached the field once it has the keyboard; then the toolkit takes it to its focus window,
      // and the field keeps it only if it takes it back.
      ASSERT_TRUE(WaitFor([&] { return InEditor(FocusWindow()); }))
          << "the field did not take the keyboard: it is in 0x" << std::hex << FocusWindow();
      toolkit.Answer();
    }
    host.Text(effGetProgramName);
  }
  // Whether the window is the editor's, or one of its own inside it.
  bool InEditor(Window window) {
    for (Window at = window; at != 0 && at != PointerRoot && at != DefaultRootWindow(display);) {
      if (at == embedding) return true;
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, at, &root, &parent, &children, &count)) return false;
      if (children) XFree(children);
      at = parent;
    }
    return false;
  }

  CX11WindowManager manager;
  CX11HostWindow x11;  // the test's own connection: the host's window, clicks, keys, pixels
  CX11ToolkitWindow toolkit;
  Display* display = nullptr;
  Window hostWindow = 0, embedding = 0, keyboardWindow = 0;
  Window hostFocus = PointerRoot;  // where the host's keyboard is before the editor takes it
  CVstTestHost host;
  std::vector<std::string> screenshots;
  XErrorHandler previousHandler = nullptr;
};

TEST_P(ProductTypingX11, ANameTypedAfterAClickOnTheFieldIsEnteredAndStored) {
  const NameDialog& dialog = GetParam().dialog;
  // A name of each case's own: the synthesizer and the host keep what the cases before stored.
  const std::string typed = GetParam().forwarded ? "Sent Name" : GetParam().windowManager ? "Typed Name" : "Plain Name";
  ASSERT_NE(SavedName(dialog), typed);
  ASSERT_NE(StoredName(dialog), typed);
  ASSERT_NO_FATAL_FAILURE(ClickNameField(dialog));
  const std::string name = "product_typing_" + CaseName(GetParam());
  const std::vector<unsigned long> clicked = Page();
  if (GetParam().forwarded) {
    ForwardText(host, typed + "\n");
  } else {
    // Typed keys go to the window that has the keyboard once they are typed: the field's.
    ASSERT_TRUE(WaitFor([&] { return InEditor(FocusWindow()); }))
        << "the field did not take the keyboard: it is in 0x" << std::hex << FocusWindow();
    TypeText(display, typed + "\n");
  }
  EXPECT_TRUE(WaitFor([&] { return Page() != clicked; })) << "the field shows nothing typed";
  host.Text(effGetProgramName);
  screenshots.push_back(SaveX11Screenshot(display, hostWindow, name + ".png"));
  Click(display, hostWindow, dialog.okX, dialog.okY);
  if (dialog.confirms) {
    Window alert = 0;
    ASSERT_TRUE(WaitFor([&] { return (alert = FindPluginAlert(display, Caption().c_str())) != 0; }))
        << "no \"Are you sure?\"";
    TypeKey(display, alert, XK_Return);
  }
  EXPECT_TRUE(WaitFor([&] { return SavedName(dialog) == typed; })) << "the host saves \"" << SavedName(dialog) << "\"";
  EXPECT_TRUE(WaitFor([&] { return StoredName(dialog) == typed; }))
      << "the synthesizer stores \"" << StoredName(dialog) << "\"";
  // The dialog and its field gone, the host's window has the keyboard again.
  EXPECT_TRUE(WaitFor([&] { return WithHost(FocusWindow()); }))
      << "the keyboard stays in 0x" << std::hex << FocusWindow();
}

// The host closes the editor while its name field has the keyboard: the keyboard goes back to the host's window that
// had it, not to the window the editor sat in.
TEST_P(ProductTypingX11, TheHostClosingTheEditorGivesTheKeyboardBack) {
  if (GetParam().forwarded) GTEST_SKIP() << "the same as typed";
  ASSERT_NO_FATAL_FAILURE(ClickNameField(GetParam().dialog));
  if (GetParam().windowManager) {
    ASSERT_TRUE(WaitFor([&] { return FocusWindow() != hostFocus; })) << "the field did not take the keyboard";
  }
  host.Dispatch(effEditClose);
  EXPECT_TRUE(WaitFor([&] { return WithHost(FocusWindow()); })) << "the keyboard is in 0x" << std::hex << FocusWindow();
}

// A single click on a name field starts no edit: the keys typed then are the host's (its shortcuts), not swallowed by
// the field. The keyboard stays where the host keeps it, and what reaches the editor's window goes on to the host's.
// The field is a category name of the Global mode: a click on it shows its sub categories, which tells that the
// editor has taken the click before the keys come.
TEST_P(ProductTypingX11, KeysTypedAfterASingleClickOnANameFieldReachTheHost) {
  if (GetParam().forwarded || !GetParam().dialog.program) GTEST_SKIP() << "one case with and one without a manager";
  ASSERT_TRUE(ClickChangingPage(kGlobalSwitchX, kGlobalSwitchY));
  ASSERT_TRUE(ClickChangingPage(kCategoryNameTabX, kTabY));
  // The host's windows as they hear keys: the keyboard window where its toolkit keeps the keyboard, the window the
  // editor sits in (keys the editor passes on) and the top-level window.
  XSelectInput(display, keyboardWindow, KeyPressMask);
  XSelectInput(display, embedding, KeyPressMask);
  XSelectInput(display, hostWindow, StructureNotifyMask | KeyPressMask);
  toolkit.Answer();
  ASSERT_TRUE(ClickChangingPage(kSecondCategoryX, kSecondCategoryY)) << "the click showed no sub categories";
  screenshots.push_back(
      SaveX11Screenshot(display, hostWindow, "product_typing_" + CaseName(GetParam()) + "_category_clicked.png"));
  // The host's window keeps the keyboard: a window manager need not activate it again, and its toolkit answers
  // whatever activation came.
  toolkit.Answer();
  const std::string keys = "xyz";
  TypeText(display, keys);
  std::size_t heard = 0;
  const bool allHeard = WaitFor([&] {
    XEvent event{};
    XSync(display, False);
    for (Window window : {keyboardWindow, embedding, hostWindow})
      while (XCheckTypedWindowEvent(display, window, KeyPress, &event)) ++heard;
    return heard >= keys.size();
  });
  EXPECT_TRUE(allHeard) << "the host heard " << heard << " of " << keys.size() << " keys";
  EXPECT_TRUE(WithHost(FocusWindow())) << "the keyboard is in 0x" << std::hex << FocusWindow();
  XSelectInput(display, keyboardWindow, NoEventMask);
  XSelectInput(display, embedding, NoEventMask);
  XSelectInput(display, hostWindow, StructureNotifyMask);
}

INSTANTIATE_TEST_SUITE_P(Fields, ProductTypingX11,
                         ::testing::Values(Case{kWriteProgram, true, false}, Case{kRenameDrumKit, true, false},
                                           Case{kWriteProgram, false, false}, Case{kRenameDrumKit, false, false},
                                           Case{kWriteProgram, true, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace

// Typing into the editor's name field in Ardour's own window, under a window manager (openbox), on the X server the
// test runs on. Ardour 7 opens a session made with the shipped instrument on a track (by its Lua session interpreter)
// whose plug-in window was open when it was saved, on its silent backend, with no dialog; the editor reaches the
// simulated synthesizer. Then, as a user with the mouse and the keyboard (XTest): Utility > Write Program..., a double
// click on the New Name field, "Typed Name" typed, OK, and OK to "Are you sure?". Ardour forwards none of the keys to
// the plug-in, and its toolkit keeps the keyboard in a window of its own that the window manager activates for each
// click: the name reaches the field only because the field takes the keyboard itself. The synthesizer must store the
// program under the typed name. The editor in Ardour's managed window is saved as a screenshot. Skipped where Ardour is
// not installed, and under the sanitizers, whose run-time Ardour does not load.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/ArdourHome.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/SpawnedProgram.h"
#include "tests/product/X11AlertText.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tests/product/X11WindowManager.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEditorWidth = 814, kEditorHeight = 600;
// The PROG mode switch, the Utility switch and the row of its Write Program... entry.
constexpr int kProgSwitchX = 83, kProgSwitchY = 27;
constexpr int kUtilityX = 127, kUtilityY = 51;
constexpr int kWriteProgramRow = 1;
// The Write Program dialog's New Name field and OK switch.
constexpr int kFieldX = 110, kFieldY = 332;
constexpr int kOkX = 184, kOkY = 509;
// A patch of the dialog's panel, plain dark blue, where the program page below it shows light controls.
constexpr int kPanelX = 10, kPanelY = 440, kPanelSize = 20;
constexpr std::uint8_t kProgPlayMode = 2;

// Bounds only: every wait here ends on a condition. Ardour's start (its plug-in cache, the session, the GUI) is slow on
// a loaded machine.
constexpr auto kStartBound = std::chrono::seconds(300);
constexpr auto kStepBound = std::chrono::seconds(60);
// The PROG switch clicked again while the editor has not taken the click, up to this many times.
constexpr int kModeClicks = 6;
constexpr auto kModeClickBound = std::chrono::seconds(10);
// The Utility menu opened again when the dialog did not come, up to this many times in all.
constexpr int kMenuAttempts = 4;
constexpr auto kMenuBound = std::chrono::seconds(10);
// Ardour started again when it asks for the audio setup, up to this many starts in all.
constexpr int kArdourStarts = 3;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds bound = kStepBound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string Trimmed(const std::uint8_t* name) {
  std::string text(reinterpret_cast<const char*>(name), Z6200::kNameSize);
  text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
  return text;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The windows under a window, passing over one that goes while it is looked at.
std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned count = 0;
  std::vector<Window> children;
  if (XQueryTree(display, window, &root, &parent, &list, &count)) children.assign(list, list + count);
  if (list) XFree(list);
  return children;
}

Window Parent(Display* display, Window window) {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &list, &count)) return 0;
  if (list) XFree(list);
  return parent;
}

bool Viewable(Display* display, Window window, int* width = nullptr, int* height = nullptr) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  if (width) *width = attributes.width;
  if (height) *height = attributes.height;
  return true;
}

class ArdourTypingX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (J7_ARDOUR_SANITIZED)
      GTEST_SKIP() << "this plug-in is built with the sanitizers, which Ardour's own programs do not load";
    if (std::string(J7_ARDOUR).empty() || std::string(J7_ARDOUR_LUA).empty() ||
        std::string(J7_ARDOUR_VST_SCANNER).empty())
      GTEST_SKIP() << "Ardour is not installed (Debian: apt-get install ardour): no ardour, ardour7-lua and "
                      "ardour-vst-scanner to run the plug-in in";
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    // Ardour's and the plug-in's windows may go at any moment: an error for a window gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    folder = MakeArdourHome("j7-ardour-gui-", J7_EDITOR_SO);
    ASSERT_FALSE(folder.empty());
    ASSERT_NO_FATAL_FAILURE(Scan());
    ASSERT_NO_FATAL_FAILURE(MakeSession());
    // Ardour's user configuration: the silent backend started without the setup dialog, and no new user's wizard.
    fs::create_directories(folder + "/ardour7");
    fs::copy_file(std::string(J7_ARDOUR_SCRIPTS) + "/config", folder + "/ardour7/config");
    std::ofstream(folder + "/ardour7/.a7").close();

    // The synthesizer as a user leaves it, in the combination mode.
    server = std::make_unique<Z6200::sim::CSimSynthServer>(folder + "/midi.sock");
    Z6200::sim::FillSounds(server->Synth().Image());
    ASSERT_TRUE(manager.Start(display)) << "openbox did not start";
    ASSERT_NO_FATAL_FAILURE(StartArdour());
  }
  void TearDown() override {
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    if (HasFailure() && !folder.empty()) std::cout << "Ardour's output:\n" << FileText(folder + "/ardour.log");
    ardour.reset();
    manager.Stop();
    server.reset();
    if (display) XSetErrorHandler(previousHandler);
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  // Ardour's GUI opening the session, in place of one that runs.
  void StartArdour() {
    ardour.reset();
    ardour = std::make_unique<CSpawnedProgram>(
        std::vector<std::string>{J7_ARDOUR, "-a", "-n", folder + "/session/j7.ardour"}, folder + "/ardour.log");
    ASSERT_TRUE(ardour->Started());
  }
  // Ardour finds a VST 2 plug-in only once its scanner has described it in the cache.
  void Scan() {
    setenv("LD_LIBRARY_PATH", fs::path(J7_ARDOUR_VST_SCANNER).parent_path().c_str(), 1);
    CSpawnedProgram scanner({J7_ARDOUR_VST_SCANNER, "-f", folder + "/vst/J7Editor.so"}, folder + "/scan.log");
    unsetenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(scanner.Started());
    int status = 0;
    ASSERT_TRUE(scanner.WaitEnd(kStartBound, &status)) << "the scanner did not end";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scanner failed: " << status << "\n"
                                                               << FileText(folder + "/scan.log");
  }
  // The session Ardour's GUI opens, made by its Lua session interpreter, without a display.
  void MakeSession() {
    const char* shown = getenv("DISPLAY");
    const std::string kept = shown ? shown : "";
    unsetenv("DISPLAY");
    CSpawnedProgram lua({J7_ARDOUR_LUA, std::string(J7_ARDOUR_SCRIPTS) + "/GuiSession.lua"}, folder + "/lua.log");
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
    ASSERT_TRUE(lua.Started());
    int status = 0;
    ASSERT_TRUE(lua.WaitEnd(kStartBound, &status)) << "the session was not made";
    const std::string output = FileText(folder + "/lua.log");
    ASSERT_NE(output.find("ardour-test: DONE"), std::string::npos) << "the session was not made:\n" << output;
  }

  // Ardour's window of the plug-in, found by its title ("J7: J7Editor (by ...) [VST]") inside the frame the window
  // manager put it in; the plug-in's own alerts are titled "J7Editor" alone.
  Window FindPluginWindow() {
    XSync(display, False);
    for (const Window frame : Children(display, DefaultRootWindow(display)))
      for (const Window window : Children(display, frame)) {
        char* name = nullptr;
        const bool ours = XFetchName(display, window, &name) && name &&
                          std::string(name).rfind("J7: J7Editor", 0) == 0 && Viewable(display, window);
        if (name) XFree(name);
        if (ours) return window;
      }
    return 0;
  }
  // Whether Ardour shows its audio setup dialog.
  bool SetupAsked() { return TopLevelNames().find("Audio/MIDI Setup") != std::string::npos; }
  // The titles of the top-level windows shown, inside their frames.
  std::string TopLevelNames() {
    std::string names;
    for (const Window frame : Children(display, DefaultRootWindow(display)))
      for (const Window window : Children(display, frame)) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name && Viewable(display, window))
          names += " \"" + std::string(name) + "\"";
        if (name) XFree(name);
      }
    return names;
  }
  // The editor's own window inside it, once shown.
  Window FindEditor(Window under) {
    for (const Window child : Children(display, under)) {
      int width = 0, height = 0;
      if (!Viewable(display, child, &width, &height)) continue;
      if (width == kEditorWidth && height == kEditorHeight && Children(display, child).empty()) return child;
      if (const Window found = FindEditor(child)) return found;
    }
    return 0;
  }
  // The top-level window the window manager framed the window in.
  Window FrameOf(Window window) {
    const Window root = DefaultRootWindow(display);
    for (Window at = window; at != 0;) {
      const Window parent = Parent(display, at);
      if (parent == root) return at;
      at = parent;
    }
    return window;
  }
  Window FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }
  // Whether the window is the editor's, or one of its own inside it.
  bool InEditor(Window window) {
    for (Window at = window; at != 0 && at != PointerRoot && at != DefaultRootWindow(display); at = Parent(display, at))
      if (at == editor) return true;
    return false;
  }
  // The editor painted: a pixel of its top strip is neither black nor unset.
  bool Painted() {
    const std::vector<unsigned long> pixel = X11WindowPixels(display, editor, 400, 5, 1, 1);
    return !pixel.empty() && pixel[0] != 0;
  }
  // The Write Program dialog stands over the page: its panel's patch is all dark blue.
  bool DialogStands() {
    const std::vector<unsigned long> patch = X11WindowPixels(display, editor, kPanelX, kPanelY, kPanelSize, kPanelSize);
    if (patch.empty()) return false;
    for (const unsigned long pixel : patch) {
      const unsigned long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      if (blue > 0x50 || red >= blue || green >= blue) return false;
    }
    return true;
  }
  // Whether the Utility menu stands.
  bool UtilityMenu() {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, editor, DefaultRootWindow(display), kUtilityX, kUtilityY, &rootX, &rootY, &child);
    return FindPopup(display, rootX, rootY) != 0;
  }
  // Whether the synthesizer was asked for its mode: the connection has found it.
  bool ModeAsked() {
    for (const Z6200::sim::Bytes& m : server->Synth().Requests())
      if (m.size() > 4 && m[4] == Z6200::kFnModeAndStateReq) return true;
    return false;
  }
  std::string StoredName() { return Trimmed(server->Synth().Image().currentProgram.raw); }

  CX11HostWindow x11;  // the test's own connection: clicks, keys, pixels
  Display* display = nullptr;
  XErrorHandler previousHandler = nullptr;
  std::string folder;
  std::unique_ptr<Z6200::sim::CSimSynthServer> server;
  CX11WindowManager manager;
  std::unique_ptr<CSpawnedProgram> ardour;
  Window plugin = 0, editor = 0;
  std::vector<std::string> screenshots;
};

TEST_F(ArdourTypingX11, AProgramRenamedByTypingIsWrittenWithThatName) {
  const std::string typed = "Typed Name";
  ASSERT_NE(StoredName(), typed);
  // Ardour's silent backend gives its process thread a few seconds to start; on a busy machine it may miss them, and
  // Ardour then asks for the audio setup in place of opening the session: it is started again.
  for (int start = 0; start < kArdourStarts && plugin == 0; ++start) {
    if (start > 0) {
      ASSERT_NO_FATAL_FAILURE(StartArdour());
    }
    WaitFor([&] { return (plugin = FindPluginWindow()) != 0 || SetupAsked() || !ardour->Running(); }, kStartBound);
  }
  const bool shown = plugin != 0;
  if (!shown)
    screenshots.push_back(SaveX11Screenshot(display, DefaultRootWindow(display), "ardour_typing_no_plugin_window.png"));
  ASSERT_TRUE(shown) << "Ardour showed no window of the plug-in; its windows:" << TopLevelNames();
  ASSERT_TRUE(WaitFor([&] { return (editor = FindEditor(plugin)) != 0 && Painted(); }))
      << "the editor did not paint in Ardour's window";
  ASSERT_TRUE(WaitFor([&] { return ModeAsked(); })) << "the editor did not reach the synthesizer";

  // The program mode, chosen in the editor, reaches the synthesizer. The connection goes on receiving after it asked
  // for the mode, and the editor may pass over a click meanwhile: the switch is clicked again until the mode comes.
  bool programMode = false;
  for (int click = 0; click < kModeClicks && !programMode; ++click) {
    Click(display, editor, kProgSwitchX, kProgSwitchY);
    programMode = WaitFor([&] { return server->Synth().Mode() == kProgPlayMode; }, kModeClickBound);
  }
  ASSERT_TRUE(programMode) << "the program mode was not chosen";
  // Utility > Write Program..., chosen with the menu's keys. The first menu after the mode change sometimes goes
  // without taking them (seen in Ardour alone, in about a third of the runs; never twice): the menu is opened again
  // until the dialog stands.
  bool dialog = false;
  for (int attempt = 0; attempt < kMenuAttempts && !dialog; ++attempt) {
    ASSERT_TRUE(ChooseFromMenuAt(display, editor, kUtilityX, kUtilityY, kWriteProgramRow,
                                 [](const std::function<bool()>& done) { return WaitFor(done); }));
    dialog = WaitFor([&] { return DialogStands(); }, kMenuBound);
    if (!dialog) {
      ASSERT_TRUE(WaitFor([&] { return !UtilityMenu(); })) << "the menu stays";
    }
  }
  if (!dialog)
    screenshots.push_back(SaveX11Screenshot(display, DefaultRootWindow(display), "ardour_typing_no_dialog.png"));
  ASSERT_TRUE(dialog) << "no Write Program dialog";
  screenshots.push_back(SaveX11Screenshot(display, FrameOf(plugin), "ardour_typing_write_program_open.png"));

  // A double click starts the edit, as in every field of the editor. The window manager activates Ardour's window for
  // each click, and Ardour's toolkit then keeps the keyboard in its own focus window.
  Click(display, editor, kFieldX, kFieldY);
  Click(display, editor, kFieldX, kFieldY);
  // Typed keys go to the window that has the keyboard once they are typed: the field's. (Typed elsewhere, Ardour takes
  // them for its own shortcuts, and the Write stores the old name.)
  EXPECT_TRUE(WaitFor([&] { return InEditor(FocusWindow()); }))
      << "the field did not take the keyboard: it is in 0x" << std::hex << FocusWindow();
  const std::vector<unsigned long> clicked = X11WindowPixels(display, editor, 0, 0, kEditorWidth, kEditorHeight);
  TypeText(display, typed + "\n");
  EXPECT_TRUE(WaitFor([&] { return X11WindowPixels(display, editor, 0, 0, kEditorWidth, kEditorHeight) != clicked; }))
      << "the field shows nothing typed";
  screenshots.push_back(SaveX11Screenshot(display, FrameOf(plugin), "ardour_typing_write_program.png"));

  Click(display, editor, kOkX, kOkY);
  Window alert = 0;
  ASSERT_TRUE(WaitFor([&] { return (alert = FindPluginAlert(display, kPluginWindowTitle)) != 0; }))
      << "no \"Are you sure?\"";
  TypeKey(display, alert, XK_Return);
  EXPECT_TRUE(WaitFor([&] { return StoredName() == typed; })) << "the synthesizer stores \"" << StoredName() << "\"";
}

}  // namespace

// The end of the editor's Load... on the shipped instrument in a real X server (the in-tree test host, the simulated
// synthesizer, XTest and sent input): a load of a file of other sounds whose send the user cancels, or that the
// synthesizer's leaving cuts, is told on standard output and in the editor's alert: at once while the window is open,
// else when the host opens it again, once. The user's own cancel is told as such, with the caution icon; a cut as an
// error. Each alert is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/NativeStreamWriter.h"
#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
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
// The Utility switch of the front panel; Load... is the second entry of its menu on the play pages.
constexpr int kUtilityX = 127, kUtilityY = 51;
constexpr int kLoadRow = 2;
// The file dialogs' size; Load's is titled Open.
constexpr int kFileDialogWidth = 560, kFileDialogHeight = 420;
// A point of the progress window's Cancel button, from its bottom-right corner.
constexpr int kCancelX = kProgressWindowWidth - 16 - 10, kCancelY = kProgressWindowHeight - 16 - 5;

constexpr const char* kCancelledText =
    "Load Cancelled\nThe synthesizer may now hold part of the file:\nTransmit All or Receive All brings the two "
    "together.";
constexpr const char* kLinkLostText =
    "Load Error\nThe synthesizer may now hold part of the file.\nThe link to the synthesizer was lost: it comes back "
    "when the project is saved and reopened.";

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-load-end", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

// The line standard output gets for an alert's text.
std::string Line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return "J7: " + text;
}

// Holds the simulated synthesizer's delivery at the second program bank of a send until released, as the tests'
// message hold does; its hook is taken off only while the synthesizer lives, since a case ends the synthesizer while
// the delivery is held.
class CSecondBankHold {
public:
  explicit CSecondBankHold(Z6200::sim::CSimSynth& synth) : m_state(std::make_shared<SState>()) {
    synth.OnRequest([state = m_state](const Bytes& m) {
      if (!(m.size() > 6 && m[4] == Z6200::kFnDump && m[5] == Z6200::kTypeProgBank)) return;
      std::unique_lock lock(state->mutex);
      if (++state->banks != 2) return;
      state->held = true;
      state->changed.notify_all();
      state->changed.wait_for(lock, std::chrono::minutes(2), [&] { return state->released; });
    });
  }
  bool WaitHeld() {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_state->held; });
  }
  void Release() {
    std::lock_guard lock(m_state->mutex);
    m_state->released = true;
    m_state->changed.notify_all();
  }

private:
  struct SState {
    std::mutex mutex;
    std::condition_variable changed;
    int banks = 0;
    bool held = false, released = false;
  };
  std::shared_ptr<SState> m_state;
};

class ProductLoadEndX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    // Input is sent to the plug-in's windows, which may go at any moment: an error for a window gone is no failure.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    // Where the file dialog starts: a folder that holds only the file loaded.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    files = std::filesystem::path(runtime) / "files";
    std::filesystem::create_directories(files);
    setenv("HOME", files.c_str(), 1);
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
  }
  void TearDown() override {
    if (!display) return;
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    host.Dispatch(effEditClose);
    host.Close();
    XSetErrorHandler(previousHandler);
  }

  // A new instance, connected, with its editor open and painted.
  bool OpenConnectedEditor() {
    if (host.Open() == nullptr) return false;
    if (!WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; })) return false;
    return OpenEditorPainted();
  }
  // The editor's window opened (again); its first idle paints the panel and then tells what is to be told, so that a
  // host call after it runs once that idle has ended or shows its alert.
  bool OpenEditorPainted() {
    if (host.Dispatch(effEditOpen, 0, 0, x11.Handle()) != 1) return false;
    if (!WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
  // An all-data file of other sounds than the synthesizer's (every program marked), alone in the dialog's folder.
  bool WriteOtherSounds(std::uint8_t mark) {
    std::filesystem::remove_all(files);
    std::filesystem::create_directories(files);
    auto image = ImageOfChunk(host.GetChunk(false));
    if (!image) return false;
    for (auto& bank : image->programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = mark;
    Z6200::PERSISTPARAMS params{};
    params.type = Z6200::kFTypeAllData;
    params.pChunk = image.get();
    return Z6200::PersistSaveStream((files / "Other sounds.J7all").c_str(), 0, &params, Z6200::ePCMSET(1));
  }
  // Utility > Load..., the file chosen and Open pressed with the keyboard.
  bool StartLoad() {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kLoadRow, WaitFor)) return false;
    Window dialog = 0;
    if (!WaitFor([&] {
          return (dialog = FindTitledTopLevel(display, "Open", [](int width, int height) {
                    return width == kFileDialogWidth && height == kFileDialogHeight;
                  })) != 0;
        })) {
      ADD_FAILURE() << "no file dialog";
      return false;
    }
    TypeKey(display, dialog, XK_Down);
    TypeKey(display, dialog, XK_Return);
    return true;
  }
  std::string Caption() { return host.Text(effGetProductString); }
  Window Alert() { return FindPluginAlert(display, Caption().c_str()); }
  // The alert that stands, drawn, checked for its text and icon, saved as a screenshot and closed with its close box.
  void ExpectAlert(const std::string& text, unsigned long iconColour, const std::string& screenshot) {
    Window alert = 0;
    ASSERT_TRUE(WaitFor([&] { return (alert = Alert()) != 0 && AlertIconHolds(display, alert, iconColour); }))
        << "no alert with the expected icon";
    // The text is drawn with the icon: a first picture may come before both.
    EXPECT_TRUE(WaitFor([&] { return AlertShowsText(display, alert, text, Caption()); }))
        << "the alert does not say: " << text;
    screenshots.push_back(SaveX11Screenshot(display, alert, screenshot));
    EXPECT_FALSE(screenshots.back().empty());
    CloseWindow(display, alert);
    EXPECT_TRUE(WaitFor([&] { return Alert() == 0; })) << "the alert stayed";
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  std::filesystem::path files;
  std::vector<std::string> screenshots;
  XErrorHandler previousHandler = nullptr;
};

// A load whose send is held at its second program bank ends by the user's Cancel or close box, or by the synthesizer
// going away, with the editor's window open or closed meanwhile by the host: the end is told on standard output at
// once, and in an alert at once or when the window opens again, then never again. Last, as it ends the simulated
// synthesizer, which it starts anew for what follows.
TEST_F(ProductLoadEndX11, ALoadEndedEarlyIsToldOnStandardOutputAndInTheEditorOpenOrReopened) {
  enum class EEnd { kCancelButton, kCloseBox, kSynthGone };
  struct Row {
    const char* name;
    EEnd end;
    bool windowClosed;
    const char* text;
    unsigned long icon;
  };
  const Row rows[] = {
      {"Cancel in the open editor", EEnd::kCancelButton, false, kCancelledText, kAlertCautionColour},
      {"close box after the window closed", EEnd::kCloseBox, true, kCancelledText, kAlertCautionColour},
      {"synthesizer gone after the window closed", EEnd::kSynthGone, true, kLinkLostText, kAlertStopColour},
  };
  std::uint8_t mark = 0x70;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(OpenConnectedEditor()) << "no connected editor";
    ASSERT_TRUE(WriteOtherSounds(++mark));
    const std::string shot = std::string("product_load_end_") + (row.end == EEnd::kCancelButton ? "cancel"
                                                                 : row.end == EEnd::kCloseBox   ? "close_box"
                                                                                                : "synth_gone");
    std::string said;
    bool alertWhileClosed = false;
    {
      CStdoutFollow out;
      CSecondBankHold hold(Sim());
      const bool held = StartLoad() && hold.WaitHeld();
      Window progress = 0;
      const bool shown = held && WaitFor([&] { return (progress = FindProgressWindow(display)) != 0; });
      if (shown && row.windowClosed) host.Dispatch(effEditClose);
      std::future<void> ending;
      if (shown && row.end == EEnd::kCancelButton) Click(display, progress, kCancelX, kCancelY);
      if (shown && row.end == EEnd::kCloseBox) CloseWindow(display, progress);
      // The server shuts its connections down at once, and then waits for the held delivery before it goes.
      if (shown && row.end == EEnd::kSynthGone)
        ending = std::async(std::launch::async, [] { ProductSimEnvironment::server.reset(); });
      const bool told = shown && WaitFor([&] { return out.Text().find("J7: Load") != std::string::npos; });
      hold.Release();
      if (ending.valid()) ending.get();
      if (row.end == EEnd::kSynthGone) {
        ProductSimEnvironment::server = std::make_unique<Z6200::sim::CSimSynthServer>(std::getenv("J7_MIDI_SOCKET"));
        Z6200::sim::FillSounds(Sim().Image());
      } else {
        Sim().OnRequest(nullptr);
      }
      said = out.Text();
      alertWhileClosed = row.windowClosed && Alert() != 0;
      ASSERT_TRUE(held) << "the load sent no second program bank";
      ASSERT_TRUE(shown) << "no progress window";
      EXPECT_TRUE(told) << "nothing on standard output";
    }
    EXPECT_NE(said.find(Line(row.text)), std::string::npos) << said;
    EXPECT_FALSE(alertWhileClosed) << "an alert without the editor";
    if (row.windowClosed) {
      ASSERT_TRUE(OpenEditorPainted()) << "the editor did not open again";
    }
    ExpectAlert(row.text, row.icon, shot + ".png");
    // Told once.
    host.Dispatch(effEditClose);
    ASSERT_TRUE(OpenEditorPainted());
    EXPECT_EQ(Alert(), 0u) << "told twice";
    host.Dispatch(effEditClose);
    host.Close();
  }
}

}  // namespace

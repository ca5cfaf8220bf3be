// The editor's own transfers, told by what ended them, on the shipped instrument in a real X server (the in-tree test
// host, the simulated synthesizer, XTest and sent input): Transmit All run from the Utility menu and cancelled in each
// way a user cancels is said to be cancelled, in a caution alert rather than a red stop one; its progress window is
// named and classed as the editor's alerts and kept above the host's window; a transfer cut by the synthesizer going
// away says what brings the synthesizer back; and over a project that waits to be sent it gives the synthesizer back
// what the project holds no data in. Each alert is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
// The Utility switch of the front panel, and where Transmit All sits in its menu: the seventh entry that can be
// chosen on every play page (Write..., Load..., Save..., Import..., the program-order patch, Receive All, Transmit
// All).
constexpr int kUtilityX = 127, kUtilityY = 51;
constexpr int kTransmitAllRow = 7;
// A point of the progress window's Cancel button, from its bottom-right corner.
constexpr int kCancelX = kProgressWindowWidth - 16 - 10, kCancelY = kProgressWindowHeight - 16 - 5;
// The alert's icon and its colours: stop, caution.
constexpr int kIconLeft = 16, kIconTop = 16, kIconSize = 32;
constexpr unsigned long kStopColour = 0xC83232, kCautionColour = 0xE0A020, kNoteColour = 0x3A78C8;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-transfer-words", ProductSimEnvironment::EDisplay::Kept));

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

// The pixels of a window's part, row by row; empty when it cannot be read (the window went).
std::vector<unsigned long> Pixels(Display* display, Window window, int x, int y, int w, int h) {
  std::vector<unsigned long> pixels;
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image =
      XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return pixels;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

// The editor's preferences for the instances opened next.
void SetSwitches(const std::vector<std::pair<const char*, int>>& switches) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  for (const auto& [name, value] : switches) preferences.WriteInteger(name, value);
  preferences.Synchronize();
  preferences.Close();
}

// The synthesizer's own drum kits, formant motions, songs and current sounds, named as none of the editor's initial
// records is, each song holding data.
void NameTheSynthesizersOwnRecords(Z6200::sim::CSimSynth& sim) {
  const auto name = [](std::uint8_t* record, const char* text) {
    std::memset(record, ' ', 24);
    std::memcpy(record, text, std::strlen(text));
  };
  sim.ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
    char text[25];
    for (int kit = 0; kit < Z6200::kDrumKitCount; ++kit) {
      std::snprintf(text, sizeof text, "Own kit %03d", kit);
      name(image.drumKits[kit], text);
    }
    for (int motion = 0; motion < Z6200::kFormantMotionCount; ++motion) {
      std::snprintf(text, sizeof text, "Own motion %02d", motion);
      name(image.formantMotions[motion], text);
    }
    for (int song = 0; song < Z6200::kSongCount; ++song) {
      std::snprintf(text, sizeof text, "Own song %03d", song);
      name(image.songs[song].timbreSet, text);
      image.songs[song].empty = 0;
      image.songs[song].currentTrack = 0;
    }
    std::memcpy(image.currentSongTimbre, image.songs[0].timbreSet, Z6200::kCombiSize);
    name(image.currentProgram.raw, "Own current program");
    name(image.currentCombi, "Own current combination");
  });
}

bool Holds(const std::vector<unsigned long>& pixels, unsigned long colour) {
  return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

class ProductTransferWordsX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    // Input is sent to the plug-in's windows, which may go at any moment (an alert answered, a menu closed): an
    // error for a window gone is no failure of the test.
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    // Connected: the receive-all has brought the synthesizer's names.
    ASSERT_TRUE(WaitFor([&] { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }));
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
  }
  void TearDown() override {
    if (!display) return;
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    host.Dispatch(effEditClose);
    host.Close();
    XSetErrorHandler(previousHandler);
  }

  std::string Caption() { return host.Text(effGetProductString); }
  Window Alert() { return FindPluginAlert(display, Caption().c_str()); }
  // The alert on screen once its text and buttons are drawn, else 0.
  Window DrawnAlert() {
    const Window alert = Alert();
    if (!alert) return 0;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, alert, &attributes)) return 0;
    const std::vector<unsigned long> pixels = Pixels(display, alert, 0, 0, attributes.width, attributes.height);
    int other = 0;
    for (unsigned long pixel : pixels) other += pixel != (pixels.empty() ? 0 : pixels[0]) ? 1 : 0;
    return other > 200 ? alert : 0;
  }
  // Utility > Transmit All, and OK to its question; true once the question has gone.
  bool StartTransmitAll() {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kTransmitAllRow, WaitFor)) return false;
    Window question = 0;
    if (!WaitFor([&] { return (question = DrawnAlert()) != 0; })) {
      ADD_FAILURE() << "no question";
      return false;
    }
    TypeKey(display, question, XK_Return, false);
    return WaitFor([&] { return Alert() != question; });
  }
  // The alert that ends the transfer: saved as a screenshot (named in the test's output at its end, after what
  // standard output was taken for), its icon's pixels read, closed with its close box.
  std::vector<unsigned long> TakeAlert(const std::string& screenshot) {
    Window alert = 0;
    if (!WaitFor([&] { return (alert = DrawnAlert()) != 0; })) {
      ADD_FAILURE() << "no alert";
      return {};
    }
    // The whole alert is on the screen once its icon is: a first picture may come before it.
    std::vector<unsigned long> icon;
    EXPECT_TRUE(WaitFor([&] {
      icon = Pixels(display, alert, kIconLeft, kIconTop, kIconSize, kIconSize);
      return Holds(icon, kStopColour) || Holds(icon, kCautionColour) || Holds(icon, kNoteColour);
    })) << "no icon";
    screenshots.push_back(SaveX11Screenshot(display, alert, screenshot));
    EXPECT_FALSE(screenshots.back().empty());
    CloseWindow(display, alert);
    EXPECT_TRUE(WaitFor([&] { return Alert() == 0; })) << "the alert stayed";
    return icon;
  }
  // Once a Transmit All that began after the synthesizer's request number before has ended: it asks the
  // synthesizer's mode and state as its window opens, and ends with the window. False when it never began.
  bool WaitTransmitAllEnded(std::size_t before) {
    const bool began = WaitFor([&] {
      const std::vector<Bytes> all = ProductSimEnvironment::Sim().Requests();
      for (std::size_t i = before; i < all.size(); ++i)
        if (all[i].size() > 4 && all[i][4] == Z6200::kFnModeAndStateReq) return true;
      return false;
    });
    // The host's calls no longer wait for the editor's transfer: its end is its progress window's going.
    if (began && WaitFor([&] { return FindProgressWindow(display) != 0; })) {
      EXPECT_TRUE(WaitFor([&] { return FindProgressWindow(display) == 0; })) << "Transmit All never ended";
    }
    host.Text(effGetProgramName);
    return began;
  }
  // The editor opens and tells what waits; each alert read is closed.
  // The editor opens and tells what it has to, one alert after the other (the next may come on a later idle, or once
  // a transfer of refused dumps has ended): each is waited for and closed.
  void OpenEditorAndCloseItsAlerts(int alerts) {
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
    for (int told = 0; told < alerts; ++told) {
      Window alert = 0;
      ASSERT_TRUE(WaitFor([&] { return (alert = DrawnAlert()) != 0; })) << "alert " << told + 1 << " of " << alerts;
      CloseWindow(display, alert);
      ASSERT_TRUE(WaitFor([&] { return Alert() != alert; }));
    }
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

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  std::vector<std::string> screenshots;
  XErrorHandler previousHandler = nullptr;
};

// The progress window is titled and classed as the editor's alerts, and both are transient for the host's window
// that holds the editor, so that a window manager keeps them above that window.
TEST_F(ProductTransferWordsX11, TheProgressWindowIsNamedAsTheAlertsAndKeptAboveTheHostsWindow) {
  const auto expectNamedAndOwned = [&](Window window, const char* what) {
    SCOPED_TRACE(what);
    char* name = nullptr;
    EXPECT_TRUE(XFetchName(display, window, &name));
    EXPECT_EQ(std::string(name ? name : ""), Caption()) << "titled otherwise than the alerts";
    if (name) XFree(name);
    XClassHint hint{};
    EXPECT_TRUE(XGetClassHint(display, window, &hint)) << "no WM_CLASS";
    EXPECT_EQ(std::string(hint.res_name ? hint.res_name : ""), Caption());
    EXPECT_EQ(std::string(hint.res_class ? hint.res_class : ""), Caption());
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    Window owner = 0;
    EXPECT_TRUE(XGetTransientForHint(display, window, &owner)) << "not transient for any window";
    EXPECT_EQ(owner, x11.window()) << "not transient for the host's window";
  };
  CMessageHold hold(ProductSimEnvironment::Sim(), IsDump);
  ASSERT_TRUE(StartTransmitAll());
  ASSERT_TRUE(hold.WaitHeld()) << "Transmit All sent nothing";
  Window progress = 0;
  ASSERT_TRUE(WaitFor([&] { return (progress = FindProgressWindow(display)) != 0; })) << "no progress window";
  // Read while the transfer waits; the window is then closed whatever they held, so that the transfer ends.
  expectNamedAndOwned(progress, "the progress window");
  CloseWindow(display, progress);
  ASSERT_TRUE(WaitFor([&] { return FindProgressWindow(display) == 0; }));
  hold.Release();
  Window alert = 0;
  ASSERT_TRUE(WaitFor([&] { return (alert = DrawnAlert()) != 0; })) << "no alert";
  expectNamedAndOwned(alert, "the alert that follows");
  TakeAlert("product_transmit_all_closed_alert.png");
}

// Every way a user cancels the transfer in its window ends it as cancelled: the alert says "Transmit All Cancelled"
// and what the synthesizer may hold, with the caution icon, not the stop icon of an error.
TEST_F(ProductTransferWordsX11, EveryWayOfCancellingTransmitAllIsToldAsACancel) {
  struct Row {
    const char* how;
    const char* screenshot;
    std::function<void(Window progress)> cancel;
  };
  const Row rows[] = {
      {"Cancel", "button", [&](Window progress) { Click(display, progress, kCancelX, kCancelY); }},
      {"close box", "close_box", [&](Window progress) { CloseWindow(display, progress); }},
      {"Escape", "escape", [&](Window progress) { TypeKey(display, progress, XK_Escape, false); }},
      {"Ctrl+Q", "ctrl_q", [&](Window progress) { TypeKey(display, progress, XK_q, true); }},
      {"Ctrl+Q over the editor", "ctrl_q_editor", [&](Window) { TypeKey(display, EditorWindow(), XK_q, true); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    std::string said;
    std::vector<unsigned long> icon;
    {
      CMessageHold hold(ProductSimEnvironment::Sim(), IsDump);
      testing::internal::CaptureStdout();
      const bool held = StartTransmitAll() && hold.WaitHeld();
      Window progress = 0;
      const bool shown = held && WaitFor([&] { return (progress = FindProgressWindow(display)) != 0; });
      if (shown) row.cancel(progress);
      const bool gone = shown && WaitFor([&] { return FindProgressWindow(display) == 0; });
      hold.Release();
      if (gone) icon = TakeAlert(std::string("product_transmit_all_cancelled_") + row.screenshot + ".png");
      said = testing::internal::GetCapturedStdout();
      ASSERT_TRUE(held) << "Transmit All sent nothing";
      ASSERT_TRUE(shown) << "no progress window";
      ASSERT_TRUE(gone) << "the cancel did not end the transfer";
    }
    EXPECT_NE(said.find("J7: Transmit All Cancelled The synthesizer may now hold part of the data:"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("Transmit All Error"), std::string::npos) << said;
    EXPECT_TRUE(Holds(icon, kCautionColour)) << "not a caution alert";
    EXPECT_FALSE(Holds(icon, kStopColour)) << "a stop alert for the user's own cancel";
  }
}

// The synthesizer goes away while Transmit All waits for its answer: the alert no longer offers Transmit All or
// Receive All, which cannot reach a synthesizer let go, but says what brings it back. Last: it ends the simulated
// synthesizer, which it starts anew for what follows.
TEST_F(ProductTransferWordsX11, ATransmitAllCutByTheSynthesizerLeavingSaysWhatBringsItBack) {
  // The synthesizer's delivery is held at the first dump, as a hold does; the hook is never taken off, since the
  // synthesizer goes with the server.
  struct Held {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = true, held = false, released = false;
  };
  auto state = std::make_shared<Held>();
  ProductSimEnvironment::Sim().OnRequest([state](const Bytes& m) {
    std::unique_lock lock(state->mutex);
    if (!state->armed || !IsDump(m)) return;
    state->armed = false;
    state->held = true;
    state->changed.notify_all();
    state->changed.wait_for(lock, std::chrono::minutes(2), [&] { return state->released; });
  });
  const auto release = [state] {
    std::lock_guard lock(state->mutex);
    state->released = true;
    state->changed.notify_all();
  };
  testing::internal::CaptureStdout();
  bool held = StartTransmitAll();
  if (held) {
    std::unique_lock lock(state->mutex);
    held = state->changed.wait_for(lock, std::chrono::minutes(2), [&] { return state->held; });
  }
  // The server shuts its connections down at once, and then waits for the held delivery before it goes.
  auto ending = std::async(std::launch::async, [] { ProductSimEnvironment::server.reset(); });
  // The transfer fails on the lost link and says so while the synthesizer is still held.
  const bool told = held && WaitFor([&] { return DrawnAlert() != 0; });
  release();
  ending.get();
  const std::vector<unsigned long> icon =
      told ? TakeAlert("product_transmit_all_link_lost_alert.png") : std::vector<unsigned long>{};
  const std::string said = testing::internal::GetCapturedStdout();
  ProductSimEnvironment::server = std::make_unique<Z6200::sim::CSimSynthServer>(std::getenv("J7_MIDI_SOCKET"));
  Z6200::sim::FillSounds(ProductSimEnvironment::Sim().Image());
  ASSERT_TRUE(held) << "Transmit All sent nothing";
  ASSERT_TRUE(told) << "no alert";
  EXPECT_NE(said.find("J7: Transmit All Error The synthesizer may now hold part of the data. The link to the "
                      "synthesizer was lost: it comes back when the project is saved and reopened."),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("brings the two together"), std::string::npos) << said;
  EXPECT_TRUE(Holds(icon, kStopColour)) << "not told as an error";
}

// A project saved under switches that select program bank I-A alone holds no other bank. Opened in an instance whose
// switches select combination bank I-C alone (received at its connection), it waits to be sent: its bank I-A differs
// from the synthesizer's. On the synthesizer's panel the user then changes a global setting and a combination of bank
// I-C, and another program on the port receives the global data and that bank, which the plug-in hears too: the
// project holds neither, so they are taken. The user runs Transmit All: the synthesizer gets the project's bank, and
// keeps its own global data and combination, and its own sounds in every bank the editor never received.
TEST_F(ProductTransferWordsX11, TransmitAllOverAWaitingProjectGivesTheSynthesizerBackWhatTheProjectHoldsNot) {
  Z6200::sim::CSimSynth& sim = ProductSimEnvironment::Sim();
  constexpr std::size_t kGlobalByte = 27000;
  constexpr std::size_t kPanByte = 27405;  // the global change that follows the dumps sets it
  constexpr int kPan = 70;
  constexpr char kCombiName[17] = "Changed on panel";
  // The environment's switches (ALL on) come back whatever happens.
  struct SSwitchesBack {
    ~SSwitchesBack() {
      SetSwitches({{"Filter.AllSw", 1},
                   {"Filter.ProgSw", 0},
                   {"Filter.ProgI-ASw", 0},
                   {"Filter.CombiSw", 0},
                   {"Filter.CombiI-CSw", 0}});
    }
  } switchesBack;
  host.Dispatch(effEditClose);
  host.Close();
  SetSwitches({{"Filter.AllSw", 0}, {"Filter.ProgSw", 1}, {"Filter.ProgI-ASw", 1}});
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  const std::vector<uint8_t> project = EditedChunk(host.GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
    for (Z6200::CHUNK_PROG& program : image.programs[0]) program.raw[100] = 0x66;
  });
  host.Close();
  // The next instance receives combination bank I-C when it connects, and no program bank.
  SetSwitches({{"Filter.ProgSw", 0}, {"Filter.ProgI-ASw", 0}, {"Filter.CombiSw", 1}, {"Filter.CombiI-CSw", 1}});
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  ASSERT_FALSE(project.empty());
  ASSERT_NE(sim.Image().programs[0][5].raw[100], 0x66);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RestoreToItsEnd(host, project), 1);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;

  const std::uint8_t global = static_cast<std::uint8_t>(sim.Image().global[kGlobalByte] ^ 0x0F);
  sim.ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
    image.global[kGlobalByte] = global;
    image.global[kPanByte] = kPan;
    std::memcpy(image.combis[2][7], kCombiName, 16);
  });
  ASSERT_TRUE(unasked::DealtWith(
      host, sim,
      [&] {
        Z6200::CHUNK_REMOTESYNTH& image = sim.Image();
        sim.Send(Z6200::sim::Dump(0, Z6200::kTypeGlobal, 0, 0, 0, 0x10, image.global, Z6200::kGlobalSize));
        sim.Send(Z6200::sim::Dump(0, Z6200::kTypeCombiBank, Z6200::WireCombiBank(2), 0, 0, 0, image.combis[2][0],
                                  sizeof image.combis[2]));
      },
      unasked::EChange::kGlobal, kPan))
      << "the plug-in never dealt with the dumps";

  // The editor opens and tells what waits (the banks left unsent).
  OpenEditorAndCloseItsAlerts(1);
  if (HasFatalFailure()) return;
  const std::size_t before = sim.Requests().size();
  ASSERT_TRUE(StartTransmitAll());
  ASSERT_TRUE(WaitTransmitAllEnded(before)) << "Transmit All never began";
  EXPECT_EQ(sim.Image().programs[0][5].raw[100], 0x66) << "the project's bank was not sent";
  EXPECT_EQ(sim.Image().global[kGlobalByte], global) << "the synthesizer's global data went back to the connection's";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sim.Image().combis[2][7]), 16), kCombiName)
      << "a bank no project holds went back to the connection's";
  // The banks the editor never received keep the synthesizer's sounds, not the editor's initial records.
  int initial = 0;
  sim.ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
    for (const auto& bank : image.programs)
      for (const Z6200::CHUNK_PROG& program : bank) initial += std::memcmp(program.raw, "Init", 4) == 0 ? 1 : 0;
    for (const auto& bank : image.combis)
      for (const auto& combination : bank) initial += std::memcmp(combination, "Init", 4) == 0 ? 1 : 0;
  });
  EXPECT_EQ(initial, 0) << "initial records sent over the synthesizer's sounds";
}

// A project saved under switches that select program bank I-A and the songs holds nothing else: its song 0 has a
// current track of its own, and so has its current song timbre set. The synthesizer holds data of its own in every
// bank, kit, formant motion and song. Opened with a newcomer's preferences (no switch on), the project waits; another
// program's receive-all is refused where the project holds data (its program bank, its songs with their control data,
// the current sounds) and taken elsewhere. The user runs Transmit All: the synthesizer then holds the project's bank,
// songs, current track and current song timbre set, and its own data everywhere else. No initial record of the
// editor's (a bank, a kit or a motion it never received, a current sound it never had) goes over the synthesizer's.
TEST_F(ProductTransferWordsX11, TransmitAllOverAWaitingProjectSendsNoInitialRecordsOverTheSynthesizersData) {
  using Z6200::CHUNK_REMOTESYNTH;
  Z6200::sim::CSimSynth& sim = ProductSimEnvironment::Sim();
  constexpr std::size_t kPanByte = 27405;  // the global change that follows the receive-all sets it
  constexpr int kPan = 71;
  struct SSwitchesBack {
    ~SSwitchesBack() {
      SetSwitches({{"Filter.AllSw", 1}, {"Filter.ProgSw", 0}, {"Filter.ProgI-ASw", 0}, {"Filter.MultiSw", 0}});
    }
  } switchesBack;
  host.Dispatch(effEditClose);
  host.Close();
  NameTheSynthesizersOwnRecords(sim);
  SetSwitches({{"Filter.AllSw", 0}, {"Filter.ProgSw", 1}, {"Filter.ProgI-ASw", 1}, {"Filter.MultiSw", 1}});
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  const std::vector<uint8_t> project = EditedChunk(host.GetChunk(false), [](CHUNK_REMOTESYNTH& image) {
    for (Z6200::CHUNK_PROG& program : image.programs[0]) program.raw[100] = 0x66;
    image.songs[4].timbreSet[100] = 0x67;
    image.songs[0].currentTrack = 2;
    for (std::size_t at : {200, 201, 202}) image.currentSongTimbre[at] = static_cast<std::uint8_t>(0x60 + at % 8);
  });
  host.Close();
  const std::unique_ptr<CHUNK_REMOTESYNTH> wanted = ImageOfChunk(project);
  ASSERT_NE(wanted, nullptr);
  ASSERT_EQ(wanted->songSelection.number, 0) << "the test reads song 0 as the current song";

  // What the synthesizer holds meanwhile, as its receive-all answers tell: song 0 on track 1, its current song
  // timbre set of its own.
  SetSwitches({{"Filter.ProgSw", 0}, {"Filter.ProgI-ASw", 0}, {"Filter.MultiSw", 0}});
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
    image.songs[0].currentTrack = 1;
    image.currentSongTimbre[201] = 0x11;
    image.global[kPanByte] = kPan;
  });
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  testing::internal::CaptureStdout();
  EXPECT_EQ(RestoreToItsEnd(host, project), 1);
  const bool dealtWith = unasked::WholeReceiveByAnotherProgram(host, sim, kPan);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
  ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
  auto own = std::make_unique<CHUNK_REMOTESYNTH>();
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *own = image; });

  // The editor tells what waits, then what it refused of the dumps.
  OpenEditorAndCloseItsAlerts(2);
  if (HasFatalFailure()) return;
  const std::size_t before = sim.Requests().size();
  ASSERT_TRUE(StartTransmitAll());
  ASSERT_TRUE(WaitTransmitAllEnded(before)) << "Transmit All never began";

  auto now = std::make_unique<CHUNK_REMOTESYNTH>();
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *now = image; });
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  EXPECT_TRUE(same(now->programs[0], wanted->programs[0])) << "the project's bank was not sent";
  for (int slot = 1; slot < Z6200::kImageProgBankCount; ++slot)
    EXPECT_TRUE(same(now->programs[slot], own->programs[slot])) << "program bank of slot " << slot;
  for (int bank = 0; bank < Z6200::kCombiBankCount; ++bank)
    EXPECT_TRUE(same(now->combis[bank], own->combis[bank])) << "combination bank " << bank;
  EXPECT_TRUE(same(now->drumKits, own->drumKits)) << "the drum kits";
  EXPECT_TRUE(same(now->formantMotions, own->formantMotions)) << "the formant motions";
  for (int song = 0; song < Z6200::kSongCount; ++song) {
    const std::uint8_t* sent = song == 0 ? wanted->currentSongTimbre : wanted->songs[song].timbreSet;
    EXPECT_EQ(std::memcmp(now->songs[song].timbreSet, sent, Z6200::kCombiSize), 0) << "song " << song;
  }
  EXPECT_EQ(now->songs[0].currentTrack, 2) << "song 0's control data is the synthesizer's";
  EXPECT_EQ(std::memcmp(now->currentProgram.raw, wanted->currentProgram.raw, Z6200::kProgSize), 0)
      << "the current program is not the project's";
  EXPECT_EQ(std::memcmp(now->currentCombi, own->currentCombi, Z6200::kCombiSize), 0)
      << "the project's initial current combination went over the synthesizer's";
  EXPECT_EQ(std::memcmp(now->currentSongTimbre, wanted->currentSongTimbre, Z6200::kCombiSize), 0)
      << "the current song timbre set is the synthesizer's";
  // Nothing of the editor's initial records reached the synthesizer's memory or its current sounds.
  std::size_t initial = 0;
  std::string first;
  const auto count = [&](const std::uint8_t* record, const char* prefix) {
    if (std::memcmp(record, prefix, std::strlen(prefix)) != 0) return;
    if (initial++ == 0) first = std::string(reinterpret_cast<const char*>(record), 24);
  };
  for (const auto& bank : now->programs)
    for (const Z6200::CHUNK_PROG& program : bank) count(program.raw, "Init");
  for (const auto& bank : now->combis)
    for (const auto& combination : bank) count(combination, "Init");
  for (const auto& kit : now->drumKits) count(kit, "Drumkit");
  for (const auto& motion : now->formantMotions) count(motion, "Formant Motion");
  for (const Z6200::CHUNK_SONG& song : now->songs) count(song.timbreSet, "NEW SONG");
  count(now->currentProgram.raw, "Init");
  count(now->currentCombi, "Init");
  EXPECT_EQ(initial, 0u) << "initial records on the synthesizer, the first named \"" << first << "\"";
}

// A project of program bank I-A waits (a newcomer's preferences). On the synthesizer's panel the user dumps program
// I-B 000, combination I-C 005, drum kit 4, formant motion 2 and song 3: the project holds none of them, so each is
// taken, into banks that hold the editor's initial records elsewhere. The user runs Transmit All: the project's bank
// goes whole, the records taken beside it each alone, and the synthesizer keeps every other record as it held it (no
// initial record of the editor's goes over its data).
TEST_F(ProductTransferWordsX11, TransmitAllOverAWaitingProjectSendsNothingOnlyTakenBesideIt) {
  using Z6200::CHUNK_REMOTESYNTH;
  Z6200::sim::CSimSynth& sim = ProductSimEnvironment::Sim();
  constexpr std::size_t kPanByte = 27405;  // the global change that follows the dumps sets it
  constexpr int kPan = 72;
  struct SSwitchesBack {
    ~SSwitchesBack() { SetSwitches({{"Filter.AllSw", 1}, {"Filter.ProgSw", 0}, {"Filter.ProgI-ASw", 0}}); }
  } switchesBack;
  host.Dispatch(effEditClose);
  host.Close();
  NameTheSynthesizersOwnRecords(sim);
  SetSwitches({{"Filter.AllSw", 0}, {"Filter.ProgSw", 1}, {"Filter.ProgI-ASw", 1}});
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  const std::vector<uint8_t> project = EditedChunk(host.GetChunk(false), [](CHUNK_REMOTESYNTH& image) {
    for (Z6200::CHUNK_PROG& program : image.programs[0]) program.raw[100] = 0x66;
  });
  host.Close();
  const std::unique_ptr<CHUNK_REMOTESYNTH> wanted = ImageOfChunk(project);
  ASSERT_NE(wanted, nullptr);

  SetSwitches({{"Filter.ProgSw", 0}, {"Filter.ProgI-ASw", 0}});
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) { image.global[kPanByte] = kPan; });
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  testing::internal::CaptureStdout();
  EXPECT_EQ(RestoreToItsEnd(host, project), 1);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
  constexpr int kKit = 4, kMotion = 2, kSong = 3;
  ASSERT_TRUE(unasked::DealtWith(
      host, sim,
      [&] {
        using namespace Z6200;
        CHUNK_REMOTESYNTH& image = sim.Image();
        sim.Send(sim::Dump(0, kTypeProg, WireProgBank(1), 0, 0, 0, image.programs[1][0].raw, kProgSize));
        sim.Send(sim::Dump(0, kTypeCombi, WireCombiBank(2), 0, 5, 0, image.combis[2][5], kCombiSize));
        std::uint8_t kitBank = 0, kitNumber = 0;
        WireKit(kKit, &kitBank, &kitNumber);
        sim.Send(sim::Dump(0, kTypeDrumkit, kitBank, 0, kitNumber, 0, image.drumKits[kKit], kDrumKitSize));
        sim.Send(sim::Dump(0, kTypeFormantMotion, 0, 0, kMotion, 0, image.formantMotions[kMotion], kFormantMotionSize));
        const std::uint8_t control[8] = {0, 0, 0, 0, 0x2E, 0xE0, 0, 0};
        sim.Send(sim::Dump(0, kTypeSongTimbre, 0, 0, kSong, 0x10, image.songs[kSong].timbreSet, kCombiSize));
        sim.Send(sim::Dump(0, kTypeSongControl, 0, 0, kSong, 0x10, control, sizeof control));
      },
      unasked::EChange::kGlobal, kPan))
      << "the plug-in never dealt with the dumps";
  auto own = std::make_unique<CHUNK_REMOTESYNTH>();
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *own = image; });

  // The editor opens and tells what waits.
  OpenEditorAndCloseItsAlerts(1);
  if (HasFatalFailure()) return;
  const std::size_t before = sim.Requests().size();
  ASSERT_TRUE(StartTransmitAll());
  ASSERT_TRUE(WaitTransmitAllEnded(before)) << "Transmit All never began";

  auto now = std::make_unique<CHUNK_REMOTESYNTH>();
  sim.ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *now = image; });
  EXPECT_EQ(std::memcmp(now->programs[0], wanted->programs[0], sizeof wanted->programs[0]), 0)
      << "the project's bank was not sent";
  // Every other record as the synthesizer held it: those taken came back as they were, the rest were not sent.
  std::size_t changed = 0;
  std::string first;
  const auto compare = [&](const std::uint8_t* record, const std::uint8_t* held, std::size_t size, const char* what,
                           int number) {
    if (std::memcmp(record, held, size) == 0) return;
    if (changed++ == 0)
      first = std::string(what) + " " + std::to_string(number) + " \"" +
              std::string(reinterpret_cast<const char*>(record), 24) + "\"";
  };
  for (int slot = 1; slot < Z6200::kImageProgBankCount; ++slot)
    for (int number = 0; number < Z6200::kSoundsPerBank; ++number)
      compare(now->programs[slot][number].raw, own->programs[slot][number].raw, Z6200::kProgSize, "program",
              slot * 1000 + number);
  for (int bank = 0; bank < Z6200::kCombiBankCount; ++bank)
    for (int number = 0; number < Z6200::kSoundsPerBank; ++number)
      compare(now->combis[bank][number], own->combis[bank][number], Z6200::kCombiSize, "combination",
              bank * 1000 + number);
  for (int kit = 0; kit < Z6200::kDrumKitCount; ++kit)
    compare(now->drumKits[kit], own->drumKits[kit], Z6200::kDrumKitSize, "drum kit", kit);
  for (int motion = 0; motion < Z6200::kFormantMotionCount; ++motion)
    compare(now->formantMotions[motion], own->formantMotions[motion], Z6200::kFormantMotionSize, "formant motion",
            motion);
  for (int song = 0; song < Z6200::kSongCount; ++song)
    compare(now->songs[song].timbreSet, own->songs[song].timbreSet, Z6200::kCombiSize, "song", song);
  compare(now->currentProgram.raw, own->currentProgram.raw, Z6200::kProgSize, "current program", 0);
  compare(now->currentCombi, own->currentCombi, Z6200::kCombiSize, "current combination", 0);
  EXPECT_EQ(changed, 0u) << "records of the synthesizer replaced, the first " << first;

  // The records taken and not changed since went nowhere: the synthesizer may have rewritten them meanwhile; no bank
  // of theirs went whole.
  std::vector<std::string> sent;
  const std::vector<Bytes> requests = sim.Requests();
  for (std::size_t i = before; i < requests.size(); ++i) {
    const Bytes& m = requests[i];
    if (!IsDump(m) || m.size() < 9) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", m[5], m[6], m[7], m[8]);
    sent.emplace_back(text);
  }
  const auto has = [&](std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number) {
    char text[24];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", type, bank, high, number);
    return std::find(sent.begin(), sent.end(), text) != sent.end();
  };
  std::uint8_t kitBank = 0, kitNumber = 0;
  Z6200::WireKit(kKit, &kitBank, &kitNumber);
  EXPECT_FALSE(has(Z6200::kTypeProg, Z6200::WireProgBank(1), 0, 0)) << "program I-B 000";
  EXPECT_FALSE(has(Z6200::kTypeCombi, Z6200::WireCombiBank(2), 0, 5)) << "combination I-C 005";
  EXPECT_FALSE(has(Z6200::kTypeDrumkit, kitBank, 0, kitNumber)) << "drum kit 4";
  EXPECT_FALSE(has(Z6200::kTypeFormantMotion, 0, 0, kMotion)) << "formant motion 2";
  EXPECT_FALSE(has(Z6200::kTypeSongTimbre, 0, 0, kSong)) << "song 3";
  for (const std::string& dump : sent) {
    const int type = std::stoi(dump.substr(0, 2), nullptr, 16);
    EXPECT_NE(type, Z6200::kTypeCombiBank) << dump;
    EXPECT_NE(type, Z6200::kTypeDrumkitBank) << dump;
  }
}
}  // namespace

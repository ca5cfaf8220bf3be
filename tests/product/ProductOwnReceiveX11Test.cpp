// The shipped instrument's editor on a real X server (the in-tree test host, the simulated synthesizer, XTest and sent
// input), over a host's project that waits to be sent (the Total Recall switches leave it unsent): what the
// synthesizer sends on its own is refused and told, also during the editor's own receive, which takes what it asked
// for and nothing more, and a refusal is told whatever it held, a current sound or a single record alone. Each alert is
// saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "model/Mode.h"
#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;
// The project's mark in byte 100 of every program, which the synthesizer's programs do not hold.
constexpr std::uint8_t kProjectMark = 0x4D;
constexpr char kProjectCombi[kNameSize + 1] = "Project's combi ";
constexpr char kPanelProgram[kNameSize + 1] = "Written on panel";
// The utility switch, and Receive All Combi in the combination Play page's menu: Write Combination..., Load...,
// Save..., Import..., the program order's conversion, Receive All, Transmit All, Receive All Combi.
constexpr int kUtilityX = 117, kUtilityY = 51;
constexpr int kReceiveAllCombiRow = 8;
// The same menu's last two, and the program Play page's: Receive Current Combi (Prog), Transmit Current Combi (Prog).
constexpr int kReceiveCurrentRow = 12, kTransmitCurrentRow = 13;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-own-receive", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }

bool IsCombiBankRequest(const Bytes& m) {
  return m.size() == 10 && m[4] == Z6200::kFnDumpReq && m[5] == Z6200::kTypeCombiBank;
}
bool IsCurrentCombiRequest(const Bytes& m) {
  return m.size() > 5 && m[4] == Z6200::kFnCurDumpReq && m[5] == Z6200::kTypeCombi;
}

// The editor's switch for the instances opened next.
void SetSwitch(const char* name, int value) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  preferences.WriteInteger(name, value);
  preferences.Synchronize();
  preferences.Close();
}

// What the synthesizer sends without the plug-in asking, as it comes: the answers to another program's receive-all
// (the global data, every program bank, the current program and the first drum-kit bank), or a program sent from
// the panel with its dump key.
void AnotherProgramsReceiveAll(Z6200::sim::CSimSynth& synth) {
  using namespace Z6200;
  CHUNK_REMOTESYNTH& image = synth.Image();
  synth.Send(sim::Dump(0, kTypeGlobal, 0, 0, 0, 0x10, image.global, kGlobalSize));
  for (int bank : {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23}) {
    const std::uint8_t type = bank == eBankIF ? kTypeTesselProgBank : kTypeProgBank;
    synth.Send(sim::Dump(0, type, WireProgBank(bank), 0, 0, 0, image.programs[ImageSlotOfBank(bank)][0].raw,
                         sizeof image.programs[0]));
  }
  synth.Send(sim::CurrentDump(0, kTypeProg, 0, image.currentProgram.raw, kProgSize));
  synth.Send(sim::Dump(0, kTypeDrumkitBank, WireKitBank(0), 0, 0, 0, image.drumKits[0], 32 * kDrumKitSize));
}

void ProgramIB000FromThePanel(Z6200::sim::CSimSynth& synth) {
  using namespace Z6200;
  const CHUNK_PROG& program = synth.Image().programs[ImageSlotOfBank(eBankIA + 1)][0];
  synth.Send(sim::Dump(0, kTypeProg, WireProgBank(eBankIA + 1), 0, 0, 0, program.raw, kProgSize));
}

class ProductOwnReceiveX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    // The project: the synthesizer's data, received with every switch on, with a mark of its own in every program and
    // a combination of its own, which the synthesizer does not hold.
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
    project = EditedChunk(host.GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
      for (auto& bank : image.programs)
        for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = kProjectMark;
      image.currentProgram.raw[100] = kProjectMark;
      image.currentCombi[100] = kProjectMark;
      image.drumKits[5][100] = kProjectMark;
      image.combis[0][0][100] = kProjectMark;
      std::memcpy(image.combis[0][5], kProjectCombi, kNameSize);
    });
    ASSERT_FALSE(project.empty());
    host.Close();
    std::memcpy(kept, Sim().Image().programs[1][0].raw, kNameSize);
    // A newcomer's switches (none on): the restored project waits, unsent.
    SetSwitch("Filter.AllSw", 0);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
  }
  void TearDown() override {
    if (!display) return;
    for (const std::string& path : screenshots) std::cout << "screenshot: " << path << std::endl;
    host.Dispatch(effEditClose);
    host.Close();
    Sim().ChangeSilently(
        [&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.programs[1][0].raw, kept, kNameSize); });
    SetSwitch("Filter.AllSw", 1);
  }

  Window AlertWindow() { return FindPluginAlert(display, host.Text(effGetProductString).c_str()); }
  Window ProgressWindow() { return FindProgressWindow(display); }
  // The editor's alert once drawn, saved as a screenshot and closed with its close box; false when none came.
  bool ExpectAlert(const std::string& screenshot) {
    Window alert = 0;
    if (!WaitFor([&] { return (alert = AlertWindow()) != 0; })) return false;
    screenshots.push_back(SaveX11Screenshot(display, alert, screenshot));
    CloseWindow(display, alert);
    return WaitFor([&] { return AlertWindow() == 0; });
  }
  // The host restores the project, which waits: the editor says so in an alert, closed then.
  void RestoreWaitingProject() {
    EXPECT_EQ(host.SetChunk(project, false), 1);
    EXPECT_TRUE(ExpectAlert("product_own_receive_project_waits_alert.png")) << "the wait was not told";
  }
  // Utility > Receive All Combi (or the entry of the row), and OK to its question, which warns of the waiting project.
  bool ReceiveAllCombiChosen(int row = kReceiveAllCombiRow) {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, row, WaitFor)) return false;
    Window question = 0;
    if (!WaitFor([&] { return (question = AlertWindow()) != 0; })) {
      ADD_FAILURE() << "no question";
      return false;
    }
    TypeKey(display, question, XK_Return);
    return true;
  }
  // The project's data in the image, as the host saves it next.
  std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> Saved() { return ImageOfChunk(host.GetChunk(false)); }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  std::vector<uint8_t> project;
  char kept[kNameSize] = {};
  std::vector<std::string> screenshots;
};

// Over the waiting project the user receives all combinations (Utility > Receive All Combi, and OK to the question
// that warns of the project). While the editor's receive runs, the synthesizer sends what it did not ask for: the
// answers to another program's receive-all, or a program written on the panel and sent with its dump key. The receive
// takes the combination banks it asked for (the project's own combination gives way to the synthesizer's), and
// nothing else: the next save keeps the project's programs and current program, and the receive's end words, one line
// and one alert, tell what it took (the global data too, which the project does not hold) and what was refused.
TEST_F(ProductOwnReceiveX11, TheEditorsOwnReceiveTakesOnlyWhatItAskedFor) {
  const struct {
    const char* what;
    void (*send)(Z6200::sim::CSimSynth&);
    const char* named;  // in the line that tells the refusal
    const char* screenshot;
    const char* ended;  // the receive's end words
  } cases[] = {
      {"another program's receive-all", AnotherProgramsReceiveAll, "(all programs, drum kits and the current program)",
       "product_own_receive_refused_receive_all_alert.png",
       "J7: Receive All Combi done. Taken: all combinations, global data and the current combination. Not taken, "
       "sent meanwhile: all programs, drum kits and the current program (the restored project waits to be sent)."},
      {"a program from the panel", ProgramIB000FromThePanel, "(program I-B 000)",
       "product_own_receive_refused_panel_alert.png",
       "J7: Receive All Combi done. Taken: all combinations and the current combination. Not taken, sent meanwhile: "
       "program I-B 000 (the restored project waits to be sent)."},
  };
  Sim().ChangeSilently(
      [](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.programs[1][0].raw, kPanelProgram, kNameSize); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreWaitingProject();
    std::string said;
    {
      CStdoutFollow out;
      const std::size_t before = Sim().Requests().size();
      {
        // The editor's first request waits for its answer while the synthesizer sends the rest.
        CMessageHold hold(Sim(), IsCombiBankRequest);
        ASSERT_TRUE(ReceiveAllCombiChosen());
        ASSERT_TRUE(hold.WaitHeld()) << "no combination bank was asked for";
        c.send(Sim());
      }
      // The receive ends with the current combination, asked for once every bank came.
      ASSERT_TRUE(WaitFor([&] {
        const std::vector<Bytes> all = Sim().Requests();
        for (std::size_t i = before; i < all.size(); ++i)
          if (IsCurrentCombiRequest(all[i])) return ProgressWindow() == 0;
        return false;
      })) << "the receive did not end";
      // The refusal is told as the dump comes, the receive's end words once it has ended.
      EXPECT_TRUE(WaitFor([&] {
        const std::string text = out.Text();
        return text.find("was not taken") != std::string::npos && text.find(c.ended) != std::string::npos;
      })) << "the refusal or the end was not told";
      said = out.Text();
    }
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_NE(said.find(c.ended), std::string::npos) << said;
    EXPECT_TRUE(ExpectAlert(c.screenshot)) << "the editor did not tell the refusal";
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(NameOf(saved->combis[0][5]), NameOf(Sim().Image().combis[0][5])) << "the combinations were not received";
    int marked = 0;
    for (const auto& bank : saved->programs)
      for (const Z6200::CHUNK_PROG& program : bank) marked += program.raw[100] == kProjectMark ? 1 : 0;
    EXPECT_EQ(marked, Z6200::kImageProgBankCount * Z6200::kSoundsPerBank) << "programs the receive did not ask for";
    EXPECT_EQ(saved->currentProgram.raw[100], kProjectMark) << "the current program was taken";
    EXPECT_NE(NameOf(saved->programs[1][0].raw), kPanelProgram) << "the panel's program was taken";
  }
}

// Over the waiting project the synthesizer sends one record alone: the current combination, a drum kit. Neither is
// taken, and each is told by what it held, on standard output and in the open editor's alert.
TEST_F(ProductOwnReceiveX11, ALoneRecordRefusedIsToldByWhatItHeld) {
  using namespace Z6200;
  const struct {
    const char* what;
    Bytes dump;
    const char* named;
    const char* screenshot;
  } cases[] = {
      {"the current combination", sim::CurrentDump(0, kTypeCombi, 0, Sim().Image().currentCombi, kCombiSize),
       "(the current combination) was not taken", "product_current_combination_refused_alert.png"},
      {"drum kit 005", sim::Dump(0, kTypeDrumkit, WireKitBank(0), 0, 5, 0, Sim().Image().drumKits[5], kDrumKitSize),
       "(drum kit 005) was not taken", "product_drum_kit_refused_alert.png"},
  };
  RestoreWaitingProject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string said;
    {
      CStdoutFollow out;
      Sim().Send(c.dump);
      EXPECT_TRUE(WaitFor([&] { return out.Text().find("was not taken") != std::string::npos; }))
          << "the refusal was not told";
      said = out.Text();
    }
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_TRUE(ExpectAlert(c.screenshot)) << "the editor did not tell the refusal";
  }
  auto saved = Saved();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentCombi[100], kProjectMark) << "the current combination was taken";
  EXPECT_EQ(saved->drumKits[5][100], kProjectMark) << "the drum kit was taken";
}

// Over the waiting project the synthesizer sends records the project holds as they are, a program and the current
// combination, and then a drum kit the project holds otherwise: only the kit is refused, and the line and the alert
// that tell it name the kit alone; the others, no conflict, are told nowhere.
TEST_F(ProductOwnReceiveX11, ARecordTheWaitingProjectHoldsAsSentIsToldNowhere) {
  using namespace Z6200;
  RestoreWaitingProject();
  auto held = Saved();
  ASSERT_NE(held, nullptr);
  std::string said;
  {
    CStdoutFollow out;
    Sim().Send(sim::Dump(0, kTypeProg, WireProgBank(eBankIA + 1), 0, 0, 0, held->programs[1][0].raw, kProgSize));
    Sim().Send(sim::CurrentDump(0, kTypeCombi, 0, held->currentCombi, kCombiSize));
    Sim().Send(sim::Dump(0, kTypeDrumkit, WireKitBank(0), 0, 5, 0, Sim().Image().drumKits[5], kDrumKitSize));
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("was not taken") != std::string::npos; }))
        << "the refusal was not told";
    said = out.Text();
  }
  EXPECT_NE(said.find("(drum kit 005) was not taken"), std::string::npos) << said;
  EXPECT_TRUE(ExpectAlert("product_same_record_not_told_alert.png")) << "the editor did not tell the refusal";
  auto saved = Saved();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->drumKits[5][100], kProjectMark) << "the drum kit was taken";
  EXPECT_EQ(std::memcmp(saved->programs[1][0].raw, held->programs[1][0].raw, kProgSize), 0);
}

// Over the waiting project the user receives or transmits the current combination or program alone (Utility > Receive
// Current Combi, Transmit Current Combi, and the same for programs in program mode). While the editor's transfer
// waits for the synthesizer, the synthesizer's panel dumps record 005 of the same bank I-A. The transfer asked for
// I-A 000 alone: the panel's record is not taken (the next save keeps the project's), the command ends without error,
// and its end words, one line and one alert, say what it took and what it did not.
TEST_F(ProductOwnReceiveX11, AOneRecordTransferTakesOnlyItsRecordAndItsEndSaysWhatCameMeanwhile) {
  using namespace Z6200;
  const auto isRecordRequest = [](std::uint8_t type) {
    return [type](const Bytes& m) { return m.size() == 10 && m[4] == kFnDumpReq && m[5] == type; };
  };
  const auto isCurrentDump = [](std::uint8_t type) {
    return [type](const Bytes& m) { return m.size() > 6 && m[4] == kFnCurDump && m[5] == type; };
  };
  const struct {
    const char* command;
    int row;
    bool programs;
    std::function<bool(const Bytes&)> held;
    const char* taken;  // the end words' list of what was taken; null: nothing
  } cases[] = {
      {"Receive Current Combi", kReceiveCurrentRow, false, isRecordRequest(kTypeCombi),
       "Taken: combination I-A 000 and the current combination."},
      {"Transmit Current Combi", kTransmitCurrentRow, false, isCurrentDump(kTypeCombi), nullptr},
      {"Receive Current Prog", kReceiveCurrentRow, true, isRecordRequest(kTypeProg),
       "Taken: program I-A 000 and the current program."},
      {"Transmit Current Prog", kTransmitCurrentRow, true, isCurrentDump(kTypeProg), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The programs' commands are in program mode, where the project leaves the editor.
    const std::vector<std::uint8_t> waiting =
        c.programs ? EditedChunk(project, [](CHUNK_REMOTESYNTH& image) { image.mode = eModeProgPlay; }) : project;
    EXPECT_EQ(host.SetChunk(waiting, false), 1);
    ASSERT_TRUE(ExpectAlert("product_own_record_project_waits_alert.png")) << "the wait was not told";
    std::string said;
    {
      CStdoutFollow out;
      {
        CMessageHold hold(Sim(), c.held);
        ASSERT_TRUE(ReceiveAllCombiChosen(c.row));
        ASSERT_TRUE(hold.WaitHeld()) << "the transfer did not reach the synthesizer";
        const CHUNK_REMOTESYNTH& theirs = Sim().Image();
        Sim().Send(c.programs
                       ? sim::Dump(0, kTypeProg, WireProgBank(eBankIA), 0, 5, 0, theirs.programs[0][5].raw, kProgSize)
                       : sim::Dump(0, kTypeCombi, WireCombiBank(0), 0, 5, 0, theirs.combis[0][5], kCombiSize));
      }
      const std::string end = std::string("J7: ") + c.command + " done.";
      EXPECT_TRUE(WaitFor([&] { return out.Text().find(end) != std::string::npos; })) << "the end was not told";
      said = out.Text();
    }
    const std::string record = c.programs ? "program I-A 005" : "combination I-A 005";
    EXPECT_NE(said.find("(" + record + ") was not taken"), std::string::npos) << said;
    EXPECT_NE(said.find("Not taken, sent meanwhile: " + record + " (the restored project waits to be sent)"),
              std::string::npos)
        << said;
    if (c.taken != nullptr) {
      EXPECT_NE(said.find(c.taken), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("Error"), std::string::npos) << said;
    EXPECT_TRUE(ExpectAlert(std::string("product_own_record_") + (c.programs ? "program" : "combination") +
                            (c.taken ? "_receive" : "_transmit") + "_end_alert.png"))
        << "the end words were not shown";
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    if (c.programs) {
      EXPECT_EQ(saved->programs[0][5].raw[100], kProjectMark) << "the panel's program was taken";
      if (c.taken) {
        EXPECT_NE(saved->programs[0][0].raw[100], kProjectMark) << "the program asked for was not taken";
      }
    } else {
      EXPECT_EQ(NameOf(saved->combis[0][5]), kProjectCombi) << "the panel's combination was taken";
      if (c.taken) {
        EXPECT_NE(saved->combis[0][0][100], kProjectMark) << "the combination asked for was not taken";
      }
    }
  }
}

}  // namespace

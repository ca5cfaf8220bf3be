// The host's calls while the plug-in's thread is held by a transfer, on the shipped instrument in a real X server (the
// in-tree test host, the simulated synthesizer, XTest and sent input), the editor open: the editor's Transmit All and
// Load... whose first dump the synthesizer holds unanswered. Meanwhile the host, on another of its threads, reads its
// program, a program's name and a parameter's name and text, saves, restores a project and saves again: every call
// returns while the transfer still stands, the reads with what the instance held, the save after the
// restore with the host's own bytes. Once the transfer has ended, the restore is done: the
// synthesizer gets the project, and the host's save gives it back byte for byte.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <algorithm>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "files/PersistParams.h"
#include "remote/link/SysExWire.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/RestoreEnd.h"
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
constexpr std::size_t kNameSize = 16;
// The utility switch, and in the combination Play page's menu the rows of Load..., Receive All and Transmit All.
constexpr int kUtilityX = 117, kUtilityY = 51;
constexpr int kLoadRow = 2, kReceiveAllRow = 6, kTransmitAllRow = 7;
// Further rows of that menu: Write Combination..., Import..., the program order's conversion.
constexpr int kWriteRow = 1, kImportRow = 4, kConversionRow = 5;
// The write dialog's OK switch: a point of it, and its left edge.
constexpr int kOkX = 184, kOkY = 509, kOkLeft = 145;
// The file dialogs' size; Load's is titled Open.
constexpr int kFileDialogWidth = 560, kFileDialogHeight = 420;
// The Sequencer (MULTI) and GLOBAL mode switches, the Browse switch, the drum-kit tab (the seventh) of the Global
// strip; on its page the Utility menu's Rename Drum Kit... row, and the rename dialog's name field.
constexpr int kSeqSwitchX = 127, kSeqSwitchY = 27;
constexpr int kGlobalSwitchX = 83, kGlobalSwitchY = 54;
constexpr int kBrowseX = 29, kBrowseY = 51;
constexpr int kDrumKitTabX = 522, kTabY = 106;
constexpr int kRenameRow = 2;
constexpr int kNameFieldX = 120, kNameFieldY = 186;
// In the sound browser's list (three columns down the page, column by column), song S001: the second row of the
// first column.
constexpr int kSecondItemX = 329, kSecondItemY = 157;
// The page below the mode strip.
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;

// The synthesizer of maker "VELD": its requests wait minutes for an answer, so that the holds below outlast every
// time-out of the transfers.
Z6200::sim::CSimSynth::Setup MakersSetup() {
  Z6200::sim::CSimSynth::Setup setup;
  setup.maker = "VELD";
  return setup;
}

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-held-calls", ProductSimEnvironment::EDisplay::Kept, MakersSetup()));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }

// A name without the spaces or zero bytes that pad it.
std::string Trimmed(const std::uint8_t* record) {
  std::string text(reinterpret_cast<const char*>(record), Z6200::kNameSize);
  text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
  return text;
}

class ProductHeldCallsX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    // The connection keeps the mode it finds: a case whose close cut its restore short leaves the program mode.
    Sim().ChangeMode(0);
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Connected(); }));
    project = host.GetChunk(false);
    ASSERT_FALSE(project.empty());
  }
  void TearDown() override {
    if (!display) return;
    Sim().OnRequest(nullptr);
    Sim().SetSilent(false);
    host.Dispatch(effEditClose);
    host.Close();
    XSetErrorHandler(previousHandler);
  }

  bool Connected() { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }
  bool OpenEditor() {
    if (host.Dispatch(effEditOpen, 0, 0, x11.Handle()) != 1) return false;
    return WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; });
  }
  // The project with combination I-A 005 renamed.
  std::vector<uint8_t> Renamed(const char* name) {
    return EditedChunk(project,
                       [name](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[0][5], name, kNameSize); });
  }
  bool CallWhileHeld(const std::vector<uint8_t>& restore, SHeldHostCalls& calls) {
    return ::CallWhileHeld(host, restore, calls, WaitFor, release);
  }
  // The restore given meanwhile is done once the transfer has ended: the synthesizer holds the
  // project's combination, no transfer stands, and the host's save is its project byte for byte.
  void ExpectRestoredAfter(const std::vector<uint8_t>& restore, const char* name) {
    EXPECT_TRUE(WaitFor([&] { return NameOf(Sim().Image().combis[0][5]) == name && !FindProgressWindow(display); }))
        << "the restore never reached the synthesizer";
    EXPECT_TRUE(host.GetChunk(false) == restore) << "the host's save is not the project it restored";
  }
  // The project, edited, saved as the only file of a folder of its own, where Load...'s dialog opens.
  bool FileToLoad(const char* folder, const char* name, const std::function<void(Z6200::CHUNK_REMOTESYNTH&)>& edit) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    auto image = ImageOfChunk(project);
    if (!runtime || !image) return false;
    const std::filesystem::path files = std::filesystem::path(runtime) / folder;
    std::filesystem::remove_all(files);
    std::filesystem::create_directories(files);
    setenv("HOME", files.c_str(), 1);
    edit(*image);
    Z6200::PERSISTPARAMS params{};
    params.type = Z6200::kFTypeAllData;
    params.pChunk = image.get();
    return Z6200::PersistSaveStream((files / name).c_str(), 0, &params, Z6200::ePCMSET(1));
  }
  Window Alert() { return FindPluginAlert(display, host.Text(effGetProductString).c_str()); }
  Window FileDialog() {
    return FindTitledTopLevel(display, "Open", [](int width, int height) {
      return width == kFileDialogWidth && height == kFileDialogHeight;
    });
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  std::vector<uint8_t> project;
  std::function<void()> release = [] {};
  XErrorHandler previousHandler = nullptr;
};

// Transmit All, its first dump held: the reads answer as before the transfer, the save with the image as it began.
TEST_F(ProductHeldCallsX11, TheHostsCallsDuringTransmitAllReturnAndItsRestoreIsDoneAfter) {
  ASSERT_TRUE(OpenEditor());
  const SHostReads before = ReadHost(host);
  const std::vector<uint8_t> restore = Renamed("Restored on send");
  ASSERT_FALSE(restore.empty());
  SHeldHostCalls calls;
  bool returned = false;
  {
    CMessageHold hold(Sim(), IsDump);
    release = [&] { hold.Release(); };
    ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kTransmitAllRow, WaitFor));
    Window question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = Alert()) != 0; })) << "no question";
    TypeKey(display, question, XK_Return);
    ASSERT_TRUE(hold.WaitHeld()) << "the transfer never reached the synthesizer";
    returned = CallWhileHeld(restore, calls);
    EXPECT_TRUE(returned) << "the host's calls waited for the transfer";
    release = [] {};
  }
  if (!returned) return;
  EXPECT_EQ(calls.reads, before);
  EXPECT_TRUE(calls.saved == project) << "a save other than the image's as the transfer began";
  EXPECT_EQ(calls.restored, 1);
  EXPECT_TRUE(calls.savedAfterRestore == restore) << "the save after the restore is not what the host gave";
  ExpectRestoredAfter(restore, "Restored on send");
}

// A host that reopens a project selects its program, then restores it (as Ardour does), or only restores it, during
// Transmit All: both are kept, and the host reads back the program the project selects, with that program's name,
// while the transfer still stands, and the same once the restore has run.
TEST_F(ProductHeldCallsX11, AKeptRestoreReadsAsTheProgramItLeavesBeforeAndAfterItRuns) {
  ASSERT_TRUE(OpenEditor());
  const struct {
    const char* name;
    std::uint8_t selects;
    intptr_t programBefore;  // selected by the host before the restore; -1: none
  } rows[] = {{"Selected by host", 9, 3}, {"Selected alone  ", 12, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    project = host.GetChunk(false);
    ASSERT_NE(host.Dispatch(effGetProgram), row.selects);
    const std::vector<uint8_t> restore = EditedChunk(project, [&row](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[0][5], row.name, kNameSize);
      image.combiSelection.number = row.selects;
    });
    ASSERT_FALSE(restore.empty());
    intptr_t program = -1, restored = -1;
    std::string name;
    bool returned = false;
    {
      CMessageHold hold(Sim(), IsDump);
      ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kTransmitAllRow, WaitFor));
      Window question = 0;
      ASSERT_TRUE(WaitFor([&] { return (question = Alert()) != 0; })) << "no question";
      TypeKey(display, question, XK_Return);
      ASSERT_TRUE(hold.WaitHeld()) << "the transfer never reached the synthesizer";
      auto made = std::async(std::launch::async, [&] {
        if (row.programBefore >= 0) host.Dispatch(effSetProgram, 0, row.programBefore);
        restored = host.SetChunk(restore, false);
        program = host.Dispatch(effGetProgram);
        name = host.Text(effGetProgramName);
      });
      returned = WaitFor([&] { return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
      // Asserted while the transfer still stands: its first dump is held until here.
      EXPECT_TRUE(returned) << "the host's calls waited for the transfer";
      // Released, the transfer goes on to its end (the simulated synthesizer answers; the link's own time-outs bound
      // it otherwise), and calls it held return then at the latest.
      hold.Release();
      // The calls' thread reads this test's locals: on a hang it is waited for all the same, after the failure.
      EXPECT_EQ(made.wait_for(std::chrono::minutes(5)), std::future_status::ready) << "the transfer never ended";
      made.wait();
    }
    if (!returned) return;
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(program, intptr_t{row.selects}) << "the program from before the kept restore";
    ExpectRestoredAfter(restore, row.name);
    EXPECT_EQ(host.Dispatch(effGetProgram), program);
    EXPECT_EQ(host.Text(effGetProgramName), name);
  }
}

// Load... of a file of other sounds, its send's first dump held: the calls return; the file's sounds reach the
// synthesizer first, then the host's project.
TEST_F(ProductHeldCallsX11, TheHostsCallsDuringALoadReturnAndItsRestoreIsDoneAfter) {
  ASSERT_TRUE(FileToLoad("held-calls-files", "Other sounds.J7all", [](Z6200::CHUNK_REMOTESYNTH& image) {
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = 0x4C;
  }));
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> restore = Renamed("Restored on load");
  ASSERT_FALSE(restore.empty());
  SHeldHostCalls calls;
  bool returned = false;
  {
    CMessageHold hold(Sim(), IsDump);
    release = [&] { hold.Release(); };
    ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kLoadRow, WaitFor));
    Window dialog = 0;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FileDialog()) != 0; })) << "no file dialog";
    TypeKey(display, dialog, XK_Down);
    TypeKey(display, dialog, XK_Return);
    ASSERT_TRUE(hold.WaitHeld()) << "the load sent nothing";
    returned = CallWhileHeld(restore, calls);
    EXPECT_TRUE(returned) << "the host's calls waited for the load";
    release = [] {};
  }
  if (!returned) return;
  EXPECT_GE(calls.reads.program, 0);
  EXPECT_LT(calls.reads.program, 128);
  EXPECT_FALSE(calls.reads.indexedName.empty());
  EXPECT_FALSE(calls.saved.empty());
  EXPECT_EQ(calls.restored, 1);
  EXPECT_TRUE(calls.savedAfterRestore == restore) << "the save after the restore is not what the host gave";
  ExpectRestoredAfter(restore, "Restored on load");
}

// What stands, with no transfer, while the host calls: Transmit All's question, or Load...'s file dialog; and how it
// ends: its Cancel (the close box), the editor's window closed, or the instance closed (also below, last, as a host
// quits).
enum class EStanding { kTransmitQuestion, kLoadDialog };
enum class EEnd { kCancel, kEditClose, kClose };
struct SStandingCase {
  const char* name;
  EStanding standing;
  EEnd end;
};
void PrintTo(const SStandingCase& c, std::ostream* os) { *os << c.name; }

const SStandingCase kStandingCases[] = {
    {"TransmitQuestionCancel", EStanding::kTransmitQuestion, EEnd::kCancel},
    {"TransmitQuestionEditClose", EStanding::kTransmitQuestion, EEnd::kEditClose},
    {"TransmitQuestionClose", EStanding::kTransmitQuestion, EEnd::kClose},
    {"LoadDialogCancel", EStanding::kLoadDialog, EEnd::kCancel},
    {"LoadDialogEditClose", EStanding::kLoadDialog, EEnd::kEditClose},
    {"LoadDialogClose", EStanding::kLoadDialog, EEnd::kClose},
};

class ProductHeldCallsStandingX11 : public ProductHeldCallsX11, public ::testing::WithParamInterface<SStandingCase> {
protected:
  Window Standing() { return GetParam().standing == EStanding::kTransmitQuestion ? Alert() : FileDialog(); }
};

// The reads answer as before it, the save with the project, the restore is kept: the synthesizer and the editor hold
// what they held until it ends. Its Cancel, or the editor's window closed, lets the restore be done; the instance's
// close drops it.
TEST_P(ProductHeldCallsStandingX11, TheHostsCallsReturnWhileItStandsAndItsRestoreIsDoneAfterItOrNever) {
  const SStandingCase& c = GetParam();
  if (c.standing == EStanding::kLoadDialog) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    setenv("HOME", runtime, 1);
  }
  ASSERT_TRUE(OpenEditor());
  const SHostReads before = ReadHost(host);
  const std::string kept = NameOf(Sim().Image().combis[0][5]);
  // A name of its own for each case: the synthesizer keeps what an earlier one restored.
  static char mark = 'A';
  const std::string name = std::string("Restored under ") + mark++;
  const std::vector<uint8_t> restore = Renamed(name.c_str());
  ASSERT_FALSE(restore.empty());
  ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY,
                               c.standing == EStanding::kTransmitQuestion ? kTransmitAllRow : kLoadRow, WaitFor));
  Window standing = 0;
  ASSERT_TRUE(WaitFor([&] { return (standing = Standing()) != 0; })) << "nothing stood";
  SHeldHostCalls calls;
  release = [&] { CloseWindow(display, standing); };
  const bool returned = CallWhileHeld(restore, calls);
  release = [] {};
  ASSERT_TRUE(returned) << "the host's calls waited for the question";
  EXPECT_NE(Standing(), 0u) << "the calls returned only once it had ended";
  EXPECT_EQ(calls.reads, before);
  EXPECT_TRUE(calls.saved == project) << "a save other than the project's";
  EXPECT_EQ(calls.restored, 1);
  EXPECT_TRUE(calls.savedAfterRestore == restore) << "the save after the restore is not what the host gave";
  EXPECT_EQ(NameOf(Sim().Image().combis[0][5]), kept) << "the restore ran under it";
  // The editor's record of the combination the restore renames.
  EXPECT_EQ(host.Text(effGetProgramNameIndexed, 5), before.indexedName) << "the restore ran under it";
  switch (c.end) {
    case EEnd::kCancel: CloseWindow(display, standing); break;
    case EEnd::kEditClose: host.Dispatch(effEditClose); break;
    case EEnd::kClose:
      host.Close();
      // The instance and its thread are gone: whatever it had kept never runs.
      EXPECT_EQ(NameOf(Sim().Image().combis[0][5]), kept) << "the kept restore ran on the close";
      EXPECT_TRUE(WaitFor([&] { return Standing() == 0; })) << "it outlived the instance";
      return;
  }
  EXPECT_TRUE(WaitFor([&] { return Standing() == 0; })) << "it did not end";
  ExpectRestoredAfter(restore, name.c_str());
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductHeldCallsStandingX11, ::testing::ValuesIn(kStandingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the synthesizer's combination I-A 005 was named, in its order, whenever a request asked for its bank, and each
// time the instance told the host its state had changed. Unhooked when it goes.
class CSynthNamesSeen {
public:
  explicit CSynthNamesSeen(CVstTestHost& host) : m_host(host) {
    Sim().OnRequest([this](const Bytes& m) {
      const std::string name = NameOf(Sim().Image().combis[0][5]);
      std::lock_guard guard(m_lock);
      if (m_names.empty() || m_names.back() != name) m_names.push_back(name);
      if (m.size() > 5 && m[4] == Z6200::kFnDumpReq && m[5] == Z6200::kTypeCombiBank) m_asked.push_back(name);
      if (m.size() > 5 && m[4] == Z6200::kFnWriteReq) m_written.push_back(name);
      // A receive ends with the current sound, asked for once every bank came.
      if (m.size() > 5 && m[4] == Z6200::kFnCurDumpReq && !m_asked.empty()) m_currentAsked = true;
    });
    // On the plug-in's thread: the name as the last message left it.
    host.SetCallHook([this](int32_t opcode) {
      if (opcode != audioMasterUpdateDisplay) return;
      std::lock_guard guard(m_lock);
      m_told.push_back(m_names.empty() ? std::string() : m_names.back());
    });
  }
  ~CSynthNamesSeen() {
    Sim().OnRequest(nullptr);
    m_host.SetCallHook(nullptr);
  }
  CSynthNamesSeen(const CSynthNamesSeen&) = delete;
  CSynthNamesSeen& operator=(const CSynthNamesSeen&) = delete;

  std::vector<std::string> Names() { return Locked(m_names); }
  std::vector<std::string> Asked() { return Locked(m_asked); }
  std::vector<std::string> Told() { return Locked(m_told); }
  // The name at each write request: what the synthesizer held when it came.
  std::vector<std::string> Written() { return Locked(m_written); }
  bool CurrentAskedAfterBanks() {
    std::lock_guard guard(m_lock);
    return m_currentAsked;
  }
  // Whether name came after first among the names it took.
  bool Followed(const std::string& first, const std::string& name) {
    const std::vector<std::string> names = Names();
    const auto at = std::find(names.begin(), names.end(), first);
    return at != names.end() && std::find(at, names.end(), name) != names.end();
  }

private:
  std::vector<std::string> Locked(const std::vector<std::string>& list) {
    std::lock_guard guard(m_lock);
    return list;
  }

  CVstTestHost& m_host;
  std::mutex m_lock;
  std::vector<std::string> m_names, m_asked, m_told, m_written;
  bool m_currentAsked = false;
};

// The host restores its project while a question or Load...'s file dialog stands (it returns, the restore kept),
// then the user confirms: the restore, given first, is done first, and what the user confirmed after it acts on what
// it left: the loaded file, or what the synthesizer sends then, is what the synthesizer and the instance end up
// holding. The host hears of the change and its next save gives it, not its restore.
enum class EConfirmed { kLoadFile, kReceiveAll };
struct SConfirmedCase {
  const char* name;
  EConfirmed confirmed;
};
void PrintTo(const SConfirmedCase& c, std::ostream* os) { *os << c.name; }

const SConfirmedCase kConfirmedCases[] = {
    {"LoadDialogOpen", EConfirmed::kLoadFile},
    {"ReceiveAllQuestionOK", EConfirmed::kReceiveAll},
};

class ProductHeldCallsConfirmedX11 : public ProductHeldCallsX11,
                                     public ::testing::WithParamInterface<SConfirmedCase> {};

TEST_P(ProductHeldCallsConfirmedX11, ARestoreKeptWhileItStandsIsDoneBeforeWhatTheUserConfirms) {
  const bool load = GetParam().confirmed == EConfirmed::kLoadFile;
  // A name of its own for each case: the synthesizer keeps what an earlier one restored.
  const std::string restoredName = load ? "Restored b4 open" : "Restored b4 recv";
  constexpr char kLoaded[kNameSize + 1] = "Loaded from file";
  // What the instance ends up holding: the file, or the synthesizer's data, which the restore sent it.
  const std::string expected = load ? kLoaded : restoredName;
  if (load) {
    ASSERT_TRUE(FileToLoad("held-calls-opened", "Opened.J7all", [&](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[0][5], kLoaded, kNameSize);
    }));
  }
  ASSERT_NE(NameOf(Sim().Image().combis[0][5]), restoredName);
  CSynthNamesSeen seen(host);
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> restore = Renamed(restoredName.c_str());
  ASSERT_FALSE(restore.empty());
  ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, load ? kLoadRow : kReceiveAllRow, WaitFor));
  Window standing = 0;
  ASSERT_TRUE(WaitFor([&] { return (standing = load ? FileDialog() : Alert()) != 0; })) << "nothing stood";
  auto restored = std::async(std::launch::async, [&] { return host.SetChunk(restore, false); });
  const bool returned =
      WaitFor([&] { return restored.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!returned) CloseWindow(display, standing);
  ASSERT_TRUE(returned) << "the restore waited for the user";
  ASSERT_EQ(restored.get(), 1);
  ASSERT_EQ(load ? FileDialog() : Alert(), standing) << "the restore returned only once it had ended";
  const std::string shot =
      load ? SaveX11Screenshot(display, standing, "product_held_calls_restore_under_load_dialog.png", kFileDialogWidth,
                               kFileDialogHeight)
           : SaveX11Screenshot(display, standing, "product_held_calls_restore_under_receive_all.png");
  EXPECT_FALSE(shot.empty()) << "no screenshot";
  EXPECT_NE(NameOf(Sim().Image().combis[0][5]), restoredName) << "the restore ran under it";
  const std::size_t toldBefore = seen.Told().size();
  // The file opened, or the question's OK.
  if (load) TypeKey(display, standing, XK_Down);
  TypeKey(display, standing, XK_Return);
  const auto toldOf = [&] {
    const std::vector<std::string> told = seen.Told();
    return told.size() > toldBefore && told.back() == expected;
  };
  // The load tells the host once it has ended: the file is not the host's restore.
  const auto ended = [&] {
    if ((load ? FileDialog() : Alert()) != 0 || FindProgressWindow(display)) return false;
    return NameOf(Sim().Image().combis[0][5]) == expected && (load ? toldOf() : seen.CurrentAskedAfterBanks());
  };
  const auto joined = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) text += "[" + item + "]";
    return text;
  };
  ASSERT_TRUE(WaitFor(ended)) << "it never ended with the synthesizer holding " << expected
                              << " and the host told; names " << joined(seen.Names()) << ", told "
                              << joined(seen.Told()) << " (" << toldBefore << " before)";
  const std::vector<uint8_t> chunk = host.GetChunk(false);
  // What differs from the host's restore, the host hears of.
  if (chunk != restore) {
    EXPECT_TRUE(WaitFor(toldOf)) << "the host was not told";
  }
  const auto saved = ImageOfChunk(chunk);
  ASSERT_NE(saved, nullptr) << "no state saved after it";
  EXPECT_EQ(NameOf(saved->combis[0][5]), expected) << "the host's next save is not what the user confirmed";
  // The instance's record of the combination, whose name runs on past what was renamed.
  EXPECT_EQ(host.Text(effGetProgramNameIndexed, 5).rfind(expected, 0), 0u) << "the instance does not hold it";
  EXPECT_EQ(NameOf(Sim().Image().combis[0][5]), expected) << "the kept restore came after";
  if (load) {
    EXPECT_TRUE(seen.Followed(restoredName, kLoaded)) << "the file did not follow the restore on the synthesizer";
  } else {
    // Every bank the receive asked for, the synthesizer held the restore in.
    const std::vector<std::string> asked = seen.Asked();
    EXPECT_FALSE(asked.empty()) << "no bank asked for";
    for (const std::string& name : asked) EXPECT_EQ(name, restoredName) << "asked before the restore was done";
  }
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductHeldCallsConfirmedX11, ::testing::ValuesIn(kConfirmedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host restores its project while a question or dialog whose answer changes the synthesizer's memory stands (the
// restore returns, kept); the user then confirms: the conversion of the program order ("You can't undo this
// operation"), the write dialog's "Are you sure?", Import...'s file dialog, the sound browser's "Create New Song?"
// for an empty song, the rename dialog's OK for the first drum kit. The
// restore, given first, reaches the synthesizer first; the change the user confirmed is made on what it left, so
// both are on the synthesizer in the end; and the host's next save agrees with the synthesizer.
enum class EChange { kConversion, kWrite, kImport, kNewSong, kRename };
struct SChangeCase {
  const char* name;
  EChange change;
};
void PrintTo(const SChangeCase& c, std::ostream* os) { *os << c.name; }

const SChangeCase kChangeCases[] = {
    {"ConversionQuestionOK", EChange::kConversion}, {"WriteQuestionOK", EChange::kWrite},
    {"ImportDialogOpen", EChange::kImport},         {"NewSongQuestionOK", EChange::kNewSong},
    {"RenameDialogOK", EChange::kRename},
};

class ProductHeldCallsChangeX11 : public ProductHeldCallsX11, public ::testing::WithParamInterface<SChangeCase> {
protected:
  // The write or rename dialog, opened from the menu's row: it stands once its OK switch's left edge shows over its
  // dark background.
  bool OpenNameDialog(int row) {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, row, WaitFor)) return false;
    return WaitFor([&] {
      const std::vector<unsigned long> row = X11WindowPixels(display, x11.window(), kOkLeft - 10, kOkY, 16, 1);
      return row.size() == 16 && row[0] != row[15] && row[1] == row[0];
    });
  }
  Window ImportDialog() {
    return FindTitledTopLevel(display, "Import", [](int width, int height) {
      return width == kFileDialogWidth && height == kFileDialogHeight;
    });
  }
  std::vector<unsigned long> Page() {
    return X11WindowPixels(display, x11.window(), kPageX, kPageY, kPageWidth, kPageHeight);
  }
  // "Create New Song?", captioned with the song's place.
  Window NewSongQuestion() { return FindPluginAlert(display, "S001"); }
  // Clicks and waits for the page to change; a host call after it runs once the editor has drawn it.
  bool ClickChangingPage(int x, int y) {
    const std::vector<unsigned long> before = Page();
    Click(display, x11.window(), x, y);
    if (!WaitFor([&] { return Page() != before; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
  // The Sequencer mode's sound browser, song S001 (empty) picked in it, and its OK: the question stands.
  bool AskNewSong() {
    if (!ClickChangingPage(kSeqSwitchX, kSeqSwitchY) || !ClickChangingPage(kBrowseX, kBrowseY)) return false;
    SaveX11Screenshot(display, x11.window(), "product_held_calls_new_song_browser.png");
    if (!ClickChangingPage(kSecondItemX, kSecondItemY)) return false;
    Click(display, x11.window(), kOkX, kOkY);
    return true;
  }
  // Rename Drum Kit... from the Global drum-kit page, the name typed into its field (Return ends the edit).
  bool TypeKitName(const std::string& name) {
    if (!ClickChangingPage(kGlobalSwitchX, kGlobalSwitchY) || !ClickChangingPage(kDrumKitTabX, kTabY)) return false;
    if (!OpenNameDialog(kRenameRow)) return false;
    // A double click starts the edit.
    Click(display, x11.window(), kNameFieldX, kNameFieldY);
    Click(display, x11.window(), kNameFieldX, kNameFieldY);
    host.Text(effGetProgramName);
    const std::vector<unsigned long> clicked = Page();
    TypeText(display, name + "\n");
    if (!WaitFor([&] { return Page() != clicked; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
};

TEST_P(ProductHeldCallsChangeX11, ARestoreKeptUnderItReachesTheSynthesizerBeforeTheChangeTheUserConfirms) {
  const EChange change = GetParam().change;
  // A name of its own for each case: the synthesizer keeps what an earlier one restored.
  static char mark = 'A';
  const std::string restoredName = std::string("Restore first  ") + mark++;
  constexpr char kImported[kNameSize + 1] = "Imported file   ";
  constexpr char kKitName[] = "Renamed Kit";
  constexpr int kNewSong = 1;
  if (change == EChange::kImport) {
    // The editor's own all data, under the name Import... lists first: it takes a file by what it holds.
    ASSERT_TRUE(FileToLoad("held-calls-imported", "Imported.PCG", [&](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[0][5], kImported, kNameSize);
    }));
  }
  if (change == EChange::kNewSong) {
    // The synthesizer has every song: the host's project, restored now, has none at S001.
    const std::vector<uint8_t> emptied = EditedChunk(project, [](Z6200::CHUNK_REMOTESYNTH& image) {
      image.songs[kNewSong].empty = 1;
      std::memset(image.songs[kNewSong].timbreSet, ' ', kNameSize);
    });
    ASSERT_EQ(RestoreToItsEnd(host, emptied), 1);
  }
  // The write stores the current combination where it is: not the one the restore renames.
  ASSERT_NE(host.Dispatch(effGetProgram), 5);
  project = host.GetChunk(false);
  const auto before = ImageOfChunk(project);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(NameOf(Sim().Image().combis[0][5]), restoredName);
  if (change == EChange::kNewSong) {
    ASSERT_NE(NameOf(Sim().Image().songs[kNewSong].timbreSet).rfind("NEW SONG", 0), 0u);
  }
  if (change == EChange::kRename) {
    ASSERT_NE(Trimmed(Sim().Image().drumKits[0]), kKitName);
  }
  CSynthNamesSeen seen(host);
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> restore = Renamed(restoredName.c_str());
  ASSERT_FALSE(restore.empty());
  Window standing = 0;
  // What stands: the question, the file dialog, or nothing of its own (the rename dialog lies over the editor).
  const auto standingNow = [&] {
    switch (change) {
      case EChange::kImport: return ImportDialog();
      case EChange::kNewSong: return NewSongQuestion();
      case EChange::kRename: return Window(0);
      default: return Alert();
    }
  };
  switch (change) {
    case EChange::kConversion:
      ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kConversionRow, WaitFor));
      ASSERT_TRUE(WaitFor([&] { return (standing = Alert()) != 0; })) << "no question";
      break;
    case EChange::kWrite:
      ASSERT_TRUE(OpenNameDialog(kWriteRow)) << "no write dialog";
      Click(display, x11.window(), kOkX, kOkY);
      ASSERT_TRUE(WaitFor([&] { return (standing = Alert()) != 0; })) << "no question";
      break;
    case EChange::kImport:
      ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kImportRow, WaitFor));
      ASSERT_TRUE(WaitFor([&] { return (standing = ImportDialog()) != 0; })) << "no file dialog";
      break;
    case EChange::kNewSong:
      ASSERT_TRUE(AskNewSong()) << "no sound browser";
      ASSERT_TRUE(WaitFor([&] { return (standing = NewSongQuestion()) != 0; })) << "no question";
      break;
    case EChange::kRename: ASSERT_TRUE(TypeKitName(kKitName)) << "no rename dialog, or nothing typed"; break;
  }
  auto restored = std::async(std::launch::async, [&] { return host.SetChunk(restore, false); });
  const bool returned =
      WaitFor([&] { return restored.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!returned && standing != 0) CloseWindow(display, standing);
  ASSERT_TRUE(returned) << "the restore waited for the user";
  ASSERT_EQ(restored.get(), 1);
  ASSERT_EQ(standingNow(), standing) << "the restore returned only once it had ended";
  std::string shot;
  switch (change) {
    case EChange::kImport:
      shot = SaveX11Screenshot(display, standing, "product_held_calls_restore_under_import_dialog.png",
                               kFileDialogWidth, kFileDialogHeight);
      break;
    case EChange::kRename:
      shot = SaveX11Screenshot(display, x11.window(), "product_held_calls_restore_under_rename_dialog.png");
      break;
    default:
      shot = SaveX11Screenshot(display, standing,
                               std::string("product_held_calls_restore_under_") + GetParam().name + ".png");
  }
  EXPECT_FALSE(shot.empty()) << "no screenshot";
  EXPECT_NE(NameOf(Sim().Image().combis[0][5]), restoredName) << "the restore ran under it";
  // The file opened, the question's OK, or the rename dialog's.
  if (change == EChange::kRename) {
    Click(display, x11.window(), kOkX, kOkY);
  } else {
    if (change == EChange::kImport) TypeKey(display, standing, XK_Down);
    TypeKey(display, standing, XK_Return);
  }
  const std::string expected = change == EChange::kImport ? kImported : restoredName;
  // The conversion changed the first bank's combinations on the synthesizer beyond the one the restore renamed.
  const auto converted = [&] {
    for (int n = 0; n < Z6200::kSoundsPerBank; ++n)
      if (n != 5 && std::memcmp(Sim().Image().combis[0][n], before->combis[0][n], Z6200::kCombiSize) != 0) return true;
    return false;
  };
  // The new song, or the renamed kit, on the synthesizer.
  const auto newSong = [&] { return NameOf(Sim().Image().songs[kNewSong].timbreSet).rfind("NEW SONG", 0) == 0; };
  const auto renamed = [&] { return Trimmed(Sim().Image().drumKits[0]) == kKitName; };
  const auto ended = [&] {
    if (Alert() != 0 || ImportDialog() != 0 || NewSongQuestion() != 0 || FindProgressWindow(display)) return false;
    if (NameOf(Sim().Image().combis[0][5]) != expected) return false;
    switch (change) {
      case EChange::kConversion: return converted();
      case EChange::kWrite: return !seen.Written().empty();
      case EChange::kImport: return seen.Followed(restoredName, kImported);
      case EChange::kNewSong: return newSong();
      case EChange::kRename: return renamed();
    }
    return false;
  };
  const auto joined = [](const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& item : list) text += "[" + item + "]";
    return text;
  };
  EXPECT_TRUE(WaitFor(ended)) << "it never ended with the restore and the change both on the synthesizer; names "
                              << joined(seen.Names()) << ", at the write " << joined(seen.Written());
  if (change == EChange::kWrite) {
    // The write came once the restore was on the synthesizer.
    EXPECT_EQ(seen.Written(), std::vector<std::string>{restoredName}) << "the write came before the restore";
  }
  if (change == EChange::kConversion) {
    EXPECT_TRUE(converted()) << "the conversion is not on the synthesizer";
  }
  // The restore, had it come after, would have taken them from the synthesizer again.
  if (change == EChange::kNewSong) {
    EXPECT_TRUE(newSong()) << "the new song is not on the synthesizer";
  }
  if (change == EChange::kRename) {
    EXPECT_TRUE(renamed()) << "the kit's new name is not on the synthesizer";
  }
  // The host's next save holds what the synthesizer holds, once what the change stores in the instance is there: a
  // write's record is taken when its answer has come, which the synthesizer's image shows sooner.
  std::string savedName;
  std::vector<std::string> differing;
  const auto agrees = [&] {
    const auto saved = ImageOfChunk(host.GetChunk(false));
    if (!saved) return false;
    savedName = NameOf(saved->combis[0][5]);
    differing.clear();
    // The synthesizer marks no song empty: the song the save has, it holds.
    if (!saved->songs[kNewSong].empty &&
        std::memcmp(saved->songs[kNewSong].timbreSet, Sim().Image().songs[kNewSong].timbreSet, Z6200::kCombiSize) != 0)
      differing.push_back("song " + std::to_string(kNewSong));
    if (change == EChange::kNewSong && saved->songs[kNewSong].empty) differing.push_back("the new song");
    if (std::memcmp(saved->drumKits[0], Sim().Image().drumKits[0], Z6200::kNameSize) != 0)
      differing.push_back("the first kit's name");
    for (int bank = 0; bank < Z6200::kCombiBankCount; ++bank)
      for (int n = 0; n < Z6200::kSoundsPerBank; ++n)
        if (std::memcmp(saved->combis[bank][n], Sim().Image().combis[bank][n], Z6200::kCombiSize) != 0)
          differing.push_back(std::to_string(bank) + "-" + std::to_string(n));
    return differing.empty();
  };
  EXPECT_TRUE(WaitFor(agrees)) << "the save's records other than the synthesizer's: " << joined(differing);
  EXPECT_EQ(savedName, expected);
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductHeldCallsChangeX11, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// As a host quits: the editor's window closed while a question or Load...'s dialog stands with a restore kept under
// it, then the instance while that restore, let go, sends. Its end says that the close cut it short, not that the link
// was lost. Run last: the synthesizer keeps what the restore had sent when the close came.
class ProductHeldCallsQuitX11 : public ProductHeldCallsStandingX11 {};

TEST_P(ProductHeldCallsQuitX11, ARestoreCutShortByTheCloseSaysSoAndNotThatTheLinkWasLost) {
  if (GetParam().standing == EStanding::kLoadDialog) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    setenv("HOME", runtime, 1);
  }
  ASSERT_TRUE(OpenEditor());
  // A name of its own for each case: the synthesizer keeps what an earlier one sent.
  static char mark = 'A';
  const std::string name = std::string("Cut by close ") + mark++;
  const std::vector<uint8_t> restore = Renamed(name.c_str());
  ASSERT_FALSE(restore.empty());
  ASSERT_TRUE(ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY,
                               GetParam().standing == EStanding::kTransmitQuestion ? kTransmitAllRow : kLoadRow,
                               WaitFor));
  Window standing = 0;
  ASSERT_TRUE(WaitFor([&] { return (standing = Standing()) != 0; })) << "nothing stood";
  auto restored = std::async(std::launch::async, [&] { return host.SetChunk(restore, false); });
  const bool returned =
      WaitFor([&] { return restored.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if (!returned) CloseWindow(display, standing);
  ASSERT_TRUE(returned) << "the restore waited for the user";
  ASSERT_EQ(restored.get(), 1);
  CStdoutFollow said;
  {
    CMessageHold hold(Sim(), IsDump);
    host.Dispatch(effEditClose);
    ASSERT_TRUE(hold.WaitHeld()) << "the kept restore sent nothing once the window closed";
    host.Close();
  }
  const std::string text = said.Text();
  EXPECT_NE(text.find("J7: The restored project was not sent to the synthesizer, which may hold part of it or none: "
                      "the plug-in was closed while sending it."),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("link was lost"), std::string::npos) << text;
  // The host may never have saved its session since it restored the project (a preset loaded): the words claim only
  // what it saved.
  EXPECT_NE(text.find("sending it. The host's session holds the project as the host last saved it."), std::string::npos)
      << text;
  EXPECT_EQ(text.find("reopening it sends it"), std::string::npos) << text;
  EXPECT_TRUE(WaitFor([&] { return Standing() == 0; })) << "it outlived the instance";
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductHeldCallsQuitX11,
                         ::testing::Values(SStandingCase{"TransmitQuestion", EStanding::kTransmitQuestion,
                                                         EEnd::kClose},
                                           SStandingCase{"LoadDialog", EStanding::kLoadDialog, EEnd::kClose}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

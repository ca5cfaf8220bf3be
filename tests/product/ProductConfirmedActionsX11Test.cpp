// What the user confirms runs on what the user confirmed, on the shipped instrument in a real X server (the in-tree
// test host, the simulated synthesizer, XTest and sent input), the editor open. The host restores a project saved in
// another mode while "Are you sure?" of Write Program or Write Combination, or "Create New Song?", stands: the restore
// is kept, and runs at the answer, before the action. The write then stores the sound the user was writing, under the
// typed name, as the kind of record its dialog named, and the new song is made in the sequencer; the editor, the
// synthesizer and the host's next save agree on the mode and the current sound afterwards. The save a host takes when
// last told of the write, inside the notice or on its own thread right after it, holds the written record, its name's
// bytes (the padding too) as the final state holds them.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/Mode.h"
#include "model/RemoteImage.h"
#include "remote/synth/RemoteSynthTypes.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/X11AlertText.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Pointer.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimServer.h"

namespace {

constexpr unsigned long kHostBackground = 0x202020;
// The PROG and Sequencer (MULTI) mode switches, the Utility switch and, in its menu on the Play pages, the row of
// Write Program... or Write Combination...; the write dialog's name field, and its OK switch (a point, its left edge).
constexpr int kProgSwitchX = 83, kProgSwitchY = 27;
constexpr int kSeqSwitchX = 127, kSeqSwitchY = 27;
constexpr int kUtilityX = 117, kUtilityY = 51;
constexpr int kWriteRow = 1;
constexpr int kNameFieldX = 110, kNameFieldY = 332;
constexpr int kOkX = 184, kOkY = 509, kOkLeft = 145;
// The Browse switch, and in the sound browser's list song S001 (the second row of the first column).
constexpr int kBrowseX = 29, kBrowseY = 51;
constexpr int kSecondItemX = 329, kSecondItemY = 157;
// The page below the mode strip.
constexpr int kPageX = 8, kPageY = 124, kPageWidth = 798, kPageHeight = 300;
// A byte of a program's or combination's parameters, past its name.
constexpr int kMarkByte = 100;
constexpr int kNewSong = 1;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-confirmed-actions", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

// A name's bytes, padding and all.
std::string NameBytes(const std::uint8_t* record) {
  return std::string(reinterpret_cast<const char*>(record), Z6200::kNameSize);
}

// A name without the spaces or zero bytes that pad it.
std::string Trimmed(const std::uint8_t* record) {
  std::string text = NameBytes(record);
  text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
  return text;
}

// A name's bytes as text: a zero byte shows as "\0".
std::string Shown(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return "'" + shown + "'";
}

// A program's or a combination's record in an image: the stored one at a slot, or the current one.
struct SSoundKind {
  bool program;
  int mode;  // its Play mode: 2 program, 0 combination
  Z6200::SOUNDINDEX Selected(const Z6200::CHUNK_REMOTESYNTH& image) const {
    const Z6200::CURRENTSEL& at = program ? image.progSelection : image.combiSelection;
    return {at.bank, at.number};
  }
  std::uint8_t* Stored(Z6200::CHUNK_REMOTESYNTH& image, Z6200::SOUNDINDEX at) const {
    if (!program) return image.combis[at.bank][at.number];
    const int slot = Z6200::ImageSlotOfBank(at.bank);
    return slot >= 0 ? image.programs[slot][at.number].raw : nullptr;
  }
  std::uint8_t* Current(Z6200::CHUNK_REMOTESYNTH& image) const {
    return program ? image.currentProgram.raw : image.currentCombi;
  }
  std::size_t Size() const { return program ? sizeof(Z6200::CHUNK_PROG::raw) : Z6200::kCombiSize; }
};
constexpr SSoundKind kPrograms{true, 2}, kCombinations{false, 0};

// A host that saves when told (audioMasterUpdateDisplay): inside the notice, on the plug-in's thread, or on a thread
// of its own right after it, while the plug-in's thread goes on. A host keeps its last save: whether the last one
// taken so held the record at the slot named so, and that name's bytes. Unhooked when it goes.
class CSavesWhenTold {
public:
  enum class EWhere { kInsideTheNotice, kOnItsOwnThread };
  CSavesWhenTold(CVstTestHost& host, EWhere where, SSoundKind kind, Z6200::SOUNDINDEX slot, std::string name)
      : m_host(host), m_kind(kind), m_slot(slot), m_name(std::move(name)) {
    if (where == EWhere::kOnItsOwnThread) m_saver = std::thread([this] { SaveWhenTold(); });
    host.SetCallHook([this, where](int32_t opcode) {
      if (opcode != audioMasterUpdateDisplay) return;
      {
        std::lock_guard guard(m_lock);
        ++m_told;
      }
      if (where == EWhere::kInsideTheNotice)
        Save();
      else
        m_wake.notify_all();
    });
  }
  ~CSavesWhenTold() {
    m_host.SetCallHook(nullptr);
    {
      std::lock_guard guard(m_lock);
      m_ending = true;
    }
    m_wake.notify_all();
    if (m_saver.joinable()) m_saver.join();
  }
  CSavesWhenTold(const CSavesWhenTold&) = delete;
  CSavesWhenTold& operator=(const CSavesWhenTold&) = delete;
  // Once the host has saved at every notice so far.
  bool LastHeld() {
    std::lock_guard guard(m_lock);
    return m_told > 0 && m_saved == m_told && m_lastHeld;
  }
  int Told() {
    std::lock_guard guard(m_lock);
    return m_told;
  }
  std::string LastName() {
    std::lock_guard guard(m_lock);
    return m_lastName;
  }

private:
  void Save() {
    std::unique_lock lock(m_lock);
    const int told = m_told;
    lock.unlock();
    const auto saved = ImageOfChunk(m_host.GetChunk(false));
    const std::uint8_t* record = saved ? m_kind.Stored(*saved, m_slot) : nullptr;
    lock.lock();
    m_saved = told;
    m_lastHeld = record && Trimmed(record) == m_name;
    m_lastName = record ? NameBytes(record) : std::string();
  }
  void SaveWhenTold() {
    std::unique_lock lock(m_lock);
    for (;;) {
      m_wake.wait(lock, [&] { return m_ending || m_saved != m_told; });
      if (m_ending) return;
      lock.unlock();
      Save();
      lock.lock();
    }
  }

  CVstTestHost& m_host;
  const SSoundKind m_kind;
  const Z6200::SOUNDINDEX m_slot;
  const std::string m_name;
  std::mutex m_lock;
  std::condition_variable m_wake;
  int m_told = 0;
  int m_saved = 0;  // the notices the last save came after
  bool m_lastHeld = false;
  std::string m_lastName;
  bool m_ending = false;
  std::thread m_saver;
};

class ProductConfirmedActionsX11 : public ::testing::Test {
protected:
  void SetUp() override {
    display = x11.display();
    if (!display) GTEST_SKIP() << "no X display";
    previousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) GTEST_SKIP() << "no XTest";
    x11.Map(814, 600, kHostBackground);
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    // The connection keeps the mode it finds, and the selections: a case before may have left others, which the
    // connection in the combination mode does not learn of the other modes.
    Sim().ChangeMode(0);
    Sim().ChangeSilently([](Z6200::CHUNK_REMOTESYNTH& image) {
      image.progSelection.bank = image.progSelection.number = 0;
      image.combiSelection.bank = image.combiSelection.number = 0;
      image.currentProgram = image.programs[0][0];
      std::memcpy(image.currentCombi, image.combis[0][0], Z6200::kCombiSize);
    });
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(AwaitConnectionEnded(host));
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
    ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
  }
  void TearDown() override {
    if (!display) return;
    host.Dispatch(effEditClose);
    host.Close();
    XSetErrorHandler(previousHandler);
  }

  std::vector<unsigned long> Page() {
    return X11WindowPixels(display, x11.window(), kPageX, kPageY, kPageWidth, kPageHeight);
  }
  // Clicks and waits for the page to change; a host call after it runs once the editor has drawn it.
  bool ClickChangingPage(int x, int y) {
    const std::vector<unsigned long> before = Page();
    Click(display, x11.window(), x, y);
    if (!WaitFor([&] { return Page() != before; })) return false;
    host.Text(effGetProgramName);
    return true;
  }
  Window Alert() { return FindPluginAlert(display, host.Text(effGetProductString).c_str()); }
  // The write dialog, opened from the menu's row, the name typed into its field (Return ends the edit).
  bool OpenWriteDialog(const std::string& name) {
    if (!ChooseFromMenuAt(display, x11.window(), kUtilityX, kUtilityY, kWriteRow, WaitFor)) return false;
    // It stands once its OK switch's left edge shows over its dark background.
    if (!WaitFor([&] {
          const std::vector<unsigned long> row = X11WindowPixels(display, x11.window(), kOkLeft - 10, kOkY, 16, 1);
          return row.size() == 16 && row[0] != row[15] && row[1] == row[0];
        }))
      return false;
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
  // The host restores while the question stands: the restore returns, kept, and the synthesizer is not sent it.
  void RestoreUnder(Window question, const std::vector<uint8_t>& restore) {
    auto restored = std::async(std::launch::async, [&] { return host.SetChunk(restore, false); });
    const bool returned =
        WaitFor([&] { return restored.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (!returned) CloseWindow(display, question);
    ASSERT_TRUE(returned) << "the restore waited for the user";
    ASSERT_EQ(restored.get(), 1);
  }
  // Once nothing stands and no transfer runs, and done() holds.
  bool Ended(const std::function<bool()>& done) {
    return WaitFor([&] { return Alert() == 0 && !FindProgressWindow(display) && done(); });
  }
  // The editor, the synthesizer and the host's next save hold the same mode and current sound of the kind: once what
  // the answer started has ended (a save meanwhile is of the image as its last transfer began).
  void ExpectAgreeing(SSoundKind kind, int mode) {
    std::string differing;
    const auto agree = [&] {
      differing.clear();
      const auto saved = ImageOfChunk(host.GetChunk(false));
      if (!saved) {
        differing = "no save";
        return false;
      }
      Z6200::CHUNK_REMOTESYNTH& synth = Sim().Image();
      const std::string name = host.Text(effGetProgramName);
      const auto differs = [&](bool same, const std::string& what) {
        if (!same) differing += "[" + what + "]";
      };
      differs(Sim().Mode() == mode, "the synthesizer's mode " + std::to_string(Sim().Mode()));
      differs(saved->mode == mode, "the saved mode " + std::to_string(saved->mode));
      if (mode == Z6200::eModeMulti) {
        differs(saved->songSelection.number == Sim().Selected().song,
                "the saved song selection " + std::to_string(saved->songSelection.number) + ", the synthesizer's " +
                    std::to_string(Sim().Selected().song));
        differs(Trimmed(saved->currentSongTimbre) == Trimmed(synth.currentSongTimbre),
                "the saved current song " + Trimmed(saved->currentSongTimbre));
        differs(name.rfind(Trimmed(synth.currentSongTimbre), 0) == 0, "the editor's current song " + name);
      } else {
        const auto named = [](Z6200::SOUNDINDEX at) {
          return std::to_string(at.bank) + "-" + std::to_string(at.number);
        };
        differs(kind.Selected(*saved) == kind.Selected(synth),
                "the saved selection " + named(kind.Selected(*saved)) + ", the synthesizer's " +
                    named(kind.Selected(synth)) + ", the editor's sound " + name);
        differs(std::memcmp(kind.Current(*saved), kind.Current(synth), kind.Size()) == 0,
                "the saved current sound " + Trimmed(kind.Current(*saved)));
        differs(name.rfind(Trimmed(kind.Current(synth)), 0) == 0, "the editor's current sound " + name);
      }
      return differing.empty();
    };
    EXPECT_TRUE(WaitFor(agree)) << "against the synthesizer's: " << differing;
  }

  CX11HostWindow x11;
  Display* display = nullptr;
  CVstTestHost host;
  XErrorHandler previousHandler = nullptr;
};

// Write Program in the program mode, or Write Combination in the combination mode, its "Are you sure?" answered OK;
// meanwhile the host restores a project saved in the other mode (or none), which selects another sound, holds it
// edited, and holds other bytes at the slot the user writes, in both kinds. The host saves when told, inside the
// notice or on its own thread right after it.
struct SWriteCase {
  const char* name;
  SSoundKind kind;
  int restoredMode;  // -1: no restore
  const char* typed;
  CSavesWhenTold::EWhere saves;
};
void PrintTo(const SWriteCase& c, std::ostream* os) { *os << c.name; }

const SWriteCase kWriteCases[] = {
    {"WriteProgramOverACombinationModeProject", kPrograms, 0, "WRT1", CSavesWhenTold::EWhere::kInsideTheNotice},
    {"WriteCombinationOverAProgramModeProject", kCombinations, 2, "WRT2", CSavesWhenTold::EWhere::kInsideTheNotice},
    {"WriteProgramAlone", kPrograms, -1, "WRT3", CSavesWhenTold::EWhere::kInsideTheNotice},
    {"WriteProgramAloneSavedOnTheHostsThread", kPrograms, -1, "WRT4", CSavesWhenTold::EWhere::kOnItsOwnThread},
    {"WriteCombinationOverAProgramModeProjectSavedOnTheHostsThread", kCombinations, 2, "WRT5",
     CSavesWhenTold::EWhere::kOnItsOwnThread},
};

class ProductConfirmedWriteX11 : public ProductConfirmedActionsX11, public ::testing::WithParamInterface<SWriteCase> {};

TEST_P(ProductConfirmedWriteX11, WritesTheUsersSoundAsItsOwnKindAndTheHostSavesIt) {
  const SWriteCase& c = GetParam();
  const SSoundKind other = c.kind.program ? kCombinations : kPrograms;
  if (c.kind.program) {
    Click(display, x11.window(), kProgSwitchX, kProgSwitchY);
    ASSERT_TRUE(WaitFor([&] { return Sim().Mode() == c.kind.mode; })) << "no program mode";
    host.Text(effGetProgramName);
  }
  const std::vector<uint8_t> project = host.GetChunk(false);
  const auto before = ImageOfChunk(project);
  ASSERT_NE(before, nullptr);
  // The write's slot: the current sound's, where the dialog opens.
  const Z6200::SOUNDINDEX slot = c.kind.Selected(*before);
  ASSERT_NE(c.kind.Stored(*before, slot), nullptr) << "the current program is in no bank the write takes";
  ASSERT_LT(slot.bank, Z6200::kCombiBankCount);
  const std::uint8_t usersMark = c.kind.Current(*before)[kMarkByte];
  const std::uint8_t otherMark = other.Stored(*before, slot)[kMarkByte] ^ 0x5A;
  const std::vector<uint8_t> restore = EditedChunk(project, [&](Z6200::CHUNK_REMOTESYNTH& image) {
    image.mode = static_cast<std::uint8_t>(c.restoredMode);
    for (const SSoundKind kind : {kPrograms, kCombinations}) {
      kind.Stored(image, slot)[kMarkByte] ^= 0x5A;
      Z6200::CURRENTSEL& selected = kind.program ? image.progSelection : image.combiSelection;
      selected.bank = slot.bank;
      selected.number = static_cast<std::uint8_t>((slot.number + 9) % Z6200::kSoundsPerBank);
      std::memcpy(kind.Current(image), kind.Stored(image, {slot.bank, selected.number}), kind.Size());
      kind.Current(image)[kMarkByte] ^= 0x33;
    }
  });
  ASSERT_FALSE(restore.empty());
  ASSERT_TRUE(OpenWriteDialog(c.typed)) << "no write dialog, or nothing typed";
  Click(display, x11.window(), kOkX, kOkY);
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] { return (question = Alert()) != 0; })) << "no \"Are you sure?\"";
  if (c.restoredMode >= 0) {
    ASSERT_NO_FATAL_FAILURE(RestoreUnder(question, restore));
    ASSERT_EQ(Sim().Mode(), c.kind.mode) << "the restore ran under the question";
  }
  SaveX11Screenshot(display, question, std::string("product_confirmed_") + c.name + ".png");
  CSavesWhenTold told(host, c.saves, c.kind, slot, c.typed);
  TypeKey(display, question, XK_Return);
  Z6200::CHUNK_REMOTESYNTH& synth = Sim().Image();
  EXPECT_TRUE(Ended([&] { return Trimmed(c.kind.Stored(synth, slot)) == c.typed; }))
      << "the synthesizer's record at the slot is named " << Trimmed(c.kind.Stored(synth, slot));
  EXPECT_EQ(c.kind.Stored(synth, slot)[kMarkByte], usersMark) << "the written sound is not the one the user wrote";
  if (c.restoredMode >= 0) {
    EXPECT_NE(Trimmed(other.Stored(synth, slot)), c.typed) << "written as the other kind of record";
    EXPECT_EQ(other.Stored(synth, slot)[kMarkByte], otherMark) << "the restore's record of the other kind is lost";
  }
  ExpectAgreeing(c.kind, c.kind.mode);
  EXPECT_TRUE(WaitFor([&] {
    const auto saved = ImageOfChunk(host.GetChunk(false));
    return saved && Trimmed(c.kind.Stored(*saved, slot)) == c.typed;
  })) << "the host's save lacks the written record";
  EXPECT_TRUE(WaitFor([&] { return told.LastHeld(); }))
      << "the host's save when last told (of " << told.Told() << " notices) lacks the written record";
  // The host keeps its last save: it holds the written record as the instance holds it in the end, byte for byte,
  // its name padded as the synthesizer pads it.
  const auto final = ImageOfChunk(host.GetChunk(false));
  ASSERT_NE(final, nullptr);
  const std::string finalName = NameBytes(c.kind.Stored(*final, slot));
  EXPECT_EQ(finalName, NameBytes(c.kind.Stored(synth, slot))) << "the instance's record differs from the synthesizer's";
  EXPECT_TRUE(WaitFor([&] { return told.LastHeld() && told.LastName() == finalName; }))
      << "the host's save when last told (of " << told.Told() << " notices) names the record " << Shown(told.LastName())
      << ", the final state " << Shown(finalName);
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductConfirmedWriteX11, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Create New Song?" for an empty song in the Sequencer's sound browser, answered OK, while the host restores a
// project saved in the combination mode: one with no song there (the song is made in the sequencer, and is current
// there), and one with a song of its own there (no song is made: the restore's stays, and the user is told).
struct SNewSongCase {
  const char* name;
  const char* restoredSong;  // null: none there
};
void PrintTo(const SNewSongCase& c, std::ostream* os) { *os << c.name; }

const SNewSongCase kNewSongCases[] = {
    {"OverACombinationModeProject", nullptr},
    {"OverAProjectWithASongThere", "Restored song"},
};

class ProductConfirmedNewSongX11 : public ProductConfirmedActionsX11,
                                   public ::testing::WithParamInterface<SNewSongCase> {};

TEST_P(ProductConfirmedNewSongX11, TheNewSongIsMadeInTheSequencerOrNotOverTheRestoresSong) {
  const SNewSongCase& c = GetParam();
  // The synthesizer has every song: the host's project, restored now, has none at S001.
  const std::vector<uint8_t> emptied = EditedChunk(host.GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
    image.songs[kNewSong].empty = 1;
    std::memset(image.songs[kNewSong].timbreSet, ' ', Z6200::kNameSize);
  });
  ASSERT_EQ(RestoreToItsEnd(host, emptied), 1);
  const std::vector<uint8_t> project = host.GetChunk(false);
  const std::vector<uint8_t> restore = EditedChunk(project, [&](Z6200::CHUNK_REMOTESYNTH& image) {
    image.mode = Z6200::eModeCombiPlay;
    if (!c.restoredSong) return;
    image.songs[kNewSong].empty = 0;
    std::memset(image.songs[kNewSong].timbreSet, ' ', Z6200::kNameSize);
    std::memcpy(image.songs[kNewSong].timbreSet, c.restoredSong, std::strlen(c.restoredSong));
  });
  ASSERT_FALSE(restore.empty());
  ASSERT_TRUE(ClickChangingPage(kSeqSwitchX, kSeqSwitchY) && ClickChangingPage(kBrowseX, kBrowseY) &&
              ClickChangingPage(kSecondItemX, kSecondItemY))
      << "no sound browser";
  Click(display, x11.window(), kOkX, kOkY);
  Window question = 0;
  ASSERT_TRUE(WaitFor([&] { return (question = FindPluginAlert(display, "S001")) != 0; })) << "no question";
  ASSERT_NO_FATAL_FAILURE(RestoreUnder(question, restore));
  ASSERT_EQ(Sim().Mode(), Z6200::eModeMulti) << "the restore ran under the question";
  CStdoutFollow said;
  TypeKey(display, question, XK_Return);
  Z6200::CHUNK_REMOTESYNTH& synth = Sim().Image();
  const auto songName = [&] { return Trimmed(synth.songs[kNewSong].timbreSet); };
  if (!c.restoredSong) {
    EXPECT_TRUE(Ended([&] { return FindPluginAlert(display, "S001") == 0 && songName() == "NEW SONG"; }))
        << "the synthesizer's S001 is " << songName();
    ExpectAgreeing(kCombinations, Z6200::eModeMulti);
    EXPECT_EQ(Sim().Selected().song, kNewSong);
    return;
  }
  // The restore reached the synthesizer, and no new song replaced its song: told under the song's number, in words
  // drawn (a window just mapped still shows what lay under it before its first paint).
  constexpr char kTold[] =
      "Create New Song Error\nThe project the host restored while the question stood has a song "
      "at S001: it is kept, and no new song was made.";
  Window told = 0;
  EXPECT_TRUE(WaitFor([&] {
    return songName() == c.restoredSong && (told = FindPluginAlert(display, "S001")) != 0 &&
           AlertShowsText(display, told, kTold, "S001");
  })) << "the synthesizer's S001 is "
      << songName() << "; told: " << (told != 0);
  SaveX11Screenshot(display, told, std::string("product_confirmed_new_song_") + c.name + ".png");
  if (told != 0) CloseWindow(display, told);
  EXPECT_NE(said.Text().find("no new song was made"), std::string::npos) << said.Text();
  EXPECT_TRUE(Ended([&] { return true; }));
  EXPECT_EQ(songName(), c.restoredSong);
  const auto saved = ImageOfChunk(host.GetChunk(false));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(Trimmed(saved->songs[kNewSong].timbreSet), c.restoredSong) << "the host's save lost the restore's song";
  // Nothing was done: the restore's mode and sound stay.
  ExpectAgreeing(kCombinations, Z6200::eModeCombiPlay);
}

INSTANTIATE_TEST_SUITE_P(Plugin, ProductConfirmedNewSongX11, ::testing::ValuesIn(kNewSongCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

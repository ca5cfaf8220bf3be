// The shipped parts in process against the simulated synthesizer, its memory compared before and after: a project's
// unwritten edit of a current sound reads back byte for byte at every reopen, offline or online, with or without the
// editor; what the synthesizer holds of its own that a waiting project does not carry (its unwritten current-song
// edit, a global setting changed on its panel) is not replaced by Transmit All, a restore or a recall; and a song of
// the project that the synthesizer has not, which a restore or a recall passes over, is told by the editor.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/MessageHold.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/SimScopes.h"

#include "model/Section.h"
#include "model/tables/InitImages.h"
#include "platform/services/HfcAlertScripted.h"
#include "platform/services/HfcPreferences.h"
#include "plugin/Z62Vst.h"
#include "remote/link/SysExWire.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Z6200::CHUNK_REMOTESYNTH;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-kept-edits"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

// The synthesizer's stored sounds and global data: what a send may write over.
bool SameMemory(const CHUNK_REMOTESYNTH& a, const CHUNK_REMOTESYNTH& b) {
  return std::memcmp(a.programs, b.programs, sizeof a.programs) == 0 &&
         std::memcmp(a.combis, b.combis, sizeof a.combis) == 0 &&
         std::memcmp(a.drumKits, b.drumKits, sizeof a.drumKits) == 0 &&
         std::memcmp(a.formantMotions, b.formantMotions, sizeof a.formantMotions) == 0 &&
         std::memcmp(a.songs, b.songs, sizeof a.songs) == 0 && std::memcmp(a.global, b.global, sizeof a.global) == 0;
}

class KeptEdits : public ::testing::Test {
protected:
  void TearDown() override { host.reset(); }
  // An instance put to use: its connection (or the attempt) has ended when this returns. With editor, its window is
  // open on the headless window system.
  void Open(bool editor = false) {
    host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    ASSERT_NE(host->Open(), nullptr);
    // Once the connection has ended: what the message thread runs next runs after it.
    ASSERT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
    if (editor) {
      ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1);
    }
  }
  Z6200::IRemoteSynth& Synth() { return *ObjectOf(*host).GetRemoteSynth(); }
  void OnMessageThread(const std::function<void(Z6200::IRemoteSynth&)>& fn) {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] { fn(*object.GetRemoteSynth()); });
  }
  // A byte of the instance's global data, read under its model lock.
  std::uint8_t GlobalByte(std::size_t at) {
    std::uint8_t read = 0;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
      Z6200::CCriticalSectionLock guard(synth.GetModelLock());
      read = synth.GetRawChunk()->global[at];
    });
    return read;
  }
  // Utility > Transmit All, as its menu item runs it.
  bool TransmitAll() {
    bool done = false;
    unsigned long status = 0;
    OnMessageThread([&](Z6200::IRemoteSynth& synth) { done = synth.ExecCommand(1, 0, 0, 0, 0, &status); });
    return done;
  }

  std::unique_ptr<CVstTestHost> host;
};

// A fresh instance offline, its current sound edited and not written (Write is refused offline), a drum kit edited
// beside it or alone. With ALL ticked the project carries every bank, all holding the editor's initial records but the
// edited kit's; with a newcomer's switches (none on) it carries the edited kit's bank all the same, which nothing but
// the editor holds. Reopened and saved, offline or online with a newcomer's switches, offline with ALL (a project saved
// with ALL: that selects more than a newcomer's carried), with or without the editor's window, again and again, it is
// what the host saved first, byte for byte and never empty; online the synthesizer's memory is left as it was.
TEST_F(KeptEdits, AnUnwrittenCurrentSoundEditReadsBackByteForByteAtEveryReopen) {
  const struct {
    const char* what;
    int editBuffer;  // 0 the current combination, 2 the current program, -1 none
    bool kit;
    bool all;  // saved with ALL ticked
  } projects[] = {
      {"the current program alone", 2, false, true},
      {"the current program and a drum kit", 2, true, true},
      {"the current combination alone", 0, false, true},
      {"a newcomer's, the current program and a drum kit", 2, true, false},
      {"a newcomer's, a drum kit alone", -1, true, false},
  };
  const struct {
    const char* what;
    bool all;
    bool online;
  } reopens[] = {
      {"offline, no switch on", false, false},
      {"online, no switch on", false, true},
      {"offline, ALL ticked", true, false},
  };
  for (const auto& project : projects) {
    SCOPED_TRACE(project.what);
    std::vector<uint8_t> saved;
    {
      AllSwitchScope switches(project.all);
      SilentScope offline(true);
      Open();
      ASSERT_FALSE(Synth().GetConnected());
      OnMessageThread([&](Z6200::IRemoteSynth& synth) {
        const std::uint8_t value = 26;  // a filter input trim, a volume: a byte the initial record holds otherwise
        if (project.editBuffer >= 0) synth.GetEditBuffer(project.editBuffer)->RawPut(&value, 100, 1);
        if (project.kit) {
          synth.GetDrumKits()->Select(0, 0);
          synth.GetDrumKits()->RawPut("Kit edited", 0, 10);
        }
      });
      saved = host->GetChunk(false);
      host.reset();
    }
    ASSERT_FALSE(saved.empty());
    if (project.kit) {
      const auto image = ImageOfChunk(saved);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->drumKits[0]), 10), "Kit edited")
          << "the project does not carry the kit";
    }
    for (const auto& reopen : reopens)
      for (const bool editor : {false, true}) {
        if (reopen.all && !project.all) continue;
        SCOPED_TRACE(std::string(reopen.what) + (editor ? ", the editor open" : ""));
        AllSwitchScope switches(reopen.all);
        SilentScope link(!reopen.online);
        const auto before = SimMemory();
        std::vector<uint8_t> chunk = saved;
        for (int again = 1; again <= 2; ++again) {
          Open(editor);
          ASSERT_EQ(Synth().GetConnected(), reopen.online);
          EXPECT_EQ(RestoreToItsEnd(*host, chunk), 1);
          chunk = host->GetChunk(false);
          if (editor) host->Dispatch(effEditClose);
          host.reset();
          ASSERT_FALSE(chunk.empty()) << "reopen " << again << " saved no state";
          EXPECT_TRUE(chunk == saved) << "reopen " << again << " changed what the host saves";
        }
        EXPECT_TRUE(SameMemory(*SimMemory(), *before)) << "the synthesizer's memory changed";
      }
  }
}

// A project of the synthesizer's data, received with ALL ticked, whose program I-A 005 and song 4 differ from the
// synthesizer's and whose current song timbre set is the editor's initial one (the project never received it).
std::vector<uint8_t> ProjectWithInitialCurrentSong(const std::vector<uint8_t>& received) {
  return EditedChunk(received, [](CHUNK_REMOTESYNTH& image) {
    auto initial = std::make_unique<CHUNK_REMOTESYNTH>();
    Z6200::InitAllChunk(initial.get(), {Z6200::INITCHUNK_GLOBAL, Z6200::INITCHUNK_DRUMKIT, Z6200::INITCHUNK_FMOTION,
                                        Z6200::INITCHUNK_PROG, Z6200::INITCHUNK_TESSELOSC, Z6200::INITCHUNK_COMBI,
                                        Z6200::INITCHUNK_SEQTIMBRE});
    std::memcpy(image.currentSongTimbre, initial->currentSongTimbre, Z6200::kCombiSize);
    image.programs[0][5].raw[100] ^= 0x21;
    image.songs[4].timbreSet[100] ^= 0x21;
    image.songs[4].empty = 0;
  });
}

// The synthesizer holds an edit of its current song timbre set, not written ("PANELEDIT S"). A project whose current
// song timbre set is the editor's initial one, and whose songs hold data, goes to the synthesizer: by Transmit All
// while it waits (a newcomer's switches left it unsent), by its restore with ALL ticked, or by the recall at the
// connection of an instance it was restored into offline. Each sends the project's song, and leaves the synthesizer's
// current song as it was: no song select makes the stored song current, no store writes it back.
TEST_F(KeptEdits, TheSynthesizersUnwrittenCurrentSongEditIsLeftWhereTheProjectHasNone) {
  Open();
  const std::vector<uint8_t> project = ProjectWithInitialCurrentSong(host->GetChunk(false));
  host.reset();
  ASSERT_FALSE(project.empty());
  const auto wanted = ImageOfChunk(project);
  ASSERT_NE(wanted, nullptr);
  constexpr char kPanelEdit[] = "PANELEDIT S";
  const auto editOnPanel = [&] {
    Sim().ChangeSilently(
        [&](CHUNK_REMOTESYNTH& image) { std::memcpy(image.currentSongTimbre, kPanelEdit, sizeof kPanelEdit - 1); });
  };
  enum class EPath { kTransmitAll, kRestore, kRecall };
  const struct {
    const char* what;
    EPath path;
  } paths[] = {
      {"Transmit All over the waiting project", EPath::kTransmitAll},
      {"the restore with ALL ticked", EPath::kRestore},
      {"the recall with ALL ticked", EPath::kRecall},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.what);
    SimMemoryScope simBack;
    AllSwitchScope switches(path.path != EPath::kTransmitAll);
    {
      SilentScope link(path.path == EPath::kRecall);
      Open();
      editOnPanel();
      EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    }
    ASSERT_EQ(Synth().GetRecallPending(), path.path != EPath::kRestore);
    if (path.path == EPath::kTransmitAll) {
      EXPECT_TRUE(TransmitAll());
    } else if (path.path == EPath::kRecall) {
      bool connected = false;
      OnMessageThread([&](Z6200::IRemoteSynth& synth) { connected = synth.Connect(false, true); });
      ASSERT_TRUE(connected);
    }
    host.reset();
    const auto now = SimMemory();
    EXPECT_EQ(std::memcmp(now->songs[4].timbreSet, wanted->songs[4].timbreSet, Z6200::kCombiSize), 0)
        << "the project's song was not sent";
    EXPECT_EQ(std::memcmp(now->programs[0][5].raw, wanted->programs[0][5].raw, Z6200::kProgSize), 0)
        << "the project's program was not sent";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now->currentSongTimbre), sizeof kPanelEdit - 1), kPanelEdit)
        << "the synthesizer's current song edit was replaced";
  }
}

// The synthesizer has no such songs while the scope lasts.
class LackedSongsScope {
public:
  explicit LackedSongsScope(std::set<int> songs) { Sim().SetLackedSongs(std::move(songs)); }
  ~LackedSongsScope() { Sim().SetLackedSongs({}); }
  LackedSongsScope(const LackedSongsScope&) = delete;
  LackedSongsScope& operator=(const LackedSongsScope&) = delete;
};

// A project of the synthesizer's data, received with ALL ticked, whose song 004 holds data and the synthesizer has no
// such song: restored with ALL ticked, or restored offline and recalled at the connection, its send passes over the
// song. The host's call returns without waiting for anybody's word; the editor tells it in a caution alert from its
// idle, at once when open, else once it opens, and only once.
TEST_F(KeptEdits, ASongTheSynthesizerHasNotIsToldByTheEditorAfterARestoreOrARecall) {
  Open();
  const std::vector<uint8_t> project = EditedChunk(host->GetChunk(false), [](CHUNK_REMOTESYNTH& image) {
    image.songs[4].empty = 0;
    image.songs[4].timbreSet[100] ^= 0x21;
  });
  host.reset();
  ASSERT_FALSE(project.empty());
  const struct {
    const char* what;
    bool recall;
    bool editor;  // open as the project is sent
  } cases[] = {
      {"the restore, the editor open", false, true},
      {"the restore, the editor closed", false, false},
      {"the recall, the editor open", true, true},
      {"the recall, the editor closed", true, false},
  };
  constexpr char kTold[] = "no such song: song 004";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope simBack;
    LackedSongsScope lacked({4});
    {
      SilentScope link(c.recall);
      Open(c.editor);
    }
    // The alerts the editor shows from now on, answered at once; gone before the instance.
    std::unique_ptr<CHfcScriptedAlertView> alerts;
    OnMessageThread([&](Z6200::IRemoteSynth&) { alerts = std::make_unique<CHfcScriptedAlertView>(); });
    const auto told = [&] {
      std::vector<tagHfcAlert> shown;
      OnMessageThread([&](Z6200::IRemoteSynth&) { shown = alerts->Shown(); });
      std::vector<tagHfcAlert> lackedSong;
      for (const tagHfcAlert& alert : shown)
        if (alert.text.find(kTold) != std::string::npos) lackedSong.push_back(alert);
      return lackedSong;
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    if (c.recall) {
      bool connected = false;
      OnMessageThread([&](Z6200::IRemoteSynth& synth) { connected = synth.Connect(false, true); });
      EXPECT_TRUE(connected);
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(kTold), std::string::npos) << said;
    EXPECT_FALSE(Synth().GetRecallPending());
    EXPECT_EQ(std::memcmp(&SimMemory()->songs[4], &simBack.Kept().songs[4], sizeof(Z6200::CHUNK_SONG)), 0)
        << "the synthesizer took the song";
    if (!c.editor) {
      host->Dispatch(effEditIdle);
      EXPECT_TRUE(told().empty()) << "told without the editor";
      ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1);
    }
    // Bounded only against a hang.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (told().empty() && std::chrono::steady_clock::now() < guard) {
      host->Dispatch(effEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::vector<tagHfcAlert> alerted = told();
    ASSERT_EQ(alerted.size(), 1u) << "the editor did not tell it";
    EXPECT_EQ(alerted[0].text,
              "Sending the restored project:\nNot taken by the synthesizer, which has no such song: song 004 (the "
              "editor keeps the project's).");
    EXPECT_EQ(alerted[0].kind, kHfcAlertCaution);
    // Closed and opened again, the editor has nothing more to tell.
    host->Dispatch(effEditClose);
    ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1);
    for (int idle = 0; idle < 3; ++idle) host->Dispatch(effEditIdle);
    EXPECT_EQ(told().size(), 1u) << "told twice";
    host->Dispatch(effEditClose);
    OnMessageThread([&](Z6200::IRemoteSynth&) { alerts.reset(); });
    host.reset();
  }
}

// A project that carries no global data waits (a newcomer's switches left its program bank unsent); the instance's
// global data is what the synthesizer sent: at the connection, or in a dump from its panel afterwards. A global setting
// then changed on the panel, without a dump, stays through Transmit All, which sends the project's bank and no global
// dump.
TEST_F(KeptEdits, GlobalDataTheWaitingProjectDoesNotCarryIsNotSentBack) {
  constexpr std::size_t kGlobalByte = 27000;
  Open();
  const std::vector<uint8_t> project = EditedChunk(host->GetChunk(false), [](CHUNK_REMOTESYNTH& image) {
    for (Z6200::CHUNK_PROG& program : image.programs[0]) program.raw[100] ^= 0x21;
  });
  host.reset();
  ASSERT_FALSE(project.empty());
  const auto wanted = ImageOfChunk(project);
  ASSERT_NE(wanted, nullptr);
  for (const bool dumped : {false, true}) {
    SCOPED_TRACE(dumped ? "the panel's global dump taken since" : "the connection's global data");
    SimMemoryScope simBack;
    AllSwitchScope newcomer(false);
    Open();
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    ASSERT_TRUE(Synth().GetRecallPending());
    if (dumped) {
      Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { image.global[kGlobalByte] ^= 0x05; });
      const std::uint8_t sent = Sim().Image().global[kGlobalByte];
      Sim().Send(Z6200::sim::Dump(0, Z6200::kTypeGlobal, 0, 0, 0, 0x10, Sim().Image().global, Z6200::kGlobalSize));
      const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (GlobalByte(kGlobalByte) != sent && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_EQ(GlobalByte(kGlobalByte), sent) << "the panel's global dump was not taken";
    }
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { image.global[kGlobalByte] ^= 0x0F; });
    const std::uint8_t panel = Sim().Image().global[kGlobalByte];
    const std::size_t before = Sim().Requests().size();
    EXPECT_TRUE(TransmitAll());
    host.reset();
    const auto now = SimMemory();
    EXPECT_EQ(now->global[kGlobalByte], panel) << "the panel's global change was replaced";
    EXPECT_EQ(std::memcmp(now->programs[0], wanted->programs[0], sizeof wanted->programs[0]), 0)
        << "the project's bank was not sent";
    const std::vector<Z6200::sim::Bytes> requests = Sim().Requests();
    for (std::size_t i = before; i < requests.size(); ++i)
      EXPECT_FALSE(requests[i].size() > 5 && requests[i][4] == Z6200::kFnDump && requests[i][5] == Z6200::kTypeGlobal)
          << "a global dump was sent";
  }
}

// The host restores the project it saved at the connection while the instrument's user changes its global data and
// dumps it; the instrument's answers to the restore's check of its state come late (its request for the current program
// held here), so the dump comes during the check. The dump is the instrument's data, not an answer of the check's: the
// instance ends holding the global data the synthesizer holds, and Transmit All after the restore leaves it there.
TEST_F(KeptEdits, GlobalDataTheInstrumentDumpsDuringTheRestoresStateCheckIsKept) {
  constexpr std::size_t kGlobalByte = 27000;
  SimMemoryScope simBack;
  Open();
  const std::vector<uint8_t> project = host->GetChunk(false);
  ASSERT_FALSE(project.empty());
  std::uint8_t panel = 0;
  {
    CMessageHold held(Sim(), IsCurrentProgramRequest);
    auto restored = std::async(std::launch::async, [&] { return host->SetChunk(project, false); });
    ASSERT_TRUE(held.WaitHeld()) << "the restore did not ask for the synthesizer's state";
    // Read by the plug-in before the held request's answer, which leaves after it.
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
      image.global[kGlobalByte] ^= 0x05;
      panel = image.global[kGlobalByte];
    });
    Sim().Send(Z6200::sim::Dump(0, Z6200::kTypeGlobal, 0, 0, 0, 0x10, Sim().Image().global, Z6200::kGlobalSize));
    held.Release();
    EXPECT_EQ(restored.get(), 1);
  }
  ASSERT_TRUE(AwaitRestoreEnd(*host)) << "the restore never ended";
  ObjectOf(*host).RunOnMessageThread([] {});
  EXPECT_EQ(GlobalByte(kGlobalByte), panel) << "the instance's global data is not the synthesizer's";
  EXPECT_TRUE(TransmitAll());
  host.reset();
  EXPECT_EQ(SimMemory()->global[kGlobalByte], panel) << "Transmit All sent the global data the instance had before";
}

// The current sound of a sound mode (0 combination, 2 program, 4 song: its timbre set) in an image, and the stored
// record at the mode's selection.
struct SSoundAt {
  std::uint8_t* current;
  std::uint8_t* stored;
  std::size_t size;
};
SSoundAt SoundAt(CHUNK_REMOTESYNTH& image, std::uint8_t mode) {
  if (mode == 2) {
    const Z6200::CURRENTSEL& at = image.progSelection;
    return {image.currentProgram.raw, image.programs[Z6200::ImageSlotOfBank(at.bank)][at.number].raw, Z6200::kProgSize};
  }
  if (mode == 4)
    return {image.currentSongTimbre, image.songs[image.songSelection.number & 0x7F].timbreSet, Z6200::kCombiSize};
  return {image.currentCombi, image.combis[image.combiSelection.bank][image.combiSelection.number], Z6200::kCombiSize};
}

// The synthesizer's current sound of the mode and its stored record at the selection.
struct SSoundBytes {
  std::string current;
  std::string stored;
};
SSoundBytes SimSound(std::uint8_t mode) {
  SSoundBytes bytes;
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
    const SSoundAt at = SoundAt(image, mode);
    bytes.current.assign(reinterpret_cast<const char*>(at.current), at.size);
    bytes.stored.assign(reinterpret_cast<const char*>(at.stored), at.size);
  });
  return bytes;
}

// Gives the synthesizer's current sound of the mode a name of its own and another byte, as its panel does without a
// word; stored: written into the record at the selection too.
void ChangeSimSound(std::uint8_t mode, const char* name, bool stored) {
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
    const SSoundAt at = SoundAt(image, mode);
    std::memset(at.current, ' ', Z6200::kNameSize);
    std::memcpy(at.current, name, std::strlen(name));
    at.current[100] ^= 0x21;
    if (stored) std::memcpy(at.stored, at.current, at.size);
  });
}

// The name of a record as the host reads it, blanks and all.
std::string NameOf(const std::string& record) {
  return record.substr(0, std::min(record.find('\0'), Z6200::kNameSize));
}

// A preset the host saves from the instance (its current sound) and restores later becomes the synthesizer's current
// sound and its stored record at the selection, whatever happened meanwhile, in the program, the combination and the
// song modes (a song's record its timbre set): the host reads the preset's name as its program's, and a save right
// after gives the preset back. Meanwhile: nothing (the preset an edit the editor sent unwritten, of a name of its own);
// an edit written into the selected record on the instrument's panel and the record selected there, the plug-in told
// only the selection (it loads its own record, the preset); the instrument's edit buffer initialised without a word;
// the current sound renamed in the editor. Offline the instance alone holds the preset.
TEST_F(KeptEdits, APresetRestoredIsTheSynthesizersCurrentSoundAndStoredRecordWithItsName) {
  enum class EMeanwhile { kNothing, kPanelWriteAndSelection, kEditBufferInitialised, kRenamedInTheEditor };
  const struct {
    const char* what;
    std::uint8_t mode;  // the synthesizer's: 0 combination, 2 program, 4 song (song 000 selected)
    bool online;
    EMeanwhile meanwhile;
  } cases[] = {
      {"program, an unwritten edit", 2, true, EMeanwhile::kNothing},
      {"combination, an unwritten edit", 0, true, EMeanwhile::kNothing},
      {"combination, an unwritten edit, offline", 0, false, EMeanwhile::kNothing},
      {"program, a Write on the panel and the selection", 2, true, EMeanwhile::kPanelWriteAndSelection},
      {"combination, a Write on the panel and the selection", 0, true, EMeanwhile::kPanelWriteAndSelection},
      {"program, the edit buffer initialised", 2, true, EMeanwhile::kEditBufferInitialised},
      {"combination, the edit buffer initialised", 0, true, EMeanwhile::kEditBufferInitialised},
      {"program, renamed in the editor", 2, true, EMeanwhile::kRenamedInTheEditor},
      {"song, an unwritten edit", 4, true, EMeanwhile::kNothing},
      {"song, the edit buffer initialised", 4, true, EMeanwhile::kEditBufferInitialised},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope simBack;
    Sim().ChangeMode(c.mode);
    // The synthesizer's record 010 of bank I-A (song 000), of a name of its own, selected on its panel.
    const std::uint8_t kNumber = c.mode == 4 ? 0 : 10;
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
      if (c.mode == 4) return;
      Z6200::CURRENTSEL& at = c.mode == 2 ? image.progSelection : image.combiSelection;
      at.bank = 0;
      at.number = kNumber;
    });
    ChangeSimSound(c.mode, "Preset sound", true);
    SilentScope link(!c.online);
    Open();
    const auto selectOnPanel = [&](std::uint8_t number) {
      Sim().SelectSound(0, 0, number);
      // Bounded only against a hang.
      const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (host->Dispatch(effGetProgram) != number && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    if (c.online && c.mode != 4)
      selectOnPanel(kNumber);
    else
      host->Dispatch(effSetProgram, 0, kNumber);
    ASSERT_EQ(host->Dispatch(effGetProgram), kNumber);
    if (c.meanwhile == EMeanwhile::kNothing)
      OnMessageThread([&](Z6200::IRemoteSynth& synth) {
        synth.GetEditBuffer(c.mode)->PutParamS(static_cast<int>(0xFFFF0000u), "Unwritten edit");
      });
    const std::vector<uint8_t> saved = host->GetChunk(true);
    ASSERT_FALSE(saved.empty());
    // The preset's sound, as the instance holds it.
    std::string preset;
    OnMessageThread([&](Z6200::IRemoteSynth& synth) {
      auto& impl = dynamic_cast<Z6200::CRemoteSynthImpl&>(synth);
      Z6200::CCriticalSectionLock guard(impl.GetModelLock());
      const SSoundAt at = SoundAt(*impl.GetRawChunk(), c.mode);
      preset.assign(reinterpret_cast<const char*>(at.current), at.size);
    });
    switch (c.meanwhile) {
      case EMeanwhile::kNothing: break;
      case EMeanwhile::kPanelWriteAndSelection:
        ChangeSimSound(c.mode, "PANELW", true);
        selectOnPanel(kNumber + 1);
        selectOnPanel(kNumber);
        ASSERT_EQ(host->Dispatch(effGetProgram), kNumber);
        break;
      case EMeanwhile::kEditBufferInitialised:
        Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
          const SSoundAt at = SoundAt(image, c.mode);
          std::memcpy(at.current, c.mode == 2 ? Z6200::INITCHUNK_PROG : Z6200::INITCHUNK_COMBI, at.size);
        });
        break;
      case EMeanwhile::kRenamedInTheEditor:
        OnMessageThread([&](Z6200::IRemoteSynth& synth) {
          synth.GetEditBuffer(c.mode)->PutParamS(static_cast<int>(0xFFFF0000u), "Renamed");
        });
        break;
    }
    EXPECT_EQ(RestoreToItsEnd(*host, saved, true), 1);
    EXPECT_EQ(host->Text(effGetProgramName), NameOf(preset));
    EXPECT_TRUE(host->GetChunk(true) == saved) << "saved again, the preset differs";
    host.reset();
    if (c.online) {
      const SSoundBytes held = SimSound(c.mode);
      EXPECT_TRUE(held.current == preset) << "the synthesizer's current sound is \"" << NameOf(held.current) << '"';
      EXPECT_TRUE(held.stored == preset) << "the synthesizer's stored record is \"" << NameOf(held.stored) << '"';
    }
  }
  Sim().ChangeMode(0);
}

}  // namespace

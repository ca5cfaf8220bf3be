// The shipped parts in process, in the test host, against the simulated synthesizer: the host hears of every change
// of what it saves, whoever wrote it, and of nothing else. Every writer of the image passes the remote synthesizer's
// one count, whose notice the saved-state stamp judges. Each row does what a user, the host or the synthesizer does
// and compares the bank chunk before and after it: changed, the host was told (audioMasterUpdateDisplay after the
// last save); unchanged, it was not. The editor's commands are run as its menu items run them (ExecCommand, the
// file flows' LoadFile and SaveFile) on the message thread.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/files/ChunkTrailer.h"
#include "tests/product/ProductSimEnvironment.h"

#include "files/BankFilter.h"
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "platform/services/HfcPreferences.h"
#include "model/ImageBanks.h"
#include "model/RemoteImage.h"
#include "plugin/Z62Vst.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Z6200;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-notice"));

sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

constexpr unsigned kFlagCurrent = 1, kFlagStored = 2, kFlagStore = 4;
constexpr std::size_t kMarkByte = 100;  // of the global data: what tells that the synthesizer's sends were read
constexpr int kGlobalPan = 0x401;       // a value of the global data (the pan of its first row)
constexpr int kProgramTempo = 0x1100;   // of the current program
constexpr auto kGuard = std::chrono::seconds(60);

class StateNotice : public ::testing::Test {
public:
  void SetUp() override {
    m_folder = std::string(std::getenv("XDG_RUNTIME_DIR"));
    host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    ASSERT_NE(host->Open(), nullptr);
    // Once the connection's receive-all has ended: what the message thread runs next runs after it.
    ASSERT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
    // With the bank switches off, it receives no sound: the current combination stays the initial one.
    const std::string name = host->Text(effGetProgramName);
    ASSERT_EQ(name.rfind(m_receivesAll ? "Combination " : "InitCombi", 0), 0u) << name;
  }
  void TearDown() override { host.reset(); }

  // Runs fn with the remote synthesizer on the plug-in's message thread, as the editor's calls run.
  void WithSynth(const std::function<void(CRemoteSynthImpl&)>& fn) {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      auto* synth = dynamic_cast<CRemoteSynthImpl*>(object.GetRemoteSynth());
      ASSERT_NE(synth, nullptr);
      fn(*synth);
    });
  }
  std::unique_ptr<CHUNK_REMOTESYNTH> LiveImage() {
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
    WithSynth([&](CRemoteSynthImpl& synth) {
      CCriticalSectionLock guard(synth.GetModelLock());
      std::memcpy(copy.get(), synth.GetRawChunk(), sizeof *copy);
    });
    return copy;
  }
  // Sends what the synthesizer sends and returns once the plug-in has read it: a global change of no chunk follows.
  void FromSynth(const std::function<void()>& send) {
    send();
    CHUNK_REMOTESYNTH& image = Sim().Image();
    image.global[kMarkByte] = static_cast<std::uint8_t>(image.global[kMarkByte] ^ 0x01);
    const std::uint8_t mark = image.global[kMarkByte];
    Sim().Send(sim::Dump(0, kTypeGlobal, 0, 0, 0, 0x10, image.global, kGlobalSize));
    const auto end = std::chrono::steady_clock::now() + kGuard;
    std::uint8_t read = 0;
    do {
      WithSynth([&](CRemoteSynthImpl& synth) {
        CCriticalSectionLock guard(synth.GetModelLock());
        read = synth.GetRawChunk()->global[kMarkByte];
      });
    } while (read != mark && std::chrono::steady_clock::now() < end && (Pause(), true));
    EXPECT_EQ(read, mark) << "the plug-in never read what the synthesizer sent";
  }
  // Returns once the notice of every write so far has been judged: no notice asked for, and what the last one
  // queued on the message thread has run.
  void Quiet() {
    const auto end = std::chrono::steady_clock::now() + kGuard;
    bool pending = true;
    while (pending && std::chrono::steady_clock::now() < end) {
      WithSynth([&](CRemoteSynthImpl& synth) { pending = synth.SavedNoticePending(); });
      if (pending) Pause();
    }
    EXPECT_FALSE(pending) << "the notice never came";
    WithSynth([](CRemoteSynthImpl&) {});
    WithSynth([](CRemoteSynthImpl&) {});
  }
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
  std::string File(const char* name) const { return m_folder + "/" + name; }

  std::unique_ptr<CVstTestHost> host;
  // What the host holds: the bank chunk it saved last (RunRows: the one before the row, or one the row saved).
  std::vector<std::uint8_t> held;

protected:
  bool m_receivesAll = true;

private:
  std::string m_folder;
};

// One step: what happens, and whether the chunk changes (empty: as it happens to, the host told accordingly).
struct SRow {
  const char* what;
  std::function<void(StateNotice&)> happens;
  std::optional<bool> changes;
};

std::vector<std::uint8_t> Changed(const std::uint8_t* record, std::size_t size, std::size_t at = 200) {
  std::vector<std::uint8_t> bytes(record, record + size);
  bytes[at] = static_cast<std::uint8_t>(bytes[at] ^ 0x05);
  return bytes;
}

// The answers of another program's receive-all of exactly what the plug-in holds.
void ReceiveAllAsHeld(const CHUNK_REMOTESYNTH& image) {
  Sim().Send(sim::Dump(0, kTypeGlobal, 0, 0, 0, 0x10, image.global, kGlobalSize));
  for (int bank : {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23}) {
    const std::uint8_t type = bank == eBankIF ? kTypeTesselProgBank : kTypeProgBank;
    Sim().Send(sim::Dump(0, type, WireProgBank(bank), 0, 0, 0, image.programs[ImageSlotOfBank(bank)][0].raw,
                         sizeof image.programs[0]));
  }
  Sim().Send(sim::CurrentDump(0, kTypeProg, 0, image.currentProgram.raw, kProgSize));
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    Sim().Send(
        sim::Dump(0, kTypeCombiBank, WireCombiBank(bank), 0, 0, 0, image.combis[bank][0], sizeof image.combis[0]));
  Sim().Send(sim::CurrentDump(0, kTypeCombi, 0, image.currentCombi, kCombiSize));
  for (int kitBank = 0; kitBank < 8; ++kitBank)
    Sim().Send(sim::Dump(0, kTypeDrumkitBank, WireKitBank(kitBank), 0, 0, 0,
                         image.drumKits[kitBank == 0 ? 0 : 32 + (kitBank - 1) * 16],
                         (kitBank == 0 ? 32 : 16) * kDrumKitSize));
}

void Command(StateNotice& t, int command, int p, int b, int c, int flags) {
  t.WithSynth([&](CRemoteSynthImpl& synth) {
    unsigned long out = 0;
    EXPECT_TRUE(synth.ExecCommand(command, p, b, c, flags, &out)) << "command " << command;
  });
}

void Load(StateNotice& t, const std::string& path, unsigned index = 0) {
  t.WithSynth([&](CRemoteSynthImpl& synth) { EXPECT_TRUE(synth.LoadFile(path.c_str(), index)) << path; });
}

void Save(StateNotice& t, const std::string& path, FTYPE type, unsigned index = 0) {
  t.WithSynth([&](CRemoteSynthImpl& synth) { EXPECT_TRUE(synth.SaveFile(path.c_str(), type, index)) << path; });
}

void Kit(StateNotice& t, int kit) {
  const std::vector<std::uint8_t> bytes = Changed(t.LiveImage()->drumKits[kit], kDrumKitSize);
  t.FromSynth([&] {
    Sim().Send(
        sim::Dump(0, kTypeDrumkit, WireKitBank(0), 0, static_cast<std::uint8_t>(kit), 0, bytes.data(), bytes.size()));
  });
}

void Motion(StateNotice& t, int motion) {
  const std::vector<std::uint8_t> bytes = Changed(t.LiveImage()->formantMotions[motion], kFormantMotionSize);
  t.FromSynth([&] {
    Sim().Send(
        sim::Dump(0, kTypeFormantMotion, 0, 0, static_cast<std::uint8_t>(motion), 0, bytes.data(), bytes.size()));
  });
}

void Switch(StateNotice& t, int id, int value) {
  t.WithSynth([&](CRemoteSynthImpl& synth) { synth.GetSetup()->PutParamI(id, value); });
}

std::string SongName(StateNotice& t, int song) {
  return std::string(reinterpret_cast<const char*>(t.LiveImage()->songs[song].timbreSet), kNameSize);
}

// A drum kit the synthesizer sent, written as the MIDI read thread writes it, then what the host does, in the same
// pass of the message thread: the host's call lands inside the kit's notice period whatever the machine's speed.
void KitThenInWindow(StateNotice& t, const std::function<void(Z62Vst&)>& hostCall) {
  const std::vector<std::uint8_t> bytes = Changed(t.LiveImage()->drumKits[5], kDrumKitSize);
  Z62Vst& object = ObjectOf(*t.host);
  t.WithSynth([&](CRemoteSynthImpl& synth) {
    EXPECT_EQ(synth.OnRcvDrumkitDump(synth.GetRemoteMidi(), eBankID(0), 5, bytes.data(), kDrumKitSize), 0);
    EXPECT_TRUE(synth.SavedNoticePending());
    hostCall(object);
  });
}

// Browses to the next sound of the bank, as a browser's list does, with the notice of each step judged meanwhile,
// then runs meanwhile; keep: OK, else Cancel.
void Audition(StateNotice& t, bool keep, const std::function<void(StateNotice&)>& meanwhile = {}) {
  t.WithSynth([](CRemoteSynthImpl& synth) {
    ASSERT_TRUE(synth.BeginAudition(kAudCurSound));
    SOUNDINDEX sound = synth.GetCurSound();
    sound.number = static_cast<std::uint8_t>((sound.number + 1) & 0x7F);
    synth.PutCurSound(sound);
  });
  t.Quiet();
  if (meanwhile) meanwhile(t);
  t.WithSynth([&](CRemoteSynthImpl& synth) { EXPECT_TRUE(synth.EndAudition(keep)); });
}

// The host saves the whole state while the audition runs (a user's save, a periodic backup): it saves the state as
// the audition began.
void SaveDuringAudition(StateNotice& t) {
  const std::vector<std::uint8_t> before = t.held;
  t.held = t.host->GetChunk(false);
  EXPECT_TRUE(t.held == before) << "the save holds the sound tried";
}

// The synthesizer sends a drum kit while the user browses: the host is told before the audition ends (it may save, or
// quit, meanwhile), and a save meanwhile holds the kit but not the sound tried. Returns that save.
std::vector<std::uint8_t> KitDuringAudition(StateNotice& t) {
  const int told = t.host->CountCalls(audioMasterUpdateDisplay);
  Kit(t, 3);
  t.Quiet();
  EXPECT_GE(t.host->CountCalls(audioMasterUpdateDisplay) - told, 1) << "the dump is told only when the audition ends";
  const std::vector<std::uint8_t> saved = t.host->GetChunk(false);
  EXPECT_TRUE(saved != t.held) << "the save does not hold the dump";
  return saved;
}

std::vector<SRow> Rows() {
  return {
      // The synthesizer's dumps and changes, taken as they come.
      {"a drum kit received", [](StateNotice& t) { Kit(t, 3); }, true},
      {"a bank of drum kits received",
       [](StateNotice& t) {
         auto image = t.LiveImage();
         const auto* first = reinterpret_cast<const std::uint8_t*>(image->drumKits) + 32 * kDrumKitSize;
         std::vector<std::uint8_t> bank(first, first + 16 * kDrumKitSize);
         bank[kDrumKitSize + 300] ^= 0x09;
         t.FromSynth(
             [&] { Sim().Send(sim::Dump(0, kTypeDrumkitBank, WireKitBank(1), 0, 0, 0, bank.data(), bank.size())); });
       },
       true},
      {"a formant motion received", [](StateNotice& t) { Motion(t, 2); }, true},
      {"the current combination received",
       [](StateNotice& t) {
         const auto bytes = Changed(t.LiveImage()->currentCombi, kCombiSize);
         t.FromSynth([&] { Sim().Send(sim::CurrentDump(0, kTypeCombi, 0, bytes.data(), bytes.size())); });
       },
       true},
      {"the current program received",
       [](StateNotice& t) {
         const auto bytes = Changed(t.LiveImage()->currentProgram.raw, kProgSize);
         t.FromSynth([&] { Sim().Send(sim::CurrentDump(0, kTypeProg, 0, bytes.data(), bytes.size())); });
       },
       true},
      {"a song's control data received",
       [](StateNotice& t) {
         const auto image = t.LiveImage();
         const std::uint8_t control[8] = {0,
                                          static_cast<std::uint8_t>((image->songs[0].currentTrack + 1) & 0x0F),
                                          0,
                                          0,
                                          image->songs[0].timbreSet[1728],
                                          image->songs[0].timbreSet[1729],
                                          0,
                                          0};
         t.FromSynth([&] { Sim().Send(sim::Dump(0, kTypeSongControl, 0, 0, 0, 0x10, control, sizeof control)); });
       },
       true},
      {"a drum kit value received for a kit not shown",
       [](StateNotice& t) { t.FromSynth([] { Sim().Send(sim::DrumkitParamChange(0, 40, 5, 3, 7)); }); }, std::nullopt},
      {"a drum kit received as held",
       [](StateNotice& t) {
         const auto image = t.LiveImage();
         t.FromSynth([&] {
           Sim().Send(sim::Dump(0, kTypeDrumkit, WireKitBank(0), 0, 3, 0, image->drumKits[3], kDrumKitSize));
         });
       },
       false},
      {"a global value changed on the synthesizer",
       [](StateNotice& t) { t.FromSynth([] { Sim().Send(sim::ParamChange(0, 6, kGlobalPan, 33)); }); }, false},
      {"a global value edited on a GLOBAL page",
       [](StateNotice& t) {
         t.WithSynth([](CRemoteSynthImpl& synth) { synth.GetGlobal()->PutParamI(kGlobalPan, 44); });
       },
       false},
      {"another program's receive-all of what the plug-in holds",
       [](StateNotice& t) {
         const auto image = t.LiveImage();
         t.FromSynth([&] { ReceiveAllAsHeld(*image); });
       },
       false},
      {"the program mode chosen on the synthesizer", [](StateNotice& t) { t.FromSynth([] { Sim().ChangeMode(2); }); },
       true},
      {"another program's receive-all of what the plug-in holds, in program mode",
       [](StateNotice& t) {
         const auto image = t.LiveImage();
         t.FromSynth([&] { ReceiveAllAsHeld(*image); });
       },
       false},
      {"a program value changed on the synthesizer",
       [](StateNotice& t) { t.FromSynth([] { Sim().Send(sim::ParamChange(0, 2, kProgramTempo, 9000)); }); }, true},
      {"the host selects another program", [](StateNotice& t) { t.host->Dispatch(effSetProgram, 0, 5); }, true},
      // The host's saves and loads inside a change's notice period: the change is told all the same.
      {"a drum kit received, then a preset saved before its notice",
       [](StateNotice& t) {
         KitThenInWindow(t, [](Z62Vst& object) {
           void* data = nullptr;
           EXPECT_GT(object.getChunk(&data, true), 0);
         });
       },
       true},
      {"a drum kit received, then the current sound loaded as a preset before its notice",
       [](StateNotice& t) {
         const std::vector<std::uint8_t> preset = t.host->GetChunk(true);
         ASSERT_FALSE(preset.empty());
         KitThenInWindow(t, [&](Z62Vst& object) {
           std::vector<std::uint8_t> bytes = preset;
           EXPECT_EQ(object.setChunk(bytes.data(), static_cast<int32_t>(bytes.size()), true), 1);
         });
       },
       true},
      // A save of the whole state is no save of the host's project either (a periodic backup, an undo step): a change
      // it
      // holds before its notice is told.
      {"a drum kit received, then the bank chunk saved before its notice",
       [](StateNotice& t) {
         KitThenInWindow(t, [](Z62Vst& object) {
           void* data = nullptr;
           EXPECT_GT(object.getChunk(&data, false), 0);
         });
       },
       true},
      // An audition tries sounds on the synthesizer: only one kept is a change. What the host saves meanwhile is the
      // state as it began.
      {"an audition cancelled", [](StateNotice& t) { Audition(t, false); }, false},
      {"an audition kept", [](StateNotice& t) { Audition(t, true); }, true},
      {"the bank chunk saved during an audition, then the audition cancelled",
       [](StateNotice& t) { Audition(t, false, SaveDuringAudition); }, false},
      {"the bank chunk saved during an audition, then the audition kept",
       [](StateNotice& t) { Audition(t, true, SaveDuringAudition); }, true},
      {"a drum kit received during an audition, then the audition cancelled",
       [](StateNotice& t) {
         std::vector<std::uint8_t> saved;
         Audition(t, false, [&saved](StateNotice& t) { saved = KitDuringAudition(t); });
         EXPECT_TRUE(t.host->GetChunk(false) == saved) << "the save during the audition held the sound tried";
       },
       true},
      {"a drum kit received during an audition, then the audition kept",
       [](StateNotice& t) { Audition(t, true, [](StateNotice& t) { KitDuringAudition(t); }); }, true},
      // The editor's commands.
      {"Transmit Current Prog with store",
       [](StateNotice& t) {
         t.FromSynth([] { Sim().Send(sim::ParamChange(0, 2, kProgramTempo, 9100)); });
         Command(t, 3, eModeProgPlay, 2, 9, kFlagCurrent | kFlagStore);
       },
       true},
      {"Receive Drum Kit",
       [](StateNotice& t) {
         Sim().ChangeSilently([](CHUNK_REMOTESYNTH& image) { image.drumKits[7][500] ^= 0x21; });
         Command(t, 19, 7, 0, 0, 0);
         t.FromSynth([] {});
       },
       true},
      {"Receive Formant Motion",
       [](StateNotice& t) {
         Sim().ChangeSilently([](CHUNK_REMOTESYNTH& image) { image.formantMotions[5][500] ^= 0x21; });
         Command(t, 24, 5, 0, 0, 0);
         t.FromSynth([] {});
       },
       true},
      {"the combination mode chosen on the synthesizer",
       [](StateNotice& t) { t.FromSynth([] { Sim().ChangeMode(0); }); }, true},
      {"Transmit Current Combi with store",
       [](StateNotice& t) {
         const auto bytes = Changed(t.LiveImage()->currentCombi, kCombiSize, 300);
         t.FromSynth([&] { Sim().Send(sim::CurrentDump(0, kTypeCombi, 0, bytes.data(), bytes.size())); });
         Command(t, 3, eModeCombiPlay, 4, 9, kFlagCurrent | kFlagStore);
       },
       true},
      {"Transmit 1 SEQ (the current song stored into its record)",
       [](StateNotice& t) {
         const auto bytes = Changed(t.LiveImage()->currentSongTimbre, kCombiSize, 300);
         t.FromSynth([&] { Sim().Send(sim::CurrentDump(0, kTypeSongTimbre, 0x10, bytes.data(), bytes.size())); });
         Command(t, 3, eModeMulti, 0, 0, kFlagStored);
       },
       true},
      {"Transmit All SEQ of a current song stored already",
       [](StateNotice& t) { Command(t, 3, eModeMulti, 0, -1, kFlagStored); }, false},
      {"a new song", [](StateNotice& t) { Command(t, 13, 0, 0, 6, kFlagStored); }, true},
      {"the same new song again", [](StateNotice& t) { Command(t, 13, 0, 0, 6, kFlagStored); }, false},
      {"a song renamed",
       [](StateNotice& t) {
         t.WithSynth([](CRemoteSynthImpl& synth) { synth.RenameMultiName(6, const_cast<char*>("Renamed")); });
       },
       true},
      {"a song renamed to its own name",
       [](StateNotice& t) {
         std::string name = SongName(t, 6);
         t.WithSynth([&](CRemoteSynthImpl& synth) { synth.RenameMultiName(6, name.data()); });
       },
       false},
      {"the songs' empty marks cleared again",
       [](StateNotice& t) {
         t.WithSynth([](CRemoteSynthImpl& synth) {
           synth.ClearMultiEmptyStat(9);
           synth.ClearMultiEmptyStat(9);
         });
       },
       std::nullopt},
      // Files.
      {"all drum kits saved to a file", [](StateNotice& t) { Save(t, t.File("kits.dat"), kFTypeAllDrumKits); }, false},
      {"one drum kit saved to a file", [](StateNotice& t) { Save(t, t.File("kit.dat"), kFTypeDrumKit, 3); }, false},
      {"all formant motions saved to a file",
       [](StateNotice& t) { Save(t, t.File("motions.dat"), kFTypeAllFormantMotions); }, false},
      {"one formant motion saved to a file",
       [](StateNotice& t) { Save(t, t.File("motion.dat"), kFTypeFormantMotion, 2); }, false},
      {"the file of all drum kits loaded as held", [](StateNotice& t) { Load(t, t.File("kits.dat")); }, false},
      {"the file of one drum kit loaded as held", [](StateNotice& t) { Load(t, t.File("kit.dat"), 3); }, false},
      {"the file of all motions loaded as held", [](StateNotice& t) { Load(t, t.File("motions.dat")); }, false},
      {"the file of one motion loaded as held", [](StateNotice& t) { Load(t, t.File("motion.dat"), 2); }, false},
      {"a drum kit and a motion received",
       [](StateNotice& t) {
         Kit(t, 3);
         Motion(t, 2);
       },
       true},
      {"the file of one drum kit loaded", [](StateNotice& t) { Load(t, t.File("kit.dat"), 3); }, true},
      {"the file of one motion loaded", [](StateNotice& t) { Load(t, t.File("motion.dat"), 2); }, true},
      {"a drum kit and a motion received again",
       [](StateNotice& t) {
         Kit(t, 3);
         Motion(t, 2);
       },
       true},
      {"the file of all drum kits loaded", [](StateNotice& t) { Load(t, t.File("kits.dat")); }, true},
      {"the file of all motions loaded", [](StateNotice& t) { Load(t, t.File("motions.dat")); }, true},
      {"Convert Preload Program Order of the current combination bank",
       [](StateNotice& t) { t.WithSynth([](CRemoteSynthImpl& synth) { synth.PatchProgramOrderV1ToV2(); }); },
       std::nullopt},
      {"a song file saved (the song's current track taken)",
       [](StateNotice& t) {
         const std::string path = t.File("song.dat");
         t.WithSynth([&](CRemoteSynthImpl& synth) {
           synth.Multi().SetCurTrack((synth.GetRawChunk()->songSelection.currentTrack + 3) & 0x0F);
           synth.CopySeqCurTrack2CURRENTSTAT();
           EXPECT_TRUE(synth.SaveFile(path.c_str(), kFTypeSong, 0));
         });
       },
       true},
      // The Total Recall switches: the chunk carries other banks.
      {"the bank switches changed to none", [](StateNotice& t) { Switch(t, setupid::kAllSw, 0); }, true},
      {"a combination bank received that the chunk does not carry",
       [](StateNotice& t) {
         auto image = t.LiveImage();
         const auto* first = reinterpret_cast<const std::uint8_t*>(image->combis) + 5 * sizeof image->combis[5];
         std::vector<std::uint8_t> bank(first, first + sizeof image->combis[5]);
         bank[1000] ^= 0x11;
         t.FromSynth(
             [&] { Sim().Send(sim::Dump(0, kTypeCombiBank, WireCombiBank(5), 0, 0, 0, bank.data(), bank.size())); });
       },
       false},
      {"the bank switches changed to all", [](StateNotice& t) { Switch(t, setupid::kAllSw, 1); }, true},
  };
}

// Runs the rows in order. A row of the host's own writes changes the chunk without telling it: the host holds what it
// wrote.
void RunRows(StateNotice& t, const std::vector<SRow>& rows, bool hostsOwn = false) {
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    t.Quiet();
    const std::vector<std::uint8_t> before = t.host->GetChunk(false);
    ASSERT_FALSE(before.empty());
    t.held = before;
    const int told = t.host->CountCalls(audioMasterUpdateDisplay);
    row.happens(t);
    t.Quiet();
    const int calls = t.host->CountCalls(audioMasterUpdateDisplay) - told;
    const std::vector<std::uint8_t> after = t.host->GetChunk(false);
    const bool changed = after != before;
    if (row.changes) {
      EXPECT_EQ(changed, *row.changes) << "the step does not do what it says";
    }
    if (hostsOwn) {
      EXPECT_EQ(calls, 0) << "the host was told of its own write";
    } else if (after != t.held) {
      EXPECT_GE(calls, 1) << "the chunk changed from the host's last save and the host was not told";
    } else {
      EXPECT_EQ(calls, 0) << "the host was told though nothing changed from what it saved last";
    }
  }
}

TEST_F(StateNotice, TheHostIsToldOfEveryChangeOfWhatItSavesAndOfNothingElse) { RunRows(*this, Rows()); }

// Only a record's origin moves: after the host restored a project of a version before the origins were kept, an edit
// writes a program's own bytes again, which makes it the user's. The chunk changes after its trailer alone, and the
// host is told once; the same write again changes nothing and tells nothing.
TEST_F(StateNotice, AnOriginThatMovesAloneIsToldOnce) {
  Quiet();
  const std::vector<std::uint8_t> older = Z6200::test::WithoutOrigins(host->GetChunk(false));
  ASSERT_EQ(host->SetChunk(older, false), 1);
  Quiet();
  for (const bool moves : {true, false}) {
    SCOPED_TRACE(moves ? "the origin moves" : "written again");
    const std::vector<std::uint8_t> before = host->GetChunk(false);
    const int told = host->CountCalls(audioMasterUpdateDisplay);
    WithSynth([](CRemoteSynthImpl& synth) {
      CCriticalSectionLock guard(synth.GetModelLock());
      synth.OnSectionRangeWritten(&synth.GetRawChunk()->programs[0][5], kProgSize);
    });
    Quiet();
    const std::vector<std::uint8_t> after = host->GetChunk(false);
    EXPECT_EQ(after != before, moves);
    EXPECT_TRUE(Z6200::test::WithoutOrigins(after) == Z6200::test::WithoutOrigins(before)) << "only the origins";
    EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, moves ? 1 : 0);
  }
}

// Each automation parameter set to another value, as a host's automation lane does; flushed into the model before the
// host's next call.
void Automate(StateNotice& t, int sweeps) {
  AEffect* effect = t.host->Effect();
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int32_t index = 0; index < Z62Vst::kNumParams; ++index)
      effect->setParameter(effect, index, effect->getParameter(effect, index) < 0.5f ? 1.0f : 0.0f);
    t.host->Text(effGetParamDisplay, 0);
  }
}

TEST_F(StateNotice, TheHostsOwnWritesAreNotToldBack) {
  RunRows(*this,
          {
              {"the host's automation", [](StateNotice& t) { Automate(t, 1); }, true},
              {"the host's automation, swept", [](StateNotice& t) { Automate(t, 6); }, std::nullopt},
              {"the current sound loaded as a preset",
               [](StateNotice& t) {
                 const std::vector<std::uint8_t> preset = t.host->GetChunk(true);
                 ASSERT_FALSE(preset.empty());
                 EXPECT_EQ(t.host->SetChunk(preset, true), 1);
               },
               std::nullopt},
              {"the bank chunk restored",
               [](StateNotice& t) {
                 auto chunk = t.host->GetChunk(false);
                 Automate(t, 1);
                 t.Quiet();
                 EXPECT_EQ(t.host->SetChunk(chunk, false), 1);
               },
               std::nullopt},
          },
          true);
}

// A drum kit the synthesizer sent lands while the host's own write of a part runs, written as the MIDI read thread
// writes it once the host's values are in, whatever the machine's speed. The host's write does not hold the kit.
void KitDuringHostWrite(StateNotice& t, int kit, const std::function<void()>& hostCall) {
  const std::vector<std::uint8_t> bytes = Changed(t.LiveImage()->drumKits[kit], kDrumKitSize);
  Z62Vst& object = ObjectOf(*t.host);
  int landed = 0;
  object.RunOnMessageThread([&] {
    object.SetHostWriteProbe([&] {
      std::thread([&] {
        auto* synth = dynamic_cast<CRemoteSynthImpl*>(object.GetRemoteSynth());
        ASSERT_NE(synth, nullptr);
        EXPECT_EQ(synth->OnRcvDrumkitDump(synth->GetRemoteMidi(), eBankID(0), kit, bytes.data(), kDrumKitSize), 0);
      }).join();
      ++landed;
    });
  });
  hostCall();
  object.RunOnMessageThread([&] { object.SetHostWriteProbe({}); });
  EXPECT_EQ(landed, 1) << "the host's write did not run once";
}

TEST_F(StateNotice, ADumpThatLandsDuringTheHostsOwnWriteIsTold) {
  std::vector<SRow> rows;
  for (int round = 0; round < 8; ++round) {
    rows.push_back({"a drum kit received during the host's automation",
                    [round](StateNotice& t) {
                      AEffect* effect = t.host->Effect();
                      KitDuringHostWrite(t, 3 + round % 2, [&t, effect, round] {
                        effect->setParameter(effect, 8, round % 2 == 0 ? 1.0f : 0.0f);
                        t.host->Text(effGetParamDisplay, 8);
                      });
                    },
                    true});
    // A preset, or the project, which is what the host holds once restored: the kit came after its bytes were taken
    // in.
    for (const bool preset : {true, false})
      rows.push_back({preset ? "a drum kit received during the host's preset load"
                             : "a drum kit received as the host's project restore ends",
                      [round, preset](StateNotice& t) {
                        const std::vector<std::uint8_t> chunk = t.host->GetChunk(preset);
                        ASSERT_FALSE(chunk.empty());
                        KitDuringHostWrite(t, 3 + round % 2,
                                           [&t, &chunk, preset] { EXPECT_EQ(t.host->SetChunk(chunk, preset), 1); });
                      },
                      true});
  }
  RunRows(*this, rows);
}

// The host saves the whole state while a change waits for its notice, and the change is undone before the notice:
// the state is again as the host held it before, but not as its last save holds it, which it is told of.
TEST_F(StateNotice, AChangeSavedBeforeItsNoticeAndUndoneIsToldAgainstTheSave) {
  Quiet();
  const std::vector<std::uint8_t> before = host->GetChunk(false);
  ASSERT_FALSE(before.empty());
  const int told = host->CountCalls(audioMasterUpdateDisplay);
  const auto image = LiveImage();
  const std::vector<std::uint8_t> original(image->drumKits[5], image->drumKits[5] + kDrumKitSize);
  std::vector<std::uint8_t> saved;
  KitThenInWindow(*this, [&](Z62Vst& object) {
    void* data = nullptr;
    const int32_t size = object.getChunk(&data, false);
    ASSERT_GT(size, 0);
    saved.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    auto* synth = dynamic_cast<CRemoteSynthImpl*>(object.GetRemoteSynth());
    ASSERT_NE(synth, nullptr);
    EXPECT_EQ(synth->OnRcvDrumkitDump(synth->GetRemoteMidi(), eBankID(0), 5, original.data(), kDrumKitSize), 0);
  });
  Quiet();
  EXPECT_TRUE(saved != before) << "the save does not hold the change";
  EXPECT_TRUE(host->GetChunk(false) == before) << "the change is not undone";
  EXPECT_GE(host->CountCalls(audioMasterUpdateDisplay) - told, 1) << "the host was not told its save is stale";
}

// With the bank switches at their defaults (none): the chunk carries no bank, yet records the banks that hold data.
class StateNoticeWithoutBanks : public StateNotice {
public:
  StateNoticeWithoutBanks() { m_receivesAll = false; }
  void SetUp() override {
    SetAllSwitch(0);
    StateNotice::SetUp();
  }
  void TearDown() override {
    StateNotice::TearDown();
    SetAllSwitch(1);
  }

private:
  static void SetAllSwitch(int on) {
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", on);
    preferences.Synchronize();
    preferences.Close();
  }
};

TEST_F(StateNoticeWithoutBanks, ADumpIntoABankTheChunkLeavesOutIsToldByTheBanksItRecords) {
  RunRows(*this, {
                     {"a drum kit received", [](StateNotice& t) { Kit(t, 3); }, true},
                     {"another drum kit received", [](StateNotice& t) { Kit(t, 4); }, false},
                     {"a program received",
                      [](StateNotice& t) {
                        const auto bytes = Changed(t.LiveImage()->programs[ImageSlotOfBank(2)][9].raw, kProgSize);
                        t.FromSynth([&] {
                          Sim().Send(sim::Dump(0, kTypeProg, WireProgBank(2), 0, 9, 0, bytes.data(), bytes.size()));
                        });
                      },
                      true},
                 });
}

// The simulated synthesizer's songs as it holds them, sent after the connection's receive-all has taken them: its
// timbre sets hold the tempo its song control data said, so that nothing the host saves changes and the host hears
// nothing. A timbre set of another tempo would move the tempo until the song's control data came, and a host told
// between the two would mark its project modified for nothing.
TEST_F(StateNotice, TheSynthesizersSongsSentAsHeldTellTheHostNothing) {
  Quiet();
  const std::vector<std::uint8_t> before = host->GetChunk(false);
  ASSERT_FALSE(before.empty());
  const int told = host->CountCalls(audioMasterUpdateDisplay);
  FromSynth([] {
    const CHUNK_REMOTESYNTH& image = Sim().Image();
    for (int song = 0; song < kSongCount; ++song)
      Sim().Send(sim::Dump(0, kTypeSongTimbre, 0, static_cast<std::uint8_t>(song >> 7),
                           static_cast<std::uint8_t>(song & 0x7F), 0x10, image.songs[song].timbreSet, kCombiSize));
  });
  Quiet();
  EXPECT_TRUE(host->GetChunk(false) == before) << "the songs changed what the host saves";
  EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, 0) << "the host was told of songs it holds";
}

// A file of the whole image holds data in every bank it brings, whatever its bytes: loaded with the synthesizer
// connected and no switch on, its initial records make no empty save. The host hears of it, its next save carries
// every bank of sounds, and a reopen reads that save back as it was.
TEST_F(StateNoticeWithoutBanks, AWholeImageFileOfInitialRecordsLoadedIsCarriedAndReadsBack) {
  const auto kept = std::make_unique<CHUNK_REMOTESYNTH>(Sim().Image());
  auto file = std::make_unique<CHUNK_REMOTESYNTH>();
  InitAllChunk(file.get(), CRemoteSynthImpl::InitialRecords());
  PERSISTPARAMS params{};
  params.type = kFTypeAllData;
  params.pChunk = file.get();
  ASSERT_TRUE(PersistSaveStream(File("initial.J7all").c_str(), 0, &params, ePCMSET(1)));
  RunRows(*this, {{"the whole-image file loaded", [](StateNotice& t) { Load(t, t.File("initial.J7all")); }, true}});
  const std::vector<std::uint8_t> saved = host->GetChunk(false);
  ASSERT_FALSE(saved.empty()) << "the save carries nothing";
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  PERSISTPARAMS read{};
  read.pChunk = image.get();
  CDirtyFlagSet marks;
  auto set = ePCMSET(-1);
  std::istringstream in(std::string(saved.begin(), saved.end()));
  ASSERT_TRUE(PersistLoadStream(in, 0, &read, marks, ePCMSET(1), &set));
  EXPECT_EQ(CarriedBanks(read.filter), kAllImageBanks & ~ImageBankBit(kImageBankGlobal));

  host.reset();
  StateNotice::SetUp();
  EXPECT_EQ(host->SetChunk(saved, false), 1);
  Quiet();
  EXPECT_TRUE(host->GetChunk(false) == saved) << "the reopened project saves otherwise";
  host.reset();
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& sim) { sim = *kept; });
}

}  // namespace

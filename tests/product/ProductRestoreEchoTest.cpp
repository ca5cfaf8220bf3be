// The shipped parts in process against the simulated synthesizer: hosts follow a restore (a preset, or the bank chunk
// of a project) with a program change to the program it selected. That echo keeps the restore's unwritten edit of the
// current sound, in the instance and on the synthesizer, and sends nothing, whatever the instance or the synthesizer
// did between; a program change asked after it, or a person's pick where the host gave none, is applied as every
// other, and selecting the current sound again leaves the instance holding what the synthesizer then holds.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/SimScopes.h"

#include "platform/services/HfcPreferences.h"
#include "plugin/Z62Vst.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/synth/IRemoteSynth.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "model/Section.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Z6200::CHUNK_REMOTESYNTH;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-echo"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* EditorEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}
AEffect* FxEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7FxIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

// The synthesizer in mode for the scope, answering nothing when silent; left in the combination mode, answering.
class SimScope {
public:
  SimScope(std::uint8_t mode, bool silent) {
    Sim().ChangeMode(mode);
    Sim().SetSilent(silent);
  }
  ~SimScope() {
    Sim().SetSilent(false);
    Sim().ChangeMode(0);
  }
  SimScope(const SimScope&) = delete;
  SimScope& operator=(const SimScope&) = delete;
};

// The byte of a current sound the edit changes (a filter input trim, a volume), and its edited value.
constexpr std::size_t kEditedByte = 100;
constexpr std::uint8_t kEdited = 26;

bool IsProgramChange(const Z6200::sim::Bytes& m) { return !m.empty() && (m[0] & 0xF0) == 0xC0; }

std::size_t ProgramChangesFrom(std::size_t from) {
  const std::vector<Z6200::sim::Bytes> traffic = Sim().Traffic();
  std::size_t count = 0;
  for (std::size_t i = from; i < traffic.size(); ++i) count += IsProgramChange(traffic[i]) ? 1 : 0;
  return count;
}

// The number the last program change since traffic entry from selected; -1 for none.
int LastProgramChange(std::size_t from) {
  const std::vector<Z6200::sim::Bytes> traffic = Sim().Traffic();
  int number = -1;
  for (std::size_t i = from; i < traffic.size(); ++i)
    if (IsProgramChange(traffic[i]) && traffic[i].size() > 1) number = traffic[i][1] & 0x7F;
  return number;
}

// The program changes since traffic entry from that came after the last dump of a current sound (what a restore
// sends, behind the program change that selects its sound).
std::size_t ProgramChangesAfterCurrentDump(std::size_t from) {
  const std::vector<Z6200::sim::Bytes> traffic = Sim().Traffic();
  for (std::size_t i = from; i < traffic.size(); ++i)
    if (traffic[i].size() > 4 && traffic[i][0] == 0xF0 && traffic[i][4] == Z6200::kFnCurDump) from = i + 1;
  return ProgramChangesFrom(from);
}

// Until done holds, bounded only as a guard against a hang.
bool WaitUntil(const std::function<bool()>& done) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The current sound of a sound mode (0 the combination, 2 the program, 4 the song's timbre set) in an image.
const std::uint8_t* CurrentSound(const CHUNK_REMOTESYNTH& image, int mode) {
  return mode == 2 ? image.currentProgram.raw : mode == 4 ? image.currentSongTimbre : image.currentCombi;
}

// Byte at of the synthesizer's current sound in mode.
std::uint8_t SimCurrentByte(int mode, std::size_t at = kEditedByte) {
  std::uint8_t byte = 0;
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { byte = CurrentSound(image, mode)[at]; });
  return byte;
}

// Every stored program and combination of the synthesizer, and its current ones, hold kStoredByte where the edit
// puts kEdited: a sound loaded from its memory reads as not edited, whatever earlier cases left there.
constexpr std::uint8_t kStoredByte = 0x11;
void StoreSoundsUnedited() {
  Sim().ChangeSilently([](CHUNK_REMOTESYNTH& image) {
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[kEditedByte] = kStoredByte;
    for (auto& bank : image.combis)
      for (auto& combi : bank) combi[kEditedByte] = kStoredByte;
    image.currentProgram.raw[kEditedByte] = kStoredByte;
    image.currentCombi[kEditedByte] = kStoredByte;
  });
}

class RestoreEcho : public ::testing::Test {
protected:
  void TearDown() override { host.reset(); }
  void Open(CVstTestHost::Entry entry) {
    Create(entry);
    ASSERT_NE(host->Open(), nullptr);
    AwaitMessageThread();
  }
  // Made and opened, not yet put to use: what the host does next starts it. The host's calls are timed by the test's
  // clock, which stands until the test moves it: the host's echo is told by what comes between, not by how long the
  // machine takes.
  void Create(CVstTestHost::Entry entry) {
    host = std::make_unique<CVstTestHost>();
    host->Use(entry, "in process");
    ASSERT_NE(host->Create(), nullptr);
    ObjectOf(*host).SetRestoreEchoClock([this] { return clockStart + std::chrono::milliseconds(clockMoved.load()); });
  }
  void MoveClock(std::chrono::milliseconds by) { clockMoved += by.count(); }
  // The plug-in's thread has run everything before: the connection, a restore and the transfer that sends it.
  void AwaitMessageThread() { AwaitPluginThread(*host); }
  Z6200::IRemoteSynth& Synth() { return *ObjectOf(*host).GetRemoteSynth(); }
  int SoundMode() { return int(Synth().GetSoundMode()); }
  // Byte kEditedByte of the instance's current sound.
  std::uint8_t CurrentByte() {
    std::uint8_t byte = 0;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      synth.GetEditBuffer(int(synth.GetSoundMode()))->RawGet(&byte, kEditedByte, 1);
    });
    return byte;
  }
  // Byte at of the instance's current sound in mode, read from its image under the model lock.
  std::uint8_t ImageCurrentByte(int mode, std::size_t at) {
    std::uint8_t byte = 0;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
      Z6200::CCriticalSectionLock guard(synth.GetModelLock());
      byte = CurrentSound(*synth.GetRawChunk(), mode)[at];
    });
    return byte;
  }
  // A parameter of the instance's current sound.
  int CurrentParam(int id) {
    int value = 0;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      value = synth.GetEditBuffer(int(synth.GetSoundMode()))->GetParamI(id);
    });
    return value;
  }
  // A parameter of the current sound that a knob on the synthesizer may turn, and a value it does not hold; -1 for
  // none.
  int KnobParam(int* value) {
    int id = -1;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      const Z6200::ISection& section = *synth.GetEditBuffer(int(synth.GetSoundMode()));
      Z6200::PARAMDESC desc{};
      for (unsigned i = 0; id < 0 && i < section.GetParamCount(); ++i)
        if (section.GetParamDescByIndex(i, &desc) && desc.id >= 0 && desc.ptype > Z6200::kPTypeText &&
            (desc.flags & Z6200::kParamFlagsLocked) == 0 && desc.maxValue > desc.minValue) {
          id = desc.id;
          *value = section.GetParamI(id) == desc.maxValue ? desc.minValue : section.GetParamI(id) + 1;
        }
    });
    return id;
  }
  // A project saved by a fresh instance whose current sound is edited and not written: the program it selects in
  // *program.
  std::vector<uint8_t> EditedProject(int32_t* program) {
    Open(&EditorEntry);
    EditCurrentSound();
    *program = int32_t(host->Dispatch(effGetProgram));
    std::vector<uint8_t> saved = host->GetChunk(false);
    host.reset();
    return saved;
  }
  // Utility > Transmit All, as the editor's menu runs it.
  void TransmitAll() {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      unsigned long status = 0;
      synth.BeginUtility();
      synth.EndUtility(synth.ExecCommand(1, 0, 0, 0, 0, &status));
    });
  }
  // The current sound edited in the editor, not written.
  void EditCurrentSound() {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      synth.GetEditBuffer(int(synth.GetSoundMode()))->RawPut(&kEdited, kEditedByte, 1);
    });
  }

  std::unique_ptr<CVstTestHost> host;
  const std::chrono::steady_clock::time_point clockStart = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> clockMoved{0};
};

// A project (its bank chunk) or a preset whose current sound holds an unwritten edit, restored into a fresh instance
// and followed by the host's program change to the current program: the next save is the restore byte for byte and
// the synthesizer got no program change. The same program asked once more after it is applied: the synthesizer gets
// that program change (offline, a project's stored sound replaces the edit). Both builds, in the combination and the
// program mode, and offline.
TEST_F(RestoreEcho, TheHostsProgramChangeAfterARestoreKeepsItsUnwrittenEdit) {
  const struct {
    const char* what;
    CVstTestHost::Entry entry;
  } builds[] = {{"J7Editor", &EditorEntry}, {"J7Fx", &FxEntry}};
  const struct {
    const char* what;
    std::uint8_t mode;
    bool online;
  } links[] = {
      {"online, combination mode", 0, true},
      {"online, program mode", 2, true},
      {"offline", 0, false},
  };
  for (const auto& build : builds)
    for (const auto& link : links)
      for (const bool preset : {false, true}) {
        SCOPED_TRACE(std::string(build.what) + ", " + link.what + (preset ? ", a preset" : ", a project"));
        SimScope sim(link.mode, !link.online);
        Open(build.entry);
        ASSERT_EQ(Synth().GetConnected(), link.online);
        const int soundMode = SoundMode();
        EditCurrentSound();
        const std::vector<uint8_t> saved = host->GetChunk(preset);
        ASSERT_FALSE(saved.empty());
        host.reset();

        Open(build.entry);
        ASSERT_EQ(SoundMode(), soundMode);
        EXPECT_EQ(host->SetChunk(saved, preset), 1);
        AwaitMessageThread();
        const std::size_t from = Sim().Traffic().size();
        const int32_t program = int32_t(host->Dispatch(effGetProgram));
        // The host's echo of its restore.
        host->Dispatch(effSetProgram, 0, program);
        AwaitMessageThread();
        EXPECT_TRUE(host->GetChunk(preset) == saved) << "the echo replaced the restore's edit";
        EXPECT_EQ(CurrentByte(), kEdited) << "the echo replaced the restore's edit";

        // The user asks for the same program again: the stored one.
        host->Dispatch(effSetProgram, 0, program);
        AwaitMessageThread();
        EXPECT_EQ(host->Dispatch(effGetProgram), program);
        // Offline, a project's stored sound is the one before the edit (a preset's restore leaves it as the preset).
        if (!link.online && !preset) {
          EXPECT_NE(CurrentByte(), kEdited) << "a later program change was skipped";
        }
        if (link.online) {
          // The later program change reaches the synthesizer, the only one since the restore.
          const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
          while (ProgramChangesFrom(from) == 0 && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          EXPECT_EQ(ProgramChangesFrom(from), 1u)
              << "a program change was sent for the echo, or none for the later one";
        }
        host.reset();
      }
}

// A session opens: the host restores its project into an instance that the restore starts (its connection begins
// with it), then echoes the program the project selected: while the connection still receives, or once it and the
// restore have run, with the instance switched on, a value of the host's automation set or a knob turned on the
// synthesizer between. Switching it on may take longer than a person takes to pick (a busy machine): 3 s on the
// host's clock, the echo made after it, or on another of the host's threads while it is inside. The project's
// unwritten edit of the current sound stays in the instance, in the next save and
// on the synthesizer, which gets no program change for the echo; the value set between stays too. The user's pick of
// the same program after it is applied. In the combination and the program mode, with ALL ticked and with none of the
// switches on.
TEST_F(RestoreEcho, TheEchoOfARestoreThatStartsTheInstanceKeepsItsUnwrittenEdit) {
  enum class Between { nothing, switchedOn, slowSwitchOn, echoInSlowSwitchOn, automation, knob };
  const struct {
    const char* what;
    bool whileReceiving;  // the echo comes while the connection's receive-all waits for the synthesizer
    Between between;
  } cases[] = {
      {"the echo while the connection receives", true, Between::nothing},
      {"the echo once the connection and the restore have run", false, Between::nothing},
      {"switched on between", false, Between::switchedOn},
      {"switched on between, in 3 s", false, Between::slowSwitchOn},
      {"the echo on another thread 3 s into switching on", false, Between::echoInSlowSwitchOn},
      {"a value of the host's automation set between", false, Between::automation},
      {"a knob turned on the synthesizer between", false, Between::knob},
  };
  for (const bool all : {true, false})
    for (const std::uint8_t mode : {0, 2})
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (mode == 2 ? ", program mode" : ", combination mode") +
                     (all ? ", ALL ticked" : ", no switch on"));
        AllSwitchScope switches(all);
        SimScope sim(mode, false);
        SimMemoryScope memory;
        StoreSoundsUnedited();
        int32_t program = 0;
        const std::vector<uint8_t> project = EditedProject(&program);
        ASSERT_FALSE(project.empty());
        const std::size_t from = Sim().Traffic().size();

        Create(&EditorEntry);
        {
          // The receive-all's first request waits for the synthesizer's answer until released.
          std::optional<CMessageHold> receiving;
          if (c.whileReceiving)
            receiving.emplace(Sim(),
                              [](const Z6200::sim::Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDumpReq; });
          EXPECT_EQ(host->SetChunk(project, false), 1);
          if (receiving) {
            ASSERT_TRUE(receiving->WaitHeld()) << "the connection asked for nothing";
            host->Dispatch(effSetProgram, 0, program);
          }
        }
        if (c.between == Between::switchedOn) host->Dispatch(effMainsChanged, 0, 1);
        bool echoed = c.whileReceiving;
        if (c.between == Between::slowSwitchOn || c.between == Between::echoInSlowSwitchOn) {
          // The activation asks the host for MIDI: the host answers its first request once its clock has moved.
          std::atomic<bool> asked{false};
          host->SetCallHook([&](int32_t opcode) {
            if (opcode != audioMasterWantMidi || asked.exchange(true)) return;
            MoveClock(std::chrono::seconds(3));
            if (c.between == Between::echoInSlowSwitchOn)
              echoed = std::async(std::launch::async, [&] {
                         host->Dispatch(effSetProgram, 0, program);
                       }).wait_for(std::chrono::minutes(2)) == std::future_status::ready;
          });
          host->Dispatch(effMainsChanged, 0, 1);
          host->SetCallHook(nullptr);
          ASSERT_TRUE(asked) << "the activation asked no MIDI";
          ASSERT_EQ(echoed, c.between == Between::echoInSlowSwitchOn) << "the echo did not return";
        }
        AwaitMessageThread();
        ASSERT_EQ(CurrentByte(), kEdited)
            << (echoed ? "the echo replaced the restore's edit" : "the restore did not bring its edit");
        AEffect* e = host->Effect();
        const float automated = e->getParameter(e, 0) < 0.5f ? 0.9f : 0.1f;
        int knobValue = 0;
        const int knob = c.between == Between::knob ? KnobParam(&knobValue) : -1;
        if (c.between == Between::automation) e->setParameter(e, 0, automated);
        if (c.between == Between::knob) {
          ASSERT_GE(knob, 0);
          Sim().Send(Z6200::sim::ParamChange(0, mode, knob, knobValue));
          ASSERT_TRUE(WaitUntil([&] { return CurrentParam(knob) == knobValue; })) << "the knob's value never came";
        }
        if (!echoed) host->Dispatch(effSetProgram, 0, program);
        AwaitMessageThread();

        EXPECT_EQ(CurrentByte(), kEdited) << "the echo replaced the restore's edit";
        const auto saved = ImageOfChunk(host->GetChunk(false));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(CurrentSound(*saved, mode)[kEditedByte], kEdited) << "the next save lost the restore's edit";
        if (c.between == Between::automation) {
          EXPECT_NEAR(e->getParameter(e, 0), automated, 0.01f) << "the echo replaced the host's value";
        }
        if (c.between == Between::knob) {
          EXPECT_EQ(CurrentParam(knob), knobValue) << "the echo replaced the knob's value";
        }
        // With none of the switches on, the restore leaves the synthesizer's sounds as they are.
        if (all) {
          EXPECT_TRUE(WaitUntil([&] { return SimCurrentByte(mode) == kEdited; }))
              << "the synthesizer never held the restore's edit";
        }

        // The user picks the same program (the stored one), then the next: after what the restore sent, the
        // synthesizer gets their two program changes and no other.
        host->Dispatch(effSetProgram, 0, program);
        AwaitMessageThread();
        EXPECT_NE(CurrentByte(), kEdited) << "the user's pick after the echo was swallowed";
        const int32_t next = (program + 1) % 128;
        host->Dispatch(effSetProgram, 0, next);
        EXPECT_TRUE(WaitUntil([&] { return LastProgramChange(from) == next; })) << "the user's picks were not sent";
        EXPECT_EQ(ProgramChangesAfterCurrentDump(from), 2u) << "a program change was sent for the echo";
        host.reset();
      }
}

// The host restores a project and never echoes it. The user's own pick of the current program, once a person could
// have made it (after the restore, after the host switched the instance on, whatever the host read meanwhile) or after
// a command of the user's, discards the restore's edit: the instance loads the stored program, and online the
// synthesizer gets the program change. Online and offline.
TEST_F(RestoreEcho, AUsersPickOfTheCurrentProgramAfterARestoreWithoutEchoIsApplied) {
  const struct {
    const char* what;
    std::function<void()> between;
  } cases[] = {
      {"once a person could have picked it", [this] { MoveClock(std::chrono::seconds(3)); }},
      {"once a person could have picked it after the host switched the instance on",
       [this] {
         host->Dispatch(effMainsChanged, 0, 0);
         host->Dispatch(effMainsChanged, 0, 1);
         MoveClock(std::chrono::seconds(3));
       }},
      {"once a person could have picked it, the host reading all the while",
       [this] {
         for (int read = 0; read < 3; ++read) {
           MoveClock(std::chrono::milliseconds(1500));
           host->Dispatch(effGetProgram);
           host->Text(effGetProgramName);
           host->Dispatch(effEditIdle);
         }
       }},
      {"after the user's Transmit All", [this] { TransmitAll(); }},
  };
  for (const bool online : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (online ? ", online" : ", offline"));
      SimScope sim(0, !online);
      SimMemoryScope memory;
      StoreSoundsUnedited();
      int32_t program = 0;
      const std::vector<uint8_t> project = EditedProject(&program);
      ASSERT_FALSE(project.empty());
      Open(&EditorEntry);
      EXPECT_EQ(host->SetChunk(project, false), 1);
      AwaitMessageThread();
      ASSERT_EQ(CurrentByte(), kEdited) << "the restore did not bring its edit";
      c.between();
      const std::size_t from = Sim().Traffic().size();

      host->Dispatch(effSetProgram, 0, program);
      AwaitMessageThread();
      EXPECT_NE(CurrentByte(), kEdited) << "the user's pick was swallowed";
      if (online) {
        EXPECT_TRUE(WaitUntil([&] { return ProgramChangesFrom(from) > 0; })) << "the user's pick was swallowed";
        EXPECT_EQ(ProgramChangesFrom(from), 1u);
      }
      host.reset();
    }
}

// The synthesizer's current song holds an unwritten edit of its timbre set, and so does the instance's. Selecting the
// current song again (the host's program change, the editor's selection) makes the synthesizer load the stored song:
// the instance then shows and saves the stored song too.
TEST_F(RestoreEcho, ReselectingTheCurrentSongLeavesInstanceAndSynthesizerAgreeing) {
  constexpr int kSong = 0;
  constexpr std::uint8_t kStored = 0x31, kSongEdit = 0x52;
  const struct {
    const char* what;
    std::function<void()> reselect;
  } cases[] = {
      {"the host's program change", [this] { host->Dispatch(effSetProgram, 0, kSong); }},
      {"the editor's selection",
       [this] {
         Z62Vst& object = ObjectOf(*host);
         object.RunOnMessageThread([&] {
           Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
           synth.PutCurSound(synth.GetCurSound());
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
      Z6200::CHUNK_SONG& song = image.songs[kSong];
      song.empty = 0;
      song.timbreSet[kEditedByte] = kStored;
      image.songSelection.number = kSong;
      std::memcpy(image.currentSongTimbre, song.timbreSet, Z6200::kCombiSize);
    });
    SimScope sim(4, false);
    Open(&EditorEntry);
    ASSERT_EQ(SoundMode(), 4);
    ASSERT_EQ(host->Dispatch(effGetProgram), kSong);
    ASSERT_EQ(ImageCurrentByte(4, kEditedByte), kStored);
    // The same edit on both, not written.
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { image.currentSongTimbre[kEditedByte] = kSongEdit; });
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
      Z6200::CCriticalSectionLock guard(synth.GetModelLock());
      synth.GetRawChunk()->currentSongTimbre[kEditedByte] = kSongEdit;
    });

    c.reselect();
    ASSERT_TRUE(WaitUntil([] { return SimCurrentByte(4) == kStored; })) << "the synthesizer kept its edit";
    AwaitMessageThread();
    EXPECT_EQ(ImageCurrentByte(4, kEditedByte), kStored) << "the instance kept the edit the synthesizer dropped";
    const auto saved = ImageOfChunk(host->GetChunk(false));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(CurrentSound(*saved, 4)[kEditedByte], kStored) << "the save kept the edit the synthesizer dropped";
    host.reset();
  }
}

}  // namespace

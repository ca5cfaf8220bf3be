// The shipped parts in process against the simulated synthesizer: hosts follow a restore (a preset, or the bank chunk
// of a project) with a program change to the program it selected. That echo keeps the restore's unwritten edit of the
// current sound, in the instance and on the synthesizer, and sends nothing; a program change asked after it is
// applied as every other.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/HeldHostCalls.h"
#include "tests/product/ProductSimEnvironment.h"

#include "plugin/Z62Vst.h"
#include "remote/synth/IRemoteSynth.h"
#include "model/Section.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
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

class RestoreEcho : public ::testing::Test {
protected:
  void TearDown() override { host.reset(); }
  void Open(CVstTestHost::Entry entry) {
    host = std::make_unique<CVstTestHost>();
    host->Use(entry, "in process");
    ASSERT_NE(host->Open(), nullptr);
    AwaitMessageThread();
  }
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
  // The current sound edited in the editor, not written.
  void EditCurrentSound() {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
      synth.GetEditBuffer(int(synth.GetSoundMode()))->RawPut(&kEdited, kEditedByte, 1);
    });
  }

  std::unique_ptr<CVstTestHost> host;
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

}  // namespace

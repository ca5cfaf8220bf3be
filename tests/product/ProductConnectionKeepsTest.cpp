// The shipped parts in process against the simulated synthesizer: the connection reads what the synthesizer has
// current and leaves it as it found it, its mode, its selections and their unwritten edits (a selection made again
// would reload the stored sound over the edit), with or without a project the host restored before the start.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/ProductSimEnvironment.h"

#include "plugin/Z62Vst.h"
#include "remote/synth/IRemoteSynth.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Z6200::CHUNK_REMOTESYNTH;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-connection"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* EditorEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

constexpr char kProgramEdit[] = "PANELEDIT P";
constexpr char kCombinationEdit[] = "PANELEDIT C";
constexpr char kSongEdit[] = "PANELEDIT S";

std::string Text(const std::uint8_t* record, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(record), length);
}

// What the synthesizer has current: its mode, its selections, its three edit buffers.
struct Current {
  std::uint8_t mode;
  Z6200::sim::CSimSynth::Selections selected;
  std::string program, combination, song;
};

Current SimCurrent() {
  Current current{Sim().Mode(), Sim().Selected(), {}, {}, {}};
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
    current.program = Text(image.currentProgram.raw, sizeof kProgramEdit - 1);
    current.combination = Text(image.currentCombi, sizeof kCombinationEdit - 1);
    current.song = Text(image.currentSongTimbre, sizeof kSongEdit - 1);
  });
  return current;
}

// The synthesizer's memory and mode, put back when the scope ends.
class SimScope {
public:
  SimScope() : m_kept(std::make_unique<CHUNK_REMOTESYNTH>()), m_mode(Sim().Mode()) {
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { *m_kept = image; });
  }
  ~SimScope() {
    Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) { image = *m_kept; });
    Sim().ChangeMode(m_mode);
  }
  SimScope(const SimScope&) = delete;
  SimScope& operator=(const SimScope&) = delete;

private:
  std::unique_ptr<CHUNK_REMOTESYNTH> m_kept;
  std::uint8_t m_mode;
};

// The user left the synthesizer in the program mode, its current program, combination and song chosen and edited on
// its panel, none written.
void LeaveOnPanel(std::uint8_t progBank, std::uint8_t prog, std::uint8_t combiBank, std::uint8_t combi,
                  std::uint8_t song) {
  Sim().ChangeMode(2);
  Sim().ChangeSilently([&](CHUNK_REMOTESYNTH& image) {
    image.progSelection.bank = progBank;
    image.progSelection.number = prog;
    image.combiSelection.bank = combiBank;
    image.combiSelection.number = combi;
    image.songSelection.number = song;
    std::memcpy(image.currentProgram.raw, kProgramEdit, sizeof kProgramEdit - 1);
    std::memcpy(image.currentCombi, kCombinationEdit, sizeof kCombinationEdit - 1);
    std::memcpy(image.currentSongTimbre, kSongEdit, sizeof kSongEdit - 1);
  });
}

void ExpectLeftAsFound(const Current& found) {
  const Current now = SimCurrent();
  EXPECT_EQ(now.mode, found.mode) << "the synthesizer's mode";
  EXPECT_TRUE(now.selected == found.selected) << "the synthesizer's selections";
  EXPECT_EQ(now.program, found.program) << "the unwritten program edit";
  EXPECT_EQ(now.combination, found.combination) << "the unwritten combination edit";
  EXPECT_EQ(now.song, found.song) << "the unwritten song edit";
}

bool IsSelect(const Z6200::sim::Bytes& m) {
  return !m.empty() && ((m[0] & 0xF0) == 0xC0 || m[0] == 0xF3 || (m.size() == 7 && m[4] == Z6200::kFnModeChange));
}

class ConnectionKeeps : public ::testing::Test {
protected:
  void TearDown() override { host.reset(); }
  // The plug-in's thread has run everything before: the connection, a restore and the transfer that sends it.
  void AwaitMessageThread() { AwaitPluginThread(*host); }
  Z6200::IRemoteSynth& Synth() { return *ObjectOf(*host).GetRemoteSynth(); }

  std::unique_ptr<CVstTestHost> host;
};

// Opened by the host: the connection's receive-all leaves the synthesizer as the user left it (program mode, user
// bank U-A 3, combination bank B 7, song 5, three unwritten edits), sends no mode change nor selection, and the
// instance holds the edits and the mode.
TEST_F(ConnectionKeeps, TheConnectionLeavesTheSynthesizersModeSelectionsAndEdits) {
  SimScope sim;
  LeaveOnPanel(Z6200::eBankUA, 3, 1, 7, 5);
  const Current found = SimCurrent();
  const std::size_t from = Sim().Traffic().size();
  host = std::make_unique<CVstTestHost>();
  host->Use(&EditorEntry, "in process");
  ASSERT_NE(host->Open(), nullptr);
  AwaitMessageThread();
  ASSERT_TRUE(Synth().GetConnected());
  const std::vector<Z6200::sim::Bytes> traffic = Sim().Traffic();
  for (std::size_t i = from; i < traffic.size(); ++i) EXPECT_FALSE(IsSelect(traffic[i])) << "sent a selection";
  const std::vector<uint8_t> chunk = host->GetChunk(false);
  host.reset();
  ExpectLeftAsFound(found);
  const auto image = ImageOfChunk(chunk);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mode, 2) << "the instance's mode";
  EXPECT_EQ(Text(image->currentProgram.raw, sizeof kProgramEdit - 1), kProgramEdit);
  EXPECT_EQ(Text(image->currentCombi, sizeof kCombinationEdit - 1), kCombinationEdit);
  EXPECT_EQ(Text(image->currentSongTimbre, sizeof kSongEdit - 1), kSongEdit);
}

// A project saved with the synthesizer as the user left it (program mode, its first sounds current, three unwritten
// edits), restored by the host before the instance starts, then switched on: the connection, and the restore run
// after it, leave the synthesizer as it was.
TEST_F(ConnectionKeeps, AProjectRestoredBeforeTheStartLeavesTheSynthesizersModeSelectionsAndEdits) {
  SimScope sim;
  LeaveOnPanel(0, 0, 0, 0, 0);
  const Current found = SimCurrent();
  std::vector<uint8_t> project;
  {
    host = std::make_unique<CVstTestHost>();
    host->Use(&EditorEntry, "in process");
    ASSERT_NE(host->Open(), nullptr);
    AwaitMessageThread();
    project = host->GetChunk(false);
    host.reset();
  }
  ASSERT_FALSE(project.empty());
  ExpectLeftAsFound(found);
  host = std::make_unique<CVstTestHost>();
  host->Use(&EditorEntry, "in process");
  ASSERT_NE(host->Create(), nullptr);
  EXPECT_EQ(host->SetChunk(project, false), 1);
  ASSERT_NE(host->Open(), nullptr);
  AwaitMessageThread();
  ASSERT_TRUE(Synth().GetConnected());
  EXPECT_TRUE(host->GetChunk(false) == project) << "the instance does not hold the project";
  host.reset();
  ExpectLeftAsFound(found);
}

}  // namespace

// The shipped plug-in end to end: J7Editor.so loaded by the in-tree host finds the simulated
// synthesizer over the development MIDI backend, receives its data, and hands the host chunks,
// program names and automation through the real remote synthesizer and its model.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/ProductSimEnvironment.h"

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/PersistParams.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Z6200::sim::Bytes;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-product"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// The dumps the synthesizer received from the computer so far.
std::size_t DumpsReceived() {
  std::size_t count = 0;
  for (const Bytes& m : Sim().Requests())
    if (m.size() > 5 && (m[4] == Z6200::kFnDump || m[4] == Z6200::kFnCurDump)) ++count;
  return count;
}

// The image a bank chunk holds, read as the editor reads its files.
std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> ImageOf(const std::vector<uint8_t>& chunk) {
  auto image = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
  std::memset(image.get(), 0, sizeof *image);
  Z6200::PERSISTPARAMS params{};
  params.pChunk = image.get();
  CDirtyFlagSet dirty;
  Z6200::ePCMSET found{};
  std::istringstream stream(std::string(chunk.begin(), chunk.end()), std::ios::binary);
  if (!Z6200::PersistLoadStream(stream, 0, &params, dirty, Z6200::ePCMSET(1), &found)) return nullptr;
  return image;
}

// The sound data a user edits: programs, combinations, songs, drum kits, formant motions.
void ExpectSameSounds(const Z6200::CHUNK_REMOTESYNTH& got, const Z6200::CHUNK_REMOTESYNTH& want) {
  EXPECT_EQ(std::memcmp(got.programs, want.programs, sizeof got.programs), 0) << "programs";
  EXPECT_EQ(std::memcmp(got.combis, want.combis, sizeof got.combis), 0) << "combinations";
  // A song's tempo travels in its control data, and the image keeps it in two bytes of the timbre
  // set that the synthesizer's own record leaves empty.
  constexpr std::size_t kTempo = 1728;
  for (std::size_t song = 0; song < std::size(got.songs); ++song) {
    const std::uint8_t* a = got.songs[song].timbreSet;
    const std::uint8_t* b = want.songs[song].timbreSet;
    EXPECT_TRUE(std::memcmp(a, b, kTempo) == 0 &&
                std::memcmp(a + kTempo + 2, b + kTempo + 2, sizeof got.songs[song].timbreSet - kTempo - 2) == 0)
        << "song " << song;
  }
  EXPECT_EQ(std::memcmp(got.drumKits, want.drumKits, sizeof got.drumKits), 0) << "drum kits";
  EXPECT_EQ(std::memcmp(got.formantMotions, want.formantMotions, sizeof got.formantMotions), 0) << "formant motions";
}

class Product : public ::testing::Test {
protected:
  void Open() {
    host = std::make_unique<CVstTestHost>();
    std::string error;
    ASSERT_TRUE(host->Load(J7_EDITOR_SO, &error)) << error;
    ASSERT_NE(host->Open(), nullptr);
  }
  // The connection runs on the plug-in's main thread, ahead of every host call that follows
  // the opening; the names are the synthesizer's once it has ended.
  void ExpectConnected() {
    EXPECT_EQ(host->Text(effGetProgramName).rfind("Combination ", 0), 0u) << host->Text(effGetProgramName);
  }

  std::unique_ptr<CVstTestHost> host;
};

TEST_F(Product, ConnectsReceivesAllServesChunksNamesAndAutomationAndRestoresIntoTheNextInstance) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> chunk = host->GetChunk(false);
  ASSERT_FALSE(chunk.empty());
  // The bank chunk with every bank selected is the whole image the synthesizer sent.
  {
    auto image = ImageOf(chunk);
    ASSERT_NE(image, nullptr);
    ExpectSameSounds(*image, Sim().Image());
  }

  char name[64] = {};
  EXPECT_EQ(host->Dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
  EXPECT_STREQ(name, "Combination 0-005");

  // Chunks that cannot load change nothing, neither here nor in the synthesizer.
  const std::size_t dumps = DumpsReceived();
  const std::vector<uint8_t> garbage(4096, 0x5A);
  const std::vector<uint8_t> truncated(chunk.begin(), chunk.begin() + std::ptrdiff_t(chunk.size() / 2));
  const std::vector<uint8_t> header(chunk.begin(), chunk.begin() + 32);
  for (const std::vector<uint8_t>* bad : {&garbage, &truncated, &header}) {
    EXPECT_EQ(host->SetChunk(*bad, false), 0);
    EXPECT_EQ(host->SetChunk(*bad, true), 0);
  }
  EXPECT_EQ(host->Dispatch(effSetChunk, 0, 0, nullptr), 0) << "an empty chunk";
  EXPECT_EQ(host->Dispatch(effSetChunk, 1, 0, nullptr), 0) << "an empty preset chunk";
  EXPECT_EQ(host->GetChunk(false), chunk);
  EXPECT_EQ(DumpsReceived(), dumps) << "the synthesizer received no dump";

  // Automation: the 16 parameters are the automation section's (knobs 0-7, effect switches
  // 8-15). A value the host sets reads back at once from the cache, reaches the model through
  // the plug-in's main thread before the next host call, and a switch goes to the synthesizer.
  AEffect* e = host->Effect();
  for (int index = 0; index < 16; ++index) EXPECT_FALSE(host->Text(effGetParamName, index).empty()) << index;
  for (int index : {0, 8}) {
    const std::size_t changes = Sim().ParamChanges().size();
    const float value = e->getParameter(e, index) < 0.5f ? 1.0f : 0.0f;
    e->setParameter(e, index, value);
    EXPECT_EQ(e->getParameter(e, index), value) << index;
    EXPECT_FALSE(host->Text(effGetParamDisplay, index).empty()) << index;
    EXPECT_EQ(e->getParameter(e, index), value) << index << ": the model holds it";
    if (index == 8) {
      EXPECT_TRUE(Sim().WaitParamChanges(changes + 1, std::chrono::seconds(30)))
          << "the synthesizer received the switch";
    }
  }

  // The synthesizer changes while no plug-in runs; the next instance restores the host's chunk
  // over it, as a host reopening its project does.
  host.reset();
  std::memcpy(Sim().Image().combis[0][5], "Edited elsewhere", 16);
  Open();
  ExpectConnected();
  ASSERT_EQ(host->SetChunk(chunk, false), 1);
  EXPECT_GT(DumpsReceived(), dumps) << "the restored image went to the synthesizer";
  EXPECT_EQ(host->GetChunk(false), chunk) << "the restored image is byte-identical";
  EXPECT_EQ(host->Dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
  EXPECT_STREQ(name, "Combination 0-005");
  host.reset();
  auto restored = ImageOf(chunk);
  ASSERT_NE(restored, nullptr);
  ExpectSameSounds(Sim().Image(), *restored);
}

}  // namespace

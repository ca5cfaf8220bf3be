// Conversion of loaded data to the synthesizer's PCM set: an automatically loaded file converted once, in the
// version its records really are in; the General MIDI data converted at every change of the set, correctly also the
// second time and in this object's own copy of the preset drum kits; and the notifications of a whole-image change.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/remote/synth/BulkTestSupport.h"
#include "files/BigEndian.h"
#include "files/CDirtyFlagSet.h"
#include "files/ReferenceTables.h"
#include "model/StringConverterEnumLive.h"
#include "model/tables/InitImages.h"
#include "remote/synth/RemoteSynthBulkConvert.h"

namespace Z6200::test {
namespace {

constexpr std::size_t kMultisample = 3425;      // oscillator 1's first multisample: bank, number
constexpr std::size_t kDrumTrackPattern = 692;  // number, bank
constexpr std::size_t kKitFirstLayer = 25;      // key 0, layer 0: bank, number

// One reference per table that the sets swap, so that converting there and back is the identity.
const SReferenceRow kMultiTo2[] = {{1, 777, 1, 0, 778}};
const SReferenceRow kMultiTo1[] = {{1, 778, 1, 0, 777}};
const SReferenceRow kDrumTo2[] = {{1, 555, 1, 0, 556}};
const SReferenceRow kDrumTo1[] = {{1, 556, 1, 0, 555}};

void SetRef(std::uint8_t* field, int bank, int number) {
  field[0] = static_cast<std::uint8_t>(bank);
  WriteBE16(field + 1, static_cast<std::uint16_t>(number));
}
int RefNumber(const std::uint8_t* field) { return ReadBE16(field + 1); }

class Conversion : public ::testing::Test, public BulkRig {
protected:
  Conversion() {
    SetReferenceTable(EReferenceTable::MultiSamplesSet1To2, kMultiTo2);
    SetReferenceTable(EReferenceTable::MultiSamplesToSet1, kMultiTo1);
    SetReferenceTable(EReferenceTable::DrumSamplesSet1To2, kDrumTo2);
    SetReferenceTable(EReferenceTable::DrumSamplesToSet1, kDrumTo1);
  }
  ~Conversion() override {
    for (auto table : {EReferenceTable::MultiSamplesSet1To2, EReferenceTable::MultiSamplesToSet1,
                       EReferenceTable::DrumSamplesSet1To2, EReferenceTable::DrumSamplesToSet1})
      SetReferenceTable(table, {});
    CPCMVersionHolder::m_version = -1;
  }

  // Saves the image, marked with references of set 1, as the editor's all-data file with a header of the given
  // version, and builds a new remote synthesizer that loads it at start while the synthesizer's set is unknown.
  CRemoteSynthImpl& AutoLoaded(int headerVersion) {
    CHUNK_REMOTESYNTH& image = Image();
    SetRef(image.programs[0][0].raw + kMultisample, 1, 777);
    SetRef(image.currentProgram.raw + kMultisample, 1, 777);
    image.programs[0][1].raw[kDrumTrackPattern + 1] = 9;  // pattern 9 of bank 0, renumbered in version 2
    SetRef(image.drumKits[3] + kKitFirstLayer, 1, 555);
    const std::string path = m_bench.m_home.Path() + "/start.J7all";
    CPCMVersionHolder::m_version = 0;
    EXPECT_TRUE(m_synth->SaveFile(path.c_str(), kFTypeAllData, 0));
    if (headerVersion != 2) {
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      const std::uint8_t version[4] = {0, 0, 0, static_cast<std::uint8_t>(headerVersion)};
      file.seekp(8);
      file.write(reinterpret_cast<const char*>(version), 4);
    }
    m_synth->GetSetup()->PutParamI(setupid::kAllSw, 0);
    m_synth->GetSetup()->PutParamI(setupid::kAutoLoadData, 1);
    m_synth->SelectFileName(path.c_str(), 0);
    static_cast<CSetupSectionImpl*>(m_synth->GetSetup())->PersistSave();
    CPCMVersionHolder::m_version = -1;
    m_bulk.reset();
    m_synth = &m_bench.Make(std::make_unique<BulkTransport>(m_link));
    m_bulk = std::make_unique<CRemoteSynthBulk>(*m_synth);
    return *m_synth;
  }
};

TEST_F(Conversion, EditorSavedImageChangesOnlyItsSampleReferencesAndConvertsBackUnchanged) {
  CRemoteSynthImpl& synth = AutoLoaded(2);
  CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
  ASSERT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 777);
  const auto loaded = std::make_unique<CHUNK_REMOTESYNTH>(image);

  m_bulk->DoConvertAllData(&image, ePCMSET(1));
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 778);
  EXPECT_EQ(RefNumber(image.currentProgram.raw + kMultisample), 778);
  EXPECT_EQ(RefNumber(image.drumKits[3] + kKitFirstLayer), 556);
  // Current records are not upgraded again: the drum-track pattern keeps its number.
  EXPECT_EQ(image.programs[0][1].raw[kDrumTrackPattern + 1], 9);

  // Converted once only.
  m_bulk->DoConvertAllData(&image, ePCMSET(0));
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 778);

  CDirtyFlagSet dirty;
  ConvertImageRecords(image, kParamVersion2, kPcmSet2, kPcmSet1, dirty);
  EXPECT_EQ(std::memcmp(&image, loaded.get(), sizeof image), 0);
  EXPECT_TRUE(dirty.m_programBanks[0] && dirty.m_drumKits && dirty.m_current);
}

TEST_F(Conversion, FileOfTheFirstParameterVersionIsUpgradedOnConversion) {
  CRemoteSynthImpl& synth = AutoLoaded(1);
  CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
  ASSERT_EQ(image.programs[0][1].raw[kDrumTrackPattern + 1], 9);
  m_bulk->DoConvertAllData(&image, ePCMSET(1));
  EXPECT_EQ(image.programs[0][1].raw[kDrumTrackPattern + 1], 11);
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 778);
}

TEST_F(Conversion, SameSetOrUnknownSetLeavesTheLoadedImage) {
  CRemoteSynthImpl& synth = AutoLoaded(2);
  CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
  m_bulk->DoConvertAllData(&image, ePCMSET(-1));  // still waiting for a known set
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 777);
  m_bulk->DoConvertAllData(&image, ePCMSET(0));
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 777);
  m_bulk->DoConvertAllData(&image, ePCMSET(1));  // the one conversion was taken
  EXPECT_EQ(RefNumber(image.programs[0][0].raw + kMultisample), 777);
}

// Every reported change of the set converts the General MIDI data from the set it is in, so going there and back
// restores it; the compiled-in kits, shared by every remote synthesizer, stay as they are.
TEST_F(Conversion, GeneralMIDIDataFollowsEverySetChangeAndComesBackUnchanged) {
  auto& storage = m_synth->GetProgramStorage();
  auto* rom = const_cast<CHUNK_REMOTESYNTH_ROM*>(storage.GetRawChunkROM());
  SetRef(rom->programs[2][5].raw + kMultisample, 1, 777);
  const auto programs = std::make_unique<CHUNK_REMOTESYNTH_ROM>(*rom);
  const std::vector<std::uint8_t> kits(std::begin(VINITCHUNK_DRUMKIT_Z6200), std::end(VINITCHUNK_DRUMKIT_Z6200));
  const int kitWithLayer = 2;
  const std::uint8_t* builtIn = rom->presetDrumKits;

  m_bulk->DoConvertAllGMData(ePCMSET(0));  // already in set 1
  EXPECT_EQ(rom->presetDrumKits, builtIn);
  m_bulk->DoConvertAllGMData(ePCMSET(1));
  EXPECT_EQ(RefNumber(rom->programs[2][5].raw + kMultisample), 778);
  ASSERT_NE(rom->presetDrumKits, builtIn);
  EXPECT_EQ(std::memcmp(VINITCHUNK_DRUMKIT_Z6200, kits.data(), kits.size()), 0);
  EXPECT_EQ(m_synth->GetGMPCMSet(), 1);

  m_bulk->DoConvertAllGMData(ePCMSET(0));
  EXPECT_EQ(std::memcmp(rom->programs, programs->programs, sizeof rom->programs), 0);
  EXPECT_EQ(std::memcmp(rom->presetDrumKits, kits.data(), kits.size()), 0);
  EXPECT_EQ(
      std::memcmp(m_synth->GetPresetDrumKit(kitWithLayer), kits.data() + kitWithLayer * kDrumKitSize, kDrumKitSize), 0);

  m_bulk.reset();  // the storage gets the compiled-in kits back
  EXPECT_EQ(rom->presetDrumKits, builtIn);
}

TEST_F(Conversion, StoredParameterVersionOfFiles) {
  const std::string missing = m_bench.m_home.Path() + "/none";
  const std::string foreign = m_bench.m_home.Path() + "/foreign";
  std::ofstream(foreign) << "not a stream of ours";
  EXPECT_EQ(StoredParameterVersion(missing.c_str()), kParamVersion2);
  EXPECT_EQ(StoredParameterVersion(foreign.c_str()), kParamVersion2);
  EXPECT_EQ(StoredParameterVersion(nullptr), kParamVersion2);
}

// After a whole-image change the sinks hear of all banks, then the mode, then the current sound.
TEST_F(Conversion, ApplyAllNotifiesBanksModeAndSoundInOrder) {
  Image().mode = 2;
  Image().progSelection.bank = 3;
  Image().progSelection.number = 7;
  m_synth->PutMode(eMode(2));
  m_bench.m_sink.m_events.clear();
  m_synth->OnApplyAll();
  std::vector<std::string> kinds;
  for (const std::string& e : m_bench.m_sink.m_events)
    if (e.rfind("9 ", 0) == 0 || e.rfind("7 ", 0) == 0 || e.rfind("8 ", 0) == 0)
      kinds.push_back(e.substr(0, e.find(' ', 2)));
  EXPECT_EQ(kinds, (std::vector<std::string>{"9 2", "9 0", "9 4", "7 2", "8 3"}));
}

}  // namespace
}  // namespace Z6200::test

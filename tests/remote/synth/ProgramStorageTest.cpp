// The program lookups across image and General MIDI storage, the drum-track repair and the small rules that depend on
// the transport's reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/remote/synth/GMTablesFixture.h"
#include "remote/synth/ProgramStorage.h"
#include "remote/synth/RemoteSynthRules.h"

namespace Z6200::test {
namespace {

// Gives each test a fresh image and a storage over it that is fed from the General MIDI tables.
// Lookups return pointers into one of the two, so the tests can compare addresses as well as
// bytes, and a category written straight into the image is what the next repair search reads.
class Storage : public ::testing::Test {
protected:
  void SetUp() override {
    m_image = std::make_unique<CHUNK_REMOTESYNTH>();
    m_storage = std::make_unique<CProgramStorage>(m_image.get(), m_tables.Tables());
    // Category 3 is not the drums category, so no image program counts as drums until a test marks
    // one. The repair tests need this to know which program the search finds first.
    for (int slot = 0; slot < kImageProgBankCount; ++slot)
      for (int n = 0; n < kSoundsPerBank; ++n) m_image->programs[slot][n].raw[kProgCategory] = 3;
  }

  // Members are destroyed in reverse order, so the storage goes before the image and the tables it
  // was built over. Keep it declared last.
  GMTables m_tables;
  std::unique_ptr<CHUNK_REMOTESYNTH> m_image;
  std::unique_ptr<CProgramStorage> m_storage;
};

TEST_F(Storage, FindsProgramsByBankWhereverTheyLive) {
  // Banks 0 to 5 are image slots 0 to 5 and banks 17 to 23 are image slots 6 to 12. Banks 6 to 16
  // between them are General MIDI slots 0 to 10. Bank 16 number 200 thus lands in slot 10 at 200 &
  // 127 = 72.
  struct Case {
    int bank;
    int number;
    CHUNK_PROG* expected;
  } cases[] = {
      {0, 0, &m_image->programs[0][0]},
      {5, 127, &m_image->programs[5][127]},
      {17, 3, &m_image->programs[6][3]},
      {23, 127, &m_image->programs[12][127]},
      {23, 128 + 5, &m_image->programs[12][5]},  // only the low seven bits count
      {6, 7, const_cast<CHUNK_PROG*>(&m_storage->GetRawChunkROM()->programs[0][7])},
      {16, 200, const_cast<CHUNK_PROG*>(&m_storage->GetRawChunkROM()->programs[10][72])},
      {24, 0, nullptr},
      {-1, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_storage->GetProgramFromStorage(c.bank, c.number), c.expected) << c.bank << "/" << c.number;
    const bool inImage = (c.bank >= 0 && c.bank <= 5) || (c.bank >= 17 && c.bank <= 23);
    // The static lookup is given only an image, so it answers null for the General MIDI banks too,
    // not just for banks out of range.
    EXPECT_EQ(CProgramStorage::GetProgramFromBuffer(m_image.get(), c.bank, c.number), inImage ? c.expected : nullptr);
  }
}

TEST_F(Storage, WritesOnlyIntoTheImage) {
  const CHUNK_PROG program = NamedProgram("Written", 0x5A, 4);
  // Copied by value: a pointer would compare the stored program with itself and pass even if the
  // refused write had changed it.
  const CHUNK_PROG before = *m_storage->GetProgramFromStorage(10, 4);
  EXPECT_FALSE(m_storage->SetProgramToStorage(10, 4, &program));
  EXPECT_EQ(std::memcmp(m_storage->GetProgramFromStorage(10, 4)->raw, before.raw, kProgSize), 0);
  EXPECT_FALSE(m_storage->SetProgramToStorage(24, 0, &program));
  EXPECT_FALSE(m_storage->SetProgramToStorage(0, 0, nullptr));
  // Bank 18 is the second bank of the upper image range, 18 - 17 + 6 = slot 7.
  EXPECT_TRUE(m_storage->SetProgramToStorage(18, 9, &program));
  EXPECT_EQ(NameOf(m_image->programs[7][9].raw), Padded("Written"));
}

TEST_F(Storage, BuildsTheGeneralMidiBanksFromCapitalVariationAndDrumTables) {
  const CHUNK_REMOTESYNTH_ROM* rom = m_storage->GetRawChunkROM();
  EXPECT_EQ(NameOf(rom->programs[0][42].raw), "Capital 042 with long nm");
  EXPECT_EQ(NameOf(rom->programs[1][0].raw), Padded("Variation 0"));
  EXPECT_EQ(NameOf(rom->programs[5][10].raw), Padded("Variation 2"));
  // Without a variation of its own: '*' and the capital name shifted by one, its last byte lost.
  EXPECT_EQ(NameOf(rom->programs[2][0].raw), "*Capital 000 with long n");
  EXPECT_EQ(NameOf(rom->programs[9][20].raw), "*Capital 020 with long n");
  // The byte just past the name keeps its value, so the shift by one stays within the name field.
  EXPECT_EQ(rom->programs[2][0].raw[kNameSize], 0x70);
  EXPECT_EQ(NameOf(rom->programs[10][13].raw), Padded("GM Drums 4"));
}

// Image and preset kits share one run of numbers: 143 gives the address inside the image itself,
// 150 and 152 give presets, and from 153 on, as below 0, there is no kit.
TEST_F(Storage, ResolvesImageAndPresetDrumKits) {
  EXPECT_EQ(m_storage->GetDrumKit(143), m_image->drumKits[143]);
  EXPECT_EQ(NameOf(m_storage->GetDrumKit(150)), Padded("BRUSH"));
  EXPECT_EQ(NameOf(m_storage->GetDrumKit(152)), Padded("SFX"));
  EXPECT_EQ(m_storage->GetDrumKit(153), nullptr);
  EXPECT_EQ(m_storage->GetDrumKit(-1), nullptr);
}

TEST_F(Storage, RepairsADrumTrackReferenceThatNamesNoDrumProgram) {
  CHUNK_PROG source = NamedProgram("Source", 0x10, 2);
  source.raw[kProgDrumTrackBank] = 0;
  source.raw[kProgDrumTrackNumber] = 3;
  CHUNK_PROG loaded{};

  // The only drums program of the image lies in the Tessel bank: without the board the General MIDI drums are first.
  m_image->programs[5][9].raw[kProgCategory] = kCategoryDrums;
  // Bank 0 number 3 has category 3, so the reference is replaced by the first drums program in
  // search order. The last argument says whether the Tessel bank takes part: false passes over 5/9
  // and gives number 0 of the General MIDI drums, true finds 5/9 before them.
  m_storage->LoadProgramFromStorage(&loaded, &source, false);
  EXPECT_EQ(loaded.raw[kProgDrumTrackBank], eBankGMDrums);
  EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 0);
  m_storage->LoadProgramFromStorage(&loaded, &source, true);
  EXPECT_EQ(loaded.raw[kProgDrumTrackBank], 5);
  EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 9);

  // A reference that already names a drums program is kept, number bit 7 ignored.
  source.raw[kProgDrumTrackBank] = 16;
  source.raw[kProgDrumTrackNumber] = 0x80 | 4;
  m_storage->LoadProgramFromStorage(&loaded, &source, false);
  EXPECT_EQ(loaded.raw[kProgDrumTrackBank], 16);
  // Bit 7 is masked only for the lookup, which checks number 4. The stored byte stays 0x84, since
  // a valid reference is not rewritten.
  EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 0x84);
  EXPECT_EQ(NameOf(loaded.raw), Padded("Source"));
}

// Each General MIDI bank is built at its first use: a lookup builds its own bank as the whole storage shows it, a
// search by category builds none, and once built (and converted) a bank is searched as it now is.
TEST_F(Storage, BuildsEachGeneralMidiBankAtItsFirstUse) {
  // Gives the address without building anything, so the test can look at banks that are still all
  // zero. GetRawChunkROM would build them all and hide what is being tested.
  const CHUNK_REMOTESYNTH_ROM* address = m_storage->StorageAddress();
  const CHUNK_PROG empty{};
  CHUNK_PROG source = NamedProgram("Source", 0x10, 2);
  source.raw[kProgDrumTrackBank] = 0;
  source.raw[kProgDrumTrackNumber] = 3;
  CHUNK_PROG loaded{};
  // The search names the General MIDI drums although that bank is still zero in storage, so it
  // must learn the categories without reading unbuilt programs.
  m_storage->LoadProgramFromStorage(&loaded, &source, false);
  EXPECT_EQ(loaded.raw[kProgDrumTrackBank], eBankGMDrums);
  for (int slot = 0; slot < kStorageProgBankCount; ++slot)
    EXPECT_EQ(std::memcmp(address->programs[slot][0].raw, empty.raw, kProgSize), 0) << "built by the search: " << slot;

  // Both are copies, taken while only their own banks are built, to be compared with the same
  // programs once the whole storage has been built.
  const CHUNK_PROG variation = *m_storage->GetProgramFromStorage(eBankGM + 2, 0);
  const CHUNK_PROG drums = *m_storage->GetProgramFromStorage(eBankGMDrums, 13);
  EXPECT_EQ(NameOf(variation.raw), "*Capital 000 with long n");
  EXPECT_EQ(NameOf(drums.raw), Padded("GM Drums 4"));
  EXPECT_EQ(std::memcmp(address->programs[0][0].raw, empty.raw, kProgSize), 0) << "a lookup built another bank";
  const CHUNK_REMOTESYNTH_ROM* rom = m_storage->GetRawChunkROM();
  // Building the remaining banks happens in place, so the address taken at the start still shows
  // the storage.
  EXPECT_EQ(rom, address);
  EXPECT_EQ(std::memcmp(rom->programs[2][0].raw, variation.raw, kProgSize), 0);
  EXPECT_EQ(std::memcmp(rom->programs[10][13].raw, drums.raw, kProgSize), 0);
  EXPECT_EQ(NameOf(rom->programs[0][42].raw), "Capital 042 with long nm");

  // A change made in the built storage (a conversion) is what the search then reads.
  auto* writable = const_cast<CHUNK_REMOTESYNTH_ROM*>(rom);
  writable->programs[10][0].raw[kProgCategory] = 1;
  writable->programs[3][5].raw[kProgCategory] = kCategoryDrums;
  // Bank eBankGM + 3 comes before eBankGMDrums in the search, so its number 5 wins. A search that
  // still went by the categories from before the change would answer number 0 of the drums bank,
  // as it did at the start.
  m_storage->LoadProgramFromStorage(&loaded, &source, false);
  EXPECT_EQ(loaded.raw[kProgDrumTrackBank], eBankGM + 3);
  EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 5);
}

TEST(RemoteRules, TempoParameterTesselLevelAndVersionGates) {
  // Values 0 and 1 share one parameter, 2 and 3 another, and 4 has its own. A value with no tempo
  // parameter gives -1, which callers must not use as an ID.
  EXPECT_EQ(RemoteTempoParamID(0), 0xD00);
  EXPECT_EQ(RemoteTempoParamID(1), 0xD00);
  EXPECT_EQ(RemoteTempoParamID(2), 0x1100);
  EXPECT_EQ(RemoteTempoParamID(3), 0x1100);
  EXPECT_EQ(RemoteTempoParamID(4), 0x5901);
  EXPECT_EQ(RemoteTempoParamID(6), -1);
  EXPECT_EQ(kDefaultRemoteTempo, 12000);

  // Without the board the level is 0 whatever the other arguments say. With it, 0x06 and 1 still
  // give 0, while at 0x07 the last argument decides: 0x10 gives level 1, 0x11 level 2.
  EXPECT_EQ(TesselBoardLevel(false, 1, 1), 0);
  EXPECT_EQ(TesselBoardLevel(true, 0x06, 1), 0);
  EXPECT_EQ(TesselBoardLevel(true, 0x07, 0x10), 1);
  EXPECT_EQ(TesselBoardLevel(true, 0x07, 0x11), 2);

  // The rows sit on both sides of each threshold: sample names start at 0x10500, preset patterns
  // and user GE together at 0x20000, drum pattern names at 0x20003. A gate once open stays open in
  // the later rows, so a comparison off by one fails here.
  struct Case {
    unsigned version;
    bool sampleNames, presetPattern, userGE, drumPatternNames;
  } cases[] = {
      {0x104FF, false, false, false, false}, {0x10500, true, false, false, false}, {0x1FFFF, true, false, false, false},
      {0x20000, true, true, true, false},    {0x20002, true, true, true, false},   {0x20003, true, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsEnableSyncSampleNames(c.version), c.sampleNames) << std::hex << c.version;
    EXPECT_EQ(IsNewPresetPattern(c.version), c.presetPattern) << std::hex << c.version;
    EXPECT_EQ(IsUsePLEXAUserGE(c.version), c.userGE) << std::hex << c.version;
    EXPECT_EQ(IsEnableSyncDrumPatternNames(c.version), c.drumPatternNames) << std::hex << c.version;
  }
}

}  // namespace
}  // namespace Z6200::test

// The data image after InitAllChunk, the program lookups across image and General MIDI storage, the drum-track repair
// and the small rules that depend on the transport's reports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ImageFixtures.h"
#include "remote/ProgramStorage.h"
#include "model/RemoteImage.h"
#include "remote/RemoteSynthRules.h"

namespace Z6200::test {
namespace {

// The suite's tests read one image, built once because it is over 23 MB; a test that wrote to it
// would change what the others see.
class InitialImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_image = new CHUNK_REMOTESYNTH;
        std::memset(s_image, 0xAB, sizeof *s_image);  // bytes InitAllChunk leaves alone stay visible
        InitRecords records;
        InitAllChunk(s_image, records.Records());
    }
    static void TearDownTestSuite() { delete s_image; }

    static CHUNK_REMOTESYNTH* s_image;
};

CHUNK_REMOTESYNTH* InitialImage::s_image = nullptr;

// Program slots 0 to 5 carry the bank letters IA to IF and slots 6 to 12 UA to UG; combis have
// seven banks of each kind, so their UA starts at slot 7. The current program and combi keep the
// name of their initial record.
TEST_F(InitialImage, NamesEveryRecordByItsNumber)
{
    struct Case {
        const std::uint8_t* record;
        std::string name;
    } cases[] = {
        {s_image->drumKits[0], "Drumkit000"},
        {s_image->drumKits[143], "Drumkit143"},
        {s_image->drumKits[57], "Drumkit057"},
        {s_image->formantMotions[0], "Formant Motion 00"},
        {s_image->formantMotions[15], "Formant Motion 15"},
        {s_image->programs[0][0].raw, "InitProgIA000"},
        {s_image->programs[5][127].raw, "InitProgIF127"},
        {s_image->programs[6][0].raw, "InitProgUA000"},
        {s_image->programs[12][127].raw, "InitProgUG127"},
        {s_image->combis[0][0], "InitCombiIA000"},
        {s_image->combis[6][99], "InitCombiIG099"},
        {s_image->combis[7][1], "InitCombiUA001"},
        {s_image->combis[13][127], "InitCombiUG127"},
        {s_image->songs[0].timbreSet, "NEW SONG"},
        {s_image->songs[1].timbreSet, ""},
        {s_image->currentProgram.raw, "InitProgramUA000"},
        {s_image->currentCombi, "InitCombi  UA000"},
        {s_image->currentSongTimbre, "NEW SONG"},
    };
    // The full name field is compared, so leftovers of a longer initial name would show:
    // InitProgramUA000 has 16 characters and InitProgIA000 only 13, so three must have become
    // spaces.
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(c.record), Padded(c.name));
}

TEST_F(InitialImage, FillsRecordsFromTheInitialRecords)
{
    EXPECT_EQ(s_image->global[0], 0x11);
    EXPECT_EQ(s_image->global[kGlobalSize - 1], 0x11);
    EXPECT_EQ(s_image->drumKits[100][kDrumKitSize - 1], 0x22);
    EXPECT_EQ(s_image->formantMotions[3][kNameSize], 0x23);
    EXPECT_EQ(s_image->combis[9][5][kCombiSize - 1], 0x55);
    // Only the Tessel bank carries Tessel oscillator data, and only over its 416 bytes.
    for (int slot = 0; slot < kImageProgBankCount; ++slot) {
        const CHUNK_PROG& program = s_image->programs[slot][64];
        // Checks the first and last byte inside the area, then the first one behind it, so a copy
        // that is too short or too long is noticed.
        EXPECT_EQ(program.raw[kProgOscArea], slot == eBankIF ? 0x44 : 0x33) << slot;
        EXPECT_EQ(program.raw[kProgOscArea + kTesselOscSize - 1], slot == eBankIF ? 0x44 : 0x33) << slot;
        EXPECT_EQ(program.raw[kProgOscArea + kTesselOscSize], 0x33) << slot;
    }
    EXPECT_EQ(s_image->currentProgram.raw[kProgOscArea], 0x33);
    EXPECT_EQ(s_image->currentSongTimbre[kNameSize], 0x66);
}

TEST_F(InitialImage, OnlySongZeroHoldsDataAndTheStateIsZero)
{
    EXPECT_EQ(s_image->songs[0].empty, 0);
    for (int song = 1; song < kSongCount; ++song)
        ASSERT_EQ(s_image->songs[song].empty, 1) << song;
    EXPECT_EQ(s_image->songs[5].currentTrack, 0xAB);  // bytes after the empty flag are left as they were
    EXPECT_EQ(s_image->songs[5].reserved[1], 0xAB);
    // The state is read as 25 raw bytes from progSelection on, so this relies on those bytes lying
    // next to each other.
    const std::uint8_t* state = reinterpret_cast<const std::uint8_t*>(&s_image->progSelection);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(state[i], 0) << i;
    // Pins the layout: a field added or resized before mode would move its offset and fail here.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(s_image) + 23477196, &s_image->mode);
}

class Storage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_image = std::make_unique<CHUNK_REMOTESYNTH>();
        m_storage = std::make_unique<CProgramStorage>(m_image.get(), m_tables.Tables());
        // With category 3 everywhere, no image program counts as drums until a test marks one. The
        // storage already exists here but works on this same image, so it sees these later writes.
        for (int slot = 0; slot < kImageProgBankCount; ++slot)
            for (int n = 0; n < kSoundsPerBank; ++n)
                m_image->programs[slot][n].raw[kProgCategory] = 3;
    }

    GMTables m_tables;
    std::unique_ptr<CHUNK_REMOTESYNTH> m_image;
    std::unique_ptr<CProgramStorage> m_storage;
};

// Banks 0 to 5 map to image slots 0 to 5, banks 6 to 16 to General MIDI entries 0 to 10, and banks
// 17 to 23 to image slots 6 to 12, so 17 gives 17 - 11 = 6. Number 200 gives 200 & 0x7F = 72.
// Addresses are compared, not contents, so a returned copy would fail.
TEST_F(Storage, FindsProgramsByBankWhereverTheyLive)
{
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
        // The static lookup has just the image it is passed, so banks 6 to 16 give null here
        // although the storage finds them.
        EXPECT_EQ(CProgramStorage::GetProgramFromBuffer(m_image.get(), c.bank, c.number),
                  inImage ? c.expected : nullptr);
    }
}

TEST_F(Storage, WritesOnlyIntoTheImage)
{
    const CHUNK_PROG program = NamedProgram("Written", 0x5A, 4);
    // A copy, because a pointer would show a forbidden write on both sides of the comparison. Bank
    // 10 is General MIDI entry 4.
    const CHUNK_PROG before = *m_storage->GetProgramFromStorage(10, 4);
    EXPECT_FALSE(m_storage->SetProgramToStorage(10, 4, &program));
    EXPECT_EQ(std::memcmp(m_storage->GetProgramFromStorage(10, 4)->raw, before.raw, kProgSize), 0);
    EXPECT_FALSE(m_storage->SetProgramToStorage(24, 0, &program));
    EXPECT_FALSE(m_storage->SetProgramToStorage(0, 0, nullptr));
    EXPECT_TRUE(m_storage->SetProgramToStorage(18, 9, &program));
    EXPECT_EQ(NameOf(m_image->programs[7][9].raw), Padded("Written"));
}

// Row r of variationIndices fills entry r + 1, entry 0 being the capital bank: row 4 holds 2 for
// program 10, so program 10 of entry 5 is Variation 2.
TEST_F(Storage, BuildsTheGeneralMidiBanksFromCapitalVariationAndDrumTables)
{
    const CHUNK_REMOTESYNTH_ROM* rom = m_storage->GetRawChunkROM();
    EXPECT_EQ(NameOf(rom->programs[0][42].raw), "Capital 042 with long nm");
    EXPECT_EQ(NameOf(rom->programs[1][0].raw), Padded("Variation 0"));
    EXPECT_EQ(NameOf(rom->programs[5][10].raw), Padded("Variation 2"));
    // Without a variation of its own: '*' and the capital name shifted by one, its last byte lost.
    EXPECT_EQ(NameOf(rom->programs[2][0].raw), "*Capital 000 with long n");
    EXPECT_EQ(NameOf(rom->programs[9][20].raw), "*Capital 020 with long n");
    // 0x70 is the capital fill, not the 0x71 of a variation, and shows that the shift stopped at
    // the end of the name field.
    EXPECT_EQ(rom->programs[2][0].raw[kNameSize], 0x70);
    EXPECT_EQ(NameOf(rom->programs[10][13].raw), Padded("GM Drums 4"));
}

// Kits 0 to 143 come from the image and 144 to 152 from the nine presets: 150 - 144 = 6 is BRUSH.
// Numbers on either side give null.
TEST_F(Storage, ResolvesImageAndPresetDrumKits)
{
    EXPECT_EQ(m_storage->GetDrumKit(143), m_image->drumKits[143]);
    EXPECT_EQ(NameOf(m_storage->GetDrumKit(150)), Padded("BRUSH"));
    EXPECT_EQ(NameOf(m_storage->GetDrumKit(152)), Padded("SFX"));
    EXPECT_EQ(m_storage->GetDrumKit(153), nullptr);
    EXPECT_EQ(m_storage->GetDrumKit(-1), nullptr);
}

// The source refers to bank 0, program 3, which SetUp gave category 3, so each load has to pick a
// drums program instead.
TEST_F(Storage, RepairsADrumTrackReferenceThatNamesNoDrumProgram)
{
    CHUNK_PROG source = NamedProgram("Source", 0x10, 2);
    source.raw[kProgDrumTrackBank] = 0;
    source.raw[kProgDrumTrackNumber] = 3;
    CHUNK_PROG loaded{};

    // The only drums program of the image lies in the Tessel bank: without the board the General MIDI drums are first.
    m_image->programs[5][9].raw[kProgCategory] = kCategoryDrums;
    m_storage->LoadProgramFromStorage(&loaded, &source, false);
    EXPECT_EQ(loaded.raw[kProgDrumTrackBank], eBankGMDrums);
    EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 0);
    // With the board, image bank 5 is searched too and comes before the General MIDI drums. Had
    // the first load changed source itself, its repaired reference would now be kept and this
    // would not give 5 and 9.
    m_storage->LoadProgramFromStorage(&loaded, &source, true);
    EXPECT_EQ(loaded.raw[kProgDrumTrackBank], 5);
    EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 9);

    // A reference that already names a drums program is kept, number bit 7 ignored.
    source.raw[kProgDrumTrackBank] = 16;
    source.raw[kProgDrumTrackNumber] = 0x80 | 4;
    // 0x84 & 0x7F = 4 finds a drums program, yet the loaded byte keeps bit 7: a valid reference is
    // passed on untouched.
    m_storage->LoadProgramFromStorage(&loaded, &source, false);
    EXPECT_EQ(loaded.raw[kProgDrumTrackBank], 16);
    EXPECT_EQ(loaded.raw[kProgDrumTrackNumber], 0x84);
    EXPECT_EQ(NameOf(loaded.raw), Padded("Source"));
}

TEST(RemoteRules, TempoParameterTesselLevelAndVersionGates)
{
    EXPECT_EQ(RemoteTempoParamID(0), 0xD00);
    EXPECT_EQ(RemoteTempoParamID(1), 0xD00);
    EXPECT_EQ(RemoteTempoParamID(2), 0x1100);
    EXPECT_EQ(RemoteTempoParamID(3), 0x1100);
    EXPECT_EQ(RemoteTempoParamID(4), 0x5901);
    EXPECT_EQ(RemoteTempoParamID(6), -1);
    EXPECT_EQ(kDefaultRemoteTempo, 12000);

    EXPECT_EQ(TesselBoardLevel(false, 1, 1), 0);
    // 0x06 and 0x07 differ just in bit 0. The last two calls differ only in the third argument and
    // mark the step from level 1 at 0x10 to level 2 at 0x11.
    EXPECT_EQ(TesselBoardLevel(true, 0x06, 1), 0);
    EXPECT_EQ(TesselBoardLevel(true, 0x07, 0x10), 1);
    EXPECT_EQ(TesselBoardLevel(true, 0x07, 0x11), 2);

    // The versions sit on both sides of each threshold: 0x104FF and 0x10500, 0x1FFFF and 0x20000,
    // 0x20002 and 0x20003. A bound moved by one would therefore fail.
    struct Case {
        unsigned version;
        bool sampleNames, presetPattern, userGE, drumPatternNames;
    } cases[] = {
        {0x104FF, false, false, false, false},
        {0x10500, true, false, false, false},
        {0x1FFFF, true, false, false, false},
        {0x20000, true, true, true, false},
        {0x20002, true, true, true, false},
        {0x20003, true, true, true, true},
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

// The data image after InitAllChunk: every record named by its number, filled from the initial records, and only song
// zero holding data.
#include <gtest/gtest.h>

#include <cstring>

#include "model/ImageBanks.h"
#include "model/ImageFixtures.h"
#include "model/RemoteImage.h"

namespace Z6200::test {
namespace {

class InitialImage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_image = new CHUNK_REMOTESYNTH;
    std::memset(s_image, 0xAB, sizeof *s_image);  // bytes InitAllChunk leaves alone stay visible
    InitRecords records;
    InitAllChunk(s_image, records.Records());
  }
  static void TearDownTestSuite() { delete s_image; }

  static CHUNK_REMOTESYNTH* s_image;
};

CHUNK_REMOTESYNTH* InitialImage::s_image = nullptr;

TEST_F(InitialImage, NamesEveryRecordByItsNumber) {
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
  for (const Case& c : cases) EXPECT_EQ(NameOf(c.record), Padded(c.name));
}

TEST_F(InitialImage, FillsRecordsFromTheInitialRecords) {
  EXPECT_EQ(s_image->global[0], 0x11);
  EXPECT_EQ(s_image->global[kGlobalSize - 1], 0x11);
  EXPECT_EQ(s_image->drumKits[100][kDrumKitSize - 1], 0x22);
  EXPECT_EQ(s_image->formantMotions[3][kNameSize], 0x23);
  EXPECT_EQ(s_image->combis[9][5][kCombiSize - 1], 0x55);
  // Only the Tessel bank carries Tessel oscillator data, and only over its 416 bytes.
  for (int slot = 0; slot < kImageProgBankCount; ++slot) {
    const CHUNK_PROG& program = s_image->programs[slot][64];
    EXPECT_EQ(program.raw[kProgOscArea], slot == eBankIF ? 0x44 : 0x33) << slot;
    EXPECT_EQ(program.raw[kProgOscArea + kTesselOscSize - 1], slot == eBankIF ? 0x44 : 0x33) << slot;
    EXPECT_EQ(program.raw[kProgOscArea + kTesselOscSize], 0x33) << slot;
  }
  EXPECT_EQ(s_image->currentProgram.raw[kProgOscArea], 0x33);
  EXPECT_EQ(s_image->currentSongTimbre[kNameSize], 0x66);
}

TEST_F(InitialImage, OnlySongZeroHoldsDataAndTheStateIsZero) {
  EXPECT_EQ(s_image->songs[0].empty, 0);
  for (int song = 1; song < kSongCount; ++song) ASSERT_EQ(s_image->songs[song].empty, 1) << song;
  EXPECT_EQ(s_image->songs[5].currentTrack, 0xAB);  // bytes after the empty flag are left as they were
  EXPECT_EQ(s_image->songs[5].reserved[1], 0xAB);
  const std::uint8_t* state = reinterpret_cast<const std::uint8_t*>(&s_image->progSelection);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(state[i], 0) << i;
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(s_image) + 23477196, &s_image->mode);
}

// Each bank of the initial image holds the initial records; a byte changed at the start, middle or end of one bank's
// span makes that bank alone hold data (and changes its fingerprint), and the whole memory with it.
TEST_F(InitialImage, ABankHoldsDataWhenAnyByteOfItsSpanDiffersFromTheInitialRecords) {
  InitRecords records;
  for (int bank = 0; bank < kImageBankCount; ++bank) EXPECT_TRUE(HoldsInitialBank(*s_image, bank, records.Records()));
  EXPECT_TRUE(HoldsInitialMemory(*s_image, records.Records()));
  auto* bytes = reinterpret_cast<std::uint8_t*>(s_image);
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const SImageBankSpan span = ImageBankSpan(bank);
    ASSERT_GT(span.size, 0u) << bank;
    for (std::size_t at : {span.offset, span.offset + span.size / 2, span.offset + span.size - 1}) {
      // The last three bytes of a song record are no part of what the songs hold.
      if (bank == kImageBankSongs && (at - span.offset) % kSongSize >= kCombiSize + 1) continue;
      const std::uint64_t fingerprint = ImageBankFingerprint(*s_image, bank);
      bytes[at] ^= 0x01;
      for (int other = 0; other < kImageBankCount; ++other)
        EXPECT_EQ(HoldsInitialBank(*s_image, other, records.Records()), other != bank) << bank << " " << other;
      EXPECT_FALSE(HoldsInitialMemory(*s_image, records.Records())) << bank;
      EXPECT_NE(ImageBankFingerprint(*s_image, bank), fingerprint) << bank;
      bytes[at] ^= 0x01;
    }
  }
}

}  // namespace
}  // namespace Z6200::test

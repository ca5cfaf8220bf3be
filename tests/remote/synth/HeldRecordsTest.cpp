// Which records of an image hold data, bank by bank, and how Transmit All's question names them: a bank that holds
// data in part is told record by record, a record of initial bytes holds data only where it came from data, and the
// song that takes the current song timbre set is read with it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/ImageFixtures.h"
#include "remote/synth/HeldRecords.h"

namespace Z6200::test {
namespace {

class HeldRecords : public ::testing::Test {
protected:
  HeldRecords() : m_image(std::make_unique<CHUNK_REMOTESYNTH>()) { InitAllChunk(m_image.get(), m_records.Records()); }

  SHeldRecords Held() const { return HeldRecordsOf(*m_image, m_records.Records()); }
  // The records of a bank held in part, by number.
  static std::vector<int> Part(const SHeldRecords& held, int bank) {
    std::vector<int> numbers;
    const std::vector<bool>& part = held.parts[static_cast<std::size_t>(bank)];
    for (std::size_t i = 0; i < part.size(); ++i)
      if (part[i]) numbers.push_back(static_cast<int>(i));
    return numbers;
  }

  InitRecords m_records;
  std::unique_ptr<CHUNK_REMOTESYNTH> m_image;
};

TEST_F(HeldRecords, SingleRecordsBesideAWholeBankAreToldOneByOne) {
  EXPECT_EQ(Held().banks, 0u);
  EXPECT_EQ(DescribeHeldRecords(Held()), "");

  for (CHUNK_PROG& program : m_image->programs[0]) program.raw[100] ^= 1;  // program bank I-A, whole
  m_image->programs[1][0].raw[100] ^= 1;                                   // program I-B 000
  m_image->combis[2][5][100] ^= 1;                                         // combination I-C 005
  m_image->drumKits[4][100] ^= 1;
  m_image->formantMotions[2][100] ^= 1;
  m_image->songs[3].empty = 0;  // a song taken, its timbre set as the initial one
  const SHeldRecords held = Held();
  EXPECT_EQ(held.banks, ProgramSlotBit(0) | ProgramSlotBit(1) | CombiBankBit(2) | ImageBankBit(kImageBankSongs) |
                            ImageBankBit(kImageBankDrumKits) | ImageBankBit(kImageBankFormantMotions));
  EXPECT_TRUE(held.Whole(kImageBankProgramSlot0));
  EXPECT_EQ(Part(held, kImageBankProgramSlot0 + 1), std::vector<int>{0});
  EXPECT_EQ(Part(held, kImageBankCombi0 + 2), std::vector<int>{5});
  EXPECT_EQ(Part(held, kImageBankDrumKits), std::vector<int>{4});
  EXPECT_EQ(Part(held, kImageBankFormantMotions), std::vector<int>{2});
  EXPECT_EQ(Part(held, kImageBankSongs), std::vector<int>{3});
  EXPECT_EQ(DescribeHeldRecords(held),
            "program bank I-A, program I-B 000, combination I-C 005, song 003, drum kit 004 and formant motion 02");
  EXPECT_EQ(DescribeHeldRecords(held, -1), "programs, combinations, songs, drum kits and formant motions");

  // Back at its initial bytes with nothing said of where they came from (a host's chunk), a record holds nothing the
  // synthesizer lacks.
  m_image->drumKits[4][100] ^= 1;
  EXPECT_EQ(Held().banks & ImageBankBit(kImageBankDrumKits), 0u);
}

// Where the bytes came from decides for a record of initial bytes: the initial fill holds nothing, an edit, a file or
// the synthesizer's dump holds data (the user set it so on purpose, or it is the synthesizer's own). A bank marked
// whole is held whole; marks cleared leave the bytes alone to tell.
TEST_F(HeldRecords, ARecordOfInitialBytesFromDataHoldsData) {
  CRecordOrigins origins;
  const auto held = [&] { return HeldRecordsOf(*m_image, m_records.Records(), &origins); };
  EXPECT_EQ(held().banks, 0u);
  const auto offsetOf = [&](const void* at) {
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) -
                                    reinterpret_cast<const std::uint8_t*>(m_image.get()));
  };
  // An edit within kit 4, a write over the last bytes of program I-A 004 and the first of 005, a motion dumped as is.
  origins.Mark(offsetOf(&m_image->drumKits[4][100]), 1);
  origins.Mark(offsetOf(&m_image->programs[0][4].raw[kProgSize - 2]), 4);
  origins.Mark(offsetOf(m_image->formantMotions[2]), kFormantMotionSize);
  SHeldRecords got = held();
  EXPECT_EQ(Part(got, kImageBankDrumKits), std::vector<int>{4});
  EXPECT_EQ(Part(got, kImageBankProgramSlot0), (std::vector<int>{4, 5}));
  EXPECT_EQ(Part(got, kImageBankFormantMotions), std::vector<int>{2});
  EXPECT_EQ(DescribeHeldRecords(got), "program I-A 004, program I-A 005, drum kit 004 and formant motion 02");
  EXPECT_EQ(Held().banks, 0u) << "by the bytes alone";

  origins.MarkBanks(CombiBankBit(3));
  origins.ClearBanks(ImageBankBit(kImageBankDrumKits) | ProgramSlotBit(0));
  got = held();
  EXPECT_EQ(got.banks, CombiBankBit(3) | ImageBankBit(kImageBankFormantMotions));
  EXPECT_TRUE(got.Whole(kImageBankCombi0 + 3));
  // A record with data in its bytes holds data whatever the marks say.
  m_image->drumKits[7][100] ^= 1;
  EXPECT_EQ(Part(held(), kImageBankDrumKits), std::vector<int>{7});
  origins.Reset();
  EXPECT_EQ(held().banks, ImageBankBit(kImageBankDrumKits));
}

TEST_F(HeldRecords, MoreRecordsAndBanksAreCountedAndTheCurrentSongIsReadWithItsSet) {
  for (int number = 0; number < 12; ++number) m_image->combis[2][number][100] ^= 1;
  for (int slot : {1, 2, 3, 7}) m_image->programs[slot][9].raw[100] ^= 1;
  for (int kit = 0; kit < kDrumKitCount; ++kit) m_image->drumKits[kit][100] ^= 1;
  m_image->global[0] ^= 1;
  // The current song timbre set goes into the selected song, which then holds data.
  m_image->songSelection.number = 5;
  m_image->currentSongTimbre[100] ^= 1;
  const SHeldRecords held = Held();
  EXPECT_EQ(Part(held, kImageBankSongs), std::vector<int>{5});
  EXPECT_EQ(DescribeHeldRecords(held),
            "programs of 4 banks, 12 combinations of bank I-C, song 005, drum kits and global data");
  EXPECT_EQ(DescribeHeldRecords(held, 4),
            "program I-B 009, program I-C 009, program I-D 009, program U-B 009, 12 combinations of bank I-C, song "
            "005, drum kits and global data");
}

// Records left out of what is held (the synthesizer's own, kept by a restore): a bank held whole goes record by
// record, one held in part loses them, one left with none goes out, and a bank not held stays so.
TEST_F(HeldRecords, RecordsLeftOutOfABankHeldWholeOrInPart) {
  for (CHUNK_PROG& program : m_image->programs[0]) program.raw[100] ^= 1;  // program bank I-A, whole
  for (const int number : {2, 5}) m_image->combis[1][number][100] ^= 1;    // combinations I-B 002 and 005
  m_image->drumKits[4][100] ^= 1;                                          // drum kit 004 alone
  SImageRecordFlags left;
  for (int number = 1; number < kSoundsPerBank; ++number) left.Put(kImageBankProgramSlot0, number, true);
  left.Put(kImageBankCombi0 + 1, 5, true);
  left.Put(kImageBankDrumKits, 4, true);
  left.Put(kImageBankCombi0 + 2, 0, true);
  SHeldRecords held = Held();
  held.Leave(left);
  EXPECT_EQ(held.banks, ProgramSlotBit(0) | CombiBankBit(1));
  EXPECT_EQ(Part(held, kImageBankProgramSlot0), std::vector<int>{0});
  EXPECT_EQ(Part(held, kImageBankCombi0 + 1), std::vector<int>{2});
  EXPECT_TRUE(held.parts[kImageBankDrumKits].empty());
  EXPECT_EQ(DescribeHeldRecords(held), "program I-A 000 and combination I-B 002");
  // Nothing left out changes nothing.
  SHeldRecords whole = Held();
  whole.Leave(SImageRecordFlags{});
  EXPECT_TRUE(whole.Whole(kImageBankProgramSlot0));
}

// In the room an alert leaves, the records are named as far as they fit: the last kinds are named alone first, then
// the banks of a kind counted, then every kind alone; nothing when not even that fits. Up to two records of a bank are
// named each.
TEST_F(HeldRecords, InALimitedRoomTheRecordsAreNamedAsFarAsTheyFit) {
  m_image->programs[1][0].raw[100] ^= 1;
  m_image->programs[1][7].raw[100] ^= 1;
  m_image->combis[2][5][100] ^= 1;
  m_image->songs[3].empty = 0;
  m_image->drumKits[4][100] ^= 1;
  m_image->formantMotions[2][100] ^= 1;
  const SHeldRecords held = Held();
  const std::string full =
      "program I-B 000, program I-B 007, combination I-C 005, song 003, drum kit 004 and formant motion 02";
  EXPECT_EQ(DescribeHeldRecords(held), full);
  const struct {
    std::size_t room;
    const char* named;
  } rows[] = {
      {255, full.c_str()},
      {full.size(), full.c_str()},
      {full.size() - 1,
       "program I-B 000, program I-B 007, combination I-C 005, song 003, drum kit 004 and formant "
       "motions"},
      {85, "program I-B 000, program I-B 007, combinations, songs, drum kits and formant motions"},
      {80, "programs of bank I-B, combinations, songs, drum kits and formant motions"},
      {70, "programs, combinations, songs, drum kits and formant motions"},
      {50, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.room);
    const std::string named = DescribeHeldRecordsWithin(held, row.room);
    EXPECT_LE(named.size(), row.room);
    EXPECT_EQ(named, row.named);
  }
}

}  // namespace
}  // namespace Z6200::test

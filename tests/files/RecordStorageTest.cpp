// Upgrading single records to the current parameter version and moving them between PCM sets.

#include "FilesTestSupport.h"

#include "files/BigEndian.h"
#include "files/DataStorages.h"
#include "files/PersistErrors.h"
#include "files/PlexaConverter.h"
#include "files/SoundStorages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// Stores a reference as three bytes: the bank, then the number in big-endian order. (0, 145)
// becomes 00 00 91.
void putReference(Bytes& record, std::size_t at, unsigned char bank, short number) {
  record[at] = bank;
  Z6200::WriteBE16(&record[at + 1], static_cast<std::uint16_t>(number));
}

// Reads the number back through short, so negative numbers keep their sign, and widens both halves
// to int so that results compare directly with std::make_pair(0, 146).
std::pair<int, int> reference(const Bytes& record, std::size_t at) {
  return {record[at], static_cast<short>(Z6200::ReadBE16(&record[at + 1]))};
}

// Offset of multisample j of oscillator osc: the oscillator blocks lie 392 bytes apart and their
// references 8 bytes apart, so multisample(1, 3) is 3425 + 392 + 24 = 3841.
std::size_t multisample(int osc, int j) { return 3425 + 392 * osc + 8 * j; }

// A program whose Plexa blocks, drum-track pattern and multisamples all hold something a conversion changes.
Bytes sampleProgram(unsigned char oscMode) {
  Bytes p(4208, 0);
  // The version 1 upgrade keeps bits 0 and 1 and sets the rest to 16, so 0xE1 has to come out as
  // 0x11.
  p[1728 + 485] = 0xE1;
  // Expected to become 0x23: the top three bits go from 110 to 001 and the low five stay.
  p[2440 + 15] = 0xC3;
  // The three-byte pattern reference 0, 9, 0 has a row in the version 1 table and turns into 0,
  // 11, 0.
  p[692] = 0;
  p[693] = 9;
  p[694] = 0;
  // Bits 3 to 7 are filled in so that the mode has to be told from the low bits: mode 0 is stored
  // as 0xF8, mode 2 as 0xFA.
  p[3256] = static_cast<unsigned char>(0xF8 | oscMode);
  putReference(p, multisample(0, 0), 0, 6);
  putReference(p, multisample(0, 1), 0, 6);
  putReference(p, multisample(0, 2), 2, 6);
  putReference(p, multisample(1, 3), 1, 3);
  return p;
}
}  // namespace

// The selector is the low five bits of byte 93 in each 100-byte key block. For kParamVersionH47,
// values up to 5 stay and larger ones become 12, so key 6 goes from 0xA6 to 0xAC; version 1 kits
// keep all 32 values. The upper bits 101 must survive in both cases.
TEST(DrumKitStorage, SiblingKitsGetTheirKeySelectorsClampedWhateverTheTarget) {
  Bytes kit(12824, 0);
  for (int key = 0; key < 128; ++key) kit[24 + 100 * key + 93] = static_cast<unsigned char>(0xA0 | (key % 32));
  for (EParameterVersion version : {kParamVersionH47, kParamVersion1}) {
    // Source and target set are equal, so no sample reference moves and the selector can be judged
    // alone.
    DrumKitStorage storage(kit.data(), kit.size(), version, kPcmSet2);
    storage.convertToZ6200Version2(kPcmSet2);
    EXPECT_EQ(storage.m_version, version) << "the stored version stays";
    for (int key = 0; key < 128; ++key) {
      int v = key % 32;
      int expected = version == kParamVersionH47 ? (v <= 5 ? v : 12) : v;
      ASSERT_EQ(storage.m_data[24 + 100 * key + 93], 0xA0 | expected) << "key " << key;
    }
  }
}

// Each key holds four layers 20 bytes apart, the first reference sitting one byte into the key
// block. Bank 0 number 145 must become 146, while layer 2 uses bank 2, which the tables don't
// cover, and so shows that the bank takes part in the lookup.
TEST(DrumKitStorage, EveryLayerOfEveryKeyMovesToTheTargetSet) {
  Bytes kit(12824, 0);
  for (int key = 0; key < 128; ++key)
    for (int layer = 0; layer < 4; ++layer) putReference(kit, 24 + 100 * key + 1 + 20 * layer, layer == 2 ? 2 : 0, 145);
  DrumKitStorage storage(kit.data(), kit.size(), kParamVersion2, kPcmSet1);
  storage.convertToZ6200Version2(kPcmSet2);
  EXPECT_EQ(storage.m_pcmSet, kPcmSet2);
  for (int key = 0; key < 128; ++key)
    for (int layer = 0; layer < 4; ++layer)
      ASSERT_EQ(reference(storage.m_data, 24 + 100 * key + 1 + 20 * layer),
                layer == 2 ? std::make_pair(2, 145) : std::make_pair(0, 146))
          << key << "/" << layer;
}

TEST(RecordStorages, WrongSizesAndVersionsAreRefusedAndLeaveTheRecord) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* error;
  };
  // Longer than every size passed with it below, so a storage built from this buffer stays within
  // it even when the stated size is wrong.
  Bytes any(8000, 0x5C);
  // Each case breaks one condition and keeps the other valid, so the message tells which check
  // fired. The unnamed Bytes buffers live until the end of their full expression, which includes
  // the conversion call.
  const std::vector<Case> cases = {
      {"drum kit of 12,823 bytes",
       [&] { DrumKitStorage(Bytes(12823).data(), 12823, kParamVersion2, kPcmSet1).convertToZ6200Version2(kPcmSet2); },
       "illegal parameter size"},
      {"program of 4,200 bytes",
       [&] { Z6200PcmProgramStorage(any.data(), 4200, kParamVersion1, kPcmSet1).convertToZ6200Version2(kPcmSet2); },
       "illegal parameter size"},
      {"program of version 3",
       [&] { Z6200PcmProgramStorage(any.data(), 4208, kParamVersionH47, kPcmSet1).convertToZ6200Version2(kPcmSet2); },
       "unknown parameter version"},
      {"Tessel program of 3,671 bytes",
       [&] { Z6200TesselProgramStorage(any.data(), 3671, kParamVersion1, kPcmSet1).convertToZ6200Version2(kPcmSet2); },
       "illegal parameter size"},
      {"combination of 7,493 bytes",
       [&] { Z6200CombinationStorage(any.data(), 7493, kParamVersion1, kPcmSet1).convertToZ6200Version2(kPcmSet2); },
       "illegal parameter size"},
      {"combination of version 0",
       [&] {
         // 7492 is the accepted size, so the call gets past the size check and is refused for its
         // version.
         Z6200CombinationStorage(any.data(), 7492, EParameterVersion(0), kPcmSet1).convertToZ6200Version2(kPcmSet2);
       },
       "unknown parameter version"},
      {"global of 27,451 bytes",
       [&] { Z6200GlobalStorage(Bytes(27451).data(), 27451, kParamVersion2).convertToZ6200Version2(); },
       "illegal parameter size"},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesTest::ImportErrorOf(c.call), c.error) << c.name;

  // A refusal must come before the first write. The size is right and only version 4 is unknown,
  // so equal data afterwards means that nothing was half converted.
  Bytes kit(12824, 0x5C);
  DrumKitStorage future(kit.data(), kit.size(), EParameterVersion(4), kPcmSet1);
  EXPECT_EQ(FilesTest::ImportErrorOf([&] { future.convertToZ6200Version2(kPcmSet2); }), "unknown parameter version");
  EXPECT_EQ(future.m_data, kit);

  // kParamVersionH47 is accepted for drum kits but refused for PCM programs. The set must stay as
  // well: if it changed without the data, a later conversion would read the old references as
  // belonging to the new set.
  Bytes program(4208, 0x5C);
  Z6200PcmProgramStorage refused(program.data(), program.size(), kParamVersionH47, kPcmSet1);
  EXPECT_FALSE(FilesTest::ImportErrorOf([&] { refused.convertToZ6200Version2(kPcmSet2); }).empty());
  EXPECT_EQ(refused.m_data, program);
  EXPECT_EQ(refused.m_pcmSet, kPcmSet1);
}

// One call has to do both jobs, the version repairs and the move to set 2, and then record the new
// version and set. Multisamples of both oscillators are checked: (0, 6) becomes (0, 4) and (1, 3)
// becomes (1, 2).
TEST(PcmProgramStorage, VersionOneUpgradeRepairsPlexaPatternAndMultisamples) {
  Bytes p = sampleProgram(0);
  Z6200PcmProgramStorage storage(p.data(), p.size(), kParamVersion1, kPcmSet1);
  storage.convertToZ6200Version2(kPcmSet2);
  EXPECT_EQ(storage.m_version, kParamVersion2);
  EXPECT_EQ(storage.m_pcmSet, kPcmSet2);
  EXPECT_EQ(storage.m_data[1728 + 485], 0x11);
  EXPECT_EQ(storage.m_data[2440 + 15], 0x23);
  EXPECT_EQ(Bytes(storage.m_data.begin() + 692, storage.m_data.begin() + 695), (Bytes{0, 11, 0}));
  EXPECT_EQ(reference(storage.m_data, multisample(0, 0)), std::make_pair(0, 4));
  EXPECT_EQ(reference(storage.m_data, multisample(0, 1)), std::make_pair(0, 4));
  EXPECT_EQ(reference(storage.m_data, multisample(0, 2)), std::make_pair(2, 6)) << "bank 2 is never rewritten";
  EXPECT_EQ(reference(storage.m_data, multisample(1, 3)), std::make_pair(1, 2));
}

// In mode 2 the first multisample field of the oscillator holds a drum kit number, so looking it
// up as a multisample would turn kit 6 into 4. The next field with the same bytes is still
// converted.
TEST(PcmProgramStorage, DrumProgramKeepsItsKitInTheFirstMultisample) {
  Bytes p = sampleProgram(2);
  Z6200PcmProgramStorage storage(p.data(), p.size(), kParamVersion2, kPcmSet1);
  storage.changePcmSet(kPcmSet2);
  EXPECT_EQ(reference(storage.m_data, multisample(0, 0)), std::make_pair(0, 6));
  EXPECT_EQ(reference(storage.m_data, multisample(0, 1)), std::make_pair(0, 4));
}

// The input is full of values that an upgrade would alter, so equality shows that the steps were
// skipped and not merely without effect.
TEST(SoundStorages, CurrentRecordsInTheirOwnSetAreReturnedUnchanged) {
  Bytes p = sampleProgram(0);
  Z6200PcmProgramStorage program(p.data(), p.size(), kParamVersion2, kPcmSet2);
  program.convertToZ6200Version2(kPcmSet2);
  EXPECT_EQ(program.m_data, p);

  // The filler matters: at 1728 + 485 a version 1 repair would turn 0x37 into 0x13, and the
  // pattern 0, 9, 0 set below would become 0, 11, 0.
  Bytes c(7492, 0x37);
  c[692] = 0;
  c[693] = 9;
  c[694] = 0;
  Z6200CombinationStorage combi(c.data(), c.size(), kParamVersion2, kPcmSet1);
  combi.convertToZ6200Version2(kPcmSet1);
  Bytes out;
  combi.getData(out);
  EXPECT_EQ(out, c);
  EXPECT_EQ(combi.m_version, kParamVersion2);
}

TEST(CombinationStorage, VersionOneUpgradeRepairsAllFourModules) {
  Bytes c(7492, 0);
  // Four modules of 792 bytes start at 2440, so they end at 5608; the byte checked last, at 5623,
  // lies just past them.
  for (int m = 0; m < 4; ++m) c[2440 + 792 * m + 15] = 0xFF;
  Z6200CombinationStorage combi(c.data(), c.size(), kParamVersion1, kPcmSet1);
  combi.convertToZ6200Version2(kPcmSet1);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(combi.m_data[2440 + 792 * m + 15], 0x3F) << "module " << m;
  EXPECT_EQ(combi.m_data[1728 + 485], 0x10);
  EXPECT_EQ(combi.m_data[2440 + 792 * 4 + 15], 0) << "the block after the modules is not Plexa data";
}

TEST(TesselProgramStorage, AcceptsItsMinimumSizeAndPatchesGEsOnlyWhenTheSetChanges) {
  // The name source is shared by the whole process. It has to be set before the conversion, which
  // uses names to find wave sequence parameters, and cleared afterwards so that later tests don't
  // inherit it.
  PlexaConverter::setParameterNameSource([](int, int, int k) { return k == 0 ? "WaveSeq: Row" : ""; });
  Bytes t(3672, 0);
  // Kind 255 marks the first GE entry of the module as in use; its second value, 1100, lies above
  // the end of either set and is cut to 1078 once the target is set 2.
  t[2440 + 32] = 255;
  Z6200::WriteBE16(&t[2440 + 32 + 4], 1100);
  Z6200TesselProgramStorage same(t.data(), t.size(), kParamVersion2, kPcmSet1);
  same.convertToZ6200Version2(kPcmSet1);
  EXPECT_EQ(same.m_data, t);

  Z6200TesselProgramStorage moved(t.data(), t.size(), kParamVersion1, kPcmSet1);
  moved.convertToZ6200Version2(kPcmSet2);
  PlexaConverter::setParameterNameSource(nullptr);
  EXPECT_EQ(Z6200::ReadBE16(&moved.m_data[2440 + 32 + 4]), 1078);
  EXPECT_EQ(moved.m_data[1728 + 485], 0x10);
  EXPECT_EQ(moved.m_pcmSet, kPcmSet2);
  EXPECT_EQ(moved.m_version, kParamVersion2);
}

// The number byte comes before the bank byte here, unlike in sample references. Program (4, 31)
// moves to (20, 63). The records already carry version 2 and are still rewritten, so the caller
// has to know that the references are in the old order.
TEST(SoundStorages, ProgramReferencesFollowTheVersionTwoOrder) {
  Bytes p(4208, 0);
  p[3251] = 4;
  p[3250] = 31;
  Z6200PcmProgramStorage program(p.data(), p.size(), kParamVersion2, kPcmSet1);
  program.patchProgramOrderV1ToV2();
  EXPECT_EQ(program.m_data[3251], 20);
  EXPECT_EQ(program.m_data[3250], 63);

  Bytes c(7492, 0);
  // Timbre 15 is the last one: 5700 + 112 * 16 = 7492, the size of the record. Setting it checks
  // that the loop reaches the end.
  c[5700 + 112 * 15 + 1] = 4;
  c[5700 + 112 * 15] = 31;
  c[5700 + 112 * 7 + 1] = 6;  // General MIDI: no row
  c[5700 + 112 * 7] = 3;
  Z6200CombinationStorage combi(c.data(), c.size(), kParamVersion2, kPcmSet1);
  combi.patchProgramOrderV1ToV2();
  EXPECT_EQ(combi.m_data[5700 + 1], 0);  // timbre 0: (0, 0) -> (0, 1)
  EXPECT_EQ(combi.m_data[5700], 1);
  EXPECT_EQ(combi.m_data[5700 + 112 * 15 + 1], 20);
  EXPECT_EQ(combi.m_data[5700 + 112 * 15], 63);
  EXPECT_EQ(combi.m_data[5700 + 112 * 7 + 1], 6);
  EXPECT_EQ(combi.m_data[5700 + 112 * 7], 3);
}

// These operations have no error to report and must return quietly on a wrong size. With 40 bytes,
// the key selector at 117 or the program reference at 3250 would lie outside the buffer.
TEST(SoundStorages, RecordsOfTheWrongSizeAreLeftAloneByTheUncheckedOperations) {
  Bytes shortRecord(40, 0x21);
  Z6200PcmProgramStorage program(shortRecord.data(), shortRecord.size(), kParamVersion2, kPcmSet1);
  Z6200CombinationStorage combi(shortRecord.data(), shortRecord.size(), kParamVersion2, kPcmSet1);
  Z6200TesselProgramStorage tessel(shortRecord.data(), shortRecord.size(), kParamVersion2, kPcmSet1);
  // The version whose selectors get clamped, so that fixLatentParameter has the size as its reason
  // to stop.
  DrumKitStorage kit(shortRecord.data(), shortRecord.size(), kParamVersionH47, kPcmSet1);
  program.changePcmSet(kPcmSet2);
  program.patchProgramOrderV1ToV2();
  combi.changePcmSet(kPcmSet2);
  combi.patchProgramOrderV1ToV2();
  tessel.changePcmSet(kPcmSet2);
  tessel.patchProgramOrderV1ToV2();
  kit.fixLatentParameter();
  kit.changePcmSet(kPcmSet2);
  for (const Bytes* data : {&program.m_data, &combi.m_data, &tessel.m_data, &kit.m_data}) EXPECT_EQ(*data, shortRecord);
}

TEST(GlobalStorage, OnlyTheSizeIsTested) {
  Bytes g(27452, 0x44);
  // Version 9 would be refused by the other storages; here it passes, and the data must come back
  // untouched.
  Z6200GlobalStorage global(g.data(), g.size(), EParameterVersion(9));
  global.convertToZ6200Version2();
  EXPECT_EQ(global.m_data, g);
}

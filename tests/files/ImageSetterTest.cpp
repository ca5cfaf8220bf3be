// Writing whole records into the data image, the marks of what changed, and the version-1 program order.

#include "FilesTestSupport.h"

#include "files/CDirtyFlagSet.h"
#include "files/PersistErrors.h"
#include "files/ProgramOrderConverter.h"
#include "files/RemoteSynthSetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

using namespace FilesTest;

namespace {
// The flag a write is expected to raise. ProgramSlot, CombiBank and SongBank need an index as
// well; the other kinds ignore it.
enum class Mark { None, ProgramSlot, CombiBank, SongBank, DrumKits, FormantMotions, Global, Current };

struct SetterCase {
  const char* name;
  std::size_t size;  // record size the kind takes
  std::size_t at;    // where the record lands, from the file layout
  Mark mark;
  int index;  // slot or bank of the mark
  std::function<void(RemoteSynthSetter&, const Bytes&, CDirtyFlagSet*)> set;
};

// Mark::None has no flag behind it and so always reads as not marked.
bool marked(const CDirtyFlagSet& d, Mark mark, int index) {
  switch (mark) {
    case Mark::ProgramSlot: return d.m_programBanks[index];
    case Mark::CombiBank: return d.m_combinationBanks[index];
    case Mark::SongBank: return d.m_songBanks[index];
    case Mark::DrumKits: return d.m_drumKits;
    case Mark::FormantMotions: return d.m_formantMotions;
    case Mark::Global: return d.m_global;
    case Mark::Current: return d.m_current;
    case Mark::None: return false;
  }
  return false;
}

// Counts the same flags that marked() can ask for, the single ones adding 0 or 1 each. A count of
// 1 together with a true marked() shows that the expected flag is up and none of the others.
int markCount(const CDirtyFlagSet& d) {
  auto bits = [](const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); };
  return bits(d.m_programBanks) + bits(d.m_combinationBanks) + bits(d.m_songBanks) + d.m_drumKits + d.m_global +
         d.m_formantMotions + d.m_current;
}

// Each place is spelled out as start + bank * bank size + number * record size. Slot 12 number 127
// gives 2070716 + 6463488 + 534416 = 9068620, and its 4208 bytes end at 9072828, exactly where the
// combinations begin. Songs step by 7496 bytes although the record is 7492, because each slot has
// four more bytes after the timbre set.
const std::vector<SetterCase>& setterCases() {
  static const std::vector<SetterCase> cases = {
      {"program slot 12 number 127", 4208, 2070716 + 12 * 538624 + 127 * 4208, Mark::ProgramSlot, 12,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setProgram(12, 127, r, d); }},
      {"program slot 0 number 0", 4208, 2070716, Mark::ProgramSlot, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setProgram(0, 0, r, d); }},
      {"combination bank 13 number 5", 7492, 9072828 + 13 * 958976 + 5 * 7492, Mark::CombiBank, 13,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setCombination(13, 5, r, d); }},
      {"song 127", 7492, 22498492 + 127 * 7496, Mark::SongBank, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setSequence(0, 127, r, 0, 0, d); }},
      {"drum kit 143", 12824, 27452 + 143 * 12824, Mark::DrumKits, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setDrumKit(143, r, d); }},
      {"formant motion 15", 12288, 1874108 + 15 * 12288, Mark::FormantMotions, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setFormantMotion(15, r, d); }},
      {"global", 27452, 0, Mark::Global, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setGlobal(r, d); }},
      {"current program", 4208, 23457980, Mark::Current, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setCurrentProgram(r, d); }},
      {"current combination", 7492, 23462188, Mark::Current, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setCurrentCombination(r, d); }},
      {"current song timbre set", 7492, 23469680, Mark::Current, 0,
       [](RemoteSynthSetter& s, const Bytes& r, CDirtyFlagSet* d) { s.setCurrentSequence(r, d); }},
  };
  return cases;
}

class ImageSetter : public ::testing::Test {
protected:
  // The image is shared by the whole test program and keeps what earlier tests wrote, so each case
  // has to start from zeros.
  void SetUp() override { ClearImage(); }
  RemoteSynthSetter setter{&SharedImage()};
};
}  // namespace

TEST_F(ImageSetter, EachKindLandsAtItsPlaceAndMarksOnlyItsFlagOnce) {
  for (const SetterCase& c : setterCases()) {
    SCOPED_TRACE(c.name);
    // Cleared again for each kind, so that a non-zero byte beside the record can only come from
    // the write under test.
    ClearImage();
    // The fill must not be 0: a record equal to the cleared image would change nothing and raise
    // no mark.
    Bytes record = Record(c.size, 0xA5);
    CDirtyFlagSet first;
    c.set(setter, record, &first);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), ImageBytes() + c.at));
    EXPECT_EQ(ImageBytes()[c.at + c.size], 0) << "wrote past the record";
    // The global data starts at offset 0 and has no byte before it to look at.
    if (c.at > 0) {
      EXPECT_EQ(ImageBytes()[c.at - 1], 0) << "wrote before the record";
    }
    EXPECT_TRUE(marked(first, c.mark, c.index));
    EXPECT_EQ(markCount(first), 1);

    // The same bytes again change nothing and mark nothing.
    CDirtyFlagSet second;
    c.set(setter, record, &second);
    EXPECT_FALSE(second.isDirty());
  }
}

// Each call gets one thing wrong and the rest right, so a refusal can only be due to the thing its
// name gives. The places lie just outside the range, such as slot 13 after the last slot 12, and
// the sizes include one byte too few and one too many.
TEST_F(ImageSetter, WrongSizeOrPlaceWritesAndMarksNothing) {
  // Filled with 1 rather than 0, so that a stray write shows up in the zeroed image at the end.
  Bytes program = Record(4208, 1);
  Bytes combi = Record(7492, 1);
  Bytes kit = Record(12824, 1);
  Bytes motion = Record(12288, 1);
  const std::vector<std::pair<const char*, std::function<void(CDirtyFlagSet*)>>> cases = {
      {"program slot 13", [&](CDirtyFlagSet* d) { setter.setProgram(13, 0, program, d); }},
      {"program slot -1", [&](CDirtyFlagSet* d) { setter.setProgram(-1, 0, program, d); }},
      {"program number 128", [&](CDirtyFlagSet* d) { setter.setProgram(0, 128, program, d); }},
      {"program of 4,207 bytes", [&](CDirtyFlagSet* d) { setter.setProgram(0, 0, Record(4207, 1), d); }},
      {"program of 4,209 bytes", [&](CDirtyFlagSet* d) { setter.setProgram(0, 0, Record(4209, 1), d); }},
      {"combination bank 14", [&](CDirtyFlagSet* d) { setter.setCombination(14, 0, combi, d); }},
      {"combination number -1", [&](CDirtyFlagSet* d) { setter.setCombination(0, -1, combi, d); }},
      {"song bank 1", [&](CDirtyFlagSet* d) { setter.setSequence(1, 0, combi, 1, 1, d); }},
      {"song 128", [&](CDirtyFlagSet* d) { setter.setSequence(0, 128, combi, 1, 1, d); }},
      {"song of 7,496 bytes", [&](CDirtyFlagSet* d) { setter.setSequence(0, 0, Record(7496, 1), 1, 1, d); }},
      {"drum kit 144", [&](CDirtyFlagSet* d) { setter.setDrumKit(144, kit, d); }},
      {"formant motion 16", [&](CDirtyFlagSet* d) { setter.setFormantMotion(16, motion, d); }},
      {"global of 27,451 bytes", [&](CDirtyFlagSet* d) { setter.setGlobal(Record(27451, 1), d); }},
      {"current program as a combination", [&](CDirtyFlagSet* d) { setter.setCurrentProgram(combi, d); }},
      {"current combination as a program", [&](CDirtyFlagSet* d) { setter.setCurrentCombination(program, d); }},
      {"current song of 0 bytes", [&](CDirtyFlagSet* d) { setter.setCurrentSequence({}, d); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    CDirtyFlagSet dirty;
    call(&dirty);
    EXPECT_FALSE(dirty.isDirty());
  }
  const unsigned char* image = ImageBytes();
  // Looked at once, after all the calls. A failure here says that one of them wrote, but not
  // which; the dirty check inside the loop names its case.
  EXPECT_TRUE(std::all_of(image, image + kImageSize, [](unsigned char b) { return b == 0; }));
}

// A song slot is 7496 bytes: the timbre set at 0 to 7491, b1 at 7492, b2 at 7493, and two bytes
// the setter has to leave alone.
TEST_F(ImageSetter, SongTakesTheTwoBytesAfterItsTimbreSetAndMarksOnEitherOne) {
  const std::size_t slot = kSongsAt + 3 * 7496;
  // Two different non-zero values, so that clearing or overwriting the end of the slot would be
  // noticed.
  ImageBytes()[slot + 7494] = 0x77;
  ImageBytes()[slot + 7495] = 0x78;
  // All zeros like the cleared image, so the timbre set never differs and a mark can only come
  // from b1 or b2.
  Bytes timbres = Record(7492, 0);

  // The rows build on each other and must stay in this order, since the image is not cleared
  // between them. Row two changes b1 from 0 to 1, row three keeps that 1 and changes b2 from 0 to
  // 9, and row four repeats row three and so marks nothing.
  struct Case {
    const char* name;
    unsigned char b1, b2;
    bool marks;
  } cases[] = {{"nothing differs", 0, 0, false},
               {"only b1", 1, 0, true},
               {"only b2", 1, 9, true},
               {"back to equal", 1, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDirtyFlagSet dirty;
    setter.setSequence(0, 3, timbres, c.b1, c.b2, &dirty);
    EXPECT_EQ(dirty.m_songBanks[0], c.marks);
    EXPECT_EQ(markCount(dirty), c.marks ? 1 : 0);
    EXPECT_EQ(ImageBytes()[slot + 7492], c.b1);
    EXPECT_EQ(ImageBytes()[slot + 7493], c.b2);
  }
  EXPECT_EQ(ImageBytes()[slot + 7494], 0x77) << "the last two bytes of the slot are not the setter's";
  EXPECT_EQ(ImageBytes()[slot + 7495], 0x78);
}

TEST_F(ImageSetter, WithoutADirtySetItStillWrites) {
  // A null set means that nobody wants the marks; the record must be written all the same. The two
  // checks below read the first and the last byte of kit 7.
  setter.setDrumKit(7, Record(12824, 0x5A), nullptr);
  EXPECT_EQ(ImageBytes()[kDrumKitsAt + 7 * 12824], 0x5A);
  EXPECT_EQ(ImageBytes()[kDrumKitsAt + 8 * 12824 - 1], 0x5A);
}

TEST_F(ImageSetter, MarksAreOnlyEverSetAndGatherAcrossWrites) {
  CDirtyFlagSet dirty;
  setter.setProgram(2, 0, Record(4208, 1), &dirty);
  setter.setProgram(2, 0, Record(4208, 1), &dirty);  // unchanged now, but the earlier mark stays
  setter.setCombination(4, 9, Record(7492, 1), &dirty);
  EXPECT_TRUE(dirty.m_programBanks[2]);
  EXPECT_TRUE(dirty.m_combinationBanks[4]);
  // Two, not three: both program writes fall on slot 2 and share its flag.
  EXPECT_EQ(markCount(dirty), 2);

  CDirtyFlagSet copy(dirty);
  CDirtyFlagSet assigned;
  // The copy constructor and assign() are separate ways to copy a set, so each is tried on its own
  // target.
  assigned.assign(dirty);
  EXPECT_EQ(copy.m_programBanks, dirty.m_programBanks);
  EXPECT_EQ(assigned.m_combinationBanks, dirty.m_combinationBanks);
  EXPECT_TRUE(assigned.isDirty());
}

TEST(DirtyFlagSet, NewSetIsCleanAndEachFlagMakesItDirty) {
  CDirtyFlagSet clean;
  // The sizes agree with the places the setter takes: program slots 0 to 12, combination banks 0
  // to 13 and the one song bank 0.
  EXPECT_EQ(clean.m_programBanks.size(), 13u);
  EXPECT_EQ(clean.m_combinationBanks.size(), 14u);
  EXPECT_EQ(clean.m_songBanks.size(), 1u);
  EXPECT_FALSE(clean.isDirty());

  // For the slots and banks the last element is used, so an isDirty() that stopped short of the
  // end of a vector would be caught.
  const std::vector<std::pair<const char*, std::function<void(CDirtyFlagSet&)>>> flags = {
      {"program slot 12", [](CDirtyFlagSet& d) { d.m_programBanks[12] = true; }},
      {"combination bank 13", [](CDirtyFlagSet& d) { d.m_combinationBanks[13] = true; }},
      {"song bank", [](CDirtyFlagSet& d) { d.m_songBanks[0] = true; }},
      {"drum kits", [](CDirtyFlagSet& d) { d.m_drumKits = true; }},
      {"global", [](CDirtyFlagSet& d) { d.m_global = true; }},
      {"formant motions", [](CDirtyFlagSet& d) { d.m_formantMotions = true; }},
      {"current", [](CDirtyFlagSet& d) { d.m_current = true; }},
  };
  for (const auto& [name, set] : flags) {
    // A new set for each flag: isDirty() has to answer for this flag alone, without help from the
    // one before.
    CDirtyFlagSet d;
    set(d);
    EXPECT_TRUE(d.isDirty()) << name;
  }
}

TEST_F(ImageSetter, GlobalReadsBackWhatWasSet) {
  Bytes global(27452);
  // The values wrap at 256, and since 31 is odd they repeat only after 256 bytes. A copy shifted
  // by a few bytes would therefore not compare equal.
  for (std::size_t i = 0; i < global.size(); ++i) global[i] = static_cast<unsigned char>(i * 31);
  setter.setGlobal(global, nullptr);
  // Starts with three bytes in it, so getGlobal() has to replace the contents and the length;
  // appending would fail the comparison.
  Bytes read = {1, 2, 3};
  setter.getGlobal(read);
  EXPECT_EQ(read, global);
}

TEST(ImageSetterConstruction, NullImageIsRefused) {
  try {
    RemoteSynthSetter setter(nullptr);
    // Reached only when the constructor did not throw.
    FAIL() << "no error";
  } catch (const ImportPcgError& e) {
    EXPECT_STREQ(e.what(), "CHUNK_REMOTESYNTH is null");
  }
}

TEST(ProgramOrder, KnownReferencesMoveAndOthersStay) {
  struct Case {
    unsigned char bank, number, newBank, newNumber;
  } cases[] = {
      {0, 0, 0, 1},   {0, 1, 19, 52}, {4, 0, 20, 32}, {4, 31, 20, 63},
      {17, 0, 0, 29}, {5, 0, 5, 83},  {4, 32, 4, 32},  // bank 4 has only 32 rows
      {6, 0, 6, 0},                                    // General MIDI banks never change
      {21, 0, 21, 0},                                  // nor banks after 20
  };
  for (const Case& c : cases) {
    // The call changes both arguments in place. Working on copies keeps the source reference for
    // the failure messages.
    unsigned char bank = c.bank, number = c.number;
    ProgramOrderConverter::patchV1PreloadToV2Preload(bank, number);
    EXPECT_EQ(bank, c.newBank) << int(c.bank) << "," << int(c.number);
    EXPECT_EQ(number, c.newNumber) << int(c.bank) << "," << int(c.number);
  }
}

TEST(ProgramOrder, TableCoversTheFactoryBanksInOrderWithDistinctTargets) {
  auto rows = ProgramOrderConverter::table();
  // 4 * 128 + 32 + 5 * 128 = 1184 rows. Fatal when it differs, because the loop below uses the row
  // index on expectedSources, which has exactly that many.
  ASSERT_EQ(rows.size(), 1184u);
  std::vector<std::pair<int, int>> expectedSources;
  for (int bank : {0, 1, 2, 3})
    for (int n = 0; n < 128; ++n) expectedSources.push_back({bank, n});
  for (int n = 0; n < 32; ++n) expectedSources.push_back({4, n});
  // Bank 5 comes last, after 20: the order of the table's rows is checked here, not only which
  // sources it has.
  for (int bank : {17, 18, 19, 20, 5})
    for (int n = 0; n < 128; ++n) expectedSources.push_back({bank, n});
  std::set<std::pair<int, int>> targets;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::make_pair(int(rows[i].v1Bank), int(rows[i].v1Number)), expectedSources[i]) << i;
    EXPECT_LT(rows[i].v2Number, 128);
    targets.insert({rows[i].v2Bank, rows[i].v2Number});
  }
  // The set drops duplicates, so equal sizes mean that no two sources move to the same target.
  EXPECT_EQ(targets.size(), rows.size());
}

TEST(ProgramOrder, AnInjectedTableReplacesTheShippedOne) {
  // Bank 4 number 32 has no row in the shipped table, so it can change only if the injected one is
  // used.
  const SProgramOrderRow rows[] = {{4, 32, 1, 2}};
  ProgramOrderConverter::setTable(rows);
  unsigned char bank = 4, number = 32;
  ProgramOrderConverter::patchV1PreloadToV2Preload(bank, number);
  // The table is static state that the other ProgramOrder tests read as well. An empty one brings
  // the shipped rows back, as the last check confirms, and this is done before the results are
  // checked.
  ProgramOrderConverter::setTable({});
  EXPECT_EQ(bank, 1);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(ProgramOrderConverter::table().size(), 1184u);
}

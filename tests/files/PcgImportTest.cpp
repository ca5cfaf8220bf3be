// PCG files generated from their layout and imported into the data image: every refusal with its message, where
// each kind of record goes, the chunks that are passed over, and a failed import that changes nothing.

#include "FilesTestSupport.h"
#include "PcgFixture.h"

#include "files/CDirtyFlagSet.h"
#include "files/CImportPcg.h"
#include "files/CImportTessel.h"
#include "model/HostProxy.h"
#include "model/UserPatternName.h"
#include "platform/CHfcCriticalSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>

using namespace FilesTest;
using namespace PcgFixture;

namespace {
// Imports small PCG files, built in memory by the PcgFixture helpers, into the shared data image
// and checks which bytes and dirty flags change. The image starts as a known pattern and records
// are filled with one repeated value, so a misplaced record shows up as well as a missing one. The
// PcgImport fixture runs the importer directly on the image, where a throw leaves earlier records
// behind; importPcgData is the entry that returns false and changes nothing on failure. User
// pattern names lie outside the image, so their tests publish a name table of their own and
// withdraw it afterwards.
std::size_t programAt(int slot, int n) { return kProgramsAt + slot * 538624 + n * 4208; }

// A bank is 128 combinations of 7492 bytes, which gives the 958976. combiAt(7, 0) is therefore
// 6712832 bytes behind kCombisAt.
std::size_t combiAt(int bank, int n) { return kCombisAt + bank * 958976 + n * 7492; }

// Kits are numbered straight through without banks, from 0 to 143.
std::size_t kitAt(int kit) { return kDrumKitsAt + kit * 12824; }

// Compares with the pattern for the absolute offset i, not one counted from at. The range must lie
// inside the image, and an empty range matches.
bool matchesPattern(std::size_t at, std::size_t size) {
  for (std::size_t i = at; i < at + size; ++i)
    if (ImageBytes()[i] != PatternByte(i)) return false;
  return true;
}

bool filledWith(std::size_t at, std::size_t size, unsigned char value) {
  for (std::size_t i = at; i < at + size; ++i)
    if (ImageBytes()[i] != value) return false;
  return true;
}

// Own-model files of parameter version 2 for the first PCM set, imported for that set, pass their records through
// unchanged, so the image shows exactly where each record went.
class PcgImport : public ::testing::Test {
protected:
  void SetUp() override { FillImagePattern(); }

  // Starts with clean flags on each call but does not reset the image, so a test that imports
  // several files refills the pattern itself where it matters. Errors in the file come out as
  // exceptions.
  bool import(const std::string& file) {
    std::istringstream in(file);
    dirty = CDirtyFlagSet();
    CImportPcg importer(&SharedImage(), kPcmSet1, dirty);
    return importer.import(in);
  }

  // Gives the message of the exception, or an empty string if the import throws nothing.
  std::string errorOf(const std::string& file) {
    return ImportErrorOf([&] { import(file); });
  }

  // The importer marks this object directly, so marks set before a throw can still be read
  // afterwards.
  CDirtyFlagSet dirty;
};

// Serves for combination, drum kit and Tessel sub-chunks too, depending on the tag. The size in
// the bank header matches the records, so a wrong record size is consistent within the file and
// only the importer's own size check can refuse it.
Bytes programs(const char* tag, std::uint16_t word, std::uint32_t bankId, int count, std::size_t size,
               unsigned char first) {
  return bank(tag, word, count, static_cast<std::int32_t>(size), bankId, records(count, size, first));
}
}  // namespace

TEST_F(PcgImport, EveryRefusalHasItsMessage) {
  const Bytes program = programs("PBK1", 16, 0, 1, 4208, 0x11);
  const std::string good = file({}, chunk("PRG1", program, 0));
  // Takes the file by value, so good itself stays intact for the check at the end.
  auto with = [](std::string f, std::size_t at, unsigned char value) {
    f[at] = static_cast<char>(value);
    return f;
  };
  SHeader own20;
  own20.version2 = 0;
  SHeader badMagic;
  badMagic.magic = "VELX";
  SHeader badProduct;
  badProduct.product = 0x76;
  SHeader h47v21 = h47();
  h47v21.version2 = 1;
  SHeader pcmSet2;
  pcmSet2.pcmSet = 2;
  SHeader version3;
  version3.version1 = 3;
  SHeader badPcgTag;
  badPcgTag.pcgTag = "PCG2";
  SHeader pcgVersion1;
  pcgVersion1.pcgVersion = 1;
  Bytes twoSubs = programs("CBK1", 16, 0, 1, 100, 1);
  // The first sub-chunk claims the second one's bytes as records.
  Bytes overreach = bank("CBK1", 16, 2, 100, 0, records(1, 100, 1));
  // The first sub-chunk declares 2 records of 100 bytes but carries one. The 124 bytes of the
  // second sub-chunk would cover the gap, so the records have to be measured against their own
  // sub-chunk and not against the chunk around it.
  append(overreach, programs("CBK1", 16, 1, 1, 100, 2));
  // The product -1 * -7492 is 7492, exactly the data present, so checking the product alone would
  // let this through.
  Bytes negativeCount = bank("CBK1", 16, -1, -7492, 0, records(1, 7492, 1));
  // 0x10000 * 0x10000 is 2 to the power of 32, which becomes 0 in 32 bits and would seem to fit
  // into the 64 bytes given.
  Bytes hugeCount = bank("CBK1", 16, 0x10000, 0x10000, 0, records(1, 64, 1));
  // Declares 41 bytes where 40 follow.
  Bytes subTooLong = chunk("CBK1", records(1, 40, 0), 16, 41);
  // Eight bytes cannot hold the 12-byte bank header that has to be read first.
  Bytes shortSub = chunk("CBK1", records(1, 8, 0), 16);

  // Wrong lengths are passed as unsigned numbers because the helpers take a negative one to mean
  // the real length. 0xFFFFFFF4 is -12 when read as signed; added to the 12-byte chunk header it
  // gives 0, and a walk over the chunks would stand still.
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"27 bytes", good.substr(0, 27), "illegal size"},
      {"magic", file(badMagic, {}), "unknown format"},
      {"byte 5", with(good, 5, 1), "unknown format"},
      {"product", file(badProduct, {}), "unknown product ID"},
      {"H47 with version 2.1", file(h47v21, {}), "unknown version number"},
      {"PCM-set byte 2", file(pcmSet2, {}), "unknown version number"},
      {"version 3.1", file(version3, {}), "unknown version number"},
      {"PCG tag", file(badPcgTag, {}), "unknown format"},
      {"body one byte past the file", file({}, program, program.size() + 1), "illegal parameter size"},
      {"negative body length", file({}, program, 0x80000000u), "illegal parameter size"},
      {"PCG version", file(pcgVersion1, {}), "unknown PCG version number"},
      {"11 bytes left for a chunk", file({}, records(1, 11, 0)), "illegal parameter size"},
      {"chunk past the body", file({}, chunk("GLB1", records(1, 10, 0), 16, 11)), "illegal parameter size"},
      {"chunk length -12", file({}, chunk("XXXX", {}, 0, 0xFFFFFFF4u)), "illegal parameter size"},
      {"empty bank chunk", file({}, chunk("CMB1", {}, 16)), "illegal parameter size"},
      {"sub-chunk past the chunk", file({}, chunk("CMB1", subTooLong, 16)), "illegal parameter size"},
      {"sub-chunk without a bank header", file({}, chunk("CMB1", shortSub, 16)), "illegal parameter size"},
      {"records past the chunk", file({}, chunk("CMB1", bank("CBK1", 16, 2, 100, 0, records(1, 100, 0)), 16)),
       "illegal parameter size"},
      {"records past their sub-chunk", file({}, chunk("CMB1", overreach, 16)), "illegal parameter size"},
      {"negative count and size", file({}, chunk("CMB1", negativeCount, 16)), "illegal parameter size"},
      {"count times size beyond 32 bits", file({}, chunk("CMB1", hugeCount, 16)), "illegal parameter size"},
      {"program of 4,207 bytes", file({}, chunk("PRG1", programs("PBK1", 16, 0, 1, 4207, 1), 0)),
       "illegal parameter size"},
      {"Tessel program of 3,671 bytes", file({}, chunk("PRG1", programs("MBK1", 16, 0, 1, 3671, 1), 0)),
       "illegal parameter size"},
      {"combination of 100 bytes", file({}, chunk("CMB1", twoSubs, 16)), "illegal parameter size"},
      {"bytes after the last sub-chunk",
       file({}, chunk(
                    "PRG1",
                    [&] {
                      // Five stray bytes are too few for another sub-chunk header, so the walk
                      // cannot end cleanly.
                      Bytes b = program;
                      append(b, records(1, 5, 0));
                      return b;
                    }(),
                    0)),
       "illegal parameter size"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.file), c.message) << c.what;
  // The unspoiled file must import, otherwise the refusals above could come from the base file and
  // not from the one thing changed in it.
  EXPECT_EQ(errorOf(good), "");
  EXPECT_EQ(errorOf(file(own20, {})), "");

  CDirtyFlagSet flags;
  // The constructor itself throws on a null image, before a stream is involved.
  EXPECT_EQ(ImportErrorOf([&] { CImportPcg(nullptr, kPcmSet1, flags); }), "CHUNK_REMOTESYNTH is null");
}

TEST_F(PcgImport, RecordsGoWhereTheirBankIdsSay) {
  struct Case {
    const char* chunkTag;
    // The word in the chunk header decides whether the chunk is taken: 0 for programs, 16 for
    // combinations and kits in own-model files.
    std::uint16_t word;
    const char* subTag;
    std::uint32_t bankId;
    int count;
    std::size_t size;
    std::size_t firstAt;  // 0: nothing is written
    std::size_t stride;
    const char* marks;
  } cases[] = {
      {"PRG1", 0, "PBK1", 2, 2, 4208, programAt(2, 0), 4208, "slot 2"},
      {"PRG1", 0, "PBK1", 0x8000, 1, 4208, programAt(5, 0), 4208, "slot 5"},
      {"PRG1", 0, "PBK1", 0x20006, 1, 4208, programAt(12, 0), 4208, "slot 12"},
      {"PRG1", 0, "PBK1", 5, 1, 4208, 0, 0, ""},
      {"PRG1", 0, "PBK1", 0x20007, 1, 4208, 0, 0, ""},
      {"CMB1", 16, "CBK1", 6, 2, 7492, combiAt(6, 0), 7492, "bank 6"},
      {"CMB1", 16, "CBK1", 0x20000, 1, 7492, combiAt(7, 0), 7492, "bank 7"},
      {"CMB1", 16, "CBK1", 0x8000, 1, 7492, 0, 0, ""},
      {"DKT1", 16, "DBK1", 0, 1, 12824, kitAt(0), 12824, "kits"},
      {"DKT1", 16, "DBK1", 0x20006, 16, 12824, kitAt(128), 12824, "kits"},
      {"DKT1", 16, "DBK1", 3, 1, 12824, 0, 0, ""},
      {"PRG1", 16, "PBK1", 0, 1, 4208, 0, 0, ""},  // the program chunk's word is 0
      {"CMB1", 32, "CBK1", 0, 1, 7492, 0, 0, ""},  // the sibling model's word
      {"PRG1", 0, "XBK1", 0, 1, 4208, 0, 0, ""},   // an unknown sub-chunk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chunkTag) + " " + c.subTag + " " + std::to_string(c.bankId));
    // The import also succeeds for banks that have no place in the image; they are passed over and
    // not reported as errors. Bank ids are not indexes: program id 0x8000 is slot 5 and 0x20006 is
    // slot 12, while plain 5 is nowhere.
    ASSERT_TRUE(import(file({}, chunk(c.chunkTag, programs(c.subTag, 16, c.bankId, c.count, c.size, 0x21), c.word))));
    // Collects the set marks in one string, so a mark too many fails the comparison just as a
    // missing one does.
    std::string marks;
    for (int i = 0; i < 13; ++i)
      if (dirty.m_programBanks[i]) marks += "slot " + std::to_string(i);
    for (int i = 0; i < 14; ++i)
      if (dirty.m_combinationBanks[i]) marks += "bank " + std::to_string(i);
    if (dirty.m_drumKits) marks += "kits";
    EXPECT_EQ(marks, c.marks);
    if (c.firstAt == 0) {
      EXPECT_TRUE(matchesPattern(0, kImageSize));
      continue;
    }
    // Together with the check behind the records this covers the whole image, so a stray write
    // elsewhere is found too.
    EXPECT_TRUE(matchesPattern(0, c.firstAt));
    for (int n = 0; n < c.count; ++n)
      EXPECT_TRUE(filledWith(c.firstAt + n * c.stride, c.size, static_cast<unsigned char>(0x21 + n))) << n;
    const std::size_t end = c.firstAt + c.count * c.stride;
    EXPECT_TRUE(matchesPattern(end, kImageSize - end));
    // Undoes the import for the next case. Cases that write nothing skip this, as their image
    // still holds the pattern.
    FillImagePattern();
  }
}

// The Tessel program's own data replaces the front of the program; the rest keeps what the image held.
TEST_F(PcgImport, TesselProgramsFillTheFrontOfTheirSlot) {
  // The records are 3672 bytes apart in the file but 4208 bytes apart in the image, so the second
  // one is the telling one to check.
  ASSERT_TRUE(import(file({}, chunk("PRG1", programs("MBK1", 16, 0x8000, 2, 3672, 0x31), 0))));
  EXPECT_TRUE(filledWith(programAt(5, 1), 3672, 0x32));
  // The last 536 bytes of the program are not in the file and must keep what was there.
  EXPECT_TRUE(matchesPattern(programAt(5, 1) + 3672, 4208 - 3672));
  EXPECT_TRUE(dirty.m_programBanks[5]);
}

TEST_F(PcgImport, ChunksPassedOver) {
  Bytes body;
  append(body, chunk("ABCD", records(1, 50, 0), 0));         // unknown tag
  append(body, chunk("GLB1", records(1, 27451, 0x44), 16));  // one byte short
  append(body, chunk(
                   "FRM1",
                   [] {
                     Bytes d = be32(16);
                     append(d, be32(12000));
                     append(d, be32(0));
                     append(d, records(16, 12000, 0x55));
                     return d;
                   }(),
                   0));                                                     // not the motions' size
  append(body, chunk("CMB1", programs("CBK1", 16, 1, 1, 7492, 0x66), 16));  // the walk goes on
  // The good combination bank comes last, so it arrives only if the importer steps over the three
  // chunks before it by their right lengths.
  ASSERT_TRUE(import(file({}, body)));
  EXPECT_TRUE(filledWith(combiAt(1, 0), 7492, 0x66));
  // Ends where combination bank 1 begins; the two flags below cover the global data and the
  // formant motions.
  EXPECT_TRUE(matchesPattern(0, combiAt(1, 0)));
  EXPECT_FALSE(dirty.m_global);
  EXPECT_FALSE(dirty.m_formantMotions);

  EXPECT_TRUE(import(file({}, {})));  // an empty body imports nothing and succeeds
  EXPECT_FALSE(dirty.isDirty());
}

TEST_F(PcgImport, GlobalAndFormantMotions) {
  // The formant chunk carries count, record size and a third word directly, with no sub-chunk in
  // between.
  Bytes motions = be32(2);
  append(motions, be32(12288));
  append(motions, be32(0));
  append(motions, records(2, 12288, 0x71));
  Bytes body = chunk("FRM1", motions, 0);
  append(body, chunk("GLB1", records(1, 27452, 0x73), 16));
  ASSERT_TRUE(import(file({}, body)));
  EXPECT_TRUE(filledWith(kFormantMotionsAt + 12288, 12288, 0x72));
  // The file has two motions, so the third one in the image stays as it was.
  EXPECT_TRUE(matchesPattern(kFormantMotionsAt + 2 * 12288, 12288));
  EXPECT_TRUE(filledWith(kGlobalAt, 27452, 0x73));
  EXPECT_TRUE(dirty.m_formantMotions);
  EXPECT_TRUE(dirty.m_global);
}

// A record of the wrong size in a later sub-chunk: the importer itself leaves the earlier records written and
// marked; the import the loader uses works on a copy and changes nothing.
TEST_F(PcgImport, FailedImportChangesNothingThroughTheLoaderEntry) {
  Bytes subs = programs("PBK1", 16, 0, 1, 4208, 0x11);
  // The first sub-chunk is valid and the second has 4000-byte programs, so the error appears only
  // after something has been written.
  append(subs, programs("PBK1", 16, 1, 1, 4000, 0x12));
  const std::string bad = file({}, chunk("PRG1", subs, 0));
  EXPECT_EQ(errorOf(bad), "illegal parameter size");
  EXPECT_TRUE(filledWith(programAt(0, 0), 4208, 0x11));
  EXPECT_TRUE(dirty.m_programBanks[0]);

  // Clears away the half-finished import above, so that changes by the second entry can be told
  // apart.
  FillImagePattern();
  std::istringstream in(bad);
  CDirtyFlagSet flags;
  EXPECT_FALSE(CImportPcg::importPcgData(in, &SharedImage(), kPcmSet1, flags));
  EXPECT_TRUE(matchesPattern(0, kImageSize));
  EXPECT_FALSE(flags.isDirty());

  std::istringstream good(file({}, chunk("PRG1", programs("PBK1", 16, 0, 1, 4208, 0x11), 0)));
  EXPECT_TRUE(CImportPcg::importPcgData(good, &SharedImage(), kPcmSet1, flags));
  EXPECT_TRUE(filledWith(programAt(0, 0), 4208, 0x11));
  EXPECT_TRUE(flags.m_programBanks[0]);
  // str() returns the whole text no matter how far good has been read, so this is a fresh, valid
  // file and only the null image can cause the refusal.
  std::istringstream any(good.str());
  EXPECT_FALSE(CImportPcg::importPcgData(any, nullptr, kPcmSet1, flags));
}

// Sibling-model files: its banks through the sibling converters, its own words, and the chunks it has no part in.
TEST_F(PcgImport, SiblingModelFiles) {
  // Sibling records are smaller, 1788 bytes for a program and 2628 for a combination, and pass
  // through a converter. Their contents therefore differ from the file, and only the marks are
  // checked.
  Bytes body = chunk("PRG1", programs("PBK1", 32, 3, 1, 1788, 0x01), 0);
  append(body, chunk("CMB1", programs("CBK1", 32, 0x20000, 1, 2628, 0x02), 32));
  append(body, chunk("DKT1", programs("DBK1", 32, 0, 1, 12824, 0x03), 32));
  append(body, chunk("PRG1", programs("MBK1", 16, 0x8000, 1, 4208, 0x04), 0));
  append(body, chunk("FRM1", records(1, 40, 0), 0));
  append(body, chunk("DPI1", records(1, 40, 0), 0));
  ASSERT_TRUE(import(file(h47(), body)));
  // Slot 3 alone is marked. The Tessel bank for slot 5 in the same file is ignored, as the
  // unchanged slot below confirms.
  EXPECT_EQ(dirty.m_programBanks, std::vector<bool>({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(dirty.m_combinationBanks[7]);
  EXPECT_TRUE(dirty.m_drumKits);
  EXPECT_TRUE(matchesPattern(programAt(5, 0), 538624));
  // The formant and name chunks hold only 40 zero-filled bytes; in a sibling file they are skipped
  // without a look at their contents.
  EXPECT_TRUE(matchesPattern(kFormantMotionsAt, 196608));

  // Own-model words do not import sibling banks.
  FillImagePattern();
  // Record size and tag fit the sibling model, so it is the word 16 in place of 32 that keeps the
  // bank out.
  ASSERT_TRUE(import(file(h47(), chunk("CMB1", programs("CBK1", 16, 0, 1, 2628, 0x02), 16))));
  EXPECT_FALSE(dirty.isDirty());

  Bytes global = chunk("GLB1", records(1, 17344, 0x05), 32);
  ASSERT_TRUE(import(file(h47(), global)));
  EXPECT_TRUE(dirty.m_global);
  // A sibling global of the wrong size is an error, whereas an own-model one is merely passed
  // over.
  EXPECT_EQ(errorOf(file(h47(), chunk("GLB1", records(1, 100, 0x05), 32))), "illegal parameter size");
}

TEST(PcgProbe, AnswersByTheHeaderAlone) {
  SHeader own20;
  own20.version2 = 0;
  SHeader pcm1;
  pcm1.pcmSet = 1;
  SHeader pcm2;
  pcm2.pcmSet = 2;
  SHeader h47v21 = h47();
  h47v21.version2 = 1;
  SHeader pcgVersion1;
  pcgVersion1.pcgVersion = 1;
  struct Case {
    const char* what;
    std::string file;
    bool answer;
    int kind;
  } cases[] = {
      {"own 2.0", file(own20, {}), true, 0},
      {"own 2.1 set 1", file(pcm1, {}), true, 0},
      {"own 2.1 set 2", file(pcm2, {}), false, 0},
      {"sibling 2.0", file(h47(), {}), true, 1},
      {"sibling 2.1", file(h47v21, {}), false, -1},
      {"PCG version 1", file(pcgVersion1, {}), false, -1},
      {"body length not checked", file({}, {}, 0x7FFFFFFF), true, 0},
      {"27 bytes", file({}, {}).substr(0, 27), false, -1},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.file);
    // Stays -1 where the probe does not name a kind. For PCM set 2 the kind is filled in although
    // the answer is false, so a caller must look at the answer and not at the kind alone.
    int kind = -1;
    EXPECT_EQ(CImportPcg::getPcgStreamInfoEx(in, &kind), c.answer) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
  }
  // From the current position, without seeking back.
  std::istringstream in("xyz" + file({}, {}));
  in.seekg(3);
  EXPECT_TRUE(CImportPcg::getPcgStreamInfoEx(in, nullptr));
  // The probe reads the 28 header bytes from position 3 and stops at 31. A caller that wants to
  // import afterwards has to seek back.
  EXPECT_EQ(in.tellg(), std::streampos(31));
}

TEST(LibraryImport, RecognisesAndLoadsNothing) {
  std::istringstream in("anything");
  int kind = 7;
  CDirtyFlagSet flags;
  // Even the out parameter keeps its old value, and the stream is left at its start.
  EXPECT_FALSE(CImportTessel::getTesselStreamInfoEx(in, &kind));
  EXPECT_EQ(kind, 7);
  EXPECT_FALSE(CImportTessel::importTesselData(in, &SharedImage(), flags));
  EXPECT_EQ(in.tellg(), std::streampos(0));
}

namespace {
// The holder of the user drum-pattern names while a test runs.
class CNames {
public:
  // The holder gets a raw pointer into the vector, which stays valid because the vector is not
  // resized after this.
  CNames() : m_names(1000, Z6200::CUserPatternName("old")) {
    Z6200::CUserPatternNameHolder::theInstance = m_names.data();
  }
  // Runs before the vector is destroyed, so the holder is not left pointing at freed names.
  ~CNames() { Z6200::CUserPatternNameHolder::theInstance = nullptr; }

  // Cuts trailing spaces. If there is nothing but spaces, find_last_not_of gives npos, and npos +
  // 1 is 0, which yields an empty string.
  std::string text(std::size_t index) const {
    std::string t = m_names.at(index).GetString();
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  void set(std::size_t index, const char* text) { m_names.at(index).SetString(text); }

private:
  std::vector<Z6200::CUserPatternName> m_names;
};

// Builds a list whose entry n says which name record n belongs to. The data is a count, 8 zero
// bytes and 4 bytes per entry, so index 999 becomes 03 E7 00 00.
Bytes nameList(std::initializer_list<std::uint16_t> indexes, std::int64_t count = -1) {
  Bytes d = be32(static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(indexes.size()) : count));
  append(d, Bytes(8, 0));
  for (std::uint16_t index : indexes) {
    append(d, {static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index), 0, 0});
  }
  return chunk("DPN1", d, 0);
}

Bytes nameRecords(std::initializer_list<const char*> names, std::int64_t count = -1) {
  Bytes d = be32(static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(names.size()) : count));
  append(d, Bytes(8, 0));
  for (const char* name : names) {
    Bytes record(32, 0);
    // A 32-character name fills its record completely and leaves no terminating zero.
    std::memcpy(record.data(), name, std::min<std::size_t>(std::strlen(name), 32));
    append(d, record);
  }
  return chunk("DPD1", d, 0);
}

std::string namesFile(const Bytes& subChunks) { return file({}, chunk("DPI1", subChunks, 7)); }
}  // namespace

TEST_F(PcgImport, UserPatternNames) {
  CNames names;
  // Entries and records pair up by position. Index 999 is the last name in the table and 1000 is
  // one too far, so its record is dropped without failing the import.
  Bytes subs = nameList({5, 999, 1000, 7});
  append(subs, nameList({1, 2}));  // only the first list counts
  // Three bytes of data with no padding after them, so the next sub-chunk starts at an odd
  // distance.
  append(subs, chunk("XXXX", records(1, 3, 0), 0));
  append(subs, nameRecords({"Groove", "A name of thirty-two characters!", "Beyond the names", ""}));
  ASSERT_TRUE(import(namesFile(subs)));
  EXPECT_EQ(names.text(5), "Groove");
  // The stored name is cut to 24 characters.
  EXPECT_EQ(names.text(999), "A name of thirty-two cha");
  EXPECT_EQ(names.text(7), "InitDrumPattern");  // an empty name is refused
  // This name was "old" before: a successful import resets the names that the file does not give.
  EXPECT_EQ(names.text(1), "InitDrumPattern");
  // The names have no dirty flag, so importing them alone marks nothing.
  EXPECT_FALSE(dirty.isDirty());

  // More records than the list has entries: refused with the documented error, and no name changes.
  Bytes more = nameList({3});
  append(more, nameRecords({"First", "Second"}));
  EXPECT_EQ(errorOf(namesFile(more)), "illegal parameter size");
  EXPECT_EQ(names.text(3), "InitDrumPattern");
  EXPECT_EQ(names.text(5), "Groove");

  struct Case {
    const char* what;
    Bytes subs;
  } refused[] = {
      {"list count past its sub-chunk", nameList({1}, 2)},
      {"negative record count",
       [] {
         Bytes b = nameList({1});
         // Read as signed the count is -1. It is passed as a large positive number because
         // nameRecords replaces a negative one with the real count.
         append(b, nameRecords({"x"}, 0xFFFFFFFF));
         return b;
       }()},
      {"record count past its sub-chunk",
       [] {
         Bytes b = nameList({1});
         // 0x08000000 records of 32 bytes come to 2 to the power of 32, which is 0 in 32 bits.
         append(b, nameRecords({"x"}, 0x08000000));
         return b;
       }()},
      {"sub-chunk past the chunk", chunk("DPN1", Bytes(12, 0), 0, 100)},
  };
  for (const Case& c : refused) EXPECT_EQ(errorOf(namesFile(c.subs)), "illegal parameter size") << c.what;

  Bytes records = nameRecords({"Unnamed"});  // no list: the records name nothing
  // Puts back a value other than the default, so that the reset by this import can be seen.
  names.set(0, "old");
  ASSERT_TRUE(import(namesFile(records)));
  EXPECT_EQ(names.text(0), "InitDrumPattern");
}

TEST_F(PcgImport, UserPatternNamesWithoutAHolderArePassedOver) {
  Bytes subs = nameList({1}, 5);  // would be refused if it were read
  EXPECT_TRUE(import(namesFile(subs)));
}

// The names live outside the image copy the loader entry works on: a file that fails after its names, or whose
// name list is shorter than it declares, leaves every name as it was, through either entry.
TEST_F(PcgImport, FailedImportLeavesTheNamesAlone) {
  CNames names;
  Bytes subs = nameList({5, 6});
  append(subs, nameRecords({"Groove", "Shuffle"}));
  Bytes namesThenBadChunk = chunk("DPI1", subs, 7);
  // The names are complete and valid, and the error comes in a later chunk; the importer must
  // therefore hold them back until the whole file has been read.
  append(namesThenBadChunk, chunk("PRG1", programs("PBK1", 16, 1, 1, 4000, 0x12), 0));
  Bytes shortList = nameList({5});
  // One list entry against two records, so the first name alone could have been assigned.
  append(shortList, nameRecords({"Groove", "Shuffle"}));
  const std::string files[] = {file({}, namesThenBadChunk), namesFile(shortList)};
  for (const std::string& bad : files) {
    EXPECT_EQ(errorOf(bad), "illegal parameter size");
    std::istringstream in(bad);
    CDirtyFlagSet flags;
    EXPECT_FALSE(CImportPcg::importPcgData(in, &SharedImage(), kPcmSet1, flags));
    // Checks names outside the list as well, since resetting them to the default would also be a
    // change.
    for (std::size_t i : {0u, 5u, 6u, 999u}) EXPECT_EQ(names.text(i), "old") << i;
  }
  std::istringstream good(namesFile(subs));
  CDirtyFlagSet flags;
  ASSERT_TRUE(CImportPcg::importPcgData(good, &SharedImage(), kPcmSet1, flags));
  EXPECT_EQ(names.text(5), "Groove");
  EXPECT_EQ(names.text(6), "Shuffle");
  EXPECT_EQ(names.text(0), "InitDrumPattern");
}

// The link writes names on its read thread under the model lock; the importer takes the same lock for its
// names, which ThreadSanitizer checks with both running at once.
TEST_F(PcgImport, NamesAreWrittenUnderTheGivenLock) {
  CNames names;
  CHfcCriticalSection lock;
  Bytes subs = nameList({5});
  append(subs, nameRecords({"Groove"}));
  const std::string good = namesFile(subs);
  std::atomic<bool> stop{false};
  // Keeps writing the same name the file sets, and takes the lock anew for each write so that the
  // importer gets its turn.
  std::thread link([&] {
    while (!stop.load()) {
      Z6200::CCriticalSectionGuard guard(&lock);
      names.set(5, "Received");
    }
  });
  for (int i = 0; i < 20; ++i) {
    std::istringstream in(good);
    CDirtyFlagSet flags;
    EXPECT_TRUE(CImportPcg::importPcgData(in, &SharedImage(), kPcmSet1, flags, &lock));
  }
  stop = true;
  // After the join no other thread touches the names, so the last one can be read without the
  // lock.
  link.join();
  const std::string last = names.text(5);
  // Either writer may come last, but a mixture of both names would mean that a write was
  // interrupted.
  EXPECT_TRUE(last == "Groove" || last == "Received") << last;
}

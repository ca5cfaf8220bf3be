// The native streams as written from a patterned data image: sizes, headers and the order of their bodies,
// checked against the layout numbers of the file format.

#include "FilesTestSupport.h"

#include "files/BigEndian.h"
#include "files/CVeldArchiver.h"
#include "files/NativeStreamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

using namespace FilesTest;
using namespace Z6200;

namespace {
// Checks the byte layout of the streams PersistSaveStream writes, using a shared data image filled
// with a known pattern. A test sets params, saves into a string and compares the result with a
// list of Parts, which name image ranges, zero runs or the knob state in the order they must
// appear. Compressed bank blocks are walked separately, with a running position handed on from
// block to block. The image is filled once per suite, so the fixture puts back the selection bytes
// a test changes. Later tests cover refusals, write errors and saving to a real file.
const ePCMSET kSet1 = static_cast<ePCMSET>(1);

// One part of a body: image bytes, zeros, or the knob state.
struct Part {
  enum Kind { Image, Zeros, Knobs } kind;
  // Offset into the data image, used by Image parts only; for the other kinds it is 0 and ignored.
  std::size_t at;
  std::size_t size;
};

Part img(std::size_t at, std::size_t size) { return {Part::Image, at, size}; }

Part zeros(std::size_t size) { return {Part::Zeros, 0, size}; }

// Four zero bytes close the native bodies, which is why an all-programs body is 7002112 + 4 =
// 7002116 bytes long.
const Part kTrailer = zeros(4);

class NativeStreams : public ::testing::Test {
protected:
  // Runs once for a suite, not before each test, because filling the large image is shared work. A
  // test that writes into the image outside the range TearDown restores would leak its change into
  // the next test.
  static void SetUpTestSuite() {
    FillImagePattern();
    // Gives the 128 knob bytes the values 0x80 to 0xFF, so none is zero and the knob state cannot
    // be mistaken for the padding around it.
    for (int r = 0; r < 16; ++r)
      for (int k = 0; k < 8; ++k) s_knobs.bytes[r * 8 + k] = static_cast<std::uint8_t>(0x80 | (r * 8 + k));
  }

  void SetUp() override {
    params = {};
    params.pChunk = &SharedImage();
    params.rtcStat = s_knobs;
    // Copies the bytes from the program selection up to and including the mode byte, so that a
    // test may overwrite the selected banks freely.
    savedSelections.assign(ImageBytes() + kProgSelectionAt, ImageBytes() + kModeAt + 1);
  }

  void TearDown() override {
    std::memcpy(ImageBytes() + kProgSelectionAt, savedSelections.data(), savedSelections.size());
  }

  // Leaves type set in params and returns whatever reached the stream, even after a refused save.
  // A wrong result is recorded without stopping the test, so callers that index into the string
  // check its size first where it matters.
  std::string save(FTYPE type, bool expectSuccess = true) {
    params.type = type;
    std::ostringstream out;
    EXPECT_EQ(PersistSaveStream(out, 0, &params, kSet1), expectSuccess) << "type " << type;
    return out.str();
  }

  // Compares the body after the header with the parts, in order, and that nothing follows them.
  void expectBody(const std::string& stream, std::size_t start, const std::vector<Part>& parts) {
    std::size_t at = start;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      // Stops before reading past the end of a short stream. The assertion leaves only this
      // helper; the calling test carries on.
      ASSERT_LE(at + p.size, stream.size()) << "part " << i;
      const char* got = stream.data() + at;
      if (p.kind == Part::Image)
        EXPECT_EQ(std::memcmp(got, ImageBytes() + p.at, p.size), 0) << "part " << i << " image " << p.at;
      else if (p.kind == Part::Zeros)
        EXPECT_EQ(std::string(got, p.size), std::string(p.size, '\0')) << "part " << i;
      else
        EXPECT_EQ(std::memcmp(got, &s_knobs, sizeof s_knobs), 0) << "part " << i;
      at += p.size;
    }
    EXPECT_EQ(at, stream.size()) << "bytes after the body";
  }

  static RTCSTAT s_knobs;
  PERSISTPARAMS params{};
  std::vector<unsigned char> savedSelections;
};

RTCSTAT NativeStreams::s_knobs{};

std::string expectedHeader(const char* tag, std::uint32_t length) { return NativeHeader(tag, length); }

// Reads one compressed parameter block of the given size at pos and compares it with the image.
void expectBlock(const std::string& stream, std::size_t& pos, std::size_t imageAt, std::size_t size) {
  // A block is a big-endian 32-bit compressed length followed by that many bytes. Both checks must
  // pass before the data is read, and if one fails pos stays put, so the blocks after it will fail
  // as well.
  ASSERT_LE(pos + 4, stream.size());
  std::size_t length = ReadBE32(reinterpret_cast<const unsigned char*>(stream.data() + pos));
  ASSERT_LE(pos + 4 + length, stream.size());
  std::vector<unsigned char> data(size);
  EXPECT_EQ(CVeldArchiver::extractData(reinterpret_cast<const unsigned char*>(stream.data() + pos + 4), length,
                                       data.data(), size),
            size);
  EXPECT_EQ(std::memcmp(data.data(), ImageBytes() + imageAt, size), 0) << "block from " << imageAt;
  // Moves past the length word and the compressed bytes, not the unpacked size, so the next call
  // starts at the next block.
  pos += 4 + length;
}
}  // namespace

TEST_F(NativeStreams, SizesAndHeadersOfEveryNativeType) {
  struct Case {
    FTYPE type;
    const char* tag;
    std::size_t body;
  } cases[] = {{kFTypeAllData, "tra ", 23477334},
               {kFTypeAllPrograms, "trpa", 7002116},
               {kFTypeAllCombinations, "trca", 13425668},
               {kFTypeAllSongs, "trma", 959492},
               {kFTypeProgramBank, "trpb", 538628},
               {kFTypeCombinationBank, "trcb", 958980},
               {kFTypeProgram, "trp ", 4220},
               {kFTypeCombination, "trc ", 7504},
               {kFTypeSong, "trm ", 7504},
               {kFTypeAllDrumKits, "trda", 1846660},
               {kFTypeAllFormantMotions, "trfa", 196612},
               {kFTypeDrumKit, "trd ", 12828},
               {kFTypeFormantMotion, "trf ", 12292}};
  // The two bank types take their bank from these selection bytes, so both must name a bank the
  // image holds or the save would be refused.
  ImageBytes()[kProgSelectionAt] = 17;
  ImageBytes()[kCombiSelectionAt] = 0;
  for (const Case& c : cases) {
    std::string s = save(c.type);
    ASSERT_EQ(s.size(), 32 + c.body) << c.tag;
    // The length field leaves out the tag and itself: 32 header bytes plus the body, less 8, gives
    // body + 24. For a program that is 4220 + 24 = 4244.
    EXPECT_EQ(s.substr(0, 32), expectedHeader(c.tag, static_cast<std::uint32_t>(c.body + 24))) << c.tag;
  }
}

TEST_F(NativeStreams, AllDataIsTheGoldenSizeInItsBodyOrder) {
  std::string s = save(kFTypeAllData);
  ASSERT_EQ(s.size(), 23477366u);
  EXPECT_EQ(ReadBE32(reinterpret_cast<const unsigned char*>(s.data()) + 4), 23477358u);
  // The parts add up to the 23477334 body bytes expected above. Swapping two areas of equal size,
  // such as the current combination and song, would keep the total, so the contents are compared
  // too.
  expectBody(s, 32,
             {img(kCombisAt, 14 * 958976),
              img(kSongsAt, 959488),
              img(kProgramsAt, 13 * 538624),
              img(kDrumKitsAt, 144 * 12824),
              img(kFormantMotionsAt, 16 * 12288),
              img(kCurrentCombiAt, 7492),
              img(kCurrentSongAt, 7492),
              img(kCurrentProgramAt, 4208),
              img(kCombiSelectionAt, 8),
              img(kSongSelectionAt, 8),
              img(kProgSelectionAt, 8),
              img(kGlobalAt, 27452),
              zeros(2),
              img(kModeAt, 1),
              zeros(3),
              {Part::Knobs, 0, 128},
              kTrailer});
}

TEST_F(NativeStreams, SingleKindBodiesTakeTheirSlices) {
  ImageBytes()[kProgSelectionAt] = 18;  // slot 7
  ImageBytes()[kCombiSelectionAt] = 13;
  struct Case {
    FTYPE type;
    std::uint32_t index;
    std::vector<Part> parts;
  } cases[] = {
      {kFTypeAllPrograms, 0, {img(kProgramsAt, 7002112), kTrailer}},
      {kFTypeAllCombinations, 0, {img(kCombisAt, 13425664), kTrailer}},
      {kFTypeAllSongs, 0, {img(kSongsAt, 959488), kTrailer}},
      {kFTypeProgramBank, 0, {img(kProgramsAt + 7 * 538624, 538624), kTrailer}},
      {kFTypeCombinationBank, 0, {img(kCombisAt + 13 * 958976, 958976), kTrailer}},
      {kFTypeProgram, 0, {img(kCurrentProgramAt, 4208), img(kProgSelectionAt, 8), kTrailer}},
      {kFTypeCombination, 0, {img(kCurrentCombiAt, 7492), img(kCombiSelectionAt, 8), kTrailer}},
      {kFTypeSong, 0, {img(kCurrentSongAt, 7492), img(kSongSelectionAt, 8), kTrailer}},
      {kFTypeAllDrumKits, 0, {img(kDrumKitsAt, 1846656), kTrailer}},
      {kFTypeAllFormantMotions, 0, {img(kFormantMotionsAt, 196608), kTrailer}},
      {kFTypeDrumKit, 143, {img(kDrumKitsAt + 143 * 12824, 12824), kTrailer}},
      {kFTypeFormantMotion, 15, {img(kFormantMotionsAt + 15 * 12288, 12288), kTrailer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Only the drum kit and formant motion cases use a nonzero index, the last valid one of each:
    // 143 of 144 and 15 of 16. The bank cases are steered by the selection bytes instead.
    params.index = c.index;
    expectBody(save(c.type), 32, c.parts);
  }
}

// A bank without a slot in the image has nothing to save: a bare header would load as nothing
// while the save reported success.
TEST_F(NativeStreams, ProgramBankOfABankWithoutSlotIsRefused) {
  // Bank numbers are not slot numbers: 18 is stored in slot 7, while 6, 8, 16, 24 and 255 have no
  // slot.
  for (unsigned char bank : {8, 6, 16, 24, 255}) {
    ImageBytes()[kProgSelectionAt] = bank;
    save(kFTypeProgramBank, false);
  }
}

TEST_F(NativeStreams, IndexesOutsideTheImageAndUnknownTypesFail) {
  struct Case {
    const char* name;
    FTYPE type;
    std::uint32_t index;
    unsigned char combiBank;
  } cases[] = {{"combination bank 14", kFTypeCombinationBank, 0, 14},
               {"combination bank 255", kFTypeCombinationBank, 0, 255},
               {"drum kit 144", kFTypeDrumKit, 144, 0},
               {"drum kit 0xFFFFFFFF", kFTypeDrumKit, 0xFFFFFFFF, 0},
               {"formant motion 16", kFTypeFormantMotion, 16, 0},
               {"type 0", kFTypeNone, 0, 0},
               {"type 19", kFTypePcg, 0, 0},
               {"type 21", kFTypeH47AllData, 0, 0},
               {"type -1", static_cast<FTYPE>(-1), 0, 0}};
  // The bad values start right behind the last valid one, with 14 for the banks, 144 for the kits
  // and 16 for the motions. The largest values would turn into -1 if they were compared as signed.
  for (const Case& c : cases) {
    ImageBytes()[kCombiSelectionAt] = c.combiBank;
    params.index = c.index;
    params.type = c.type;
    std::ostringstream out;
    EXPECT_FALSE(PersistSaveStream(out, 0, &params, kSet1)) << c.name;
    // A fresh stream has an empty exception mask, so a mask left switched on by the failed save
    // would show here.
    EXPECT_EQ(out.exceptions(), std::ios::goodbit) << "the caller's exception mask is restored";
  }
  std::ostringstream out;
  EXPECT_FALSE(PersistSaveStream(out, 0, nullptr, kSet1));
  params.pChunk = nullptr;
  // A program save succeeds with an image present, so the missing image is the only cause of this
  // refusal.
  params.type = kFTypeProgram;
  EXPECT_FALSE(PersistSaveStream(out, 0, &params, kSet1));
}

TEST_F(NativeStreams, WrappedStreamsAreTheNativeStreamBehindTheWrapper) {
  struct Case {
    FTYPE wrapped, native;
    std::size_t wrapper;
  } cases[] = {{kFTypeWrappedProgram, kFTypeProgram, 60},
               {kFTypeWrappedCombination, kFTypeCombination, 60},
               {kFTypeWrappedSong, kFTypeSong, 60},
               {kFTypeWrappedBankChunk, kFTypeBankChunk, 160}};
  // Selects slot 0 with two programs, so the bank chunk being wrapped contains a compressed block
  // and not just the current state.
  params.filter.progSlotsLow = 0x01;
  params.filter.progCount = 2;
  for (const Case& c : cases) {
    std::string native = save(c.native);
    std::string wrapped = save(c.wrapped);
    ASSERT_EQ(wrapped.size(), c.wrapper + native.size()) << c.wrapped;
    EXPECT_EQ(wrapped.substr(c.wrapper), native) << c.wrapped;
    EXPECT_EQ(wrapped.substr(0, 4), "Ccnk");
    EXPECT_EQ(wrapped.substr(8, 4), c.wrapper == 60 ? "FPCh" : "FBCh");
    // The wrapper's length, like the native one, does not count its first 8 bytes.
    EXPECT_EQ(ReadBE32(reinterpret_cast<const unsigned char*>(wrapped.data()) + 4), wrapped.size() - 8);
  }
  // An absolute size guards against both saves going wrong alike: 60 + 32 + 4220 = 4312 bytes.
  EXPECT_EQ(save(kFTypeWrappedProgram).size(), 60u + 4252u);
}

TEST_F(NativeStreams, BankChunkWithNothingSelectedHoldsOnlyTheCurrentState) {
  std::string s = save(kFTypeBankChunk);
  ASSERT_EQ(s.substr(0, 4), "trx ");
  EXPECT_EQ(s.substr(32, 12), std::string(12, '\0')) << "the filter itself";
  // The body starts at 44, behind the 32-byte header and the 12-byte filter. With the global flag
  // clear, both the global data and the two zero bytes that follow it are absent.
  expectBody(s, 44,
             {img(kCurrentCombiAt, 7492),
              img(kCurrentSongAt, 7492),
              img(kCurrentProgramAt, 4208),
              img(kCombiSelectionAt, 8),
              img(kSongSelectionAt, 8),
              img(kProgSelectionAt, 8),
              img(kModeAt, 1),
              zeros(3),
              {Part::Knobs, 0, 128},
              kTrailer});
}

TEST_F(NativeStreams, BankChunkCarriesTheSelectedBanksAsBlocksInOrder) {
  // Bit n of a low mask selects bank or slot n. The high masks continue the count, from bank 7 for
  // combinations and slot 6 for programs, so 0x40 in progSlotsHigh is bit 6 and means slot 12.
  FXBFILTERINFO& f = params.filter;
  f.combiBanksLow = 0x41;   // banks 0 and 6
  f.combiBanksHigh = 0x41;  // banks 7 and 13
  f.combiCount = 2;
  f.songBank = 255;  // negative: bank 0
  f.songCount = 3;
  f.progSlotsLow = 0x21;   // slots 0 and 5
  f.progSlotsHigh = 0x40;  // slot 12
  f.progCount = 1;
  f.drumKitCount = 2;
  f.formantMotionCount = 1;
  f.global = 1;
  // An arbitrary value that must come back unchanged, as the stream stores the filter byte for
  // byte.
  f.unused = 0x5A;
  std::string s = save(kFTypeBankChunk);
  EXPECT_EQ(std::memcmp(s.data() + 32, &f, 12), 0);
  std::size_t pos = 44;
  // The count applies to each selected bank, so every block holds the first two combinations of
  // its bank. Blocks follow bank order, with no bank number in front of them.
  for (int bank : {0, 6, 7, 13}) expectBlock(s, pos, kCombisAt + bank * 958976, 2 * 7492);
  // Songs lie 7496 bytes apart, 4 more than a combination, so three of them take 22488 bytes.
  expectBlock(s, pos, kSongsAt, 3 * 7496);
  for (int slot : {0, 5, 12}) expectBlock(s, pos, kProgramsAt + slot * 538624, 4208);
  expectBlock(s, pos, kDrumKitsAt, 2 * 12824);
  expectBlock(s, pos, kFormantMotionsAt, 12288);
  expectBody(s, pos,
             {img(kCurrentCombiAt, 7492),
              img(kCurrentSongAt, 7492),
              img(kCurrentProgramAt, 4208),
              img(kCombiSelectionAt, 8),
              img(kSongSelectionAt, 8),
              img(kProgSelectionAt, 8),
              img(kGlobalAt, 27452),
              zeros(2),
              img(kModeAt, 1),
              zeros(3),
              {Part::Knobs, 0, 128},
              kTrailer});
  EXPECT_EQ(ReadBE32(reinterpret_cast<const unsigned char*>(s.data()) + 4), s.size() - 8);
}

TEST_F(NativeStreams, BankChunkAllBanksBitsSelectEveryBankAndTheFullCounts) {
  FXBFILTERINFO& f = params.filter;
  // The top bit of the low mask stands for all banks, with the high mask left at zero. The same
  // holds for the program slots below.
  f.combiBanksLow = 0x80;
  f.combiCount = 128;
  f.progSlotsLow = 0x80;
  f.progCount = 128;
  f.songCount = 128;
  f.drumKitCount = 144;
  f.formantMotionCount = 16;
  std::string s = save(kFTypeBankChunk);
  std::size_t pos = 44;
  for (int bank = 0; bank < 14; ++bank) expectBlock(s, pos, kCombisAt + bank * 958976, 958976);
  expectBlock(s, pos, kSongsAt, 959488);
  for (int slot = 0; slot < 13; ++slot) expectBlock(s, pos, kProgramsAt + slot * 538624, 538624);
  expectBlock(s, pos, kDrumKitsAt, 1846656);
  expectBlock(s, pos, kFormantMotionsAt, 196608);
  // What is left is two 7492-byte states, the program, three 8-byte selections, the mode with its
  // padding, the knobs and the trailer: 19352 bytes.
  EXPECT_EQ(s.size() - pos, 7492u * 2 + 4208 + 24 + 4 + 128 + 4);
}

TEST_F(NativeStreams, BankChunkRefusesCountsAndBanksOutsideTheImage) {
  // The filter values follow the field order: two combination masks and their count, song bank and
  // count, two program masks and their count, kits, motions, global and unused. The combination
  // and program cases select a bank as well, so that their count matters.
  struct Case {
    const char* name;
    FXBFILTERINFO filter;
  } cases[] = {
      {"129 combinations", {0x01, 0, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"129 songs", {0, 0, 0, 0, 129, 0, 0, 0, 0, 0, 0, 0}},
      {"129 programs", {0, 0, 0, 0, 0, 0x01, 0, 129, 0, 0, 0, 0}},
      {"145 drum kits", {0, 0, 0, 0, 0, 0, 0, 0, 145, 0, 0, 0}},
      {"17 formant motions", {0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0}},
      {"songs of bank 1", {0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0}},
      {"songs of bank 127", {0, 0, 0, 127, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    params.filter = c.filter;
    save(kFTypeBankChunk, false);
    save(kFTypeWrappedBankChunk, false);
  }
  params.filter = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // a song bank without songs is not read
  save(kFTypeBankChunk, true);
}

namespace {
// Takes the first limit bytes, then fails every write.
class FailingBuffer : public std::stringbuf {
public:
  explicit FailingBuffer(std::streamsize limit) : m_left(limit) {}

protected:
  // Returns fewer bytes than asked for once the limit is reached, which makes ostream::write set
  // badbit.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize take = std::min(n, m_left);
    m_left -= take;
    return std::stringbuf::xsputn(s, take);
  }
  // Covers output that arrives one character at a time and so does not pass through xsputn.
  int_type overflow(int_type c) override { return m_left-- > 0 ? std::stringbuf::overflow(c) : traits_type::eof(); }

private:
  std::streamsize m_left;
};
}  // namespace

TEST_F(NativeStreams, AWriteErrorIsReportedAsFailure) {
  // The full stream is 4252 bytes. Limits 0 and 31 fall short of the header, 100 ends inside the
  // program, and 4251 is one byte too few.
  for (std::streamsize limit : {0, 31, 100, 4251}) {
    FailingBuffer buffer(limit);
    std::ostream out(&buffer);
    params.type = kFTypeProgram;
    EXPECT_FALSE(PersistSaveStream(out, 0, &params, kSet1)) << limit;
  }
}

// Adds a scratch folder to the stream fixture; the base SetUp and TearDown must still be called,
// as they prepare params and restore the image.
class NativeStreamFiles : public NativeStreams {
protected:
  void SetUp() override {
    NativeStreams::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder;
    // leftovers under a reused id are removed first.
    folder = std::filesystem::temp_directory_path() / ("j7-native-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    NativeStreams::TearDown();
  }

  // A file that cannot be opened reads as an empty string, so comparing it with a saved stream
  // fails.
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder;
};

TEST_F(NativeStreamFiles, SavedFileHoldsTheStreamAndAFailedSaveKeepsTheOldFile) {
  std::filesystem::path file = folder / "One.J71prog";
  params.type = kFTypeProgram;
  ASSERT_TRUE(PersistSaveStream(file.c_str(), 0, &params, kSet1));
  std::string first = read(file);
  EXPECT_EQ(first, save(kFTypeProgram));

  params.type = kFTypeDrumKit;
  // One past the last kit, so the save is refused while a good file already exists under that
  // name.
  params.index = 144;
  EXPECT_FALSE(PersistSaveStream(file.c_str(), 0, &params, kSet1));
  EXPECT_EQ(read(file), first);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file is left";

  // Larger than the file buffer: written past it, then the length filled in by seeking back.
  params.type = kFTypeAllDrumKits;
  // The index is still 144 here, and the save must succeed because saving the whole set of kits
  // does not depend on it.
  ASSERT_TRUE(PersistSaveStream(file.c_str(), 0, &params, kSet1));
  EXPECT_EQ(read(file), save(kFTypeAllDrumKits));
}

TEST_F(NativeStreamFiles, SaveIntoAMissingFolderFails) {
  params.type = kFTypeProgram;
  // The type and image are valid, so only the path can make these two saves fail.
  EXPECT_FALSE(PersistSaveStream((folder / "missing" / "x.J71prog").c_str(), 0, &params, kSet1));
  EXPECT_FALSE(PersistSaveStream("", 0, &params, kSet1));
}

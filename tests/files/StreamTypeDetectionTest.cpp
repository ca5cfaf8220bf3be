// What a stream is, found without loading it, and the loader's foreign branches: PCG files of both models and the
// sibling model's all-data file.

#include "FilesTestSupport.h"
#include "PcgFixture.h"

#include "files/BigEndian.h"
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/StreamTypeDetection.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

using namespace FilesTest;
using namespace Z6200;

namespace {
const ePCMSET kSet0 = static_cast<ePCMSET>(0);
const ePCMSET kSet1 = static_cast<ePCMSET>(1);

// The global data is the last area, so its offset plus its size gives the length of the file.
constexpr std::size_t kH47Size = 3885276 + 17344;

// The sibling model's all-data file with every record area filled with its own byte.
std::string h47AllData(std::uint32_t version = 2) {
  // The zero fill matters: the 442,940 bytes between the end of the drum kits at 3442336 and the
  // global data are not written below.
  std::string f(kH47Size, '\0');
  auto* b = reinterpret_cast<unsigned char*>(f.data());
  std::memcpy(b, "tra ", 4);
  WriteBE32(b + 8, version);
  std::memcpy(b + 16, "VH47", 4);
  WriteBE32(b + 24, 1);
  // The areas follow one another without a gap up to the drum kits: 32 + 1345536 = 1345568, and so
  // on. This one holds 512 combinations of 2628 bytes, four banks of 128.
  std::memset(b + 32, 0x11, 1345536);
  std::memset(b + 1345568, 0x22, 336896);
  std::memset(b + 1682464, 0x33, 1144320);
  std::memset(b + 2826784, 0x44, 615552);
  std::memset(b + 3885276, 0x55, 17344);
  return f;
}

// True means that the range still holds what FillImagePattern wrote, so nothing changed it. False
// proves only that at least one byte differs, not that the whole range was loaded.
bool matchesPattern(std::size_t at, std::size_t size) {
  for (std::size_t i = at; i < at + size; ++i)
    if (ImageBytes()[i] != PatternByte(i)) return false;
  return true;
}

std::string wrappedProgram() {
  PERSISTPARAMS params{};
  params.type = kFTypeWrappedProgram;
  params.pChunk = &SharedImage();
  std::ostringstream out;
  EXPECT_TRUE(PersistSaveStream(out, 0, &params, kSet1));
  return out.str();
}
}  // namespace

TEST(StreamTypeProbe, EachFormatWithItsDataKind) {
  PcgFixture::SHeader own;
  // The minimum size is tried from both sides, 7002140 and one byte less. The sibling all-data
  // cases pass only 32 bytes, so the probe has to decide from the header alone.
  struct Case {
    const char* what;
    std::string stream;
    bool found;
    FTYPE type;
    unsigned char kind;
  } cases[] = {
      {"native", NativeHeader("trpa", 7002140), true, kFTypeAllPrograms, 5},
      {"native below its minimum", NativeHeader("trpa", 7002139), false, kFTypeNone, 0},
      {"wrapped", wrappedProgram(), true, kFTypeProgram, 5},
      {"own PCG", PcgFixture::file(own, {}), true, kFTypePcg, 5},
      {"sibling PCG", PcgFixture::file(PcgFixture::h47(), {}), true, kFTypeH47Pcg, 133},
      {"sibling all data", h47AllData().substr(0, 32), true, kFTypeH47AllData, 133},
      {"sibling all data of version 3", h47AllData(3).substr(0, 32), false, kFTypeNone, 0},
      {"nothing", std::string(100, 'x'), false, kFTypeNone, 0},
      {"empty", "", false, kFTypeNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Probed from a position inside a larger stream.
    std::istringstream in("prefix" + c.stream);
    in.seekg(6);
    // Both outputs start with values that no case expects, so a probe that leaves one unwritten
    // fails, also where nothing is found.
    FTYPE type = kFTypeAllData;
    unsigned char kind = 9;
    EXPECT_EQ(PersistFindStreamType(in, &type, &kind), c.found);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(kind, c.kind);
    // A failed probe must put the stream back where it began, at 6 and not at 0, so that a caller
    // can try something else on it.
    if (!c.found) {
      EXPECT_EQ(in.tellg(), std::streampos(6));
    }
  }
  std::istringstream any(NativeHeader("trp ", 4244));
  // Both outputs are optional. After a hit the stream stands behind the 32-byte header.
  EXPECT_TRUE(PersistFindStreamType(any, nullptr, nullptr));
  EXPECT_EQ(any.tellg(), std::streampos(32));
  FTYPE type = kFTypeAllData;
  EXPECT_FALSE(PersistFindStreamType("/nonexistent/file.j7", &type, nullptr));
  EXPECT_EQ(type, kFTypeNone);
}

// By path only a regular file is read: a FIFO named like a data file would keep the probe waiting for a writer.
TEST(StreamTypeProbe, ByPathReadsOnlyRegularFilesAndNeverWaits) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the six X characters in place, so it needs a writable string.
  std::string pattern = (fs::temp_directory_path() / "j7-probe-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path regular = folder / "data.J7all";
  // The temporary stream is closed at the end of this statement, so the header is on disk before
  // the probe opens the file.
  std::ofstream(regular, std::ios::binary) << NativeHeader("trpa", 7002140);
  const fs::path fifo = folder / "x.J7all";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A link has to be judged by its target; looking at the link itself would not reveal the FIFO.
  fs::create_symlink(fifo, folder / "link.J7all");
  fs::create_directory(folder / "folder.J7all");

  EXPECT_TRUE(PersistFindStreamType(regular.c_str(), nullptr, nullptr));
  for (const fs::path& path : {fifo, folder / "link.J7all", folder / "folder.J7all"}) {
    SCOPED_TRACE(path.filename().string());
    FTYPE type = kFTypeAllData;
    // The probe runs on its own thread so that the test can time out. It captures path and type by
    // reference, which holds because get() below waits for it within the same turn of the loop.
    auto probe = std::async(std::launch::async, [&] { return PersistFindStreamType(path.c_str(), &type, nullptr); });
    // Only a guard against a hang: a probe that waits is released by a writer and fails the test.
    if (probe.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the probe waits for a writer";
      // O_NONBLOCK keeps the test itself from hanging: with no reader on the FIFO, open fails at
      // once instead of waiting.
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    EXPECT_FALSE(probe.get());
    EXPECT_EQ(type, kFTypeNone);
  }
  fs::remove_all(folder);
}

class ForeignLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // The image is shared between tests, so the pattern is written again before each one;
    // otherwise matchesPattern would see what an earlier load left.
    FillImagePattern();
    params = {};
    params.pChunk = &SharedImage();
  }

  bool load(const std::string& stream, ePCMSET* stored = nullptr) {
    std::istringstream in(stream);
    // The flags start clean for every load, while the image and params carry over from the load
    // before.
    dirty = CDirtyFlagSet();
    return PersistLoadStream(in, 0, &params, dirty, kSet1, stored);
  }

  PERSISTPARAMS params{};
  CDirtyFlagSet dirty;
};

// Combination banks 0-3, song bank 0, program slots 0-4, drum kits 0-47 and the global data: nothing else.
TEST_F(ForeignLoad, SiblingAllDataFillsItsPartOfTheImage) {
  const std::string file = h47AllData();
  // Starts as the other set, so the value expected below must come from the loader.
  ePCMSET stored = kSet0;
  ASSERT_TRUE(load(file, &stored));
  EXPECT_EQ(params.type, kFTypeH47AllData);
  EXPECT_EQ(stored, kSet1);
  EXPECT_EQ(dirty.m_programBanks, std::vector<bool>({1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dirty.m_combinationBanks, std::vector<bool>({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(dirty.m_songBanks[0] && dirty.m_drumKits && dirty.m_global);
  EXPECT_FALSE(dirty.m_formantMotions || dirty.m_current);
  EXPECT_TRUE(matchesPattern(kCombisAt + 4 * 958976, 10 * 958976));
  EXPECT_TRUE(matchesPattern(kProgramsAt + 5 * 538624, 8 * 538624));
  EXPECT_TRUE(matchesPattern(kDrumKitsAt + 48 * 12824, 96 * 12824));
  EXPECT_TRUE(matchesPattern(kFormantMotionsAt, 196608));
  // The last record of the last loaded bank is checked, so a load that stops early is noticed.
  EXPECT_FALSE(matchesPattern(kCombisAt + 3 * 958976 + 127 * 7492, 7492));
  EXPECT_FALSE(matchesPattern(kProgramsAt + 4 * 538624 + 127 * 4208, 4208));
  // A song slot is 7496 bytes, a 7492-byte record and four more. The first of those four holds the
  // file's own fill byte, so it was copied as it is.
  EXPECT_EQ(ImageBytes()[kSongsAt + 127 * 7496 + 7492], 0x22);

  ASSERT_TRUE(load(file));
  // Loading the same file again changes nothing in the image, and unchanged data is not marked.
  EXPECT_FALSE(dirty.isDirty());
}

TEST_F(ForeignLoad, SiblingAllDataRefused) {
  EXPECT_FALSE(load(h47AllData(3)));
  EXPECT_TRUE(matchesPattern(0, kImageSize));

  // Cut inside the songs: the combinations read before stay, marked.
  EXPECT_FALSE(load(h47AllData().substr(0, 1345568 + 1000)));
  // A load that fails midway is not undone: what was read in full stays in the image with its
  // mark, and a caller has to expect that after a false result.
  EXPECT_TRUE(dirty.m_combinationBanks[3]);
  EXPECT_FALSE(dirty.m_songBanks[0]);
  EXPECT_EQ(params.type, kFTypeH47AllData);
}

TEST_F(ForeignLoad, PcgFilesOfBothModelsGoThroughTheImporter) {
  using namespace PcgFixture;
  // A single record goes into bank 2, so the mark below also shows that the bank number of the
  // chunk is respected.
  const Bytes combination = bank("CBK1", 16, 1, 7492, 2, records(1, 7492, 0x5A));
  ePCMSET stored = kSet1;
  ASSERT_TRUE(load(file({}, chunk("CMB1", combination, 16)), &stored));
  EXPECT_EQ(params.type, kFTypePcg);
  EXPECT_EQ(stored, kSet0);
  EXPECT_TRUE(dirty.m_combinationBanks[2]);

  const Bytes sibling = bank("CBK1", 32, 1, 2628, 0, records(1, 2628, 0x5B));
  ASSERT_TRUE(load(file(h47(), chunk("CMB1", sibling, 32))));
  EXPECT_EQ(params.type, kFTypeH47Pcg);
  EXPECT_TRUE(dirty.m_combinationBanks[0]);

  // The two loads above changed the image, so the pattern is restored before the check that a
  // refused file leaves it untouched.
  FillImagePattern();
  EXPECT_FALSE(load(file({}, chunk("CMB1", {}, 16))));
  // The type is reported even though the load failed, so a caller can still tell what kind of file
  // was refused.
  EXPECT_EQ(params.type, kFTypePcg);
  EXPECT_TRUE(matchesPattern(0, kImageSize));
}

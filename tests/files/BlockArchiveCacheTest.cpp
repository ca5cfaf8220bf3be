// The bank chunk saved with the kept block archives: after any change it is the chunk a full compression gives, a
// block is compressed again only when its bytes changed, and unchanged blocks are written from their archives.

#include "FilesTestSupport.h"

#include "files/BlockArchiveCache.h"
#include "files/NativeStreamWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace FilesTest;
using namespace Z6200;

namespace {
const ePCMSET kSet1 = static_cast<ePCMSET>(1);

// Every block of the chunk, a few sounds each so that the compressions stay short: 14 combination banks, one song
// bank, 13 program slots, the drum kits and the formant motions.
constexpr int kBlocks = 30;
constexpr std::size_t kCombiBank = 958976;
constexpr std::size_t kProgSlot = 538624;
constexpr std::size_t kCombiSize = 7492;
constexpr std::size_t kProgSize = 4208;

class ChunkArchives : public ::testing::Test {
protected:
  static void SetUpTestSuite() { FillImagePattern(); }

  ChunkArchives() {
    params.type = kFTypeBankChunk;
    params.pChunk = &SharedImage();
    params.filter.combiBanksLow = 0x80;
    params.filter.combiCount = 3;
    params.filter.songBank = 0;
    params.filter.songCount = 2;
    params.filter.progSlotsLow = 0x80;
    params.filter.progCount = 3;
    params.filter.drumKitCount = 2;
    params.filter.formantMotionCount = 2;
    params.filter.global = 1;
  }

  std::string save(CBlockArchiveCache* archives) {
    params.archives = archives;
    std::ostringstream out;
    EXPECT_TRUE(PersistSaveStream(out, 0, &params, kSet1));
    return out.str();
  }

  // Saved with the cache, checked against a full compression; answers how many blocks were compressed.
  std::size_t saveAndCompare(const char* what) {
    const std::size_t before = cache.compressions();
    const std::string kept = save(&cache);
    const std::string full = save(nullptr);
    EXPECT_TRUE(kept == full) << what << ": the chunk differs from a full compression";
    return cache.compressions() - before;
  }

  PERSISTPARAMS params{};
  CBlockArchiveCache cache;
};

TEST_F(ChunkArchives, AChangeInAnyBlockIsCompressedAgainAndNothingElse) {
  EXPECT_EQ(saveAndCompare("first save"), std::size_t(kBlocks));
  EXPECT_EQ(saveAndCompare("unchanged"), 0u);

  struct Case {
    const char* name;
    std::size_t at;
    std::size_t compressed;  // blocks compressed again
  };
  const Case cases[] = {
      {"first byte of combination bank 0", kCombisAt, 1},
      {"last byte in the chunk of combination bank 13", kCombisAt + 13 * kCombiBank + 3 * kCombiSize - 1, 1},
      {"combination bank 6, mid block", kCombisAt + 6 * kCombiBank + kCombiSize + 17, 1},
      {"last byte in the chunk of the songs", kSongsAt + 2 * 7496 - 1, 1},
      {"first byte of program slot 0", kProgramsAt, 1},
      {"program slot 12, the tail after the last full word", kProgramsAt + 12 * kProgSlot + 3 * kProgSize - 1, 1},
      {"drum kits", kDrumKitsAt + 100, 1},
      {"formant motions", kFormantMotionsAt + 2 * 12288 - 1, 1},
      // Outside every block: written as it is, nothing to compress.
      {"global data", kGlobalAt + 5, 0},
      {"current program", kCurrentProgramAt + 9, 0},
      {"a combination past the filter's count", kCombisAt + 4 * kCombiSize, 0},
  };
  for (const Case& c : cases) {
    ImageBytes()[c.at] ^= 0x5A;
    EXPECT_EQ(saveAndCompare(c.name), c.compressed) << c.name;
    // Back as it was: the block is compressed again and matches its first archive.
    ImageBytes()[c.at] ^= 0x5A;
    EXPECT_EQ(saveAndCompare(c.name), c.compressed) << c.name << ", restored";
  }

  // Two changes in one block that offset each other in a sum, and one in another block.
  ImageBytes()[kCombisAt + 2 * kCombiBank + 8] += 1;
  ImageBytes()[kCombisAt + 2 * kCombiBank + 40] -= 1;
  ImageBytes()[kProgramsAt + 4 * kProgSlot] += 1;
  EXPECT_EQ(saveAndCompare("two blocks"), 2u);
  FillImagePattern();
  EXPECT_EQ(saveAndCompare("whole image written again"), 2u);
}

TEST_F(ChunkArchives, AnotherFilterCompressesTheBlocksWhoseLengthChanged) {
  EXPECT_EQ(saveAndCompare("first save"), std::size_t(kBlocks));
  params.filter.combiCount = 4;
  EXPECT_EQ(saveAndCompare("one combination more per bank"), 14u);
  params.filter.combiCount = 3;
  params.filter.progSlotsLow = 0x01;
  EXPECT_EQ(saveAndCompare("back, and only program slot 0"), 14u);
  params.filter.progSlotsLow = 0x80;
  EXPECT_EQ(saveAndCompare("all program slots again"), 0u);
}
}  // namespace

// The last complete image during a transfer: nothing is copied at the start but the global data and the current
// state, each part the transfer rewrites is copied once before it changes, and a chunk asked for meanwhile holds the
// image as it was when the transfer began.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "files/BlockArchiveCache.h"
#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"
#include "platform/LargeBlock.h"
#include "remote/synth/CompleteImage.h"

using namespace Z6200;

namespace {

constexpr std::size_t kPart = CCompleteImage::kPartSize;
constexpr std::size_t kProgramBank = sizeof(CHUNK_REMOTESYNTH::programs[0]);
constexpr std::size_t kCombiBank = sizeof(CHUNK_REMOTESYNTH::combis[0]);

TLargeBlockPtr<CHUNK_REMOTESYNTH> InitialImage() {
  auto image = MakeLargeBlock<CHUNK_REMOTESYNTH>();
  InitAllChunk(image.get(), {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG,
                             INITCHUNK_TESSELOSC, INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  return image;
}

// Byte 100 of every program of a bank and of every combination of a bank.
void MarkPrograms(CHUNK_REMOTESYNTH& image, int slot, std::uint8_t mark) {
  for (CHUNK_PROG& program : image.programs[slot]) program.raw[100] = mark;
}
void MarkCombis(CHUNK_REMOTESYNTH& image, int bank, std::uint8_t mark) {
  for (auto& combi : image.combis[bank]) combi[100] = mark;
}

// The image a chunk of all data from the copy holds.
TLargeBlockPtr<CHUNK_REMOTESYNTH> Saved(CCompleteImage& complete) {
  std::ostringstream out(std::ios::binary);
  bool saved = false;
  EXPECT_TRUE(complete.Save(out, kFTypeAllData, 0, 0, ePCMSET(1), &saved));
  EXPECT_TRUE(saved);
  auto image = InitialImage();
  std::istringstream in(out.str(), std::ios::binary);
  PERSISTPARAMS params{};
  params.pChunk = image.get();
  CDirtyFlagSet dirty;
  auto stored = ePCMSET(-1);
  EXPECT_TRUE(PersistLoadStream(in, 0, &params, dirty, ePCMSET(1), &stored));
  return image;
}

class CompleteImage : public ::testing::Test {
protected:
  void SetUp() override {
    MarkPrograms(*image, 2, 0x11);
    MarkCombis(*image, 1, 0x22);
    complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);
  }
  void TearDown() override { complete.End(); }

  TLargeBlockPtr<CHUNK_REMOTESYNTH> image = InitialImage();
  CHfcCriticalSection lock;
  CCompleteImage complete;
};

TEST_F(CompleteImage, ABeginCopiesOnlyTheGlobalDataAndTheCurrentState) {
  const std::size_t global = offsetof(CHUNK_REMOTESYNTH, drumKits);
  const std::size_t current = sizeof(CHUNK_REMOTESYNTH) - offsetof(CHUNK_REMOTESYNTH, currentProgram);
  EXPECT_GE(complete.KeptBytes(), global + current);
  EXPECT_LE(complete.KeptBytes(), global + current + 3 * kPart);
}

TEST_F(CompleteImage, EachPartARewriteTouchesIsCopiedOnceBeforeItChanges) {
  const std::size_t before = complete.KeptBytes();
  complete.Keep(image->programs[2], kProgramBank);
  MarkPrograms(*image, 2, 0x33);
  const std::size_t afterBank = complete.KeptBytes();
  EXPECT_GE(afterBank - before, kProgramBank);
  EXPECT_LE(afterBank - before, kProgramBank + 2 * kPart);
  complete.Keep(image->programs[2][5].raw, kProgSize);
  EXPECT_EQ(complete.KeptBytes(), afterBank) << "kept again";
  // Writes outside the image, and empty ones, keep nothing.
  CHUNK_PROG elsewhere{};
  complete.Keep(&elsewhere, sizeof elsewhere);
  complete.Keep(image->combis[1], 0);
  EXPECT_EQ(complete.KeptBytes(), afterBank);

  auto saved = Saved(complete);
  EXPECT_EQ(saved->programs[2][0].raw[100], 0x11) << "the rewritten bank as it was";
  EXPECT_EQ(saved->programs[2][127].raw[100], 0x11);
  EXPECT_EQ(saved->combis[1][64][100], 0x22) << "a bank the transfer never touched";
}

// A chunk completes the copy: what the image holds at the request is what the transfer had not rewritten, and stays
// so for the later chunks of the same transfer, whatever is written after.
TEST_F(CompleteImage, AChunkKeepsTheRestAsItIsAtTheRequest) {
  EXPECT_EQ(Saved(complete)->combis[1][0][100], 0x22);
  EXPECT_EQ(complete.KeptBytes(), sizeof(CHUNK_REMOTESYNTH));
  MarkCombis(*image, 1, 0x44);
  complete.Keep(image->combis[1], kCombiBank);
  EXPECT_EQ(Saved(complete)->combis[1][0][100], 0x22);
}

TEST_F(CompleteImage, NestedTransfersShareOneCopyThatTheLastEndLetsGo) {
  complete.Keep(image->programs[2], kProgramBank);
  MarkPrograms(*image, 2, 0x33);
  complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);
  complete.End();
  EXPECT_TRUE(complete.Running());
  EXPECT_EQ(Saved(complete)->programs[2][0].raw[100], 0x11);
  complete.End();
  EXPECT_FALSE(complete.Running());
  EXPECT_EQ(complete.KeptBytes(), 0u);
  std::ostringstream out;
  bool saved = true;
  EXPECT_FALSE(complete.Save(out, kFTypeAllData, 0, 0, ePCMSET(1), &saved)) << "no transfer runs";
  complete.Keep(image->programs[2], kProgramBank);
  EXPECT_EQ(complete.KeptBytes(), 0u) << "nothing is kept without a transfer";
  complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);  // for TearDown's end
}

// The bank chunk a host asks for during a transfer that has rewritten nothing (a send) is made of the copy with the
// live image's archives: of the blocks saved before, only the one changed since is compressed, once however often it
// is asked for, and the chunk is the live image's as a save after the transfer writes it.
TEST_F(CompleteImage, ABankChunkOfTheCopyCompressesOnlyTheBlocksChangedSinceTheLastSave) {
  complete.End();
  CBlockArchiveCache archives;
  complete.SetArchives(&archives);
  const FXBFILTERINFO filter{0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xBF, 0xFF, 0x80, 0x90, 0x10, 1, 0};
  PERSISTPARAMS params{};
  params.type = kFTypeBankChunk;
  params.pChunk = image.get();
  params.filter = filter;
  params.archives = &archives;
  const auto liveChunk = [&] {
    std::ostringstream live(std::ios::binary);
    EXPECT_TRUE(PersistSaveStream(live, 0, &params, ePCMSET(1)));
    return live.str();
  };
  liveChunk();
  const std::size_t compressions = archives.compressions();
  ASSERT_GT(compressions, 1u);
  image->combis[3][5][200] ^= 0x5A;
  complete.Begin(*image, lock, filter, RTCSTAT{}, image->mode, false);
  std::string asked[2];
  for (std::string& chunk : asked) {
    std::ostringstream out(std::ios::binary);
    bool saved = false;
    EXPECT_TRUE(complete.Save(out, kFTypeBankChunk, 0, 0, ePCMSET(1), &saved));
    EXPECT_TRUE(saved);
    chunk = out.str();
    EXPECT_EQ(archives.compressions(), compressions + 1);
  }
  complete.End();
  EXPECT_TRUE(asked[0] == asked[1]);
  EXPECT_TRUE(asked[0] == liveChunk());
  EXPECT_EQ(archives.compressions(), compressions + 1);
  complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);  // for TearDown's end
}

// A receive into an image that mostly holds the initial records (a new instance's): the parts that hold them are
// not copied, and a chunk asked for meanwhile still holds every byte of the image as it was, the records made again
// where they were cut at the parts' bounds, and the banks with data (programs 2, combinations 1) as copied.
TEST_F(CompleteImage, PartsHoldingTheInitialRecordsAreMadeAgainNotCopied) {
  complete.End();
  const SImageInitRecords records{INITCHUNK_GLOBAL,    INITCHUNK_DRUMKIT, INITCHUNK_FMOTION,  INITCHUNK_PROG,
                                  INITCHUNK_TESSELOSC, INITCHUNK_COMBI,   INITCHUNK_SEQTIMBRE};
  complete.SetInitialRecords(records);
  auto before = MakeLargeBlock<CHUNK_REMOTESYNTH>();
  std::memcpy(before.get(), image.get(), sizeof(CHUNK_REMOTESYNTH));
  complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);
  const std::size_t memory = offsetof(CHUNK_REMOTESYNTH, songs);
  complete.Keep(image.get(), memory);
  auto* bytes = reinterpret_cast<std::uint8_t*>(image.get());
  for (std::size_t i = 0; i < memory; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  EXPECT_LE(complete.KeptBytes(), 2 * kPart + kProgramBank + kCombiBank + 4 * kPart +
                                      (sizeof(CHUNK_REMOTESYNTH) - offsetof(CHUNK_REMOTESYNTH, currentProgram)));
  auto saved = Saved(complete);
  EXPECT_EQ(std::memcmp(saved.get(), before.get(), memory), 0);
  EXPECT_EQ(saved->programs[2][7].raw[100], 0x11);
  EXPECT_EQ(saved->combis[1][7][100], 0x22);
  EXPECT_EQ(complete.KeptBytes(), sizeof(CHUNK_REMOTESYNTH));

  // Only the memory below the songs is made of the records alone.
  std::vector<std::uint8_t> out(16);
  EXPECT_TRUE(InitialBytes(memory - 16, memory, records, out.data()));
  EXPECT_FALSE(InitialBytes(memory - 8, memory + 8, records, out.data()));
}

}  // namespace

namespace {

long ResidentBytes() {
  long total = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> total >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

// A host's save during a transfer completes the copy (the whole image); its end gives that memory back to the system,
// each time: the heap, which would keep it for the process's life, never holds it.
TEST(CompleteImageMemory, EachTransfersEndGivesTheCompletedCopyBackToTheSystem) {
  TLargeBlockPtr<CHUNK_REMOTESYNTH> image = InitialImage();
  MarkPrograms(*image, 0, 0x33);
  CHfcCriticalSection lock;
  CCompleteImage complete;
  for (int transfer = 1; transfer <= 3; ++transfer) {
    SCOPED_TRACE(transfer);
    complete.Begin(*image, lock, FXBFILTERINFO{}, RTCSTAT{}, 0, false);
    std::ostringstream out(std::ios::binary);
    bool saved = false;
    ASSERT_TRUE(complete.Save(out, kFTypeBankChunk, 0, 0, ePCMSET(1), &saved));
    EXPECT_TRUE(saved);
    const long during = ResidentBytes();
    complete.End();
    EXPECT_GE(during - ResidentBytes(), long(sizeof(CHUNK_REMOTESYNTH)) * 9 / 10) << "the copy stays resident";
  }
}

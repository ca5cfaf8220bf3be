// What a host's restore keeps aside of the synthesizer's dumps that came while it was read and sent: the bytes of the
// records its send leaves out or had put on the synthesizer before the dump came, as the last dump of them left the
// image, until the restore has been applied; nothing of the records it puts after the dump, of the current sounds, or
// of a restore that ended unapplied.

#include "remote/synth/DumpsBesideRestore.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Z6200;

// Byte offset of a record in the image: the bank's start plus number records, so ProgramAt(1, 9)
// lies 9 * kProgSize into slot 1. The number is not checked against the bank's size.
std::size_t ProgramAt(int slot, int number) {
  return ImageBankSpan(kImageBankProgramSlot0 + slot).offset + static_cast<std::size_t>(number) * kProgSize;
}
std::size_t CombinationAt(int bank, int number) {
  return ImageBankSpan(kImageBankCombi0 + bank).offset + static_cast<std::size_t>(number) * kCombiSize;
}

// A piece kept aside, by its place and its first byte.
struct SKept {
  std::size_t offset;
  std::size_t size;
  std::uint8_t first;
  // Lets a whole list of pieces be compared at once, which makes their order part of the
  // expectation.
  bool operator==(const SKept&) const = default;
};
// The byte is converted to int because a std::uint8_t would be printed as a character.
std::ostream& operator<<(std::ostream& out, const SKept& k) {
  return out << "{" << k.offset << ", " << k.size << ", " << int(k.first) << "}";
}

// Plays both sides of a restore: Dump stands for the synthesizer's data arriving, while the tests
// call the restore's steps on beside directly. Giving each dump its own byte value shows which
// dump a kept piece came from.
class DumpsBesideRestore : public ::testing::Test {
public:
  // A dump of size bytes at offset, each byte value, as it lands in the image.
  void Dump(std::size_t offset, std::size_t size, std::uint8_t value) {
    // The image must be written before Note, which is told only the place and the size and so has
    // to find the new bytes in the image.
    std::memset(reinterpret_cast<std::uint8_t*>(image.get()) + offset, value, size);
    beside.Note(*image, offset, size);
  }
  // Empties the tracker as it reads, so a case leaves no pieces behind for the next one.
  std::vector<SKept> Taken() {
    std::vector<SKept> kept;
    for (const auto& piece : beside.Take()) {
      EXPECT_FALSE(piece.bytes.empty());
      // A failed EXPECT does not stop the test, so an empty piece must not be indexed here.
      kept.push_back({piece.offset, piece.bytes.size(), piece.bytes.empty() ? std::uint8_t(0) : piece.bytes[0]});
      for (const std::uint8_t byte : piece.bytes) EXPECT_EQ(byte, piece.bytes[0]) << "bytes of two dumps mixed";
    }
    return kept;
  }

  std::unique_ptr<CHUNK_REMOTESYNTH> image = std::make_unique<CHUNK_REMOTESYNTH>();
  // Shared by all cases of a test, so each case also relies on Begin to start afresh.
  CDumpsBesideRestore beside;
};

TEST_F(DumpsBesideRestore, KeepsTheBytesOfRecordsTheSendLeavesOutAsTheLastDumpLeftThem) {
  const ImageBankSet combiBank3 = CombiBankBit(3);
  CDumpsBesideRestore::Parts partOfBank3{};
  // One flag per record, true for those the send puts. A sent bank whose vector stays empty is
  // sent whole.
  partOfBank3[kImageBankCombi0 + 3].assign(kSoundsPerBank, false);
  partOfBank3[kImageBankCombi0 + 3][5] = true;
  partOfBank3[kImageBankCombi0 + 3][6] = true;
  const std::size_t bank3 = CombinationAt(3, 0);
  const struct {
    const char* what;
    ImageBankSet sent;
    CDumpsBesideRestore::Parts parts;
    // Runs the dumps between Begin and Sending, when it is not yet known which records will be
    // sent; the outcome must be the same as for dumps after Sending.
    bool dumpsBeforeTheSendBegins;
    std::function<void(DumpsBesideRestore&)> dumps;
    // Expected pieces in the order Take gives them, not sorted by offset.
    std::vector<SKept> kept;
  } cases[] = {
      {"a program of a bank not sent",
       combiBank3,
       {},
       false,
       [](DumpsBesideRestore& t) { t.Dump(ProgramAt(1, 9), kProgSize, 1); },
       {{ProgramAt(1, 9), kProgSize, 1}}},
      {"the same, dumped before the send begins",
       combiBank3,
       {},
       true,
       [](DumpsBesideRestore& t) { t.Dump(ProgramAt(1, 9), kProgSize, 1); },
       {{ProgramAt(1, 9), kProgSize, 1}}},
      {"a combination of the bank sent whole",
       combiBank3,
       {},
       false,
       [](DumpsBesideRestore& t) { t.Dump(CombinationAt(3, 7), kCombiSize, 1); },
       {}},
      {"the same, dumped before the send begins",
       combiBank3,
       {},
       true,
       [](DumpsBesideRestore& t) { t.Dump(CombinationAt(3, 7), kCombiSize, 1); },
       {}},
      {"a bank sent in part: only its records not sent",
       combiBank3,
       partOfBank3,
       false,
       [&](DumpsBesideRestore& t) { t.Dump(bank3, kSoundsPerBank * kCombiSize, 2); },
       {{bank3, 5 * kCombiSize, 2}, {CombinationAt(3, 7), 121 * kCombiSize, 2}}},
      {"the same, dumped before the send begins",
       combiBank3,
       partOfBank3,
       true,
       [&](DumpsBesideRestore& t) { t.Dump(bank3, kSoundsPerBank * kCombiSize, 2); },
       {{bank3, 5 * kCombiSize, 2}, {CombinationAt(3, 7), 121 * kCombiSize, 2}}},
      {"a record dumped again: its last bytes, the rest of the bank as dumped first",
       0,
       {},
       false,
       [](DumpsBesideRestore& t) {
         t.Dump(ProgramAt(2, 0), kSoundsPerBank * kProgSize, 3);
         // Cuts record 4 out of the bank noted before. That leaves records 0 to 3 (4 records) and
         // 5 to 127 (123 records) with value 3, followed by the newer piece with value 4.
         t.Dump(ProgramAt(2, 4), kProgSize, 4);
       },
       {{ProgramAt(2, 0), 4 * kProgSize, 3}, {ProgramAt(2, 5), 123 * kProgSize, 3}, {ProgramAt(2, 4), kProgSize, 4}}},
      {"the current sounds and a dump across them and the global data: the global data alone",
       0,
       {},
       false,
       [](DumpsBesideRestore& t) {
         t.Dump(offsetof(CHUNK_REMOTESYNTH, currentProgram), kProgSize, 5);
         t.Dump(offsetof(CHUNK_REMOTESYNTH, currentCombi), kCombiSize, 5);
         // With nothing sent, a record would be kept; the current sounds above still are not,
         // while the global data is.
         t.Dump(offsetof(CHUNK_REMOTESYNTH, global), kGlobalSize, 6);
       },
       {{offsetof(CHUNK_REMOTESYNTH, global), kGlobalSize, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beside.Begin();
    if (c.dumpsBeforeTheSendBegins) c.dumps(*this);
    beside.Sending(c.sent, c.parts);
    if (!c.dumpsBeforeTheSendBegins) c.dumps(*this);
    // Pieces are taken only after this step, once the restored image is in place and the dumps
    // have to be laid over it.
    beside.Applied();
    EXPECT_EQ(Taken(), c.kept);
    EXPECT_TRUE(beside.Take().empty()) << "handed over twice";
  }
}

// The send goes bank by bank, record by record: a dump of a record it has put already holds on the synthesizer, one of
// a record it puts later does not.
TEST_F(DumpsBesideRestore, KeepsTheDumpsOfRecordsTheSendHasPutAlready) {
  CDumpsBesideRestore::Parts partOfBank3{};
  partOfBank3[kImageBankCombi0 + 3].assign(kSoundsPerBank, false);
  partOfBank3[kImageBankCombi0 + 3][5] = true;
  partOfBank3[kImageBankCombi0 + 3][6] = true;
  // Both program slots have empty flag vectors in partOfBank3 and so go out whole; of combination
  // bank 3 only records 5 and 6 are sent.
  const ImageBankSet sent = ProgramSlotBit(0) | ProgramSlotBit(1) | CombiBankBit(3);
  const std::size_t slot0 = ProgramAt(0, 0);
  const std::size_t slot1 = ProgramAt(1, 0);
  const std::size_t bankSize = kSoundsPerBank * kProgSize;
  const struct {
    const char* what;
    std::function<void(DumpsBesideRestore&)> send;  // the send's puts and the dumps among them
    std::vector<SKept> kept;
  } cases[] = {
      {"a program of the first bank, dumped once the send put that bank",
       [&](DumpsBesideRestore& t) {
         // Put reports a byte range as already on the synthesizer. A dump noted later in that
         // range is newer than the restore's data and must survive it.
         t.beside.Put(slot0, bankSize);
         t.Dump(ProgramAt(0, 100), kProgSize, 1);
         t.beside.Put(slot1, bankSize);
       },
       {{ProgramAt(0, 100), kProgSize, 1}}},
      {"the same, dumped before the send put that bank",
       [&](DumpsBesideRestore& t) {
         // Here the send overwrites the dumped program afterwards, so keeping the dump would leave
         // the image different from the synthesizer.
         t.Dump(ProgramAt(0, 100), kProgSize, 1);
         t.beside.Put(slot0, bankSize);
         t.beside.Put(slot1, bankSize);
       },
       {}},
      {"a bank dumped between the two program banks: the first bank alone",
       [&](DumpsBesideRestore& t) {
         t.beside.Put(slot0, bankSize);
         // One dump over two banks is split by what has been put: slot 0 is kept, slot 1 is still
         // to be overwritten.
         t.Dump(slot0, 2 * bankSize, 2);
         t.beside.Put(slot1, bankSize);
       },
       {{slot0, bankSize, 2}}},
      {"a bank sent in part: a record it leaves out and one it put, not the one it puts next",
       [&](DumpsBesideRestore& t) {
         t.beside.Put(CombinationAt(3, 5), kCombiSize);
         // Covers records 4, 5 and 6: 4 is not sent, 5 has been put and 6 is still to come.
         // Records 4 and 5 lie side by side and come back as one piece of two records.
         t.Dump(CombinationAt(3, 4), 3 * kCombiSize, 3);
         t.beside.Put(CombinationAt(3, 6), kCombiSize);
       },
       {{CombinationAt(3, 4), 2 * kCombiSize, 3}}},
      {"dumped once put, then dumped again before the restore is applied: the last dump",
       [&](DumpsBesideRestore& t) {
         t.beside.Put(slot0, bankSize);
         t.Dump(ProgramAt(0, 7), kProgSize, 4);
         // Replaces the piece noted just before, so one piece with value 5 remains and not two for
         // the same bytes.
         t.Dump(ProgramAt(0, 7), kProgSize, 5);
       },
       {{ProgramAt(0, 7), kProgSize, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beside.Begin();
    beside.Sending(sent, partOfBank3);
    c.send(*this);
    beside.Applied();
    EXPECT_EQ(Taken(), c.kept);
  }
  // What a restore put is forgotten at the next one's beginning.
  beside.Begin();
  beside.Sending(sent, partOfBank3);
  // The last case had put slot 0. If that were still remembered, this dump would count as later
  // than the put and be kept.
  Dump(ProgramAt(0, 100), kProgSize, 6);
  beside.Applied();
  EXPECT_TRUE(Taken().empty());
}

TEST_F(DumpsBesideRestore, KeepsNothingOnceTheImageHoldsTheDumpOrTheRestoreWasNotApplied) {
  const struct {
    const char* what;
    std::function<void(DumpsBesideRestore&)> after;  // the restore's end
    std::vector<SKept> kept;
  } cases[] = {
      {"applied, then the same program dumped again: the image holds it",
       [](DumpsBesideRestore& t) {
         t.beside.Applied();
         // After Applied a new dump goes into the restored image itself, so the older piece for
         // the same bytes must be dropped or it would overwrite the newer data.
         t.Dump(ProgramAt(1, 9), kProgSize, 7);
       },
       {}},
      {"applied, then another program dumped: the first is kept",
       [](DumpsBesideRestore& t) {
         t.beside.Applied();
         // Program 10 borders on program 9 without overlapping it, so the waiting piece stays
         // whole and nothing is added for the new dump.
         t.Dump(ProgramAt(1, 10), kProgSize, 7);
       },
       {{ProgramAt(1, 9), kProgSize, 1}}},
      {"ended unapplied", [](DumpsBesideRestore& t) { t.beside.End(); }, {}},
      {"ended unapplied, another restore applied",
       [](DumpsBesideRestore& t) {
         t.beside.End();
         t.beside.Begin();
         // The second restore saw no dumps of its own, so any piece found here would have leaked
         // from the one that ended unapplied.
         t.beside.Applied();
       },
       {}},
      {"applied, then ended: kept",
       [](DumpsBesideRestore& t) {
         t.beside.Applied();
         // End discards pieces only when the restore was not applied; after Applied they wait
         // until they are taken.
         t.beside.End();
       },
       {{ProgramAt(1, 9), kProgSize, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    beside.Begin();
    // An empty set means nothing is sent, so the dump of program 9 is kept unless the case's
    // ending drops it.
    beside.Sending(0, {});
    Dump(ProgramAt(1, 9), kProgSize, 1);
    c.after(*this);
    EXPECT_EQ(Taken(), c.kept);
  }
  // No restore runs: a dump is the image's alone.
  Dump(ProgramAt(1, 9), kProgSize, 1);
  // No Begin came before this dump, so even Applied must not turn it into a kept piece.
  beside.Applied();
  EXPECT_TRUE(Taken().empty());
}

}  // namespace

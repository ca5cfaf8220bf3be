// What the synthesizer sent over a pending project and was left out: one line per transfer, however many dumps it
// held, and one text for the editor per pending project that names what was left out.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "remote/synth/RefusedDumps.h"

namespace Z6200 {
namespace {

using Clock = CRefusedDumps::Clock;
using std::chrono::milliseconds;

constexpr long kProgramIB000 = 0x20000 + 1 * 256 + 0;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Dumps less than the gap apart are one transfer and one line, named by its first dump; a dump after a quiet gap
// begins the next. The editor is asked to look once, at the first dump, and told once per pending project.
TEST(RefusedDumps, OneLinePerTransferAndOneNoticePerPendingProject) {
  CRefusedDumps refused;
  const Clock::time_point start = Clock::now();
  bool notify = false;
  const std::string first = refused.Refused(ProgramSlotBit(1), kProgramIB000, start, &notify);
  EXPECT_NE(first.find("program I-B 000"), std::string::npos) << first;
  EXPECT_EQ(first.rfind("J7: ", 0), 0u) << first;
  EXPECT_TRUE(notify);
  // Another program's receive-all: hundreds of dumps, each close after the one before.
  std::string lines;
  Clock::time_point at = start;
  for (int i = 0; i < 280; ++i) {
    at += CRefusedDumps::kBurstGap / 2;
    lines += refused.Refused(CombiBankBit(i % kCombiBankCount), (i % kCombiBankCount) * 256 + 255, at, &notify);
    EXPECT_FALSE(notify) << i;
  }
  EXPECT_EQ(lines, "") << "a line per dump";
  const std::string next = refused.Refused(ImageBankBit(kImageBankGlobal), -1, at + CRefusedDumps::kBurstGap);
  EXPECT_NE(next.find("beginning with global data"), std::string::npos) << next;

  EXPECT_TRUE(refused.HasNotice());
  const std::string notice = refused.TakeNotice();
  EXPECT_EQ(notice.find("The synthesizer sent program bank I-B, all combinations and global data, which was not taken"),
            0u)
      << notice;
  EXPECT_NE(notice.find("Transmit All or reopening the project replaces it there"), std::string::npos) << notice;
  EXPECT_FALSE(refused.HasNotice());
  EXPECT_EQ(refused.TakeNotice(), "") << "told twice";
  refused.Refused(ProgramSlotBit(2), -1, at + 3 * CRefusedDumps::kBurstGap, &notify);
  EXPECT_FALSE(notify);
  EXPECT_EQ(refused.TakeNotice(), "") << "told twice for one pending project";

  // The next pending project is told of its own, a single record by its number.
  refused.Reset();
  const std::string line = refused.Refused(CombiBankBit(7), 7 * 256 + 5, at + 3 * CRefusedDumps::kBurstGap, &notify);
  EXPECT_EQ(line, "") << "the transfer began before";
  EXPECT_TRUE(notify);
  // The dump key pressed again: still that one record.
  refused.Refused(CombiBankBit(7), 7 * 256 + 5, at + 3 * CRefusedDumps::kBurstGap, &notify);
  EXPECT_FALSE(notify);
  EXPECT_EQ(Count(refused.TakeNotice(), "The synthesizer sent combination U-A 005,"), 1u);
}

// However much was left out, the editor's alert holds its whole text.
TEST(RefusedDumps, TheNoticeFitsTheEditorsAlert) {
  for (const ImageBankSet banks : {kAllImageBanks, kAllImageBanks & ~ProgramSlotBit(0) & ~CombiBankBit(0),
                                   ProgramSlotBit(0) | ProgramSlotBit(1) | ProgramSlotBit(6) | CombiBankBit(0) |
                                       CombiBankBit(1) | CombiBankBit(13) | ImageBankBit(kImageBankGlobal)}) {
    SCOPED_TRACE(banks);
    CRefusedDumps refused;
    refused.Refused(banks, -1, Clock::now());
    const std::string notice = refused.TakeNotice();
    EXPECT_LE(notice.size(), 255u) << notice;
    EXPECT_NE(notice.find("Transmit All or reopening the project replaces it there; receiving it (Utility menu) keeps "
                          "it."),
              std::string::npos)
        << notice;
  }
}

TEST(RefusedDumps, WhatWasLeftOutIsNamed) {
  const struct {
    ImageBankSet banks;
    long code;
    const char* name;
  } cases[] = {
      {ProgramSlotBit(1), kProgramIB000, "program I-B 000"},
      {ProgramSlotBit(7), 0x20000 + 18 * 256 + 127, "program U-B 127"},
      {ProgramSlotBit(0), 0x200FF, "program bank I-A"},
      {kAllProgramSlots, 0x2FFFF, "all programs"},
      {CombiBankBit(13), 13 * 256 + 255, "combination bank U-G"},
      {ImageBankBit(kImageBankSongs), 0x40003, "song 003"},
      {ImageBankBit(kImageBankSongs), 0x4FFFF, "songs"},
      {ImageBankBit(kImageBankDrumKits), -1, "drum kits"},
      {ImageBankBit(kImageBankFormantMotions), -1, "formant motions"},
      {ProgramSlotBit(0) | ProgramSlotBit(6) | CombiBankBit(0) | ImageBankBit(kImageBankGlobal), -1,
       "program banks I-A, U-A, combination bank I-A and global data"},
      {kAllProgramSlots & ~ProgramSlotBit(0), -1, "12 program banks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefusedDumps refused;
    const std::string line = refused.Refused(c.banks, c.code, Clock::now());
    EXPECT_NE(line.find(std::string("beginning with ") + c.name + ","), std::string::npos) << line;
    EXPECT_EQ(refused.TakeNotice().find(std::string("The synthesizer sent ") + c.name + ", which"), 0u);
  }
  EXPECT_EQ(DescribeImageBanks(0), "");
  EXPECT_EQ(DescribeImageBanks(kAllImageBanks),
            "all programs, all combinations, songs, drum kits, formant motions and global data");
}

}  // namespace
}  // namespace Z6200

// What the synthesizer sent over a pending project and was left out, told by the transfer once it has ended: one line
// naming all of it, however many dumps it held, and one text for the editor per transfer, those that ended untold
// together.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "remote/synth/RefusedDumps.h"

namespace Z6200 {
namespace {

using Clock = CRefusedDumps::Clock;
using std::chrono::milliseconds;

constexpr long kProgramIB000 = 0x20000 + 1 * 256 + 0;
constexpr ImageBankSet kReopenSendsAll = kAllImageBanks;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Another program's receive-all, hundreds of dumps close together, is one transfer: nothing is told while it runs,
// and once the gap has passed without a dump one line and one notice name all it refused. A later transfer is told
// again, on its own; transfers that ended before the editor took its text are told in one notice.
TEST(RefusedDumps, EachTransferIsToldAsAWholeOnceItHasEnded) {
  CRefusedDumps refused;
  const Clock::time_point start = Clock::now();
  bool notify = true;
  EXPECT_EQ(refused.Refused(ImageBankBit(kImageBankGlobal), -1, start, &notify), "");
  EXPECT_FALSE(notify);
  std::string lines;
  Clock::time_point at = start;
  for (int i = 0; i < 280; ++i) {
    at += CRefusedDumps::kBurstGap / 2;
    const ImageBankSet bank =
        i % 2 == 0 ? ProgramSlotBit(i / 2 % kImageProgBankCount) : CombiBankBit(i / 2 % kCombiBankCount);
    lines += refused.Refused(bank, -1, at, &notify);
    EXPECT_FALSE(notify) << i;
    lines += refused.Ended(at + CRefusedDumps::kBurstGap / 2);
  }
  refused.Refused(ImageBankBit(kImageBankSongs), 0x4FFFF, at, &notify);
  refused.Refused(ImageBankBit(kImageBankDrumKits), -1, at, &notify);
  EXPECT_EQ(lines, "") << "told while the transfer ran";
  EXPECT_TRUE(refused.Running());
  EXPECT_FALSE(refused.HasNotice()) << "the editor is told before the transfer has ended";
  EXPECT_EQ(refused.Ended(at + CRefusedDumps::kBurstGap - milliseconds(1)), "");
  const std::string line = refused.Ended(at + CRefusedDumps::kBurstGap);
  EXPECT_EQ(line.rfind("J7: ", 0), 0u) << line;
  EXPECT_NE(line.find("(all programs, all combinations, songs, drum kits and global data) was not taken"),
            std::string::npos)
      << line;
  EXPECT_FALSE(refused.Running());
  EXPECT_EQ(refused.Ended(at + 2 * CRefusedDumps::kBurstGap), "") << "told twice";
  ASSERT_TRUE(refused.HasNotice());
  const std::string notice = refused.TakeNotice();
  EXPECT_EQ(notice.find("The synthesizer sent all programs, all combinations, songs, drum kits and global data, not "
                        "taken: the restored project waits to be sent. Transmit All replaces it there"),
            0u)
      << notice;
  EXPECT_FALSE(refused.HasNotice());
  EXPECT_EQ(refused.TakeNotice(), "") << "told twice";

  // A later transfer, a program sent twice with its dump key, is told again, by its number.
  at += 3 * CRefusedDumps::kBurstGap;
  refused.Refused(ProgramSlotBit(1), kProgramIB000, at, &notify);
  refused.Refused(ProgramSlotBit(1), kProgramIB000, at + milliseconds(300), &notify);
  EXPECT_FALSE(notify);
  const std::string second = refused.Ended(at + milliseconds(300) + CRefusedDumps::kBurstGap);
  EXPECT_NE(second.find("(program I-B 000) was not taken"), std::string::npos) << second;
  EXPECT_EQ(Count(refused.TakeNotice(), "The synthesizer sent program I-B 000,"), 1u);

  // Two transfers end before the editor takes its text: one notice names both, each record by its number. A dump
  // that begins a transfer ends the one before when nothing looked for its end.
  at += 3 * CRefusedDumps::kBurstGap;
  refused.Refused(CombiBankBit(7), 7 * 256 + 5, at, &notify);
  EXPECT_FALSE(notify);
  const std::string ended =
      refused.Refused(ProgramSlotBit(2), 0x20000 + 2 * 256 + 9, at + CRefusedDumps::kBurstGap, &notify);
  EXPECT_NE(ended.find("(combination U-A 005) was not taken"), std::string::npos) << ended;
  EXPECT_TRUE(notify);
  EXPECT_NE(refused.Ended(at + 2 * CRefusedDumps::kBurstGap).find("(program I-C 009)"), std::string::npos);
  EXPECT_EQ(refused.TakeNotice().find("The synthesizer sent program I-C 009 and combination U-A 005, not taken"), 0u);
  EXPECT_FALSE(refused.HasNotice());

  // A project that begins to wait tells nothing refused over the one before.
  at += 3 * CRefusedDumps::kBurstGap;
  refused.Refused(CombiBankBit(0), -1, at);
  refused.Ended(at + CRefusedDumps::kBurstGap);
  refused.Reset();
  EXPECT_FALSE(refused.HasNotice());
}

// The advice names reopening the project only when the switches in force make a restore send every bank refused.
// With a current sound refused too, only when they send that current sound.
TEST(RefusedDumps, TheAdviceNamesReopeningOnlyWhereItSendsTheBanks) {
  const struct {
    const char* what;
    ImageBankSet reopenSends;
    bool reopening;
    CurrentSoundSet refusedCurrent = 0;
    CurrentSoundSet reopenSendsCurrent = 0;
  } cases[] = {
      {"no switch on: the global data only", ImageBankBit(kImageBankGlobal), false},
      {"combination bank I-A selected", ImageBankBit(kImageBankGlobal) | CombiBankBit(0), false},
      {"program banks selected", ImageBankBit(kImageBankGlobal) | kAllProgramSlots, true},
      {"ALL", kReopenSendsAll, true},
      {"the current program too, program banks selected", ImageBankBit(kImageBankGlobal) | kAllProgramSlots, true,
       kCurrentProgram, kCurrentProgram},
      {"the current program too, not sent", kReopenSendsAll, false, kCurrentProgram, kCurrentCombination},
      {"the current song too, ALL", kReopenSendsAll, true, kCurrentSong, kAllCurrent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRefusedDumps refused;
    const Clock::time_point now = Clock::now();
    refused.Refused(ProgramSlotBit(0), -1, now);
    refused.Refused(ProgramSlotBit(1), -1, now);
    if (c.refusedCurrent != 0) refused.Refused(0, c.refusedCurrent, -1, now);
    refused.Ended(now + CRefusedDumps::kBurstGap);
    const std::string notice = refused.TakeNotice(c.reopenSends, c.reopenSendsCurrent);
    EXPECT_NE(notice.find("Transmit All"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("reopening") != std::string::npos, c.reopening) << notice;
  }
}

// However much was left out, the editor's alert holds its whole text, every kind refused named: bank by bank where
// the alert has room, else counted or by kind, the current sounds last (left out where there is no room for them).
TEST(RefusedDumps, TheNoticeFitsTheEditorsAlert) {
  const struct {
    ImageBankSet banks;
    const char* named;  // when all of it is named so in either advice
    CurrentSoundSet current = 0;
  } cases[] = {
      {kAllImageBanks, "all programs, all combinations, songs, drum kits, formant motions and global data"},
      {kAllImageBanks, nullptr, kAllCurrent},
      {kAllImageBanks & ~ProgramSlotBit(0) & ~CombiBankBit(0), nullptr, kCurrentProgram | kCurrentCombination},
      {kAllImageBanks & ~ProgramSlotBit(0) & ~CombiBankBit(0), nullptr},
      {ProgramSlotBit(0) | ProgramSlotBit(1) | ProgramSlotBit(6) | CombiBankBit(0) | CombiBankBit(1) |
           CombiBankBit(13) | ImageBankBit(kImageBankSongs) | ImageBankBit(kImageBankDrumKits) |
           ImageBankBit(kImageBankFormantMotions) | ImageBankBit(kImageBankGlobal),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banks);
    for (const ImageBankSet reopenSends : {ImageBankSet{0}, kReopenSendsAll}) {
      CRefusedDumps refused;
      const Clock::time_point now = Clock::now();
      refused.Refused(c.banks, c.current, -1, now);
      refused.Ended(now + CRefusedDumps::kBurstGap);
      const std::string notice = refused.TakeNotice(reopenSends);
      EXPECT_LE(notice.size(), 255u) << notice;
      if (c.named != nullptr) {
        EXPECT_NE(notice.find(std::string("The synthesizer sent ") + c.named + ", not taken"), std::string::npos)
            << notice;
      }
      for (const char* kind : {"program", "combination", "songs", "drum kits", "formant motions", "global data"})
        EXPECT_NE(notice.find(kind), std::string::npos) << kind << ": " << notice;
      EXPECT_NE(notice.find("; receiving it (Utility menu) keeps it."), std::string::npos) << notice;
    }
  }
}

// A single record by its number (songs, their control data, drum kits and formant motions too), a bank by its label,
// and the current sounds after the banks or the record, also alone.
TEST(RefusedDumps, WhatWasLeftOutIsNamed) {
  const struct {
    ImageBankSet banks;
    long code;
    const char* name;
    const char* line = nullptr;  // the standard output's name, when not name: there every bank is named
    CurrentSoundSet current = 0;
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
      {kAllProgramSlots & ~ProgramSlotBit(0), -1, "12 program banks",
       "program banks I-B, I-C, I-D, I-E, I-F, U-A, U-B, U-C, U-D, U-E, U-F, U-G"},
      {ImageBankBit(kImageBankSongs), 0x4007F, "song 127"},
      {ImageBankBit(kImageBankDrumKits), DrumKitDumpCode(5), "drum kit 005"},
      {ImageBankBit(kImageBankDrumKits), DrumKitDumpCode(143), "drum kit 143"},
      {ImageBankBit(kImageBankFormantMotions), FormantMotionDumpCode(3), "formant motion 03"},
      {0, -1, "the current program", nullptr, kCurrentProgram},
      {0, -1, "the current combination", nullptr, kCurrentCombination},
      {0, -1, "the current song", nullptr, kCurrentSong},
      {0, -1, "the current sounds", nullptr, kCurrentCombination | kCurrentSong},
      {ProgramSlotBit(0), -1, "program bank I-A and the current program", nullptr, kCurrentProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefusedDumps refused;
    const Clock::time_point now = Clock::now();
    refused.Refused(c.banks, c.current, c.code, now);
    const std::string line = refused.Ended(now + CRefusedDumps::kBurstGap);
    EXPECT_NE(line.find(std::string("(") + (c.line ? c.line : c.name) + ")"), std::string::npos) << line;
    EXPECT_EQ(refused.TakeNotice().find(std::string("The synthesizer sent ") + c.name + ", not taken"), 0u);
  }
  // A bank's dump and the current sound's in one transfer name both.
  CRefusedDumps refused;
  const Clock::time_point now = Clock::now();
  refused.Refused(CombiBankBit(1), 1 * 256 + 255, now);
  refused.Refused(0, kCurrentCombination, -1, now + milliseconds(10));
  EXPECT_NE(refused.Ended(now + milliseconds(10) + CRefusedDumps::kBurstGap)
                .find("(combination bank I-B and the current combination)"),
            std::string::npos);
  // A single record and a current sound: the record by its number.
  CRefusedDumps record;
  record.Refused(0, kCurrentProgram, -1, now);
  record.Refused(ProgramSlotBit(1), kProgramIB000, now + milliseconds(10));
  EXPECT_NE(
      record.Ended(now + milliseconds(10) + CRefusedDumps::kBurstGap).find("(program I-B 000 and the current program)"),
      std::string::npos);
  EXPECT_EQ(DescribeImageBanks(0), "");
  EXPECT_EQ(DescribeImageBanks(kAllImageBanks),
            "all programs, all combinations, songs, drum kits, formant motions and global data");
}

// Single records refused in one transfer are named by their numbers, up to two of a bank each and more counted, as
// long as no dump of their bank came whole; past the records kept, by their banks.
TEST(RefusedDumps, SeveralSingleRecordsAreNamedAsRecords) {
  constexpr long kCombiIA = 0 * 256, kCombiIC = 2 * 256;
  const struct {
    const char* what;
    std::vector<std::pair<ImageBankSet, long>> dumps;
    const char* name;
    CurrentSoundSet current = 0;
  } cases[] = {
      {"two banks",
       {{CombiBankBit(0), kCombiIA + 3}, {CombiBankBit(2), kCombiIC + 5}},
       "combination I-A 003 and combination I-C 005"},
      {"one bank",
       {{CombiBankBit(0), kCombiIA + 3}, {CombiBankBit(0), kCombiIA + 7}, {CombiBankBit(0), kCombiIA + 3}},
       "combination I-A 003 and combination I-A 007"},
      {"three of a bank",
       {{CombiBankBit(0), kCombiIA + 3}, {CombiBankBit(0), kCombiIA + 7}, {CombiBankBit(0), kCombiIA + 9}},
       "3 combinations of bank I-A"},
      {"a record and its bank",
       {{CombiBankBit(0), kCombiIA + 3}, {CombiBankBit(0), kCombiIA + 255}},
       "combination bank I-A"},
      {"kinds",
       {{ImageBankBit(kImageBankDrumKits), DrumKitDumpCode(9)},
        {ProgramSlotBit(1), kProgramIB000},
        {ImageBankBit(kImageBankSongs), 0x40003},
        {ImageBankBit(kImageBankDrumKits), DrumKitDumpCode(3)}},
       "program I-B 000, song 003, drum kit 003, drum kit 009 and the current program",
       kCurrentProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRefusedDumps refused;
    Clock::time_point at = Clock::now();
    if (c.current != 0) refused.Refused(0, c.current, -1, at);
    for (const auto& [banks, code] : c.dumps) refused.Refused(banks, code, at += milliseconds(10));
    const std::string line = refused.Ended(at + CRefusedDumps::kBurstGap);
    EXPECT_NE(line.find(std::string("(") + c.name + ")"), std::string::npos) << line;
    const std::string notice = refused.TakeNotice();
    EXPECT_EQ(notice.find(std::string("The synthesizer sent ") + c.name + ", not taken"), 0u) << notice;
  }
  // Another program's receive-all record by record: its banks.
  CRefusedDumps many;
  Clock::time_point at = Clock::now();
  for (int number = 0; number < 100; ++number)
    many.Refused(ProgramSlotBit(0), 0x20000 + number, at += milliseconds(10));
  const std::string line = many.Ended(at + CRefusedDumps::kBurstGap);
  EXPECT_NE(line.find("(program bank I-A)"), std::string::npos) << line;
}

}  // namespace
}  // namespace Z6200

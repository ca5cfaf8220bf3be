// The bank chunk's filter widened by another: a chunk keeps all that either carries, in the bytes of the first
// when they carry it all already, and bits that select nothing for want of a count stay so.

#include <gtest/gtest.h>

#include <cstring>

#include "files/BankFilter.h"

namespace Z6200 {
namespace {

// As the setup's switches make them.
constexpr FXBFILTERINFO kAll{0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x90, 0x10, 0, 0};
constexpr FXBFILTERINFO kNone{0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
// Per-bank switches on whose kind is off: combination bank 1 and program slot 0, without counts.
constexpr FXBFILTERINFO kInertBits{0x02, 0, 0, 0xFF, 0, 0x01, 0, 0, 0, 0, 0, 0};
// Combination bank 3 and program slot 8 only.
constexpr FXBFILTERINFO kTwoBanks{0x08, 0, 0x80, 0xFF, 0, 0, 0x04, 0x80, 0, 0, 0, 0};
// Another writer's: the first 64 programs of slot 0, and the global data.
constexpr FXBFILTERINFO kPartial{0, 0, 0, 0, 0, 0x01, 0, 0x40, 0, 0, 1, 0};

bool SameBytes(const FXBFILTERINFO& a, const FXBFILTERINFO& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BankFilter, AWidenedFilterCarriesBothAndKeepsTheFirstsBytesWhenTheySuffice) {
  const struct {
    const char* what;
    FXBFILTERINFO kept;
    FXBFILTERINFO added;
    ImageBankSet carried;
    bool keptBytes;
  } cases[] = {
      {"everything, nothing added", kAll, kNone, kAllImageBanks & ~ImageBankBit(kImageBankGlobal), true},
      {"everything, part of it added", kAll, kTwoBanks, CarriedBanks(kAll), true},
      {"nothing, everything added", kNone, kAll, CarriedBanks(kAll), false},
      {"two banks, inert bits added", kTwoBanks, kInertBits, CombiBankBit(3) | ProgramSlotBit(8), true},
      {"inert bits, two banks added", kInertBits, kTwoBanks, CombiBankBit(3) | ProgramSlotBit(8), false},
      {"part of a slot, two banks added", kPartial, kTwoBanks,
       ProgramSlotBit(0) | ProgramSlotBit(8) | CombiBankBit(3) | ImageBankBit(kImageBankGlobal), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FXBFILTERINFO widened = WidenedFilter(c.kept, c.added);
    EXPECT_EQ(CarriedBanks(widened), c.carried);
    EXPECT_EQ(SameBytes(widened, c.kept), c.keptBytes);
    EXPECT_TRUE(BankFilterInRange(widened));
  }
  // The longer count of a kind wins: slot 0's 64 programs become a whole bank beside slot 8's.
  EXPECT_EQ(WidenedFilter(kPartial, kTwoBanks).progCount, 0x80);
  EXPECT_EQ(CarriedRecords(WidenedFilter(kPartial, kNone), kImageBankProgramSlot0), 0x40);

  const ImageBankSet banks = ProgramSlotBit(5) | ProgramSlotBit(12) | CombiBankBit(0) | CombiBankBit(13) |
                             ImageBankBit(kImageBankSongs) | ImageBankBit(kImageBankDrumKits) |
                             ImageBankBit(kImageBankFormantMotions);
  EXPECT_EQ(CarriedBanks(FilterOfBanks(banks)), banks);
  EXPECT_EQ(CarriedRecords(FilterOfBanks(banks), kImageBankDrumKits), kDrumKitCount);
}

}  // namespace
}  // namespace Z6200

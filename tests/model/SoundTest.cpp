// Sounds, banks and bank lists slice borrowed memory into named, equal-sized records.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/Sound.h"

namespace Z6200 {
namespace {

// A name ends at the first byte below 0x20 or above 0x7E, with one exception the fourth case
// fixes: 0x7F stays in the name while 0x1F ends it. The 30-character case keeps A to X, its first
// 24 letters.
TEST(Sound, NameStopsAtTheFirstByteOutsideThePrintableRangeAndAt24) {
  struct Case {
    std::string bytes;
    std::string name;
  };
  const Case cases[] = {
      {"Grand Piano\0xyz", "Grand Piano"},
      {"\x01Hidden", ""},
      {"\x80High", ""},
      {"Tilde~\x7F ok\x1F", "Tilde~\x7F ok"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"Pad   ", "Pad   "},  // trailing spaces stay
  };
  for (const Case& c : cases) {
    std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
    CSoundImpl sound;
    sound.Init(bytes.data(), unsigned(bytes.size()));
    EXPECT_EQ(sound.GetName(), c.name);
  }
  EXPECT_EQ(CSoundImpl().GetName(), "");
}

TEST(Sound, RawAccessIsCutToTheSlice) {
  char bytes[10] = "abcdefghi";
  CSoundImpl sound;
  // The slice is bytes 2 to 6, "cdefg". Reading 8 bytes from offset 3 is cut to 5 - 3 = 2, and an
  // offset equal to the size moves nothing.
  sound.Init(bytes + 2, 5);
  char out[8] = {};
  EXPECT_EQ(sound.RawGet(out, 3, 8), 2u);
  EXPECT_EQ(std::string(out, 2), "fg");
  EXPECT_EQ(sound.RawGet(out, 5, 1), 0u);
  // One byte fits at offset 4, so X replaces the g at bytes[6] and the h just past the slice
  // survives.
  EXPECT_EQ(sound.RawPut("XYZ", 4, 3), 1u);
  EXPECT_EQ(std::string(bytes), "abcdefXhi");
  EXPECT_EQ(sound.RawPut("XYZ", 5, 3), 0u);
}

TEST(Bank, SoundsShareTheSizeEvenlyAndIndexesPastTheEndAreNull) {
  char bytes[10] = {};
  CBankImpl bank;
  // Init returns the size of one sound, 10 / 3 = 3 rounded down.
  EXPECT_EQ(bank.Init("Drumkits", 3, bytes, 10), 3u);  // the tenth byte belongs to none
  EXPECT_EQ(bank.GetName(), "Drumkits");
  ASSERT_EQ(bank.GetCount(), 3u);
  EXPECT_EQ(bank.GetAt(2)->RawSize(), 3u);
  EXPECT_EQ(bank.GetAt(3), nullptr);
  // A count of zero returns 0 and adds nothing, so the size is not divided by it.
  EXPECT_EQ(bank.AddSounds(0, bytes, 10), 0u);
  EXPECT_EQ(bank.GetCount(), 3u);
  CBankImpl unnamed;
  unnamed.Init(nullptr, 1, bytes, 4);
  EXPECT_EQ(unnamed.GetName(), "");
}

TEST(BankList, BanksShareTheSizeAndLaterCallsAppendWithTheirOwnNames) {
  static std::vector<char> image(3231744 + 8);
  CBankListImpl list;
  // The result is the size of one bank: 3231744 / 6 = 538624, which 128 sounds split into 4208
  // bytes each. The names are one text with a NUL between banks.
  EXPECT_EQ(list.AddBanks(6, 128, "I-A\0I-B\0I-C\0I-D\0I-E\0I-F", image.data(), 3231744), 538624u);
  ASSERT_EQ(list.GetCount(), 6u);
  EXPECT_EQ(list.GetAt(5)->GetName(), "I-F");
  EXPECT_EQ(list.GetAt(5)->GetCount(), 128u);
  EXPECT_EQ(list.GetAt(5)->GetAt(0)->RawSize(), 4208u);

  std::memcpy(&image[3231744], "Song 1\0", 8);
  EXPECT_EQ(list.AddBanks(1, 1, "S", &image[3231744], 8), 8u);
  ASSERT_EQ(list.GetCount(), 7u);
  EXPECT_EQ(list.GetAt(6)->GetName(), "S");
  EXPECT_EQ(list.GetAt(6)->GetAt(0)->GetName(), "Song 1");
  EXPECT_EQ(list.GetAt(7), nullptr);
  EXPECT_EQ(list.AddBanks(0, 1, "", image.data(), 8), 0u);
}

}  // namespace
}  // namespace Z6200

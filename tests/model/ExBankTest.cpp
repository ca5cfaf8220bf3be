// Expansion sample banks and the accessors that translate bank ids and sample numbers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/AccessorExBank.h"
#include "model/AccessorMapped.h"
#include "model/ExBank.h"
#include "model/StringConverter.h"
#include "model/TextHelpers.h"

namespace Z6200 {
namespace {

using Bytes = std::vector<uint8_t>;

// The short name is padded with spaces or cut to exactly four characters, so "AB" gains two spaces
// and "ABCDEF" loses two letters. The long name is cut as well but not padded, and a null text
// gives the same result as an empty one.
TEST(ExBank, LaysOutItsNamesToFixedWidths) {
  struct Case {
    const char* shortIn;
    const char* longIn;
    const char* shortOut;
    const char* longOut;
  };
  // Kept in a named string because the table holds only its c_str() pointer, which must stay valid
  // until the loop has run.
  const std::string forty(40, 'L');
  const std::vector<Case> cases = {
      {"AB", "Short long name", "AB  ", "Short long name"},
      {"ABCDEF", forty.c_str(), "ABCD", "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
      {"", "", "    ", ""},
      {nullptr, nullptr, "    ", ""},
  };
  for (const Case& c : cases) {
    const CExBank bank(9, c.shortIn, c.longIn, 10);
    EXPECT_STREQ(bank.m_shortName, c.shortOut);
    EXPECT_STREQ(bank.m_longName, c.longOut);
  }
  // A default-constructed bank has id 0, the same id the list gives for "no bank".
  const CExBank dummy;
  EXPECT_EQ(dummy.m_id, 0);
  EXPECT_STREQ(dummy.m_shortName, "EX__");
  EXPECT_STREQ(dummy.m_longName, "EX_Bank_Dummy");
}

// An entry's index is its order of adding: 100 is at 0, 7 at 1 and -1 at 2. The refused second 100
// takes no place, so the count is 3 after four calls.
TEST(ExBank, KeepsTheFirstEntryOfEachSampleNumber) {
  CExBank bank(10, "Exp1", "Expansion One", 3);
  EXPECT_TRUE(bank.AddSampleEntry(100, 2, true, "Grand Piano"));
  EXPECT_TRUE(bank.AddSampleEntry(7, 0, false, "A name of more than twenty-four characters"));
  EXPECT_FALSE(bank.AddSampleEntry(100, 5, false, "Other"));
  EXPECT_TRUE(bank.AddSampleEntry(-1, 1, false, "Minus"));
  ASSERT_EQ(bank.GetNumOfEntries(), 3u);

  const SExBankNameEntry* first = bank.GetSampleNameEntryFromSampleNumber(100);
  ASSERT_NE(first, nullptr);
  // Sample names fill 24 characters: the 11 of "Grand Piano" are followed by 13 spaces, and the
  // longer name below is cut after its 24th.
  EXPECT_STREQ(first->m_name, "Grand Piano             ");
  // Second start 2 and the compressed flag come from the first call for 100; the refused one
  // passed 5 and false.
  EXPECT_EQ(first->m_secondStart, 2);
  EXPECT_TRUE(first->m_compressed);
  EXPECT_STREQ(bank.GetSampleNameEntry(1)->m_name, "A name of more than twen");
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(7), 1);
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(-1), 2);
  // A failed search gives -1 for an index and nullptr for an entry. Position 3 is one past the
  // last entry.
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(8), -1);
  EXPECT_EQ(bank.GetSampleNameEntry(3), nullptr);
  EXPECT_EQ(bank.GetSampleNameEntryFromSampleNumber(8), nullptr);

  // Clearing drops the entries only. The names stay, and so does m_sampleCount, the count declared
  // to the constructor, which does not follow the number of entries.
  bank.ClearSampleNameList();
  EXPECT_EQ(bank.GetNumOfEntries(), 0u);
  EXPECT_EQ(bank.m_sampleCount, 3);
  EXPECT_STREQ(bank.m_shortName, "Exp1");
  // A cleared list forgets its numbers: a number comes back at its new place.
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(100), -1);
  // With 5 added first, 100 now lands at position 1 instead of its former 0.
  EXPECT_TRUE(bank.AddSampleEntry(5, 0, false, "Five"));
  EXPECT_TRUE(bank.AddSampleEntry(100, 0, false, "Again"));
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(100), 1);
  // Numbers are kept as 16 bits: one beyond is found only by the number it was kept as.
  EXPECT_TRUE(bank.AddSampleEntry(0x10007, 0, false, "Wrapped"));
  // 0x10007 loses its top bit and is kept as 7, at position 2 behind 5 and 100.
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(0x10007), -1);
  EXPECT_EQ(bank.GetSampleIndexFromSampleNumber(7), 2);
}

// The list as the link fills it: the two RAM banks first, then what the synthesizer reports.
CExBankList& FillList(CExBankList& list) {
  // Positions follow the order of these calls, so ids 2, 3, 10, 12 and 40 sit at 0 to 4. The
  // lookups below depend on that order.
  list.AddExBank(2, "RamM", "RAM Mono", 1000);
  list.AddExBank(3, "RamS", "RAM Stereo", 1000);
  list.AddExBank(10, "Ex10", "Bank Ten", 3);
  list.AddExBank(12, "Ex12", "Bank Twelve", 0);
  list.AddExBank(40, "Ex40", "Bank Forty", 5);
  return list;
}

TEST(ExBankList, RefusesDuplicateIdsAndLooksUpByIdAndPosition) {
  CExBankList list;
  FillList(list);
  // This sample marks the existing bank: if the refused call replaced or reset the bank, the entry
  // count checked below would no longer be 1.
  list.GetExBankFromExId(10)->AddSampleEntry(1, 0, false, "kept");
  EXPECT_FALSE(list.AddExBank(10, "New!", "Replacement", 99));
  EXPECT_EQ(list.GetNumOfBanks(), 5);
  EXPECT_STREQ(list.GetExBankFromExId(10)->m_longName, "Bank Ten");
  EXPECT_EQ(list.GetExBankFromExId(10)->GetNumOfEntries(), 1u);

  EXPECT_EQ(list.GetBankIndexFromExId(12), 3);
  EXPECT_EQ(list.GetBankIndexFromExId(11), -1);
  EXPECT_EQ(list.GetExIdFromBankIndex(4), 40);
  // Both ends are tried: -1 lies before the list and 5 is one past its last position. Ids fall
  // back to 0, banks to nullptr and names to "---", so a caller can print a name without checking
  // it.
  EXPECT_EQ(list.GetExIdFromBankIndex(-1), 0);
  EXPECT_EQ(list.GetExIdFromBankIndex(5), 0);
  EXPECT_EQ(list.GetExBankFromBankIndex(2)->m_id, 10);
  EXPECT_EQ(list.GetExBankFromBankIndex(5), nullptr);
  EXPECT_EQ(list.GetExBankFromBankIndex(-1), nullptr);
  EXPECT_STREQ(list.GetBankShortNameFromIndex(1), "RamS");
  EXPECT_STREQ(list.GetBankLongNameFromIndex(4), "Bank Forty");
  EXPECT_STREQ(list.GetBankShortNameFromIndex(5), "---");
  EXPECT_STREQ(list.GetBankLongNameFromIndex(-3), "---");
  EXPECT_EQ(list.GetExBankFromExId(99), nullptr);
}

TEST(ExBankList, PositionLookupsGoThroughTheId) {
  // A bank with id 0 answers every out-of-range position, as the id of "no bank" is 0.
  CExBankList list;
  list.AddExBank(0, "Zero", "Zero bank", 1);
  EXPECT_EQ(list.GetExBankFromBankIndex(7)->m_id, 0);
  EXPECT_STREQ(list.GetBankShortNameFromIndex(-1), "Zero");
}

TEST(ExBankList, ClearingKeepsTheRamBanksUnlessAllIsAsked) {
  struct Case {
    int banks;
    bool all;
    int left;
  };
  // The cases include lists shorter than the two RAM banks and an empty one. With {5, false, 2}
  // the ids are 2 to 6, and 2 and 3 remain.
  for (const Case& c :
       std::vector<Case>{{5, false, 2}, {1, false, 1}, {2, false, 2}, {3, false, 2}, {5, true, 0}, {0, true, 0}}) {
    CExBankList list;
    for (int i = 0; i < c.banks; ++i) list.AddExBank(2 + i, "Bank", "Bank", 1);
    list.ClearList(c.all);
    EXPECT_EQ(list.GetNumOfBanks(), c.left) << c.banks << (c.all ? " all" : "");
    for (int i = 0; i < c.left; ++i) EXPECT_EQ(list.GetExIdFromBankIndex(i), 2 + i);
  }
}

TEST(ExBankList, ABankKeptByAUserOutlivesClearingTheList) {
  CExBankList list;
  FillList(list);
  // shared_from_this needs the bank to be owned by a shared_ptr already. The copy held here shares
  // that ownership, so the bank lives on when the list lets go of it.
  std::shared_ptr<CExBank> held = list.GetExBankFromExId(40)->shared_from_this();
  held->AddSampleEntry(3, 0, false, "still here");
  list.ClearList(false);
  EXPECT_EQ(list.GetExBankFromExId(40), nullptr);
  EXPECT_STREQ(held->GetSampleNameEntry(0)->m_name, "still here              ");
}

TEST(ExBank, NamesItsSamplesLiveThroughItsOwnConverter) {
  CExBank bank(6, "Ex06", "Six", 1);
  ASSERT_NE(bank.m_pConverter, nullptr);
  // A last value of -1 is an empty range. It becomes 0 after one entry is added, without binding
  // the converter again.
  EXPECT_EQ(bank.m_pConverter->Range().second, -1);
  bank.AddSampleEntry(7, 2, true, "Kick");
  EXPECT_EQ(bank.m_pConverter->Range().second, 0);
  EXPECT_EQ(bank.m_pConverter->Format(0), makemultisz("07:Kick                    "));
}

// Values 0 and 1 stand for themselves and the list starts at 2, so a value is the list position
// plus 2: id 10 at position 0 reads as 2, id 12 at position 1 as 3.
TEST(BankAccessor, TranslatesBankIdsToListPositions) {
  CExBankList list;
  list.AddExBank(10, "Ex10", "Ten", 1);
  list.AddExBank(12, "Ex12", "Twelve", 1);
  CAccessorU8ExBank bank(0, 0, 7);

  Bytes image = {12};
  EXPECT_EQ(bank.Get(image.data(), 0), 12);  // unbound: the raw value
  EXPECT_EQ(bank.InitBankList(&list), &list);

  struct ReadCase {
    uint8_t stored;
    int value;
  };
  // Id 11 is not in the list and reads as 0, while the stored 1 and 0 pass through unchanged.
  for (const ReadCase& c : std::vector<ReadCase>{{12, 3}, {10, 2}, {11, 0}, {1, 1}, {0, 0}}) {
    image[0] = c.stored;
    EXPECT_EQ(bank.Get(image.data(), 0), c.value) << int(c.stored);
  }
  struct WriteCase {
    int value;
    uint8_t stored;
  };
  // Writing goes the other way: 3 stores id 12, and 4, one past the last bank, stores 0.
  for (const WriteCase& c : std::vector<WriteCase>{{2, 10}, {3, 12}, {4, 0}, {1, 1}, {0, 0}}) {
    EXPECT_EQ(bank.Put(image.data(), 0, c.value), c.stored) << c.value;  // returns the id read back
    EXPECT_EQ(image[0], c.stored) << c.value;
  }
  EXPECT_EQ(bank.Get(nullptr, 0), 0);

  CAccessorSI16ExBankForToneAdjust toneAdjust(0, 0, 15);
  toneAdjust.InitBankList(&list);
  Bytes wide = {0xFF, 0xFF};
  // A negative value is not looked up as an id. The 16-bit form stores its high byte first, as the
  // bytes for id 12 below show.
  EXPECT_EQ(toneAdjust.Get(wide.data(), 0), -1);
  EXPECT_EQ(toneAdjust.Put(wide.data(), 0, 3), 12);
  EXPECT_EQ(wide, (Bytes{0x00, 0x0C}));
}

TEST(SampleNumberAccessor, TranslatesSampleNumbersToEntryPositionsOfTheSelectedBank) {
  CExBankList list;
  list.AddExBank(20, "Ex20", "Twenty", 3);
  CExBank* first = list.GetExBankFromExId(20);
  first->AddSampleEntry(100, 0, false, "a");
  first->AddSampleEntry(7, 0, false, "b");
  first->AddSampleEntry(30, 0, false, "c");
  // Has no entries on purpose; it is selected as bank index 3 further down.
  list.AddExBank(21, "Ex21", "Empty", 3);

  CAcccessorU16ExBankSampleNum sample(0, 0, 15);
  sample.InitBankList(&list);
  // Bank index 2 is the first bank of the list, as 0 and 1 come before it.
  EXPECT_EQ(sample.SetBankIndex(2), 2);

  Bytes image = {0x00, 0x07};
  EXPECT_EQ(sample.Get(image.data(), 0), 1);
  image = {0x00, 0x08};
  // No entry has number 8, so the stored number itself comes back, even though it is beyond the
  // three positions.
  EXPECT_EQ(sample.Get(image.data(), 0), 8);
  EXPECT_EQ(sample.Put(image.data(), 0, 2), 30);
  EXPECT_EQ(image, (Bytes{0x00, 30}));
  // A position past the entries is written as given, never read from outside the list.
  EXPECT_EQ(sample.Put(image.data(), 0, 3), 3);
  // -1 is not a position either; its 16 bits are stored and read back unsigned as 0xFFFF.
  EXPECT_EQ(sample.Put(image.data(), 0, -1), 0xFFFF);

  struct Passthrough {
    const char* what;
    int bankIndex;
  };
  // Without entries to translate by, numbers pass both ways: 7 reads as 7 and 2 is stored as 2,
  // where bank index 2 would give 1 and 30.
  for (const Passthrough& c : std::vector<Passthrough>{{"ROM bank", 1}, {"empty bank", 3}, {"no such bank", 9}}) {
    sample.SetBankIndex(c.bankIndex);
    image = {0x00, 0x07};
    EXPECT_EQ(sample.Get(image.data(), 0), 7) << c.what;
    EXPECT_EQ(sample.Put(image.data(), 0, 2), 2) << c.what;
    EXPECT_EQ(image, (Bytes{0x00, 0x02})) << c.what;
  }
}

TEST(SampleNumberAccessor, ToneAdjustFormPassesNegativeValuesThrough) {
  CExBankList list;
  list.AddExBank(20, "Ex20", "Twenty", 2);
  // Numbered -1 and put at position 0, so that a lookup of the stored -1 would show up as 0.
  list.GetExBankFromExId(20)->AddSampleEntry(-1, 0, false, "minus one");
  list.GetExBankFromExId(20)->AddSampleEntry(5, 0, false, "five");
  CAcccessorS16ExBankSampleNumForToneAdjust sample(0, 0, 15);
  sample.InitBankList(&list);
  sample.SetBankIndex(2);

  Bytes image = {0xFF, 0xFF};
  EXPECT_EQ(sample.Get(image.data(), 0), -1);  // not the position of the entry numbered -1
  EXPECT_EQ(sample.Put(image.data(), 0, -1), -1);
  EXPECT_EQ(image, (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(sample.Put(image.data(), 0, 1), 5);
  EXPECT_EQ(sample.Get(image.data(), 0), 1);
}

TEST(SampleNumberAccessor, MappedFormMatchesItsListAgainstTranslatedValues) {
  CExBankList list;
  list.AddExBank(20, "Ex20", "Twenty", 2);
  list.GetExBankFromExId(20)->AddSampleEntry(50, 0, false, "x");
  list.GetExBankFromExId(20)->AddSampleEntry(60, 0, false, "y");
  // The list {0, 1} holds entry positions, not sample numbers. The stored 60 is first translated
  // to position 1, which is then found at index 1; the raw 60 would match nothing.
  CAccessorMapped<CAcccessorU16ExBankSampleNum> mapped(0, 0, 15, {0, 1});
  mapped.InitBankList(&list);
  mapped.SetBankIndex(2);
  Bytes image = {0x00, 60};
  EXPECT_EQ(mapped.Get(image.data(), 0), 1);
  // Index 0 selects position 0, whose number 50 is stored. The result is the list index, not the
  // stored number that the plain accessor returns.
  EXPECT_EQ(mapped.Put(image.data(), 0, 0), 0);
  EXPECT_EQ(image, (Bytes{0x00, 50}));
}

}  // namespace
}  // namespace Z6200

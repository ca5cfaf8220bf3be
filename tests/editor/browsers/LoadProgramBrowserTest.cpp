// The load-program browser over the received program banks: every program under its bank and
// number with its name, narrowed by category and bank, refused banks greyed without names, and the
// drum form locked to drum programs.

#include <cstring>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtils.h"
#include "model/Sound.h"

namespace Z6200::test {
namespace {

constexpr eMode kCombiPlay = eMode(0);
// The value of this parameter packs bank and number as bank * 128 + number, so bank 17, number 127
// is 2303.
constexpr int kTimbreProgramPid = 0x2400;
constexpr int kProgramMode = 2;

// A stored sound whose category byte (program or combination offset) holds the given value.
class CategorySound : public ISound {
public:
  explicit CategorySound(std::uint8_t byte) : m_byte(byte) {}
  std::string GetName() const override { return "x"; }
  // Has to lie beyond both category offsets, since RawGet returns 0 bytes for an offset at or past
  // the size.
  unsigned RawSize() const override { return 6000; }
  unsigned RawGet(void* dst, unsigned offset, unsigned count) const override {
    if (offset >= RawSize()) return 0;
    std::memset(dst, 0, count);
    // The byte is placed only when a read starts exactly at one of the two offsets. A larger read
    // that merely covers an offset gets zeros there, that is category 0.
    if (offset == LoadProgramBrowser::kProgramCategoryOffset || offset == LoadProgramBrowser::kCombiCategoryOffset)
      *static_cast<std::uint8_t*>(dst) = m_byte;
    return count;
  }
  unsigned RawPut(const void*, unsigned, unsigned) override { return 0; }

private:
  std::uint8_t m_byte;
};

class LoadProgram : public BrowserTest {
protected:
  IBankList& Banks() { return *bench.Synth().GetAllSounds(kProgramMode); }
  bool Choosable(int bank) { return bench.Synth().IsEnableProgramChangeBank(kProgramMode, eBankID(bank)); }
  struct Listed {
    int bank, number;  // from the caption's order
    int value;
    bool enabled;
    std::string caption;
  };
  LoadProgramBrowser* Browser() { return static_cast<LoadProgramBrowser*>(browser); }
  void Choose(XEDropdownList* menu, int value) {
    browser->OnHfcCtrlIntValueChanged(menu, value);
    Idle();
  }
  // What the list should hold for the filters, from the received banks.
  std::vector<Listed> Expected(int category, int bankFilter) {
    // Built in the order the browser must list: by bank, then by number. A filter of -1 lets
    // everything pass. Programs of a refused bank stay in the list, disabled, with value 0 and a
    // caption without the name.
    std::vector<Listed> listed;
    for (unsigned b = 0; b < Banks().GetCount(); ++b) {
      IBank* bank = Banks().GetAt(b);
      for (unsigned n = 0; n < bank->GetCount(); ++n) {
        ISound* sound = bank->GetAt(n);
        // Uses the browser's own category function, so a mistake in it would not show in the list
        // checks. The test of the low five bits covers that function separately.
        if (category != -1 && LoadProgramBrowser::GetCategory(kProgramMode, sound) != category) continue;
        if (bankFilter != -1 && bankFilter != int(b)) continue;
        const std::string number = XEUtils::GetBankProgNumberAsString(&bench.Synth(), kProgramMode, b, n);
        if (Choosable(b))
          listed.push_back({int(b), int(n), int(b * 128 + n), true, number + " " + sound->GetName()});
        else
          listed.push_back({int(b), int(n), 0, false, number});
      }
    }
    return listed;
  }
  void ExpectList(const std::vector<Listed>& expected) {
    CMMPCtrlList* list = browser->GetList();
    // Equal sizes are required first, because the loop indexes the expected entries by the list's
    // rows. A failed assertion leaves this helper alone, and the calling test goes on.
    ASSERT_EQ(list->GetNumItems(), int(expected.size()));
    for (int i = 0; i < list->GetNumItems(); ++i) {
      const CHfcCtrlListItem* item = list->GetItem(i);
      ASSERT_EQ(item->GetValue(), expected[i].value) << i;
      ASSERT_EQ(item->IsEnabled(), expected[i].enabled) << i;
      ASSERT_EQ(std::string(item->GetCaption()), expected[i].caption) << i;
    }
  }
};

// 0x47 masked with 0x1F gives 7, and 0xE3 gives 3, as the upper three bits are ignored. 0x19 gives
// 25, which is capped to 17. Modes other than 0 and 2 have no category, nor has a missing sound;
// both yield -1.
TEST_F(LoadProgram, TheCategoryIsTheLowFiveBitsCappedAt17) {
  struct Case {
    int mode;
    std::uint8_t byte;
    int category;
  } cases[] = {{2, 0x47, 7}, {2, 0x19, 17}, {2, 0x11, 17}, {2, 0x12, 17}, {2, 0x1F, 17},
               {2, 0xE3, 3}, {0, 0x63, 3},  {0, 0x00, 0},  {3, 0x07, -1}, {4, 0x01, -1}};
  for (const Case& c : cases) {
    CategorySound sound(c.byte);
    EXPECT_EQ(LoadProgramBrowser::GetCategory(c.mode, &sound), c.category) << c.mode << " " << int(c.byte);
  }
  EXPECT_EQ(LoadProgramBrowser::GetCategory(2, nullptr), -1);
}

TEST_F(LoadProgram, ListsEveryProgramUnderItsBankAndNarrowsByCategoryAndBank) {
  ASSERT_NE(Open(0, kCombiPlay, kTimbreProgramPid), nullptr);
  EXPECT_EQ(browser->GetCaption(), "Select Program");
  ExpectList(Expected(-1, -1));
  XEDropdownList* banks = Browser()->GetBankMenu();
  // One entry more than there are banks: the first stands for no filter, so bank b is found at
  // entry b + 1.
  ASSERT_EQ(banks->GetItemCount(), int(Banks().GetCount()) + 1);
  for (unsigned b = 0; b < Banks().GetCount(); ++b) {
    std::string name;
    banks->GetItemText(name, int(b) + 1);
    EXPECT_EQ(name, Banks().GetAt(b)->GetName());
  }
  const int seedPiano = IndexOfValue(0 * 128 + 42), seedLead = IndexOfValue(17 * 128 + 127);
  ASSERT_GE(seedPiano, 0);
  ASSERT_GE(seedLead, 0);
  EXPECT_NE(std::string(browser->GetList()->GetItem(seedPiano)->GetCaption()).find(EditorSeeds::kProgIA042),
            std::string::npos);
  EXPECT_NE(std::string(browser->GetList()->GetItem(seedLead)->GetCaption()).find(EditorSeeds::kProgUA127),
            std::string::npos);

  // The seeded program's category names the menu entry 7.
  std::string text;
  // Entry 8 belongs to category 7, again because the entry for all comes first.
  ASSERT_TRUE(Browser()->GetCategoryMenu()->GetItemText(text, 8));
  EXPECT_EQ(text, EditorSeeds::kProgCategory7);
  Choose(Browser()->GetCategoryMenu(), 7);
  EXPECT_EQ(Browser()->GetCategoryFilter(), 7);
  ExpectList(Expected(7, -1));
  EXPECT_GE(IndexOfValue(42), 0);

  // The category filter is lifted first, so that the next list shows the effect of the bank filter
  // alone.
  Choose(Browser()->GetCategoryMenu(), -1);
  Choose(Browser()->GetBankMenu(), 17);
  ExpectList(Expected(-1, 17));
  // Select takes a row of the list as it is now narrowed, so the row is looked up by value again
  // and the one found in the full list is not reused.
  Select(IndexOfValue(17 * 128 + 127));
  EXPECT_EQ(Value(kCombiPlay, kTimbreProgramPid), 17 * 128 + 127);
  Choose(Browser()->GetBankMenu(), -1);
  ExpectList(Expected(-1, -1));
  // Widening the list moves the program to another row, so the selection has to be carried over by
  // value. Keeping the row would mark a different program.
  ASSERT_NE(browser->GetList()->GetSelectedItem(), nullptr) << "still listed: still selected";
  EXPECT_EQ(browser->GetList()->GetSelectedItem()->GetValue(), 17 * 128 + 127);
  browser->OnCancel();
}

TEST_F(LoadProgram, TheDrumFormListsOnlyDrumProgramsWithBothMenusLocked) {
  // Two stored drum programs (the high bits of the byte are the sub-category).
  const std::uint8_t drums[] = {0x0F, 0xEF};
  // Both bytes give category 15 in their low five bits: 0x0F directly, 0xEF with sub-category bits
  // set above. They are stored before the browser opens, so its first list already contains them.
  Banks().GetAt(0)->GetAt(3)->RawPut(&drums[0], LoadProgramBrowser::kProgramCategoryOffset, 1);
  Banks().GetAt(5)->GetAt(100)->RawPut(&drums[1], LoadProgramBrowser::kProgramCategoryOffset, 1);
  ASSERT_NE(Open(7, kCombiPlay, kTimbreProgramPid), nullptr);
  EXPECT_EQ(browser->GetCaption(), "Select Drum Program");
  EXPECT_EQ(Browser()->GetCategoryFilter(), LoadProgramBrowser::kDrumCategory);
  EXPECT_EQ(Browser()->GetCategoryMenu()->GetIntValue(), 15);
  EXPECT_FALSE(Browser()->GetCategoryMenu()->IsEnabled());
  EXPECT_FALSE(Browser()->GetBankMenu()->IsEnabled());
  ExpectList(Expected(15, -1));
  // Number 3 of bank 0 must be the first row, so no program before it may count as a drum program.
  // The other one has value 5 * 128 + 100 = 740 and comes somewhere after it.
  EXPECT_EQ(IndexOfValue(3), 0);
  EXPECT_GE(IndexOfValue(5 * 128 + 100), 1);
}

}  // namespace
}  // namespace Z6200::test

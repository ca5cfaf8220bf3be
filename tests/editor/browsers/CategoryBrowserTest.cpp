// The value browsers with a category drop-down: drum samples, effects and multisamples. Category
// tables by bank and PCM version, the menus each bank and range offers, the lists a category gives,
// and a rebuild that loses the selected value ending the audition.

#include <numeric>
#include <vector>

#include "BrowserFixture.h"
#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/browsers/MultisampleBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/StringConverterEnumLive.h"

namespace Z6200::test {
namespace {

constexpr eMode kDrumKitMode = eMode(8), kProgPlay = eMode(2), kProgEdit = eMode(3);
constexpr int kDrumSamplePid = 0xF;     // its bank is 0xE
constexpr int kMultisamplePid = 0x302;  // its bank is 0x301
constexpr int kEffectTo170Pid = 0x1C00, kEffectTo153Pid = 0x1C04;

// Both ends are included: Range(55, 69) holds 15 values.
std::vector<int> Range(int first, int last) {
  std::vector<int> values(last - first + 1);
  std::iota(values.begin(), values.end(), first);
  return values;
}

// The PCM version is a static shared by all tests, so the fixture saves it in SetUp and puts it
// back in TearDown. Tests may then set it freely between openings.
class CategoryBrowser : public BrowserTest {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Runs even when the base setup skipped or failed, so TearDown has a real value to restore.
    savedVersion = CPCMVersionHolder::m_version.load();
  }
  void TearDown() override {
    CPCMVersionHolder::m_version = savedVersion;
    BrowserTest::TearDown();
  }
  // Values come in list order, so comparing them with a range checks the order as well as the
  // contents.
  std::vector<int> Values() const {
    std::vector<int> values;
    CMMPCtrlList* list = browser->GetList();
    for (int i = 0; i < list->GetNumItems(); ++i) values.push_back(list->GetItem(i)->GetValue());
    return values;
  }
  // The drop-down reports a choice; the list follows on the next idle.
  void Choose(XEDropdownList* menu, int value) {
    ASSERT_NE(menu, nullptr);
    browser->OnHfcCtrlIntValueChanged(menu, value);
    // The handler only requests the rebuild, and the rows are replaced in Idle. A test that read
    // Values() before that would see the previous category.
    EXPECT_TRUE(browser->IsInitRequested());
    Idle();
    EXPECT_FALSE(browser->IsInitRequested());
  }
  std::vector<std::string> MenuTexts(XEDropdownList* menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
      std::string text;
      menu->GetItemText(text, i);
      texts.push_back(text);
    }
    return texts;
  }
  int savedVersion = 0;
};

// Both browsers are only constructed, never opened: the lookup needs just the bank and value
// passed in and the current PCM version. The cases sit on the edges of categories. For version 0,
// bank 0, drum sample 679 is the last of category 9 and 680 the first of 10; 1605 is the last of
// category 15, and 1606 lies past the table and gives -1. In bank 1, 99 is in category 4 and 100
// already in 7, so categories 5 and 6 are empty there and must be stepped over.
TEST_F(CategoryBrowser, CategoriesFollowTheRunningCountsOfTheBanksTableForThePCMVersion) {
  DrumSampleBrowser drums(&bench.Synth(), kDrumKitMode, kDrumSamplePid, "");
  MultisampleBrowser multis(&bench.Synth(), kProgEdit, kMultisamplePid, "", false);
  struct Case {
    int version;
    bool drumSample;
    int bank, value, category;
  } cases[] = {
      {0, true, 0, 0, 0},      {0, true, 0, 679, 9},    {0, true, 0, 680, 10},   {0, true, 0, 1099, 10},
      {0, true, 0, 1100, 11},  {0, true, 0, 1605, 15},  {0, true, 0, 1606, -1},  {1, true, 0, 681, 9},
      {1, true, 0, 682, 10},   {1, true, 0, 1141, 10},  {1, true, 0, 1608, 15},  {2, true, 0, 1609, -1},
      {1, true, 1, 74, 4},     {1, true, 1, 99, 4},     {1, true, 1, 100, 7},    {1, true, 1, 116, -1},
      {1, true, 2, 5, -1},     {1, true, 3, 0, -1},     {0, false, 0, 1003, 16}, {0, false, 0, 1031, 16},
      {0, false, 0, 1032, -1}, {1, false, 0, 1032, 16}, {1, false, 0, 1076, 16}, {3, false, 0, 65, 0},
      {1, false, 1, 3, 0},     {1, false, 1, 4, 4},     {1, false, 1, 5, 4},     {1, false, 1, 6, 6},
      {1, false, 1, 7, -1},    {0, false, 2, 0, -1},
  };
  for (const Case& c : cases) {
    // The version changes while the same two browsers live on, so the lookup has to read it on
    // each call and not once at construction.
    CPCMVersionHolder::m_version = c.version;
    const int category =
        c.drumSample ? drums.getDrumsampleCategory(c.bank, c.value) : multis.getMultisampleCategory(c.bank, c.value);
    EXPECT_EQ(category, c.category) << c.drumSample << " v" << c.version << " bank " << c.bank << " " << c.value;
  }
}

TEST_F(CategoryBrowser, DrumSamplesOfTheROMBanksListByCategoryAndOtherBanksListEverything) {
  // The edges match the category lookups of the test above: version 0 puts 680 to 1099 in category
  // 10, version 1 moves that to 682 to 1141. For bank 2 the values field is not read, since that
  // branch compares with the whole range and continues.
  struct Case {
    int bank, version, category;
    std::vector<int> values;  // empty: the parameter's whole range
  } cases[] = {
      {0, 0, 10, Range(680, 1099)},
      {0, 1, 10, Range(682, 1141)},
      {1, 1, 4, Range(74, 99)},
      {1, 1, 1, {}},  // no stereo "BD Dance": an empty list
      {2, 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank * 100 + c.category);
    CPCMVersionHolder::m_version = c.version;
    // The bank parameter sits one below the sample parameter. It has to be set before opening,
    // because it decides both the range and whether there is a menu.
    ForceValue(kDrumKitMode, kDrumSamplePid - 1, c.bank);
    ASSERT_NE(Open(3, kDrumKitMode, kDrumSamplePid), nullptr);
    EXPECT_EQ(browser->GetCaption(), "Select DrumSample");
    EXPECT_EQ(browser->GetRows(), 23);
    EXPECT_EQ(browser->GetList()->GetControlRect().top, 51);
    XEDropdownList* menu = browser->GetFilterControl();
    if (c.bank >= 2) {
      EXPECT_EQ(menu, nullptr);
      EXPECT_EQ(Values(), WholeRange(kDrumKitMode, kDrumSamplePid));
      EXPECT_EQ(Values().size(), 4000u);
      // Must come before the continue: the next Open overwrites the browser, strip and overlay
      // pointers without freeing them.
      Close();
      continue;
    }
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> texts = MenuTexts(menu);
    // ALL plus the sixteen categories 0 to 15. A category's text is therefore one place further
    // on: category 10 is texts[11].
    ASSERT_EQ(texts.size(), 17u);
    EXPECT_EQ(texts[0], "ALL");
    EXPECT_EQ(texts[11], "Perc. Normal");
    EXPECT_EQ(menu->GetIntValue(), -1);
    EXPECT_EQ(Values(), WholeRange(kDrumKitMode, kDrumSamplePid)) << "ALL: the whole range, past the table's total too";
    if (c.bank == 1) {
      // Agrees with the lookup table, where value 116 is the first of bank 1 without a category.
      EXPECT_EQ(Values().size(), 116u);
    }
    Choose(menu, c.category);
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 0) << "nothing selected";
    Close();
  }
}

TEST_F(CategoryBrowser, EffectsOfferDoubleSizeOnlyToParametersThatReachItAndListAWholeCategory) {
  // The eleven entries are ALL and ten categories. The parameter that stops at 153 loses the last
  // one, so its menu ends with the entry before it.
  struct Case {
    int pid;
    std::size_t menuItems;
  } cases[] = {{kEffectTo170Pid, 11}, {kEffectTo153Pid, 10}};
  for (const Case& c : cases) {
    ASSERT_NE(Open(1, kProgPlay, c.pid), nullptr);
    EXPECT_EQ(browser->GetCaption(), "Select Effect");
    EXPECT_EQ(MenuTexts(browser->GetFilterControl()).size(), c.menuItems) << c.pid;
    EXPECT_EQ(MenuTexts(browser->GetFilterControl()).back(), c.menuItems == 11 ? "Double Size" : "Mono//Mono");
    Close();
  }

  // Value 60 chosen and auditioning: a category without it ends the audition with restore and
  // leaves OK unusable; going back lists 60 again, unselected.
  Main().PutParamValue(kProgPlay, kEffectTo170Pid, 3);
  Idle();
  ASSERT_NE(Open(1, kProgPlay, kEffectTo170Pid), nullptr);
  XEDropdownList* menu = browser->GetFilterControl();
  Choose(menu, 5);
  EXPECT_EQ(Values(), Range(55, 69));
  EXPECT_EQ(browser->GetList()->GetSelectedItem(), nullptr) << "3 is not a delay";
  Select(IndexOfValue(60));
  EXPECT_EQ(Value(kProgPlay, kEffectTo170Pid), 60);
  EXPECT_EQ(AuditionsBegun(), 1);
  // Category 6 lists 70 to 76, so the auditioned 60 has no row after the rebuild.
  Choose(menu, 6);
  EXPECT_EQ(Values(), Range(70, 76));
  EXPECT_FALSE(bench.Synth().GetAuditionState());
  EXPECT_EQ(Value(kProgPlay, kEffectTo170Pid), 3) << "the audition put the effect back";
  EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 0);
  EXPECT_FALSE(browser->GetOKSwitch()->IsEnabled());
  EXPECT_EQ(browser->GetCancelSwitch()->GetIntValue(), 1);
  EXPECT_TRUE(browser->GetCancelSwitch()->IsEnabled());
  Choose(menu, 5);
  EXPECT_EQ(Values(), Range(55, 69));
  EXPECT_EQ(browser->GetList()->GetSelectedItem(), nullptr);
  // Back to ALL keeps a selection that is still listed.
  Select(IndexOfValue(58));
  // ALL lists 58 too, so the rebuild selects it again and the audition goes on.
  Choose(menu, -1);
  EXPECT_EQ(Values(), Range(0, 170));
  ASSERT_NE(browser->GetList()->GetSelectedItem(), nullptr);
  EXPECT_EQ(browser->GetList()->GetSelectedItem()->GetValue(), 58);
  EXPECT_TRUE(bench.Synth().GetAuditionState());
  // Accepts 58 before the teardown; Close itself only destroys the windows and neither accepts nor
  // cancels.
  browser->OnOK();
  Close();
  EXPECT_EQ(Value(kProgPlay, kEffectTo170Pid), 58);
  // Opening again starts at ALL with the current value selected.
  ASSERT_NE(Open(1, kProgPlay, kEffectTo170Pid), nullptr);
  EXPECT_EQ(browser->GetFilterControl()->GetIntValue(), -1);
  // Under ALL the list starts at 0 without gaps, so index and value are the same number.
  EXPECT_EQ(browser->GetList()->GetSelectedItemIndex(), 58);
}

TEST_F(CategoryBrowser, MultisamplesOfTheROMBanksListByCategoryAndDrumKitsAndRAMBanksListEverything) {
  // A category of -1 marks the cases that expect no menu. The last one uses bank 0, which has a
  // menu in oscillator mode 0, so there it is mode 2 that removes it and changes the caption.
  struct Case {
    int version, oscMode, bank, category;
    const char* caption;
    std::vector<int> values;  // for ALL when the menu is absent
  } cases[] = {
      {1, 0, 1, 4, "Select Multisample", {4, 5}},
      {1, 0, 1, 1, "Select Multisample", {}},
      {0, 0, 0, 16, "Select Multisample", Range(1003, 1031)},
      {1, 0, 2, -1, "Select Multisample", {}},
      {1, 2, 0, -1, "Select Drumkit", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank * 100 + c.category);
    CPCMVersionHolder::m_version = c.version;
    ForceValue(kProgEdit, 0, c.oscMode);
    ForceValue(kProgEdit, kMultisamplePid - 1, c.bank);
    Idle();
    ASSERT_NE(Open(2, kProgEdit, kMultisamplePid), nullptr);
    EXPECT_EQ(browser->GetCaption(), c.caption);
    EXPECT_EQ(browser->GetList()->GetControlRect().top, 51) << "below the filter row, menu or not";
    if (c.category == -1) {
      EXPECT_EQ(browser->GetFilterControl(), nullptr);
      EXPECT_EQ(Values(), WholeRange(kProgEdit, kMultisamplePid));
      // Comparing alone would also pass if both lists were empty. Bank 1 has seven multisamples, 0
      // to 6, so more than seven also rules out its list.
      EXPECT_GT(Values().size(), 7u);
    } else {
      ASSERT_NE(browser->GetFilterControl(), nullptr);
      // ALL plus the seventeen categories 0 to 16, one more than the drum samples have.
      EXPECT_EQ(MenuTexts(browser->GetFilterControl()).size(), 18u);
      Choose(browser->GetFilterControl(), c.category);
      // In bank 1 value 3 is in category 0 and value 4 already in category 4, so choosing category
      // 1 must give an empty list and not fall back to everything.
      EXPECT_EQ(Values(), c.values);
      // The display text's first ":" only becomes two blanks.
      if (!c.values.empty()) {
        const std::string caption = browser->GetList()->GetItem(0)->GetCaption();
        EXPECT_EQ(caption.find(':'), std::string::npos) << caption;
        EXPECT_NE(caption.find("  "), std::string::npos) << caption;
      }
    }
    Close();
  }
  // The last case left the oscillator mode at 2.
  ForceValue(kProgEdit, 0, 0);
}

}  // namespace
}  // namespace Z6200::test

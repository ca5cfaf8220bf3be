// The pieces every sound page shares: the break-point rules, the program pages' utility-menu lists
// and the drawing of one frame of a picture strip.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "EditorTestControls.h"
#include "editor/pages/program/KeyRangeRules.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/CHfcOffscreenContext.h"

namespace Z6200::test {
namespace {

TEST(KeyRangeRules, ThreePointsStayOrderedAndPairsKeepBottomBelowTop) {
  struct Case {
    int which, value, low, centre, high, expected;
  };
  // The first number tells which point is moved: 0 low, 1 centre, 2 high. The result is the value
  // that point may take, with its neighbours as limits. A centre sent to 95 with the high point at
  // 80 stops at 80.
  const Case threePoint[] = {
      {0, 70, 40, 60, 80, 60},                             // low past the centre stops at it
      {0, 10, 40, 60, 80, 10},   {1, 20, 40, 60, 80, 40},  // centre below low
      {1, 95, 40, 60, 80, 80},                             // centre above high
      {1, 65, 40, 60, 80, 65},   {2, 50, 40, 60, 80, 60},  // high below the centre
      {2, 127, 40, 60, 80, 127},
  };
  for (const Case& c : threePoint)
    EXPECT_EQ(KeyRangeRules::ThreePointValue(c.which, c.value, c.low, c.centre, c.high), c.expected)
        << c.which << " " << c.value;
  // False moves the bottom of the pair and true the top, each limited by the other end: a bottom
  // of 90 against a top of 80 becomes 80, a top of 5 against a bottom of 10 becomes 10.
  EXPECT_EQ(KeyRangeRules::PairValue(false, 90, 10, 80), 80);
  EXPECT_EQ(KeyRangeRules::PairValue(false, 30, 10, 80), 30);
  EXPECT_EQ(KeyRangeRules::PairValue(true, 5, 10, 80), 10);
  EXPECT_EQ(KeyRangeRules::PairValue(true, 100, 10, 80), 100);
}

// Flattens the appended menu into id and text pairs, so that order, separators and texts are
// compared in one step.
std::vector<std::pair<int, std::string>> Entries(PageMenus::ProgramList variant) {
  std::list<MenuItemInfo> list;
  PageMenus::AppendProgramList(list, variant);
  std::vector<std::pair<int, std::string>> entries;
  for (const MenuItemInfo& item : list) entries.emplace_back(item.id, item.text);
  return entries;
}

TEST(ProgramMenus, StandardListAndItsVariantsInMenuOrderWithTheirExactTexts) {
  // Common end of every variant, fifteen entries with the separators. The ids do not rise
  // throughout, 1013 and 1014 stand before 1011 and 1012, so the table follows the menu's order
  // and must not be sorted.
  const std::vector<std::pair<int, std::string>> tail = {
      {-1, "Separator"},
      {1003, "Load..."},
      {1004, "Save..."},
      {-1, "Separator"},
      {1005, "Import..."},
      {1061, "Convert Preload Program Order V1 -> V2 (Current Prog Bank)"},
      {-1, "Separator"},
      {1007, "Receive All"},
      {1008, "Transmit All"},
      {1009, "Receive All Prog"},
      {1010, "Transmit All Prog"},
      {1013, "Receive Current Prog Bank"},
      {1014, "Transmit Current Prog Bank"},
      {1011, "Receive Current Prog"},
      {1012, "Transmit Current Prog"},
  };
  struct Case {
    PageMenus::ProgramList variant;
    std::vector<std::pair<int, std::string>> head;
  };
  const Case cases[] = {
      {PageMenus::ProgramList::kStandard,
       {{1000, "Write Program..."}, {1001, "Copy Osillator"}, {1002, "Swap Osillator"}}},
      {PageMenus::ProgramList::kNoOscillator, {{1000, "Write Program..."}}},
      {PageMenus::ProgramList::kInsertEffect, {{1000, "Write Program..."}, {1026, "Copy Insert Effect"}}},
      {PageMenus::ProgramList::kMasterEffect,
       {{1000, "Write Program..."}, {1027, "Copy Master Effect"}, {1028, "Swap Master Effect"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::string>> expected = c.head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Entries(c.variant), expected) << static_cast<int>(c.variant);
  }
}

// A strip of three frames, 4 x 5 pixels each (one pixel row left over below the last frame).
TEST(StripFrames, TheFrameOfTheIndexIsDrawnAtItsHeightAndOthersAreRefused) {
  const std::uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  CHfcBmp strip;
  ASSERT_TRUE(strip.Create(4, 16));
  std::uint8_t* pixels = strip.LockPixels();
  // Rows are stepped by GetRowBytes() because a bitmap row may be longer than its four pixels.
  // Rows 0 to 14 take the colour of y / 5; row 15 is white, a colour no frame has, since 16 / 3
  // rounds down to 5.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<std::uint32_t*>(pixels + y * strip.GetRowBytes())[x] = y < 15 ? colours[y / 5] : 0xFFFFFFFF;
  strip.UnlockPixels();
  for (int index = 0; index < 3; ++index) {
    CHfcBmp target;
    ASSERT_TRUE(target.Create(10, 10));
    CHfcOffscreenContext context(&target);
    // Drawn at (2, 3), a frame covers x 2 to 5 and y 3 to 7. The checks take two opposite corners
    // inside it, then a pixel just below and one just to the right, which must still be 0.
    ASSERT_TRUE(SoundPage::DrawStripFrame(&context, &strip, 3, index, 2, 3, 1.0f));
    EXPECT_EQ(target.GetPixel(2, 3), colours[index]) << index;
    EXPECT_EQ(target.GetPixel(5, 7), colours[index]) << index;
    EXPECT_EQ(target.GetPixel(5, 8), 0u) << "one frame high: " << index;
    EXPECT_EQ(target.GetPixel(6, 3), 0u) << "the strip's width: " << index;
  }
  CHfcBmp target;
  ASSERT_TRUE(target.Create(10, 10));
  CHfcOffscreenContext context(&target);
  // Valid indices are 0 to 2, so -1 and 3 lie just outside. All the refused calls share this
  // target and aim at (0, 0), so the single pixel check at the end covers them all.
  for (int index : {-1, 3}) EXPECT_FALSE(SoundPage::DrawStripFrame(&context, &strip, 3, index, 0, 0, 1.0f));
  EXPECT_FALSE(SoundPage::DrawStripFrame(&context, nullptr, 3, 0, 0, 0, 1.0f));
  EXPECT_FALSE(SoundPage::DrawStripFrame(&context, &strip, 0, 0, 0, 0, 1.0f));
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace Z6200::test

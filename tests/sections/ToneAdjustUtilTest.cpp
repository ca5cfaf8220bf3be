// The fixed knowledge of tone adjust: sub ids of the controls, the kinds and page widgets of the
// assignment values of PCM and Tessel programs, and the program parameters that absolute
// assignments replace.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sections/ToneAdjustUtil.h"

namespace Z6200 {
namespace {

using U = CToneAdjustUtil;

TEST(ToneAdjustUtil, SubIdsOfTheSixteenControls) {
  const std::vector<int> assign(std::begin(U::sm_aiToneAdjustAssignSId), std::end(U::sm_aiToneAdjustAssignSId));
  EXPECT_EQ(assign, (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 26, 28, 30, 32, 34, 36, 38}));
  const std::pair<int, int> indexOfSubId[] = {{0, 0},  {2, 0},  {3, 1},   {22, 7}, {23, 7},
                                              {24, 8}, {25, 8}, {38, 15}, {39, 15}};
  for (auto [subId, index] : indexOfSubId) EXPECT_EQ(U::GetAssignIndexFromSubId(subId), index) << subId;
  const std::pair<int, int> valueOfAssign[] = {{0, 2}, {21, 23}, {24, 25}, {38, 39}};
  for (auto [subId, value] : valueOfAssign) EXPECT_EQ(U::GetValueSIdFromAssignSId(subId), value) << subId;
}

TEST(ToneAdjustUtil, AssignmentKindsOfBothProgramTypes) {
  // One digit per assignment value: 0 none, 1 absolute, 2 relative, 3 meta.
  const std::string pcm = "022222222222222222202222212221211112112211331111111111111122113311111111111111";
  const std::string tessel = "022222222222222222222020002000011101111111111111111111111111111111111";
  ASSERT_EQ(pcm.size(), 78u);
  ASSERT_EQ(tessel.size(), 69u);
  for (int v = 0; v < 78; ++v) {
    EXPECT_EQ(U::GetAssignTypeForPCM(v), pcm[v] - '0') << v;
    EXPECT_EQ(U::GetAssignType(v, 0), pcm[v] - '0') << v;
    EXPECT_EQ(U::GetAssignType(v, 2), pcm[v] - '0') << "drums " << v;
  }
  for (int v = 0; v < 69; ++v) {
    EXPECT_EQ(U::GetAssignTypeForTessel(v), tessel[v] - '0') << v;
    EXPECT_EQ(U::GetAssignType(v, kOscModeTessel), tessel[v] - '0') << v;
  }
  EXPECT_EQ(U::GetAssignTypeForPCM(78), 0);
  EXPECT_EQ(U::GetAssignTypeForTessel(69), 0);
  EXPECT_EQ(U::GetAssignTypeForPCM(-1), 0);
  const std::vector<std::string> texts = {U::GetAssignTypeStr(0), U::GetAssignTypeStr(1), U::GetAssignTypeStr(2),
                                          U::GetAssignTypeStr(3), U::GetAssignTypeStr(4)};
  EXPECT_EQ(texts, (std::vector<std::string>{"------", "Abs", "Rel", "Meta", "------"}));
}

TEST(ToneAdjustUtil, DisabledAndTwoStateAssignments) {
  struct Case {
    int value;
    int mode;
    bool disabled;
    bool twoState;
  };
  const Case cases[] = {
      {0, 0, true, false},   {19, 0, true, false},  {21, 0, false, false}, {31, 0, false, true},  {36, 0, false, true},
      {57, 0, false, false}, {65, 0, false, false}, {0, 3, true, false},   {19, 3, false, false}, {21, 3, true, false},
      {22, 3, false, false}, {23, 3, true, false},  {30, 3, true, false},  {34, 3, true, false},  {31, 3, false, true},
      {36, 3, false, false}, {57, 3, false, true},  {65, 3, false, true},  {68, 3, false, false}, {77, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::IsDisableParam(c.value, c.mode), c.disabled) << c.value << " mode " << c.mode;
    EXPECT_EQ(U::IsTwoStateAssign(c.value, c.mode), c.twoState) << c.value << " mode " << c.mode;
  }
}

TEST(ToneAdjustUtil, ValueWidgets) {
  const std::pair<int, int> pcm[] = {
      {0, 0},  {19, 0}, {1, 2},  {25, 1}, {29, 1}, {31, 1}, {32, 1}, {33, 2}, {34, 1}, {35, 2}, {36, 1},
      {37, 1}, {38, 2}, {39, 2}, {40, 3}, {41, 1}, {42, 3}, {43, 3}, {44, 1}, {45, 2}, {48, 1}, {49, 1},
      {50, 2}, {57, 2}, {58, 2}, {60, 3}, {61, 1}, {62, 3}, {63, 3}, {64, 1}, {68, 1}, {69, 1}, {77, 2},
  };
  for (auto [value, widget] : pcm) {
    EXPECT_EQ(U::GetValueWidgetTypeForPCM(value), widget) << value;
    EXPECT_EQ(U::GetValueWidgetType(0, value), widget) << value;
  }
  const std::pair<int, int> tessel[] = {
      {0, 0},  {21, 0}, {23, 0}, {25, 0}, {27, 0}, {30, 0}, {34, 0}, {1, 2},  {22, 2},
      {31, 1}, {32, 2}, {35, 1}, {36, 1}, {37, 2}, {39, 1}, {40, 1}, {51, 1}, {56, 1},
      {57, 1}, {59, 1}, {61, 1}, {62, 2}, {63, 1}, {65, 1}, {66, 1}, {67, 2}, {68, 3},
  };
  for (auto [value, widget] : tessel) {
    EXPECT_EQ(U::GetValueWidgetTypeForTessel(value), widget) << value;
    EXPECT_EQ(U::GetValueWidgetType(kOscModeTessel, value), widget) << value;
  }
}

TEST(ToneAdjustUtil, AbsoluteTargetsBothWays) {
  const std::vector<std::pair<int, int>> pcm = {
      {31, 0x0009}, {32, 0x0008}, {33, 0x000A}, {34, 0x000B}, {36, 0x0001}, {45, 0x0C01}, {46, 0x0C05}, {47, 0x0605},
      {52, 0x0811}, {53, 0x0911}, {54, 0x0812}, {55, 0x0912}, {48, 0x0400}, {50, 0x0C0B}, {56, 0x0616}, {49, 0x0500},
      {51, 0x0C0C}, {57, 0x0618}, {65, 0x1C01}, {66, 0x1C05}, {67, 0x1605}, {72, 0x1811}, {73, 0x1911}, {74, 0x1812},
      {75, 0x1912}, {68, 0x1400}, {70, 0x1C0B}, {76, 0x1616}, {69, 0x1500}, {71, 0x1C0C}, {77, 0x1618}};
  const std::vector<std::pair<int, int>> tessel = {
      {31, 0x2403}, {32, 0x2404}, {33, 0x2405}, {35, 0x2600}, {36, 0x2601}, {37, 0x2603}, {38, 0x2604}, {39, 0x2700},
      {40, 0x2701}, {41, 0x2702}, {42, 0x2703}, {43, 0x2800}, {44, 0x2801}, {45, 0x2802}, {46, 0x2902}, {47, 0x2A00},
      {48, 0x2A01}, {49, 0x2A02}, {50, 0x2A04}, {51, 0x2903}, {52, 0x2B00}, {53, 0x2B01}, {54, 0x2B02}, {55, 0x2B04},
      {56, 0x2C00}, {57, 0x2C01}, {58, 0x2C02}, {59, 0x2C03}, {60, 0x2C06}, {61, 0x3000}, {62, 0x3001}, {63, 0x3100},
      {64, 0x3101}, {65, 0x3A00}, {66, 0x3A02}, {67, 0x3A01}, {68, 0x3A05}};
  struct Set {
    int mode;
    const std::vector<std::pair<int, int>>& pairs;
    int count;
  };
  for (const Set& set : {Set{0, pcm, 78}, Set{kOscModeTessel, tessel, 69}}) {
    std::vector<std::pair<int, int>> found;
    for (int v = 0; v < set.count; ++v) {
      const int id = U::GetAbsoluteAssignTargetSysExPId(v, set.mode);
      if (id >= 0) found.emplace_back(v, id);
    }
    std::vector<std::pair<int, int>> expected = set.pairs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "mode " << set.mode;
    for (auto [value, id] : set.pairs) EXPECT_EQ(U::GetAbsoluteAssignFromProgEditSysExPId(id, set.mode), value);
    EXPECT_EQ(U::GetAbsoluteAssignFromProgEditSysExPId(0x7777, set.mode), 0);
  }
  // Absolute assignments without a program target.
  EXPECT_EQ(U::GetAbsoluteAssignTargetSysExPId(25, 0), -1);
  EXPECT_EQ(U::GetAbsoluteAssignTargetSysExPId(40, 0), -1);
  EXPECT_EQ(U::GetAbsoluteAssignTargetSysExPId(0, 0), -1);
}

TEST(ToneAdjustUtil, AssignmentIdsOfTheModes) {
  struct Case {
    eMode mode;
    int id;
    bool assign;
  };
  const Case cases[] = {
      {eModeMulti, 0x4318, true},     {eModeCombiPlay, 0x4318, true},  {eModeCombiPlay, 0x4418, false},
      {eModeProgPlay, 0x118, true},   {eModeProgPlay, 0x119, false},   {eModeProgPlay, 0x100, true},
      {eModeProgPlay, 0x126, true},   {eModeProgPlay, 0x127, false},   {eModeProgPlay, 0x200, false},
      {eModeCombiPlay, 0x3403, true}, {eModeCombiPlay, 0x33FF, false}, {eModeMulti, 0x52FF, false},
      {eModeMulti, 0x5215, true},     {eModeMulti, 0x5315, false},     {eModeCombiEdit, 0x3400, false},
      {eModeProgEdit, 0x100, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U::IsToneAdjustAssignParameter(c.mode, c.id), c.assign) << c.mode << " " << c.id;
}

TEST(ToneAdjustUtil, PagePositionsOfTheValues) {
  EXPECT_EQ(U::GetControlXPos(0), 239);
  EXPECT_EQ(U::GetControlXPos(7), 239);
  EXPECT_EQ(U::GetControlXPos(8), 591);
  EXPECT_EQ(U::GetControlYPos(0), 64);
  EXPECT_EQ(U::GetControlYPos(7), 190);
  EXPECT_EQ(U::GetControlYPos(9), 82);
}

}  // namespace
}  // namespace Z6200

// The Plexa utility: performance real-time assign targets and their lookups, dynamic MIDI ranges,
// which parameters an assign controls, and the real-time control assign names.

#include <gtest/gtest.h>

#include <string>

#include "PlexaFakes.h"
#include "ProcessState.h"
#include "sections/PlexaUtility.h"

namespace Z6200 {
namespace {

using test::CFakePlexaSynth;
using test::CFakeSoundSection;
using namespace PlexaUtility;

// Checks the lookups that depend on their arguments alone, then those that read assigns stored in
// a fake sound section. For the second group a test stores an assign's type and parameter,
// switches it on for a module, and asks whether a row is controlled or which value the assign
// stands for. Two ways of counting meet here: Used() takes 0 for the common block and 1 upwards
// for modules, while switch groups start at 0.
constexpr int kCommon = 0x0D00;
constexpr int kModuleB = 0x1400;

TEST(PlexaUtilityTest, PerfRTLookupsTakeTheFirstRow) {
  ASSERT_EQ(kPerfRTRowCount, 46);
  struct Case {
    int type, index;
    int min, max;
    const char* name;
  };
  const Case cases[] = {
      {1, 0, 0, 48, "Time Signature"},
      {2, 3, -36, 36, "Transpose Octave/5th"},
      {3, 5, 1, 127, "CA Vel. Sensivity"},
      {4, 14, 0, 100, "GE Phrase Length"},
      {5, 9, -36, 36, "Transpose Octave/5th Out Thru"},
      {6, 0, -8192, 8191, "Start Seed"},
      {6, 3, 0, 1, "Retrigger Each Time"},
      // Pairs no row holds.
      {0, 0, 0, 0, "-----"},
      {4, 15, 0, 0, "-----"},
      {7, 0, 0, 0, "-----"},
      {2, -1, 0, 0, "-----"},
  };
  for (const Case& c : cases) {
    // Both start at 99, a value no case expects, so a lookup that leaves them untouched fails.
    // Pairs without a row must still write 0 and 0 and the dashes.
    int min = 99, max = 99;
    GetPerfRTValueRange(c.type, c.index, min, max);
    std::string name;
    GetPerfRTAssignParameterName(c.type, c.index, name);
    EXPECT_EQ(min, c.min) << c.type << "/" << c.index;
    EXPECT_EQ(max, c.max) << c.type << "/" << c.index;
    EXPECT_EQ(name, c.name) << c.type << "/" << c.index;
  }
}

TEST(PlexaUtilityTest, AssignableAndSameSource) {
  EXPECT_TRUE(IsAssignableToPerfRTInCommon(0x01));
  EXPECT_FALSE(IsAssignableToPerfRTInCommon(0x02));
  EXPECT_FALSE(IsAssignableToPerfRTInCommon(-1));
  for (int p : {0x02, 0x18, 0x07, 0x08, 0x4D, 0x50, 0x51, 0x52, 0x6E})
    EXPECT_TRUE(IsAssignableToPerfRTInModule(p)) << p;
  for (int p : {0x00, 0x01, 0x4C, 0x53, 0x63}) EXPECT_FALSE(IsAssignableToPerfRTInModule(p)) << p;

  EXPECT_TRUE(IsSameSourceParam_PerfRTAssign(2, 1, 2));  // both drive the transpose
  EXPECT_FALSE(IsSameSourceParam_PerfRTAssign(3, 0, 1));
  EXPECT_TRUE(IsSameSourceParam_PerfRTAssign(0, 3, 9));    // type Off
  EXPECT_TRUE(IsSameSourceParam_PerfRTAssign(4, 40, 40));  // equal, row or not
  EXPECT_TRUE(IsSameSourceParam_PerfRTAssign(6, 1, 2));    // both freeze loop forms
  EXPECT_FALSE(IsSameSourceParam_PerfRTAssign(6, 1, 40));
}

TEST(PlexaUtilityTest, DynamicMIDIAndAssignRanges) {
  // Folds both limits into one number: a minimum other than 0 gives -1, which no expectation
  // accepts.
  const auto polarityMax = [](int source) {
    int min = 9, max = 9;
    GetDynMIDIPorarityRange(source, min, max);
    return min == 0 ? max : -1;
  };
  for (int s : {1, 2, 3, 7, 14, 17, 24, 52}) EXPECT_EQ(polarityMax(s), 3) << s;
  for (int s : {-1, 0, 4, 6, 15, 16, 25, 51, 53, 61}) EXPECT_EQ(polarityMax(s), 1) << s;

  const auto actionRange = [](int action) {
    int min = 9, max = 9;
    GetDynMIDIActionRange(action, min, max);
    return std::pair{min, max};
  };
  for (int a : {5, 10, 11, 18, 19, 20, 21}) EXPECT_EQ(actionRange(a), (std::pair{2, 2})) << a;
  for (int a : {4, 6, 7, 8, 22}) EXPECT_EQ(actionRange(a), (std::pair{0, 0})) << a;
  for (int a : {3, 9}) EXPECT_EQ(actionRange(a), (std::pair{0, 1})) << a;
  for (int a : {-1, 0, 1, 2, 12, 23}) EXPECT_EQ(actionRange(a), (std::pair{0, 2})) << a;

  struct Case {
    int modules, type, min, max;
  };
  // The module count moves one end of some ranges: with one module type 2 starts at 1 instead of
  // 0, and type 4 ends at 12 instead of 14. Types without a choice give 0 to 0.
  const Case cases[] = {{1, 2, 1, 3}, {4, 2, 0, 3}, {4, 3, 0, 11}, {1, 4, 0, 12}, {4, 4, 0, 14},
                        {1, 5, 0, 9}, {4, 6, 0, 3}, {4, 0, 0, 0},  {4, 1, 0, 0},  {4, 7, 0, 0}};
  for (const Case& c : cases) {
    int min = 9, max = 9;
    GetPerfRTAssignRange(c.modules, c.type, min, max);
    EXPECT_EQ(std::pair(min, max), std::pair(c.min, c.max)) << c.modules << "/" << c.type;
  }
}

class UsedByPerfRTTest : public ::testing::Test {
protected:
  void SetUp() override { test::ResetProcessState(); }
  // Writes type and parameter only. Switches set earlier stay on, so a test can retype an assign
  // and keep its modules.
  void Assign(int k, int type, int param) {
    m_s.Set(kCommon | (0x76 + k), type);
    m_s.Set(kCommon | (0x7E + k), param);
  }
  // The group is one less than the module number given to Used(): group 1 is module 2.
  void Switch(int k, int group, int on) { m_s.Set(kCommon | (0x86 + 8 * group + k), on); }
  bool Used(int module, int p, int modules = 4) { return UsedByPerfRT(&m_s, modules, kCommon, module, p); }

  CFakeSoundSection m_s;
};

TEST_F(UsedByPerfRTTest, AnAssignControlsOnlyTheModulesItIsSwitchedOnFor) {
  EXPECT_FALSE(Used(2, 0x18));
  Assign(5, 2, 2);  // Transpose Octave
  EXPECT_FALSE(Used(2, 0x18));
  Switch(5, 1, 1);  // module B
  EXPECT_TRUE(Used(2, 0x18));
  EXPECT_FALSE(Used(1, 0x18));
  // Transpose Octave controls 0x18 and not its neighbour, even in a module it is switched on for.
  EXPECT_FALSE(Used(2, 0x19));
  EXPECT_FALSE(Used(0, 0x18));
  // With one module only module 1 is looked at.
  Switch(5, 0, 1);
  EXPECT_TRUE(Used(1, 0x18, 1));
  EXPECT_FALSE(Used(2, 0x18, 1));
  // A module number beyond the four gives false.
  EXPECT_FALSE(Used(5, 0x18));
}

TEST_F(UsedByPerfRTTest, TimeSignatureAndStartSeed) {
  Assign(7, 1, 0);
  // The time signature is controlled whatever the switches.
  EXPECT_TRUE(Used(0, 0x01));
  // Row 0x01 is the time signature only in the common block; the same row number in a module is
  // not controlled.
  EXPECT_FALSE(Used(1, 0x01));
  // Retyping assign 7 also releases the time signature, which the last check of this test
  // confirms.
  Assign(7, 6, 0);
  Switch(7, 3, 1);
  for (int p = 0x4D; p <= 0x50; ++p) EXPECT_TRUE(Used(4, p)) << p;
  EXPECT_FALSE(Used(4, 0x4C));
  EXPECT_FALSE(Used(4, 0x51));
  EXPECT_FALSE(Used(4, -1));  // the row's "no parameter" is not a parameter
  EXPECT_FALSE(Used(0, 0x01));
}

TEST_F(UsedByPerfRTTest, SourceValueOfAnAssign) {
  int value = -1;
  Assign(2, 1, 0);
  m_s.Set(kCommon | 0x01, 17);
  // Succeeds with no switch set, since the time signature does not belong to a module. The module
  // argument counts from 0 here, unlike in Used().
  EXPECT_TRUE(GetPerfRTSourceParameterValue(&m_s, 2, 3, kCommon, kModuleB, value));
  EXPECT_EQ(value, 17);

  Assign(2, 6, 0);
  EXPECT_FALSE(GetPerfRTSourceParameterValue(&m_s, 2, 1, kCommon, kModuleB, value));
  Switch(2, 1, 1);
  // Stores 0x12, 0x34, 0x56 and 0x78 in the four seed rows. The first row is the highest byte, so
  // they join to 0x12345678.
  for (int i = 0; i < 4; ++i) m_s.Set(kModuleB | (0x4D + i), 0x12 + 0x22 * i);
  EXPECT_TRUE(GetPerfRTSourceParameterValue(&m_s, 2, 1, kCommon, kModuleB, value));
  EXPECT_EQ(unsigned(value), 0x12345678u);

  Assign(2, 5, 3);  // Key Zone Top
  m_s.Set(kModuleB | 0x07, 99);
  EXPECT_TRUE(GetPerfRTSourceParameterValue(&m_s, 2, 1, kCommon, kModuleB, value));
  EXPECT_EQ(value, 99);
  // Type 5 ends at parameter 9, so 12 has no row and the lookup fails although the switch is still
  // on.
  Assign(2, 5, 12);
  EXPECT_FALSE(GetPerfRTSourceParameterValue(&m_s, 2, 1, kCommon, kModuleB, value));
}

TEST(PlexaUtilityTest, RTCAssignNames) {
  EXPECT_EQ(GetNumberOfRTCAssignName(), 572u);
  std::string name;
  // There are 572 names, numbered 0 to 571, so 572 is the first invalid one.
  GetRTCAssignName(572, name);
  EXPECT_EQ(name, "Invalid");
  GetRTCAssignName(-1, name);
  EXPECT_EQ(name, "Invalid");

  CFakePlexaSynth synth;
  EXPECT_EQ(GetRTCAssignName(nullptr, 3), "");
  // A synth without a name converter gives an empty name, the same as no synth at all.
  EXPECT_EQ(GetRTCAssignName(&synth, 3), "");
  test::CNamesConverter names;
  synth.m_pRTCNames = &names;
  EXPECT_EQ(GetRTCAssignName(&synth, 3), "RTC3");
  // With a synth the number is limited to the valid range instead of being reported as invalid:
  // 572 becomes 571 and -4 becomes 0.
  EXPECT_EQ(GetRTCAssignName(&synth, 572), "RTC571");
  EXPECT_EQ(GetRTCAssignName(&synth, -4), "RTC0");
}

}  // namespace
}  // namespace Z6200

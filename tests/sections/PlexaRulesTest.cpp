// The Plexa parameter rules: what each edit announces (common, module, master and module GE
// blocks) and how descriptions are ranged, greyed and hidden for one module (program play) and four
// (combination play, multi).

#include <gtest/gtest.h>

#include <vector>

#include "PlexaFakes.h"
#include "ProcessState.h"
#include "sections/PlexaGE.h"
#include "sections/PlexaRules.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::CPlexaOwner;
using Ids = std::vector<long>;

// Runs the rule functions against a recording host and a fake owner. Announcement tests make one
// parameter change and compare the posted ids, order included. Description tests store values in
// the owner, pass a fresh description through a rule and read back its range, flags and converter.
// An id is a block base with the row in its low byte, so one table of rows can be tried under
// several blocks. Stored values last until the end of a test, which means later cases see what
// earlier ones set.
constexpr std::uint32_t kDisabled = 3;
// A separate bit from the two in kDisabled, so one description can carry both states. Tests that
// compare flags for equality therefore also fail on an extra bit.
constexpr std::uint32_t kHidden = 4;
const ePCMSET kSet1 = ePCMSET(1);

// The module parameters an assign can control, as every assign edit announces them per module.
const Ids kAssignable = {0x02, 0x18, 0x19, 0x1A, 0x23, 0x39, 0x3A, 0x3C, 0x3B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30,
                         0x1F, 0x1C, 0x1B, 0x31, 0x35, 0x20, 0x32, 0x36, 0x33, 0x37, 0x34, 0x38, 0x3D, 0x3E,
                         0x1D, 0x1E, 0x08, 0x07, 0x43, 0x44, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52};

class PlexaRulesTest : public ::testing::Test {
protected:
  // The process state is shared between tests, and the queue is emptied so that the first
  // Announced() holds only what the test itself caused.
  void SetUp() override {
    test::ResetProcessState();
    m_host.m_dispatch.Clear();
  }

  // Returns the ids posted for m_owner since the last call, in posting order, then empties the
  // whole queue. The event check does not stop the test, so an event of the wrong kind still
  // appears in the returned list.
  Ids Announced() {
    Ids ids;
    for (const auto& [event, param] : m_host.m_dispatch.PostedFor(&m_owner)) {
      EXPECT_EQ(event, kSectionEventPropsChanged);
      ids.push_back(param);
    }
    m_host.m_dispatch.Clear();
    return ids;
  }

  // OR works as addition here because the block bases have a zero low byte: 0x0D00 with row 0x30
  // gives 0x0D30.
  static Ids In(int block, const Ids& ps) {
    Ids ids;
    for (long p : ps) ids.push_back(block | p);
    return ids;
  }

  // Flags start at zero, so whatever is read back was set by the rule. The default range of 0 to
  // 127 shows whether a rule replaced the limits or left them alone.
  static PARAMDESC Desc(int id, int min = 0, int max = 127) {
    PARAMDESC d{};
    d.id = id;
    d.minValue = min;
    d.maxValue = max;
    return d;
  }

  // Must be declared before m_owner, whose initialiser takes its address; members are built in
  // this order and destroyed in reverse.
  CFakeSectionHost m_host;
  CPlexaOwner m_owner{&m_host};
};

// ---- announcements ----

TEST_F(PlexaRulesTest, CommonChangesAnnounceTheirDependants) {
  struct Case {
    int p;
    Ids expected;
  };
  // Rows come in runs of eight and the position in the run carries over: 0x28 is position 2 of
  // 0x26 and announces 0x30 and 0x20, position 2 of 0x2E and 0x1E. 0x66 and 0x6E announce each
  // other because each limits the other's range. An empty list means that nothing may be posted.
  const Case cases[] = {
      {0x26 + 2, {0x2E + 2, 0x1E + 2}},
      {0x2E + 7, {0x5E + 7}},
      {0x66 + 1, {0x6E + 1}},
      {0x6E + 1, {0x66 + 1}},
      {0xA6 + 4, {0xBE + 4}},
      {0x00, {}},
      {0x36, {}},
      {0xBE, {}},
  };
  for (const Case& c : cases) {
    // Four module blocks are passed although no case expects an id from them: these rows have no
    // dependants in the modules.
    OnParamChanged_PlexaCommon(&m_owner, 0x0D00 | c.p, {0x1000, 0x1400, 0x1800, 0x1C00});
    EXPECT_EQ(Announced(), In(0x0D00, c.expected)) << std::hex << c.p;
  }
}

TEST_F(PlexaRulesTest, AssignEditsAnnounceSwitchesAndAssignableModuleParameters) {
  const std::vector<int> modules = {0x0F00, 0x1300, 0x1700, 0x1B00};
  Ids tail = {0x01};
  Ids moduleTail;
  // Builds all 40 assignable rows for the first module, then for the second and so on, 160 ids in
  // all. Every assign edit below must end with this run.
  for (int m : modules) {
    const Ids ids = In(m, kAssignable);
    moduleTail.insert(moduleTail.end(), ids.begin(), ids.end());
  }

  // Type of assign 3.
  Ids expected = {0x7E + 3, 0xAE + 3, 0xB6 + 3, 0xBE + 3};
  // For each assign come its switches for the four modules, then its type. Assign 0 gives 0x86,
  // 0x8E, 0x96, 0x9E and 0x76. Assign 3 gives its switches only, because its own type is the row
  // being edited.
  for (int i = 0; i < 8; ++i) {
    for (int g = 0; g < 4; ++g) expected.push_back(0x86 + 8 * g + i);
    if (i != 3) expected.push_back(0x76 + i);
  }
  expected = In(0x0C00, expected);
  // Added after In() because it is already a full id.
  expected.push_back(0x0C01);
  expected.insert(expected.end(), moduleTail.begin(), moduleTail.end());
  OnParamChanged_PlexaCommon(&m_owner, 0x0C76 + 3, modules);
  EXPECT_EQ(Announced(), expected);

  // Parameter of assign 3: its values, every switch, the time signature, the module parameters.
  expected = {0xAE + 3, 0xB6 + 3, 0xBE + 3};
  // The same switch rows as for a type edit, but without the types of the other assigns.
  for (int i = 0; i < 8; ++i) {
    for (int g = 0; g < 4; ++g) expected.push_back(0x86 + 8 * g + i);
  }
  expected = In(0x0C00, expected);
  expected.push_back(0x0C01);
  expected.insert(expected.end(), moduleTail.begin(), moduleTail.end());
  OnParamChanged_PlexaCommon(&m_owner, 0x0C7E + 3, modules);
  EXPECT_EQ(Announced(), expected);

  // A module switch: the rest of its group of eight, then the module parameters.
  expected = In(0x0C00, {0x96, 0x97, 0x98, 0x99, 0x9B, 0x9C, 0x9D});
  expected.insert(expected.end(), moduleTail.begin(), moduleTail.end());
  // 0x9A is 0x86 + 8 * 2 + 4, the switch of assign 4 in group 2. That group runs from 0x96 to
  // 0x9D, which leaves seven other switches to announce.
  OnParamChanged_PlexaCommon(&m_owner, 0x0C9A, modules);
  EXPECT_EQ(Announced(), expected);

  // Program play: one module block.
  OnParamChanged_PlexaCommon(&m_owner, 0x1186, {0x1400});
  const Ids announced = Announced();
  // Seven other switches plus 40 module rows. This has to stop the test on failure, since the next
  // check steps seven elements into the list.
  ASSERT_EQ(announced.size(), 7u + kAssignable.size());
  EXPECT_EQ(Ids(announced.begin() + 7, announced.end()), In(0x1400, kAssignable));
}

TEST_F(PlexaRulesTest, ModuleChangesAnnounceTheirDependants) {
  struct Case {
    int p;
    Ids expected;
  };
  // The order within each list matters as well: 0x39 announces 0x3A, 0x3B, 0x3C, while the
  // assignable list has 0x3C before 0x3B. Dependence may run one way, as from 0x04 to 0x05, or
  // both ways, as between 0x07 and 0x08.
  const Case cases[] = {
      {0x04, {0x05}},       {0x07, {0x08}},
      {0x08, {0x07}},       {0x19, {0x1A}},
      {0x1C, {0x1B}},       {0x2C, {0x2D, 0x2E, 0x2F, 0x30}},
      {0x2F, {0x2E, 0x30}}, {0x39, {0x3A, 0x3B, 0x3C}},
      {0x3D, {0x3E}},       {0x51, {0x52}},
      {0x02, {}},           {0x05, {}},
  };
  for (const Case& c : cases) {
    OnParamChanged_PlexaModule(&m_owner, 0x1800 | c.p, {0x1900, 0x1A00});
    EXPECT_EQ(Announced(), In(0x1800, c.expected)) << std::hex << c.p;
  }

  // Selecting a GE announces all 160 rows of each GE block of the module.
  OnParamChanged_PlexaModule(&m_owner, 0x1800, {0x1900, 0x1A00});
  const Ids all = Announced();
  // 160 rows are 0x00 to 0x9F, five runs of 32. Stopping here on a wrong size protects the indexed
  // reads below, which check that the first block is finished before the second begins.
  ASSERT_EQ(all.size(), 320u);
  EXPECT_EQ(all.front(), 0x1900);
  EXPECT_EQ(all[159], 0x199F);
  EXPECT_EQ(all[160], 0x1A00);
  EXPECT_EQ(all.back(), 0x1A9F);
  OnParamChanged_PlexaModule(&m_owner, 0x1400, {0x1500});
  EXPECT_EQ(Announced().size(), 160u);
}

TEST_F(PlexaRulesTest, GEChangesAnnounceTheirRows) {
  struct Case {
    int p;
    Ids own;     // in the changed block
    Ids module;  // in the module GE block, for a master GE change
  };
  // The row number within a run of 32 is kept: 0x69 is position 9 of 0x60 and reaches 0x09, 0x29,
  // 0x49 and 0x89. 0xA0 lies just past the five runs and announces nothing.
  const Case cases[] = {
      {0x20 + 5, {0x05}, {}}, {0x40 + 31, {0x1F}, {}}, {0x60 + 9, {0x09, 0x29, 0x49, 0x89}, {0x09, 0x29, 0x49, 0x89}},
      {0x09, {}, {}},         {0x80 + 9, {}, {}},      {0xA0, {}, {}},
  };
  for (const Case& c : cases) {
    OnParamChanged_PlexaModule_ModuleGEfor4Module(&m_owner, 0x1600 | c.p);
    EXPECT_EQ(Announced(), In(0x1600, c.own)) << std::hex << c.p;
    // For a master change the rows of the master block come first, then those of the module GE
    // block. Only the slider run at 0x60 reaches the second block, because a module slider of -1
    // takes its greying from the master's slider.
    OnParamChanged_PlexaModule_MasterGEfor4Module(&m_owner, 0x1500 | c.p, 0x1600);
    Ids expected = In(0x1500, c.own);
    const Ids module = In(0x1600, c.module);
    expected.insert(expected.end(), module.begin(), module.end());
    EXPECT_EQ(Announced(), expected) << std::hex << c.p;
  }
}

TEST_F(PlexaRulesTest, AnOwnerWithoutDispatcherAnnouncesNothing) {
  CPlexaOwner unbound(nullptr);
  // Selecting a GE would announce 160 rows with a dispatcher, so an empty queue here shows that
  // the missing host is what stops it.
  OnParamChanged_PlexaModule(&unbound, 0x1400, {0x1500});
  EXPECT_TRUE(m_host.m_dispatch.Posted().empty());
}

// ---- common descriptions ----

TEST_F(PlexaRulesTest, CommonRTCAssignsHideUnlessTheMasterIsTheTarget) {
  test::CNamesConverter names;
  for (int modules : {1, 4}) {
    for (int target : {0, 2}) {
      m_owner.Set(0x0D05, target);
      PARAMDESC d = Desc(0x0D06 + 15);
      PrepareParamDesc_PlexaCommon(&m_owner, &d, modules, &names);
      EXPECT_EQ(d.minValue, 0);
      EXPECT_EQ(d.maxValue, 571);
      EXPECT_EQ(d.converter, &names);
      // Of the four combinations only four modules with target 2 hides the row. With one module
      // the target is ignored, and range and converter are filled in even when the row is hidden.
      EXPECT_EQ(d.flags, modules >= 2 && target != 0 ? kHidden : 0u) << modules << "/" << target;
    }
  }
}

TEST_F(PlexaRulesTest, CommonRangesFollowOtherParameters) {
  m_owner.Set(0x0D26 + 1, 8);   // continuous source
  m_owner.Set(0x0D26 + 2, 30);  // switch source
  m_owner.Set(0x0D2E + 3, 0);   // action Off
  m_owner.Set(0x0D2E + 4, 5);   // Continuous only
  // This pair is stored crossed, 90 in 0x6E and 20 in 0x66, to show that each range is taken from
  // the partner's value: 0x66 + 5 becomes 90 to 127 and 0x6E + 5 becomes 0 to 20.
  m_owner.Set(0x0D6E + 5, 90);
  m_owner.Set(0x0D66 + 5, 20);
  m_owner.Set(0x0D76 + 6, 0);   // assign 6 Off
  m_owner.Set(0x0D76 + 7, 2);   // assign 7 Mix
  m_owner.Set(0x0D7E + 7, 1);   // Transpose
  m_owner.Set(0x0DA6 + 7, 12);  // slider works as a switch
  struct Case {
    int p;
    int modules;
    int min, max;
    std::uint32_t flags;
  };
  // Sources 8 and 30 give row 0x1E different maxima, 3 and 1. An action that is Off greys row 0x5E
  // but keeps 0 to 2, while action 5 pins it to 2. Row 0xBE + 7 is greyed by the slider setting
  // yet keeps the range of its assign, and row 0x00 passes through unchanged.
  const Case cases[] = {
      {0x1E + 1, 4, 0, 3, 0},    {0x1E + 2, 4, 0, 1, 0},    {0x5E + 3, 4, 0, 2, kDisabled},    {0x5E + 4, 4, 2, 2, 0},
      {0x66 + 5, 4, 90, 127, 0}, {0x6E + 5, 4, 0, 20, 0},   {0x7E + 6, 4, 0, 0, kDisabled},    {0x7E + 7, 4, 0, 3, 0},
      {0x7E + 7, 1, 1, 3, 0},  // one module: "Mix" offers parameters 1 to 3
      {0xAE + 7, 4, -36, 36, 0}, {0xB6 + 7, 4, -36, 36, 0}, {0xBE + 7, 4, -36, 36, kDisabled}, {0xBE + 6, 4, 0, 0, 0},
      {0x00, 4, 0, 127, 0},
  };
  for (const Case& c : cases) {
    PARAMDESC d = Desc(0x0D00 | c.p);
    PrepareParamDesc_PlexaCommon(&m_owner, &d, c.modules, nullptr);
    EXPECT_EQ(d.minValue, c.min) << std::hex << c.p;
    EXPECT_EQ(d.maxValue, c.max) << std::hex << c.p;
    EXPECT_EQ(d.flags, c.flags) << std::hex << c.p;
  }
}

TEST_F(PlexaRulesTest, OneAssignPerModuleParameter) {
  // Builds a new description on every call, so the result depends only on the values stored at
  // that moment.
  const auto flagsOf = [&](int p) {
    PARAMDESC d = Desc(0x0C00 | p);
    PrepareParamDesc_PlexaCommon(&m_owner, &d, 4, nullptr);
    return d.flags;
  };
  // Assigns 1 and 4 drive the transpose (Transpose, Transpose Octave); assign 2 Force Range.
  m_owner.Set(0x0C76 + 1, 2);
  m_owner.Set(0x0C7E + 1, 1);
  m_owner.Set(0x0C76 + 4, 2);
  m_owner.Set(0x0C7E + 4, 2);
  m_owner.Set(0x0C76 + 2, 3);
  m_owner.Set(0x0C7E + 2, 0);
  m_owner.Set(0x0C86 + 8 * 2 + 1, 1);  // assign 1 on for module C
  // Assign 1 already drives the transpose of module C, so assign 4 may not be switched on there.
  // It stays free for module B, assign 1 keeps its own switch so that it can be turned off, and
  // assign 2 drives something else.
  EXPECT_EQ(flagsOf(0x86 + 8 * 2 + 4), kDisabled);
  EXPECT_EQ(flagsOf(0x86 + 8 * 1 + 4), 0u);
  EXPECT_EQ(flagsOf(0x86 + 8 * 2 + 1), 0u);
  EXPECT_EQ(flagsOf(0x86 + 8 * 2 + 2), 0u);
  // And the other way round.
  m_owner.Set(0x0C86 + 8 * 2 + 1, 0);
  // The lock belongs to whichever assign is switched on, not to the lower number: now assign 1 is
  // the greyed one.
  m_owner.Set(0x0C86 + 8 * 2 + 4, 1);
  EXPECT_EQ(flagsOf(0x86 + 8 * 2 + 1), kDisabled);
  EXPECT_EQ(flagsOf(0x86 + 8 * 2 + 4), 0u);

  // "PE" with parameter 0 (the time signature) greys its own switches and the time signature.
  EXPECT_EQ(flagsOf(0x01), 0u);
  m_owner.Set(0x0C76 + 6, 1);
  m_owner.Set(0x0C7E + 6, 0);
  // The time signature lies in the common block and belongs to no module, so all four switches of
  // assign 6 are greyed: 0x8C, 0x94, 0x9C and 0xA4.
  for (int g = 0; g < 4; ++g) EXPECT_EQ(flagsOf(0x86 + 8 * g + 6), kDisabled) << g;
  EXPECT_EQ(flagsOf(0x01), kDisabled);
}

// ---- module descriptions ----

TEST_F(PlexaRulesTest, ModuleRowsGreyedByTheirMasters) {
  struct Case {
    int p;
    std::vector<std::pair<int, int>> masters;  // {parameter, value}
    bool disabled;
  };
  // Pairs of cases sit on either side of a limit: 0x05 is greyed at 16 but not at 15, 0x1A at 4
  // but not at 3, 0x1B at 2 but not at 1. Rows 0x2E and 0x30 are opposites: with 0x2C on, 0x2F at
  // 1 greys the first and at 0 the second.
  const Case cases[] = {
      {0x05, {{0x04, 16}}, true},
      {0x05, {{0x04, 15}}, false},
      {0x1A, {{0x19, 3}}, false},
      {0x1A, {{0x19, 4}}, true},
      {0x1B, {{0x1C, 1}}, false},
      {0x1B, {{0x1C, 2}}, true},
      {0x2D, {{0x2C, 0}}, true},
      {0x2F, {{0x2C, 2}}, false},
      {0x2E, {{0x2C, 1}, {0x2F, 1}}, true},
      {0x2E, {{0x2C, 1}, {0x2F, 0}}, false},
      {0x30, {{0x2C, 1}, {0x2F, 0}}, true},
      {0x30, {{0x2C, 1}, {0x2F, 1}}, false},
      {0x3A, {{0x39, 0}}, true},
      {0x3C, {{0x39, 1}}, false},
      {0x3E, {{0x3D, 0}}, true},
      {0x52, {{0x51, 0}}, true},
      {0x52, {{0x51, 5}}, false},
  };
  for (const Case& c : cases) {
    // Masters stay stored for the following cases, so a new case has to set every master its row
    // relies on.
    for (const auto& [p, v] : c.masters) m_owner.Set(0x1400 | p, v);
    PARAMDESC d = Desc(0x1400 | c.p);
    PrepareParamDesc_PlexaModule(&m_owner, &d, 0x1100, 0, 1, nullptr);
    EXPECT_EQ(d.flags, c.disabled ? kDisabled : 0u) << std::hex << c.p;
  }

  m_owner.Set(0x1407, 90);
  m_owner.Set(0x1408, 30);
  PARAMDESC top = Desc(0x1407), bottom = Desc(0x1408), ge = Desc(0x1400);
  PrepareParamDesc_PlexaModule(&m_owner, &top, 0x1100, 0, 1, nullptr);
  PrepareParamDesc_PlexaModule(&m_owner, &bottom, 0x1100, 0, 1, nullptr);
  PrepareParamDesc_PlexaModule(&m_owner, &ge, 0x1100, 0, 1, nullptr);
  // The top may not go below the stored bottom of 30 and the bottom may not go above the stored
  // top of 90. The GE row gets its own range in place of 0 to 127.
  EXPECT_EQ(std::pair(top.minValue, top.maxValue), std::pair(30, 127));
  EXPECT_EQ(std::pair(bottom.minValue, bottom.maxValue), std::pair(0, 90));
  EXPECT_EQ(std::pair(ge.minValue, ge.maxValue), std::pair(0, 3199));
}

TEST_F(PlexaRulesTest, ModuleAssignsAndAssignedParameters) {
  // Module C of a combination; the common target is module B.
  m_owner.Set(0x0D05, 2);
  const auto flagsOf = [&](int module, int p, int modules = 4) {
    // Module numbers start at 0 here, so module 2 is block 0x1800. The common target counts from 1
    // because 0 stands for the master, which makes target 2 module number 1.
    PARAMDESC d = Desc((0x1000 + 0x400 * module) | p);
    PrepareParamDesc_PlexaModule(&m_owner, &d, 0x0D00, module, modules, nullptr);
    return d.flags;
  };
  EXPECT_EQ(flagsOf(2, 0x53), kHidden);
  EXPECT_EQ(flagsOf(1, 0x62), 0u);
  EXPECT_EQ(flagsOf(0, 0x53, 1), 0u);

  // Assign 0 drives the start seed of module C; assign 5 the key zone top of modules B and C.
  m_owner.Set(0x0D76, 6);
  m_owner.Set(0x0D7E, 0);
  m_owner.Set(0x0D86 + 8 * 2, 1);
  m_owner.Set(0x0D76 + 5, 5);
  m_owner.Set(0x0D7E + 5, 3);
  m_owner.Set(0x0D86 + 8 * 1 + 5, 1);
  m_owner.Set(0x0D86 + 8 * 2 + 5, 1);
  // One assign greys four rows, since the start seed is spread over 0x4D to 0x50. Module B has no
  // switch on for that assign and stays free.
  for (int p = 0x4D; p <= 0x50; ++p) {
    EXPECT_EQ(flagsOf(2, p), kDisabled) << p;
    EXPECT_EQ(flagsOf(1, p), 0u) << p;
  }
  // Only the greying bits are compared, so other flags on these rows do not matter. Module D is
  // not switched on for assign 5, and 0x08 is a different parameter from the one assigned.
  EXPECT_EQ(flagsOf(1, 0x07) & kDisabled, kDisabled);
  EXPECT_EQ(flagsOf(2, 0x07) & kDisabled, kDisabled);
  EXPECT_EQ(flagsOf(3, 0x07) & kDisabled, 0u);
  EXPECT_EQ(flagsOf(2, 0x08) & kDisabled, 0u);
}

// ---- GE descriptions ----

TEST_F(PlexaRulesTest, GERowsOfMissingParametersAreHidden) {
  // Preset GE 0 has parameters 0 to 2; GE 8's parameter 20 has an empty name.
  const int ge = 0;
  for (int row : {0x00, 0x20, 0x40, 0x60, 0x80}) {
    // The starting range of -1 to 31 differs from the GE's 1 to 16, which shows which rows had
    // their limits replaced. Position 1 exists in GE 0 and position 3 does not.
    PARAMDESC there = Desc(0x1500 | (row + 1), -1, 31);
    PARAMDESC missing = Desc(0x1500 | (row + 3), -1, 31);
    PrepareParamDesc_PlexaModule_GEfor1Module(kSet1, &m_owner, &there, ge);
    PrepareParamDesc_PlexaModule_GEfor1Module(kSet1, &m_owner, &missing, ge);
    EXPECT_EQ(there.flags, 0u) << row;
    EXPECT_EQ(missing.flags, kHidden) << row;
    // Value rows take the GE's range; slider and polarity keep theirs.
    EXPECT_EQ(std::pair(there.minValue, there.maxValue), row <= 0x40 ? std::pair(1, 16) : std::pair(-1, 31)) << row;
  }
  PARAMDESC emptyName = Desc(0x1514);
  PrepareParamDesc_PlexaModule_GEfor1Module(kSet1, &m_owner, &emptyName, 8);
  EXPECT_EQ(emptyName.flags, kHidden);
  // 0xA0 is the first row past the five runs, so it names no GE parameter and must come back
  // without flags.
  PARAMDESC beyond = Desc(0x15A0);
  PrepareParamDesc_PlexaModule_GEfor1Module(kSet1, &m_owner, &beyond, 8);
  EXPECT_EQ(beyond.flags, 0u);
}

TEST_F(PlexaRulesTest, GERowsGreyedBySliders) {
  // GE 4 has parameters 0 to 30; parameter j = 2. Master GE block 0x1100, module GE block 0x1200.
  const int ge = 4;
  // Left unscoped so that it prints as a number in the failure messages.
  enum Kind { Master, Module, Program };
  struct Case {
    Kind kind;
    int slider;
    int masterSlider;
    std::uint32_t value, value12, polarity;
  };
  // Sliders 8, 9 and 23 grey the value row alone, while 7 and 24 leave it open, so the cases touch
  // both ends of 8 to 23. A slider of -1 greys all three rows in a master block and none in
  // program play. In a module block it defers to the master: greyed when the master has slider 3,
  // open when the master has -1 too.
  const Case cases[] = {
      {Master, -1, 0, kDisabled, kDisabled, kDisabled},
      {Master, 9, 0, kDisabled, 0, 0},
      {Master, 24, 0, 0, 0, 0},
      {Module, -1, 3, kDisabled, kDisabled, kDisabled},
      {Module, -1, -1, 0, 0, 0},
      {Module, 23, -1, kDisabled, 0, 0},
      {Module, 7, 3, 0, 0, 0},
      {Program, -1, 0, 0, 0, 0},
      {Program, 8, 0, kDisabled, 0, 0},
  };
  for (const Case& c : cases) {
    const int block = c.kind == Master ? 0x1100 : c.kind == Module ? 0x1200 : 0x1500;
    m_owner.Set(block | 0x62, c.slider);
    // For a master case this is the same id as the line above, so it has to repeat c.slider;
    // writing masterSlider would overwrite the value under test.
    m_owner.Set(0x1100 | 0x62, c.kind == Master ? c.slider : c.masterSlider);
    const auto flagsOf = [&](int row) {
      PARAMDESC d = Desc(block | (row + 2));
      switch (c.kind) {
        case Master: PrepareParamDesc_PlexaModule_MasterGEfor4Module(kSet1, &m_owner, &d, ge); break;
        case Module: PrepareParamDesc_PlexaModule_ModuleGEfor4Module(kSet1, &m_owner, &d, ge, 0x1100); break;
        case Program: PrepareParamDesc_PlexaModule_GEfor1Module(kSet1, &m_owner, &d, ge); break;
      }
      return d.flags;
    };
    EXPECT_EQ(flagsOf(0x00), c.value) << c.kind << "/" << c.slider;
    EXPECT_EQ(flagsOf(0x20), c.value12) << c.kind << "/" << c.slider;
    EXPECT_EQ(flagsOf(0x40), c.value12) << c.kind << "/" << c.slider;
    EXPECT_EQ(flagsOf(0x80), c.polarity) << c.kind << "/" << c.slider;
    // The slider row stays open in every case, so a slider can still be chosen or removed.
    EXPECT_EQ(flagsOf(0x60), 0u) << c.kind << "/" << c.slider;
  }
}

}  // namespace
}  // namespace Z6200

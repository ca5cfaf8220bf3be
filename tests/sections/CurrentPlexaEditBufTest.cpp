// The Plexa edit buffer: ids by mode and module, reads and writes through the mode's play section,
// and the repairs after a change (dynamic MIDI switches, polarity and mode, assign value 3, scenes,
// GE value rows) with the read-back of the current sound handed to the main thread.

#include <gtest/gtest.h>

#include <vector>

#include "PlexaFakes.h"
#include "ProcessState.h"
#include "sections/CurrentPlexaEditBuf.h"

namespace Z6200 {
namespace {

using test::CFakePlexaSynth;
using test::CFakeSoundSection;
using test::SPut;

constexpr unsigned kRepair = CCurrentPlexaEditBuf::kRepairFlags;

TEST(CurrentPlexaEditBufTest, IdsByModeAndModule) {
  enum Block { Common, CommonScene, Module, MasterGE, ModuleGE, ModuleScene };
  struct Case {
    eMode mode;
    Block block;
    int module;
    int expected;  // -1: the lookup fails
  };
  const Case cases[] = {
      {eModeCombiPlay, Common, 0, 0x0D05},
      {eModeProgPlay, Common, 0, 0x1105},
      {eModeMulti, Common, 0, 0x0C05},
      {eModeCombiPlay, CommonScene, 0, 0x0F05},
      {eModeProgPlay, CommonScene, 0, 0x1305},
      {eModeMulti, CommonScene, 0, 0x0E05},
      {eModeCombiPlay, Module, 3, 0x1C05},
      {eModeProgPlay, Module, 0, 0x1405},
      {eModeMulti, Module, 2, 0x1705},
      {eModeCombiPlay, MasterGE, 1, 0x1505},
      {eModeProgPlay, MasterGE, 0, 0x1505},
      {eModeMulti, MasterGE, 3, 0x1C05},
      {eModeCombiPlay, ModuleGE, 0, 0x1205},
      {eModeMulti, ModuleGE, 1, 0x1505},
      {eModeCombiPlay, ModuleScene, 2, 0x1B05},
      {eModeMulti, ModuleScene, 0, 0x1205},
      // The program has one module and no module GE or module scene block.
      {eModeProgPlay, Module, 1, -1},
      {eModeProgPlay, ModuleGE, 0, -1},
      {eModeProgPlay, ModuleScene, 0, -1},
      {eModeCombiPlay, Module, 4, -1},
      {eModeMulti, MasterGE, -1, -1},
      {eModeCombiEdit, Common, 0, -1},
      {eModeProgEdit, Module, 0, -1},
      {eMode(6), CommonScene, 0, -1},
  };
  for (const Case& c : cases) {
    CCurrentPlexaEditBuf buf(nullptr, c.mode);
    int id = -1;
    bool found = false;
    switch (c.block) {
      case Common: found = buf.GetCommonPIDSID(5, id); break;
      case CommonScene: found = buf.GetCommonScenePIDSID(5, id); break;
      case Module: found = buf.GetModulePIDSID(c.module, 5, id); break;
      case MasterGE: found = buf.GetModuleGEAllPIDSID(c.module, 5, id); break;
      case ModuleGE: found = buf.GetModuleGEModPIDSID(c.module, 5, id); break;
      case ModuleScene: found = buf.GetModuleScenePIDSID(c.module, 5, id); break;
    }
    EXPECT_EQ(found ? id : -1, c.expected) << int(c.mode) << "/" << int(c.block) << "/" << c.module;
  }
  EXPECT_EQ(CCurrentPlexaEditBuf(nullptr, eModeMulti).ModuleCount(), 4);
  EXPECT_EQ(CCurrentPlexaEditBuf(nullptr, eModeProgPlay).ModuleCount(), 1);
  EXPECT_EQ(CCurrentPlexaEditBuf(nullptr, eModeProgEdit).ModuleCount(), 0);
}

TEST(CurrentPlexaEditBufTest, WithoutSynthOrSectionNothingHappens) {
  CCurrentPlexaEditBuf none(nullptr, eModeCombiPlay);
  EXPECT_EQ(none.GetCommonValue(2), 0);
  none.SetCommonValue(2, 3);
  none.PostProcess_ChangeValue(eModeCombiPlay, 0x0D76, 1);
  EXPECT_FALSE(none.ReceiveCurrentPlexa());

  CFakePlexaSynth synth;  // no play sections
  CCurrentPlexaEditBuf noSection(&synth, eModeMulti);
  EXPECT_EQ(noSection.EditBuffer(), nullptr);
  noSection.SetModuleValue(0, 0, 7);
  EXPECT_EQ(noSection.GetModuleValue(0, 0), 0);
}

class PlexaEditBufFixture : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_synth.m_sections = {{eModeCombiPlay, &m_combi}, {eModeProgPlay, &m_prog}, {eModeMulti, &m_multi}};
  }
  // Runs the repairs of one change as the remote synthesizer does for a received change.
  std::vector<SPut> Received(CFakeSoundSection& s, eMode mode, int id, int value) {
    s.Set(id, value);
    s.ClearPuts();
    CCurrentPlexaEditBuf(&m_synth, mode).PostProcess_ChangeValue(mode, id, value);
    return s.Puts();
  }

  CFakePlexaSynth m_synth;
  CFakeSoundSection m_combi, m_prog, m_multi;
};

TEST_F(PlexaEditBufFixture, EditsGoThroughThePlaySection) {
  m_prog.Set(0x1402, 1);
  CCurrentPlexaEditBuf prog(&m_synth, eModeProgPlay);
  EXPECT_EQ(prog.GetModuleValue(0, 2), 1);
  EXPECT_EQ(prog.GetModuleValue(1, 2), 0);
  prog.SetModuleValue(0, 0x18, -5);
  EXPECT_EQ(m_prog.Puts(), (std::vector<SPut>{{0x1418, -5, 0x80FF, eChgSourceEditor}}));
  prog.SetValue(0x1100, 3, 0x1);
  EXPECT_EQ(m_prog.GetParamI(0x1100), 3);
  EXPECT_TRUE(prog.ReceiveCurrentPlexa());
  EXPECT_EQ(m_synth.m_received, 1);

  // An edit of the module's GE reads the sound back, through the main thread.
  prog.SetModuleValue(0, 0x00, 12);
  EXPECT_EQ(m_synth.m_posted, 1);
  EXPECT_EQ(m_synth.m_received, 1);
  // Another mode's change is not this object's.
  prog.PostProcess_ChangeValue(eModeCombiPlay, 0x1400, 1);
  EXPECT_EQ(m_synth.m_posted, 1);
}

TEST_F(PlexaEditBufFixture, ReceivedAssignChangesReadTheSoundBackOnTheMainThread) {
  for (int id : {0x0D76, 0x0D7E, 0x0D86, 0x0DA5, 0x1000, 0x1C00}) Received(m_combi, eModeCombiPlay, id, 1);
  EXPECT_EQ(m_synth.m_posted, 6);
  EXPECT_EQ(m_synth.m_received, 0);
  for (int id : {0x0D75, 0x0DA6, 0x1001, 0x0F00, 0x1300}) Received(m_combi, eModeCombiPlay, id, 1);
  EXPECT_EQ(m_synth.m_posted, 6);
}

TEST_F(PlexaEditBufFixture, DynamicMIDISwitchesExcludeTheFifth) {
  // Switch group 2 of entry 3 on: the fifth switch of entry 3 goes off.
  EXPECT_EQ(Received(m_multi, eModeMulti, 0x0C00 | (0x46 + 3), 1),
            (std::vector<SPut>{{0x0C00 | (0x56 + 3), 0, kRepair, eChgSourceEditor}}));
  EXPECT_TRUE(Received(m_multi, eModeMulti, 0x0C00 | (0x46 + 3), 0).empty());
  // The fifth switch on: the other four go off, in order.
  std::vector<SPut> expected;
  for (int g : {0x36, 0x3E, 0x46, 0x4E}) expected.push_back({0x0C00 | (g + 7), 0, kRepair, eChgSourceEditor});
  EXPECT_EQ(Received(m_multi, eModeMulti, 0x0C00 | (0x56 + 7), 1), expected);
}

TEST_F(PlexaEditBufFixture, SourceAndActionRepairPolarityAndMode) {
  struct Case {
    int id;      // common parameter number
    int value;   // new source or action
    int target;  // the repaired parameter
    int before;
    int after;  // -1: untouched
  };
  const Case cases[] = {
      {0x26, 4, 0x1E, 2, 0},                            // a switch source moves "+/-" to "+"
      {0x27, 4, 0x1F, 3, 1},                            // and "-/+" to "-"
      {0x28, 4, 0x20, 1, -1},                           // "-" fits
      {0x29, 52, 0x21, 3, -1},                          // a continuous source keeps it
      {0x2E, 5, 0x5E, 0, 2},                            // only "Continuous"
      {0x2F, 22, 0x5F, 2, 0},                           // only "Momentary"
      {0x30, 3, 0x60, 2, 1},   {0x31, 3, 0x61, 1, -1},  // unchanged: not written
  };
  for (const Case& c : cases) {
    m_prog.Set(0x1100 | c.target, c.before);
    const auto puts = Received(m_prog, eModeProgPlay, 0x1100 | c.id, c.value);
    const std::vector<SPut> expected =
        c.after < 0 ? std::vector<SPut>{} : std::vector<SPut>{{0x1100 | c.target, c.after, kRepair, eChgSourceEditor}};
    EXPECT_EQ(puts, expected) << std::hex << c.id;
  }
}

TEST_F(PlexaEditBufFixture, AssignValueThreeStaysBetweenValuesOneAndTwo) {
  m_combi.Set(0x0DAE + 2, 10);
  m_combi.Set(0x0DB6 + 2, 50);
  m_combi.Set(0x0DBE + 2, 40);
  // Value 2 brought below value 3 pulls it down.
  EXPECT_EQ(Received(m_combi, eModeCombiPlay, 0x0DB6 + 2, 30),
            (std::vector<SPut>{{0x0DBE + 2, 30, kRepair, eChgSourceEditor}}));
  // Values 1 and 2 swapped: still between them.
  EXPECT_EQ(Received(m_combi, eModeCombiPlay, 0x0DAE + 2, -100), (std::vector<SPut>{}));
  EXPECT_EQ(Received(m_combi, eModeCombiPlay, 0x0DBE + 2, 31),
            (std::vector<SPut>{{0x0DBE + 2, 30, kRepair, eChgSourceEditor}}));
  EXPECT_EQ(Received(m_combi, eModeCombiPlay, 0x0DBE + 2, -101),
            (std::vector<SPut>{{0x0DBE + 2, -100, kRepair, eChgSourceEditor}}));
}

TEST_F(PlexaEditBufFixture, ScenesFollowTheCommonSceneWhereLinked) {
  // Modules A and C link their scene; B and D do not.
  for (int m = 0; m < 4; ++m) {
    const int base = 0x0F00 + 0x400 * m;
    m_multi.Set(base | 0x6C, m % 2 == 0 ? 1 : 0);
    m_multi.Set(base | (0x64 + 5), 20 + m);
  }
  EXPECT_EQ(Received(m_multi, eModeMulti, 0x0C02, 5),
            (std::vector<SPut>{{0x0F63, 20, kRepair, eChgSourceEditor}, {0x1763, 22, kRepair, eChgSourceEditor}}));
  EXPECT_TRUE(Received(m_multi, eModeMulti, 0x0C02, 8).empty());

  // A module's scene edit is written into its map for the common scene in use.
  m_multi.Set(0x0C02, 5);
  EXPECT_EQ(Received(m_multi, eModeMulti, 0x1363, 3),
            (std::vector<SPut>{{0x1300 | (0x64 + 5), 3, kRepair, eChgSourceEditor}}));
  m_multi.Set(0x0C02, 9);
  EXPECT_TRUE(Received(m_multi, eModeMulti, 0x1363, 3).empty());

  // One module: no scene links.
  m_prog.Set(0x1400 | 0x6C, 1);
  EXPECT_TRUE(Received(m_prog, eModeProgPlay, 0x1102, 1).empty());
  EXPECT_TRUE(Received(m_prog, eModeProgPlay, 0x1463, 1).empty());
}

TEST_F(PlexaEditBufFixture, GEValueRowsStayBetweenTheirBounds) {
  struct Case {
    eMode mode;
    CFakeSoundSection* s;
    int block;
  };
  const Case blocks[] = {{eModeCombiPlay, &m_combi, 0x1D00},  // master GE of D
                         {eModeCombiPlay, &m_combi, 0x1200},  // module GE of A
                         {eModeMulti, &m_multi, 0x1500},      // module GE of B
                         {eModeProgPlay, &m_prog, 0x1500}};
  for (const Case& c : blocks) {
    c.s->Set(c.block | 0x07, 500);
    c.s->Set(c.block | 0x27, 100);
    c.s->Set(c.block | 0x47, 300);
    EXPECT_EQ(Received(*c.s, c.mode, c.block | 0x47, 300),
              (std::vector<SPut>{{c.block | 0x07, 300, kRepair, eChgSourceEditor}}))
        << std::hex << c.block;
    EXPECT_EQ(Received(*c.s, c.mode, c.block | 0x07, 50),
              (std::vector<SPut>{{c.block | 0x07, 100, kRepair, eChgSourceEditor}}))
        << std::hex << c.block;
    EXPECT_TRUE(Received(*c.s, c.mode, c.block | 0x67, 3).empty());
  }
  // Program play has no module GE block: 0x1600 is not a Plexa block there.
  m_prog.Set(0x1627, 5);
  EXPECT_TRUE(Received(m_prog, eModeProgPlay, 0x1607, 50).empty());
}

}  // namespace
}  // namespace Z6200

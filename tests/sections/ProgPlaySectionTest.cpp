// The program play section: id routing, chain targets on the wire, the drum-track bus read back,
// wide effect types and chains, effect-type changes, the Plexa seed word, solo switches, the
// audio inputs, the drum kit's effect switches and the change rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "FakeSectionHost.h"
#include "FakeSoundSection.h"
#include "ProcessState.h"
#include "model/ExBank.h"
#include "model/UserPatternName.h"
#include "model/tables/InitImages.h"
#include "sections/ProgEditSection.h"
#include "sections/ProgPlaySection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::CFakeSoundSection;
using test::SParamChange;

// One block of this size holds the current program, the selection bytes and the drum kits, each
// reached by its offset. At over 23 million bytes it belongs in a heap vector, not on the stack.
constexpr unsigned kImageSize = 23477197;
// This id stands for the whole 32-bit word, whose bytes have rows of their own from 0x144D, the
// most significant, to 0x1450, the least.
constexpr int kSeed = std::int32_t(0xFFFF0002u);

using test::CStorageHost;

// A real play section is bound to a plain memory image, with a fake as its edit section. The image
// is declared before the section that points into it, so it is destroyed after it.
class ProgPlaySectionTest : public ::testing::Test {
protected:
  // The initial program must be in the image before the section is bound and reinitialised. Both
  // logs are cleared last, so each test sees only the events and messages it causes itself.
  void SetUp() override {
    test::ResetProcessState();
    std::memcpy(Program(), INITCHUNK_PROG, sizeof INITCHUNK_PROG);
    m_play.Init(&m_host, nullptr, &m_edit, m_image.data());
    m_play.OnReinitialized(nullptr);
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
  }
  std::uint8_t* Program() { return m_image.data() + CProgPlaySectionImpl::kCurrentProgramOffset; }
  // Only the low three bits of byte 3256 are replaced. The write bypasses the section, so no rule
  // runs and no event is posted; the mode must lie in 0 to 7, as it is not masked.
  void SetOscMode(int mode) { Program()[3256] = std::uint8_t((Program()[3256] & ~7) | mode); }
  PARAMDESC Desc(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_play.GetParamDesc(id, &desc)) << std::hex << id;
    return desc;
  }
  // Bits above the lowest three are dropped, so the exact comparisons in the tests are not
  // disturbed by other flags. A result of 7 means all three are set.
  std::uint32_t Flags(int id) { return Desc(id).flags & 0x7; }
  // Only events posted for the play section itself are returned, in the order the dispatcher lists
  // them. Many tests compare that order, and events for a child section have to be looked up
  // separately.
  std::vector<long> Events(long kind) {
    std::vector<long> ids;
    for (const auto& [id, param] : m_host.m_dispatch.PostedFor(&m_play)) {
      if (id == kind) ids.push_back(param);
    }
    return ids;
  }
  // With kPutForce alone the value is stored without a message or a change event. The seed test
  // depends on this: it forces the word to 0 after clearing the logs and still expects only the
  // traffic of the next put.
  void Force(int id, int value) { m_play.PutParamIEx(id, value, kPutForce, eChgSourceEditor); }

  std::vector<std::uint8_t> m_image = std::vector<std::uint8_t>(kImageSize);
  CStorageHost m_host;
  CFakeSoundSection m_edit;
  CProgPlaySectionImpl m_play;
};

TEST_F(ProgPlaySectionTest, IdsRouteToTheChildren) {
  struct SCase {
    int id;
    ISection* expected;
  };
  // The effect type rows, such as 0x1C00 and 0x2200, stay with the play section, while the
  // effects' own parameters go to the child sections. The seed word also belongs to the play
  // section, although its id is far outside the other ranges.
  const SCase cases[] = {
      {0x2200, &m_play},          {0x2305, m_play.GetMFX1()}, {0x2405, m_play.GetMFX2()},    {0x1D01, m_play.GetIFX1()},
      {0x2101, m_play.GetIFX5()}, {0x2601, m_play.GetTFX()},  {0x105, &m_play.ToneAdjust()}, {0x1C00, &m_play},
      {kSeed, &m_play},
  };
  for (const SCase& c : cases) {
    ISection* found = nullptr;
    EXPECT_TRUE(m_play.FindSectionByPID(c.id, &found));
    EXPECT_EQ(found, c.expected) << std::hex << c.id;
  }
}

TEST_F(ProgPlaySectionTest, ChainTargetsAreRelativeOnTheWire) {
  struct SCase {
    int id, received, stored;
  };
  // Each row has its own base: the stored target is the received number plus 2, 3 or 4. A received
  // 1 on 0x1C2D becomes 4, and sending the stored 4 must give 1 again.
  for (const SCase c : {SCase{0x1C2C, 0, 2}, SCase{0x1C2D, 1, 4}, SCase{0x1C2E, 1, 5}}) {
    m_play.OnRcvMIDIParam(c.id, c.received, eChgSourceRemote);
    EXPECT_EQ(m_play.GetParamI(c.id), c.stored) << std::hex << c.id;
    m_host.m_midi.ClearSent();
    m_play.PutParamIEx(c.id, c.stored, kPutAll | kPutForce, eChgSourceEditor);
    EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{2, c.id, c.received}})) << std::hex << c.id;
  }
}

TEST_F(ProgPlaySectionTest, DrumTrackBusReadsBackByTheProgramsMode) {
  const unsigned selection = CProgPlaySectionImpl::kSelectionOffset;
  // These two bytes name the selected program, bank 1 number 5, which is 133 as a single number.
  // For that program the mode must come from the one being edited, not from a stored copy.
  m_image[selection] = 1;
  m_image[selection + 1] = 5;
  // Bank 3 number 7 is supplied by the host with mode 2 in byte 3256. Bank 4 number 1 is left out,
  // to cover a program that can't be fetched.
  std::vector<std::uint8_t> drums(4208);
  drums[3256] = 2;
  m_host.m_programs[{3, 7}] = drums;
  Force(0x1A0B, 0);
  struct SCase {
    int program;  // bank * 128 + number
    int currentMode;
    int expected;
  };
  // The row was forced to 0 but reads 0 only when the chosen program is in mode 2; otherwise it
  // reads 1. Program 391 gives 0 from the host's copy despite current mode 0, and the unavailable
  // 513 gives 1 despite current mode 2.
  const SCase cases[] = {{1 * 128 + 5, 0, 1}, {1 * 128 + 5, 2, 0}, {3 * 128 + 7, 0, 0}, {4 * 128 + 1, 2, 1}};
  for (const SCase& c : cases) {
    SetOscMode(c.currentMode);
    Force(0x1A00, c.program);
    EXPECT_EQ(m_play.GetParamI(0x1A0B), c.expected) << c.program << " mode " << c.currentMode;
    EXPECT_EQ(Flags(0x1A10), c.expected != 0 ? kParamFlagsLocked : 0u);
  }
}

TEST_F(ProgPlaySectionTest, WideEffectTakesTheNextSlot) {
  m_play.PutParamI(0x1C01, 154);  // IFX2 wide
  // Types from 154 up are wide here. IFX2 then covers slot 3, so that slot's type row, its on/off
  // row and its routing rows are taken away from the user.
  EXPECT_EQ(Flags(0x1C02), kParamFlagReadOnly | kParamFlagHidden);
  EXPECT_EQ(Flags(0x1C07), kParamFlagReadOnly | kParamFlagHidden);
  for (int id : {0x1C0C, 0x1C11, 0x1C16, 0x1C1B, 0x1C25, 0x1C20, 0x1C2A, 0x1C2E}) {
    EXPECT_EQ(Flags(id), 7u) << std::hex << id;
  }
  // Slot 1 may not turn wide while slot 2 is, as it would cover it, and slot 5 has no slot after
  // it to cover. Both stop at 153, the last ordinary type.
  EXPECT_EQ(Desc(0x1C00).maxValue, 153);
  EXPECT_EQ(Desc(0x1C04).maxValue, 153);
  const std::vector<long> expected = {0x1C02, 0x1C07, 0x1C2E, 0x1C2A, 0x1C0C, 0x1C11, 0x1C16, 0x1C1B, 0x1C20, 0x1C25};
  EXPECT_EQ(Events(kSectionEventPropsChanged), expected);
  // The type change loads IFX2's 64-byte block, at offset 100 of the program, from the initial
  // data of type 154. The blocks stand in type order, so this one begins at 64 * 154 = 9856.
  EXPECT_EQ(std::memcmp(Program() + 100, VINITCHUNK_FX + 64 * 154, 64), 0);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{2, 0x1C01, 154}})) << "the block is not sent";
  // The reinitialisation goes to the effect's own section, which Events would not show. The cast
  // is needed to compare the address of the handler base, which can differ from that of the
  // section pointer.
  const auto posted = m_host.m_dispatch.Posted();
  EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [this](const test::SPostedEvent& e) {
    return e.handler == dynamic_cast<IAsyncDispatchHandler*>(m_play.GetIFX2()) && e.id == kSectionEventReinitialized;
  }));

  // A received on/off of the covered slot is still applied.
  m_play.OnRcvMIDIParam(0x1C07, 1, eChgSourceRemote);
  EXPECT_EQ(m_play.GetParamI(0x1C07), 1);

  // Master effects: only MFX1 may be wide.
  Force(0x2200, 160);
  EXPECT_EQ(Flags(0x2201), kParamFlagReadOnly | kParamFlagHidden);
  EXPECT_EQ(Flags(0x2205), 7u);
  EXPECT_EQ(Flags(0x2207), kParamFlagsLocked);
  EXPECT_EQ(Desc(0x2500).maxValue, 153);
}

TEST_F(ProgPlaySectionTest, ChainDisablesRoutingOnlyBeforeAnOrdinarySlot) {
  Force(0x1C28, 1);
  // Target 3 is the third slot. With an ordinary type 10 in IFX2 the active chain locks the five
  // routing rows of slot 1; with type 154, IFX2 covers slot 3 and the rows are not locked.
  Force(0x1C2C, 3);
  for (const auto& [ifx2Type, locked] : {std::pair{10, true}, std::pair{154, false}}) {
    Force(0x1C01, ifx2Type);
    for (int id : {0x1C0A, 0x1C0F, 0x1C14, 0x1C19, 0x1C23}) {
      EXPECT_EQ(Flags(id) == kParamFlagsLocked, locked) << ifx2Type << " " << std::hex << id;
    }
  }
  Force(0x1C28, 0);
  EXPECT_EQ(Flags(0x1C0A), 0u);
}

TEST_F(ProgPlaySectionTest, SeedWordAndItsBytes) {
  const int before = m_play.GetParamI(kSeed);
  Force(0x144E, 0x33);
  EXPECT_EQ(m_play.GetParamI(kSeed), before) << "only the most significant byte re-joins";
  // Writing the most significant byte joins all four rows into the word, so the 0x33 stored
  // silently above only now appears, giving 0x1233 in the upper half.
  m_play.PutParamI(0x144D, 0x12);
  EXPECT_EQ(std::uint32_t(m_play.GetParamI(kSeed)) >> 16, 0x1233u);

  m_host.m_midi.ClearSent();
  m_host.m_dispatch.Clear();
  Force(kSeed, 0);
  m_play.PutParamIEx(kSeed, std::int32_t(0xA1B2C3D4u), kPutAll | kPutForce, eChgSourceEditor);
  EXPECT_EQ(m_play.GetParamI(0x1450), 0xD4);
  EXPECT_EQ(m_play.GetParamI(0x144F), 0xC3);
  EXPECT_EQ(m_play.GetParamI(0x144E), 0xB2);
  EXPECT_EQ(m_play.GetParamI(0x144D), 0xA1);
  // The word is split from its lowest byte upwards. Byte 0x144D, the one that re-joins the word,
  // comes last, when the other three already hold their new values. One event is posted, for the
  // word and not for the bytes.
  const std::vector<SParamChange> sent = {{2, 0x1450, 0xD4}, {2, 0x144F, 0xC3}, {2, 0x144E, 0xB2}, {2, 0x144D, 0xA1}};
  EXPECT_EQ(m_host.m_midi.ParamChanges(), sent) << "the word itself is never sent";
  EXPECT_EQ(Events(kSectionEventParamChanged), (std::vector<long>{kSeed}));
}

TEST_F(ProgPlaySectionTest, SwitchModeResetsItsStateSilently) {
  Force(0x9, 1);
  m_play.PutParamI(0xB, 1);
  // Putting 0xB clears and locks 0x9 as a side effect. The reset is not sent, and listeners learn
  // of it only through the property change posted for 0x9.
  EXPECT_EQ(m_play.GetParamI(0x9), 0);
  EXPECT_EQ(Flags(0x9), kParamFlagsLocked);
  for (const SParamChange& p : m_host.m_midi.ParamChanges()) EXPECT_NE(p.id, 0x9);
  EXPECT_EQ(Events(kSectionEventPropsChanged), (std::vector<long>{0x9}));
}

TEST_F(ProgPlaySectionTest, SoloSwitchesLiveInTheSection) {
  // The program is copied by value before the puts. Comparing all 4208 bytes afterwards shows that
  // solo states are kept outside the program and can't be saved with it.
  const std::vector<std::uint8_t> before(Program(), Program() + 4208);
  for (int id : {0x19, 0x1A, 0x1A15, 0x208, 0x708}) m_play.PutParamIEx(id, 1, kPutForce | kPutNotify, eChgSourceEditor);
  for (int id : {0x19, 0x1A15, 0x208, 0x708}) EXPECT_EQ(m_play.GetParamI(id), 1) << std::hex << id;
  EXPECT_EQ(std::vector<std::uint8_t>(Program(), Program() + 4208), before);
  m_play.InitSolo();
  for (int id : {0x19, 0x1A15, 0x208, 0x708}) EXPECT_EQ(m_play.GetParamI(id), 0) << std::hex << id;
}

TEST_F(ProgPlaySectionTest, AudioInputsFollowTheSwitchAndTheBoard) {
  for (const auto& [inputsOff, fireWire] : {std::pair{0, true}, std::pair{0, false}, std::pair{1, true}}) {
    Force(0x14, inputsOff);
    m_host.m_midi.m_fireWire = fireWire;
    for (int ch = 0x200; ch <= 0x700; ch += 0x100) {
      // The switch at 0x14 locks every channel. Channels 0x600 and 0x700 also need the FireWire
      // board, so with inputs on and no board only these two are locked.
      const bool locked = inputsOff != 0 || (ch >= 0x600 && !fireWire);
      EXPECT_EQ(Flags(ch + 1) == kParamFlagsLocked, locked) << inputsOff << fireWire << std::hex << ch;
    }
  }
}

TEST_F(ProgPlaySectionTest, DrumKitEffectSwitchesFollowTheKitsKeys) {
  SetOscMode(2);
  m_edit.Set(0, 2);
  Force(0x5, 1);
  // Kits with low numbers are read straight from the image, at a fixed size apart. Key records are
  // 100 bytes long and the routing byte of key 0 is at 117, so key 60 has its byte at 6117.
  std::uint8_t* kit3 = m_image.data() + CProgPlaySectionImpl::kDrumKitOffset + 3 * CProgPlaySectionImpl::kDrumKitSize;
  kit3[117 + 100 * 60] = 0x12;  // key 60 routes to effect 2
  // This kit comes from the host instead and is asked for as kit 145, entry 1 there. Using key
  // 127, whose byte is at 12817, shows that the search runs to the last key.
  std::vector<std::uint8_t> preset(12824);
  preset[117 + 100 * 127] = 0x05;
  m_host.m_kits[1] = preset;
  struct SCase {
    int kit;
    int effect;
    bool enabled;
  };
  // A switch is open only if some key of the kit routes to that effect. The routing byte 0x12
  // counts as effect 2, so its upper half plays no part, and kit 150, which the host does not
  // have, enables nothing.
  const SCase cases[] = {{3, 2, true}, {3, 3, false}, {145, 5, true}, {145, 2, false}, {150, 1, false}};
  for (const SCase& c : cases) {
    m_edit.Set(0x302, c.kit);
    EXPECT_EQ(Flags(std::int32_t(0xFFFF0002u + unsigned(c.effect))) == 0, c.enabled) << c.kit << " " << c.effect;
  }
  // Kit 3 still routes a key to effect 2, yet with 0x5 off its switch is locked, so both
  // conditions have to hold.
  Force(0x5, 0);
  m_edit.Set(0x302, 3);
  EXPECT_EQ(Flags(std::int32_t(0xFFFF0004u)), kParamFlagsLocked);
}

TEST_F(ProgPlaySectionTest, RulesPostWhatDependsOnAChange) {
  struct SCase {
    int id;
    std::vector<long> expected;
  };
  const SCase cases[] = {
      {0x1902, {0x1903, 0x1905, 0x1906, 0x1907, 0x1908}},
      {0x1906, {0x1905}},
      {0x1706, {0x1704, 0x1705, 0x1707}},
      {0x1C2B, {0x1C0D, 0x1C12, 0x1C26, 0x1C17, 0x1C1C}},
      {0x1A0B, {0x1A0C, 0x1A0E, 0x1A0F, 0x1A10, 0x1A11, 0x1A12, 0x1A13, 0x1A14}},
  };
  for (const SCase& c : cases) {
    m_host.m_dispatch.Clear();
    // The rule is called directly without storing a value, so the lists depend on the id and on
    // the program as loaded. They are compared in order: a rule that posts the same rows in
    // another order fails.
    m_play.OnParamChanged(c.id, eChgSourceEditor);
    EXPECT_EQ(Events(kSectionEventPropsChanged), c.expected) << std::hex << c.id;
  }
  // The negative numbers are ids of the form 0xFFFF0003 to 0xFFFF0007 read as signed values, the
  // five effect switches: 0xFFFF0003 is -65533.
  const SCase more[] = {
      {0x5, {0x3, 0x4, -65533, -65532, -65531, -65530, -65529}},
      {0x1701, {0x1702}},
      {0x1806, {0x1804, 0x1805, 0x1807}},
      {0x1900, {0x1901}},
      {0x1907, {0x1908}},
      {0x1A00, {0x1A0B, 0x1A0C, 0x1A0E, 0x1A0F, 0x1A10, 0x1A11, 0x1A12, 0x1A13, 0x1A14}},
      {0x1B01, {0x1B02, 0x1B03}},
      {0x1B08, {0x1B09, 0x1B0A}},
      {0x1C29, {0x1C0B, 0x1C10, 0x1C24, 0x1C15, 0x1C1A}},
      {0x1C2E, {0x1C0C, 0x1C11, 0x1C25, 0x1C16, 0x1C1B}},
      {0x1C04, {0x1C05, 0x1C0A, 0x1C0F, 0x1C14, 0x1C19, 0x1C1E, 0x1C23, 0x1C28}},
      {0x1C00, {0x1C01, 0x1C06, 0x1C2D, 0x1C29, 0x1C0B, 0x1C10, 0x1C15, 0x1C1A, 0x1C1F, 0x1C24}},
  };
  for (const SCase& c : more) {
    m_host.m_dispatch.Clear();
    m_play.OnParamChanged(c.id, eChgSourceEditor);
    EXPECT_EQ(Events(kSectionEventPropsChanged), c.expected) << std::hex << c.id;
  }
  m_host.m_dispatch.Clear();
  m_play.OnParamChanged(0x14, eChgSourceEditor);
  const auto inputs = Events(kSectionEventPropsChanged);
  // The size must be asserted before the next line, which takes the first three elements and would
  // read past the end of a shorter list.
  ASSERT_EQ(inputs.size(), 54u);
  EXPECT_EQ(std::vector<long>(inputs.begin(), inputs.begin() + 3), (std::vector<long>{0x207, 0x208, 0x201}));
}

TEST_F(ProgPlaySectionTest, ConditionsBetweenRows) {
  struct SCase {
    int control, value, row;
    std::uint32_t flags;
  };
  // The rows 0x1B06 and 0x1B07 exclude each other: 0x1B05 locks the first at 1 and the second at
  // 0. The rows 0x1B09 and 0x1B0A do the same under 0x1B08.
  const SCase cases[] = {
      {0xC, 1, 0xA, kParamFlagsLocked},       {0xC, 0, 0xA, 0},
      {0x1701, 0, 0x1702, kParamFlagsLocked}, {0x1701, 1, 0x1702, 0},
      {0x1706, 0, 0x1705, kParamFlagsLocked}, {0x1706, 1, 0x1707, 0},
      {0x1902, 0, 0x1903, kParamFlagsLocked}, {0x1902, 1, 0x1903, 0},
      {0x1B01, 1, 0x1B02, kParamFlagsLocked}, {0x1B01, 0, 0x1B02, 0},
      {0x1B05, 1, 0x1B06, kParamFlagsLocked}, {0x1B05, 0, 0x1B07, kParamFlagsLocked},
      {0x1B08, 1, 0x1B09, kParamFlagsLocked}, {0x1B08, 0, 0x1B0A, kParamFlagsLocked},
  };
  for (const SCase& c : cases) {
    Force(c.control, c.value);
    EXPECT_EQ(Flags(c.row), c.flags) << std::hex << c.control << "=" << std::dec << c.value << " row " << std::hex
                                     << c.row;
  }
  // Oscillator-mode rows.
  for (int mode : {0, 1, 2}) {
    SetOscMode(mode);
    EXPECT_EQ(Flags(0x16) == 0, mode == 1) << mode;
    EXPECT_EQ(Flags(0x5) == 0, mode == 2) << mode;
  }
  SetOscMode(2);
  Force(0x5, 1);
  EXPECT_EQ(Flags(0x3), kParamFlagsLocked);
  // The controller amount of oscillator 2 needs a Double program on both sides.
  Force(0x1B01, 0);
  // The row opens only when the play section's mode is 1 and the edit section also reports 1 in
  // its parameter 0. Changing the latter alone is enough to lock it again.
  SetOscMode(1);
  m_edit.Set(0, 1);
  EXPECT_EQ(Flags(0x1B03), 0u);
  m_edit.Set(0, 0);
  EXPECT_EQ(Flags(0x1B03), kParamFlagsLocked);
  // Drum-track patterns: the preset names, or the user names once the link made them.
  Force(0x1900, 0);
  EXPECT_EQ(Desc(0x1901).maxValue, 671);
  EXPECT_EQ(Desc(0x1901).ptype, 6);
  Force(0x1900, 1);
  const IStringConverter* plain = Desc(0x1901).converter;
  // The holder's global pointer is aimed at this local array of 1000 names, which raises the
  // maximum to 999 and brings in another converter.
  CUserPatternName names[1000]{};
  CUserPatternNameHolder::theInstance = names;
  EXPECT_EQ(Desc(0x1901).maxValue, 999);
  EXPECT_NE(Desc(0x1901).converter, plain);
  // The pointer must be cleared before the array goes out of scope, or later tests would follow it
  // into dead memory. The checks above are of the kind that lets the test go on, so this line is
  // reached even if they fail.
  CUserPatternNameHolder::theInstance = nullptr;
  // Zone edges bound each other.
  Force(0x1902, 1);
  Force(0x1906, 90);
  Force(0x1905, 20);
  EXPECT_EQ(Desc(0x1905).maxValue, 90);
  EXPECT_EQ(Desc(0x1906).minValue, 20);
}

// The edit and play sections wired as the remote synthesizer wires them.
TEST_F(ProgPlaySectionTest, EditSectionReachesThePlaySection) {
  CExBankList banks;
  CProgEditSectionImpl edit;
  CProgPlaySectionImpl play;
  // Each section needs the other's address, so both objects exist before either is bound, and
  // reinitialisation waits until both are. The fixture's own m_play shares this image, which is
  // why the events below are filtered by the local play section.
  play.Init(&m_host, nullptr, &edit, m_image.data());
  edit.Init(&m_host, nullptr, &play, m_image.data(), &banks);
  play.OnReinitialized(nullptr);
  edit.OnReinitialized(nullptr);
  m_host.m_dispatch.Clear();

  edit.Osc().PutParamI(0x0, 1);
  std::vector<long> onPlay;
  for (const auto& [id, param] : m_host.m_dispatch.PostedFor(&play)) {
    if (id == kSectionEventPropsChanged) onPlay.push_back(param);
  }
  EXPECT_EQ(onPlay, (std::vector<long>{0x1A0B, 0x1B03, 0x5}));

  // A slider assigned to an oscillator row follows its edits, and writes it back.
  play.ToneAdjust().PutParamI(0x118, 45);
  // Assignment 45 ties the slider to oscillator row 0xC01. The link runs both ways: the edit of 33
  // arrives in the slider's value row, and the slider's 12 is written to the oscillator.
  edit.Osc().PutParamI(0xC01, 33);
  EXPECT_EQ(play.ToneAdjust().GetParamI(0x119), 33);
  play.ToneAdjust().PutParamI(0x119, 12);
  EXPECT_EQ(edit.Osc().GetParamI(0xC01), 12);
}

}  // namespace
}  // namespace Z6200

// The timbres of a combination and the tracks of a song: the control-change filter, the limit of
// four Tessel parts and the owner's Tessel selector, the bus select read back, the sends and the
// drum-kit IFX patches, the EQ a program change brings along, the bank rows of EX2, and the rows a
// running song locks.

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "PlayFixture.h"
#include "model/tables/InitImages.h"
#include "sections/RTCTables.h"

namespace Z6200 {
namespace {

using T = CTimbreStdSectionImpl;

template <class TSection>
class TimbreSectionTest : public test::PlayFixtureT<TSection> {
protected:
  auto& Timbre(int n) { return this->m_section.Timbre(n); }
  void SetField(int n, int field, int value, unsigned flags = kPutNotify | kPutForce) {
    Timbre(n).PutParamIEx(this->TimbreId(n, field), value, flags, eChgSourceEditor);
  }
  std::uint32_t FieldFlags(int n, int field) { return this->Flags(this->TimbreId(n, field)); }
  // The controllers the filter names: sliders, switches and the fixed ones.
  std::set<unsigned> Named(int n) {
    std::set<unsigned> named = {1, 2, 16, 64, 65};
    for (int k = 0; k < 8; ++k) {
      if (const int cc = Timbre(n).GetKnobControlChange(k); cc >= 0) named.insert(unsigned(cc));
    }
    for (int k = 0; k < 2; ++k) {
      if (const int cc = Timbre(n).GetSwitchControlChange(k); cc >= 0) named.insert(unsigned(cc));
    }
    return named;
  }
};

using Sections = ::testing::Types<CCombiPlaySectionImpl, CMultiSectionImpl>;
TYPED_TEST_SUITE(TimbreSectionTest, Sections);

TYPED_TEST(TimbreSectionTest, ControlChangeFilter) {
  // Every flag on but "other CC": only the named controllers pass.
  for (int f = T::kFirstFilter; f < T::kOtherCC; ++f) this->SetField(2, f, 1, kPutForce);
  this->SetField(2, T::kOtherCC, 0);
  const std::set<unsigned> named = this->Named(2);
  for (unsigned cc = 0; cc < 128; ++cc) {
    EXPECT_EQ(this->Timbre(2).IsEnableControlChange(cc), cc <= 95 && named.count(cc) == 1) << cc;
  }
  // Only "other CC" on: everything the filter does not name passes, up to 95.
  for (int f = T::kFirstFilter; f < T::kOtherCC; ++f) this->SetField(2, f, 0, kPutForce);
  this->SetField(2, T::kOtherCC, 1);
  for (unsigned cc = 0; cc < 128; ++cc) {
    EXPECT_EQ(this->Timbre(2).IsEnableControlChange(cc), cc <= 95 && named.count(cc) == 0) << cc;
  }
}

TYPED_TEST(TimbreSectionTest, FootAssignmentsNameTheirControllersInTheirTexts) {
  this->m_global.m_texts[std::int32_t(0x8000010Bu)] = "Foot Switch \r\r(CC#82)";
  this->m_global.m_texts[std::int32_t(0x8000010Cu)] = "Master Volume";
  for (int f = T::kFirstFilter; f <= T::kOtherCC; ++f) this->SetField(1, f, 0, kPutForce);
  this->SetField(1, 37, 1);
  EXPECT_TRUE(this->Timbre(1).IsEnableControlChange(82));
  this->SetField(1, 37, 0);
  EXPECT_FALSE(this->Timbre(1).IsEnableControlChange(82));
  // "Other CC" passes the foot switch's controller only when its own flag does.
  this->SetField(1, T::kOtherCC, 1);
  EXPECT_FALSE(this->Timbre(1).IsEnableControlChange(82));
  EXPECT_TRUE(this->Timbre(1).IsEnableControlChange(83));
}

TYPED_TEST(TimbreSectionTest, KnobAssignmentsWithoutAControllerNameNone) {
  const int assign = TypeParam::kLayout.knobBAssign;
  // Every assignment the row allows: its controller, or none for the master volume and "Off".
  const PARAMDESC row = this->Desc(assign);
  for (int a = row.minValue; a <= row.maxValue; ++a) {
    this->Force(assign, a);
    const std::uint8_t target = RTCKnobBTarget(a);
    const int expected = a > 142 || target == kRTCAssignNone || target == kRTCAssignMasterVolume ? -1 : target;
    EXPECT_EQ(this->Timbre(0).GetKnobControlChange(4), expected) << a;
  }
  EXPECT_EQ(this->Timbre(0).GetKnobControlChange(0), 74);
  EXPECT_EQ(T::GetSwitchCCNumFromAssign(2, 1), 65);
  EXPECT_EQ(T::GetSwitchCCNumFromAssign(1, 1), 81);
  EXPECT_EQ(T::GetSwitchCCNumFromAssign(0, 0), -1);
}

TYPED_TEST(TimbreSectionTest, AtMostFourTesselParts) {
  for (int n : {0, 3, 7, 9}) this->SetField(n, T::kTessel, 1);
  EXPECT_EQ(this->m_section.TesselSet().GetNumOfEnabledParams(), 4);
  EXPECT_EQ(this->FieldFlags(5, T::kTessel), kParamFlagsLocked);
  EXPECT_EQ(this->FieldFlags(3, T::kTessel), 0u);

  this->Clear();
  this->SetField(3, T::kTessel, 0);
  EXPECT_EQ(this->FieldFlags(5, T::kTessel), 0u);
  // Every other timbre is told to look at its flag again.
  for (int k = 0; k < 16; ++k) {
    if (k == 3) continue;
    EXPECT_TRUE(this->Has(this->Events(&this->Timbre(k), kSectionEventPropsChanged), this->TimbreId(k, T::kTessel)))
        << k;
  }
  this->m_host.m_midi.m_tessel = 0;
  EXPECT_EQ(this->FieldFlags(3, T::kTessel), kParamFlagsLocked);
}

TYPED_TEST(TimbreSectionTest, ClearingTheSelectedTesselPartResetsTheSelector) {
  const int selector = TypeParam::kLayout.vocoder + 1;
  this->SetField(4, T::kTessel, 1);
  this->Force(selector, 5);
  this->Clear();
  this->SetField(4, T::kTessel, 0, kPutAll);
  EXPECT_EQ(this->m_section.GetParamI(selector), 0);
  for (const auto& sent : this->m_host.m_midi.ParamChanges()) EXPECT_NE(sent.id, selector);
  EXPECT_TRUE(this->Has(this->Events(kSectionEventPropsChanged), selector));

  // Another timbre's flag leaves the selector alone.
  this->SetField(6, T::kTessel, 1);
  this->Force(selector, 5);
  this->SetField(6, T::kTessel, 0);
  EXPECT_EQ(this->m_section.GetParamI(selector), 5);
}

TYPED_TEST(TimbreSectionTest, BusSelectReadsBackAndDrivesTheSends) {
  this->PlayStored(1, 0);
  const int bus = this->TimbreId(1, T::kBusSelect);
  this->Force(bus, 0);
  EXPECT_EQ(this->Timbre(1).GetParamI(bus), 1);
  for (int value = 0; value <= 13; ++value) {
    this->Force(bus, value);
    const bool locked = value >= 2 && value <= 12;
    EXPECT_EQ(this->FieldFlags(1, T::kSend1) == kParamFlagsLocked, locked) << value;
    EXPECT_EQ(this->FieldFlags(1, T::kSend2) == kParamFlagsLocked, locked) << value;
  }
  this->PlayStored(1, 2);
  this->Force(bus, 0);
  EXPECT_EQ(this->Timbre(1).GetParamI(bus), 0);
  EXPECT_EQ(this->FieldFlags(1, T::kFXControlBus), kParamFlagsLocked);
}

TYPED_TEST(TimbreSectionTest, DrumKitPatchesFollowTheKitsBuses) {
  std::vector<std::uint8_t>& program = this->PlayStored(2, 2);
  // Oscillator 1 plays kit 7 (PCM part 170-171), whose key 40 alone routes to IFX1.
  program[3256 + 170] = 0;
  program[3256 + 171] = 7;
  std::uint8_t* kit = this->m_image.data() + 27452 + 7 * 12824;
  for (int key = 0; key < 128; ++key) kit[117 + 100 * key] = 0;
  kit[117 + 100 * 40] = 1;
  const std::vector<std::uint8_t> current(this->CurrentProgram(), this->CurrentProgram() + 4208);
  this->Force(this->TimbreId(2, T::kBusSelect), 0);
  EXPECT_EQ(this->FieldFlags(2, 69), 0u);
  EXPECT_EQ(this->FieldFlags(2, 71), kParamFlagsLocked);
  EXPECT_EQ(std::vector<std::uint8_t>(this->CurrentProgram(), this->CurrentProgram() + 4208), current);
  // The kit is found while the current program is a Tessel program too, whose oscillator rows
  // have no kit number.
  std::memcpy(this->CurrentProgram() + 3256, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
  this->CurrentProgram()[3256] = std::uint8_t((this->CurrentProgram()[3256] & ~7) | 3);
  this->m_progEdit.OnReinitialized(nullptr);
  const std::vector<std::uint8_t> tessel(this->CurrentProgram(), this->CurrentProgram() + 4208);
  EXPECT_EQ(this->FieldFlags(2, 69), 0u);
  EXPECT_EQ(this->FieldFlags(2, 71), kParamFlagsLocked);
  EXPECT_EQ(std::vector<std::uint8_t>(this->CurrentProgram(), this->CurrentProgram() + 4208), tessel);
  EXPECT_EQ(this->m_progEdit.GetOSCMode(), 3);
  // Not on "DKit": no patch applies.
  this->Force(this->TimbreId(2, T::kBusSelect), 1);
  EXPECT_EQ(this->FieldFlags(2, 69), kParamFlagsLocked);
  // Not a drum program: a stored "DKit" plays on "L/R", so no patch applies either.
  this->PlayStored(2, 0);
  this->Force(this->TimbreId(2, T::kBusSelect), 0);
  EXPECT_EQ(this->FieldFlags(2, 71), kParamFlagsLocked);
}

TYPED_TEST(TimbreSectionTest, ProgramChangeBringsItsEQ) {
  std::vector<std::uint8_t>& program = this->PlayStored(5, 0);
  program[3276] = 0x80 | 20;
  program[3278] = 99;
  program[3279] = std::uint8_t(-12);
  program[3280] = 5;
  program[3281] = std::uint8_t(-36);
  this->SetField(5, T::kEQFollowsProgram, 0);
  this->SetField(5, 0, 0);
  this->SetField(5, T::kFirstEQ, 3);
  this->SetField(5, 0, 128 + 5);
  EXPECT_EQ(this->Timbre(5).GetParamI(this->TimbreId(5, T::kFirstEQ)), 3);

  this->SetField(5, 0, 0);
  this->SetField(5, T::kEQFollowsProgram, 1);
  this->Clear();
  // A received program change runs the same steps as an edit.
  this->m_section.OnRcvMIDIParam(this->TimbreId(5, 0), 128 + 5, eChgSourceRemote);
  const int expected[6] = {20, 1, 99, -12, 5, -36};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(this->Timbre(5).GetParamI(this->TimbreId(5, T::kFirstEQ + i)), expected[i]) << i;
    EXPECT_TRUE(
        this->Has(this->Events(&this->Timbre(5), kSectionEventParamChanged), this->TimbreId(5, T::kFirstEQ + i)));
  }
  EXPECT_TRUE(this->m_host.m_midi.ParamChanges().empty());
}

TYPED_TEST(TimbreSectionTest, BankRowsBelongToEX2) {
  const int ex2 = this->kCombi ? 3 : 4;
  this->SetField(8, T::kStatus, ex2);
  EXPECT_EQ(this->FieldFlags(8, T::kBankMSB), 0u);
  this->SetField(8, T::kStatus, 1);
  EXPECT_EQ(this->FieldFlags(8, T::kBankMSB), kParamFlagsLocked);
  EXPECT_EQ(this->FieldFlags(8, T::kBankLSB), kParamFlagsLocked);
  EXPECT_TRUE(this->Has(this->Events(&this->Timbre(8), kSectionEventPropsChanged), this->TimbreId(8, T::kBankLSB)));
}

TYPED_TEST(TimbreSectionTest, RunningSongLocksTheTracksPlayingRows) {
  this->m_host.m_midi.m_songRunning = true;
  const std::uint32_t locked = this->kCombi ? 0u : kParamFlagsLocked;
  for (int field : {T::kStatus, T::kChannel, T::kFirstFilter, T::kLastFilter}) {
    EXPECT_EQ(this->FieldFlags(0, field), locked) << field;
  }
  EXPECT_EQ(this->FieldFlags(0, T::kBusSelect), 0u);
  this->m_host.m_midi.m_songRunning = false;
  EXPECT_EQ(this->FieldFlags(0, T::kStatus), 0u);
}

}  // namespace
}  // namespace Z6200

// The tone-adjust blocks of combination timbres and multi tracks: every program question answered
// for the timbre's program through a loan that leaves the current program as it was, and the
// reload of the controls when the timbre's program changes.

#include <gtest/gtest.h>

#include <cstring>

#include "PlayFixture.h"
#include "model/tables/InitImages.h"

namespace Z6200 {
namespace {

// Assignments are stored coded: 35-57 thirteen up, 58-77 with the top bit set.
std::uint8_t AssignmentCode(int assignment) {
  if (assignment < 35) return std::uint8_t(assignment);
  if (assignment < 58) return std::uint8_t(assignment + 13);
  return std::uint8_t(0x80 | (assignment + 121));
}

constexpr unsigned kProgramToneAdjust = 3284;

void SetSwitch(std::uint8_t* block, int k, int assignment) { block[32 + 4 * k] = AssignmentCode(assignment); }
void SetSlider(std::uint8_t* block, int k, int assignment) { block[4 * k] = AssignmentCode(assignment); }

template <class TSection>
class TimbreToneAdjustTest : public test::PlayFixtureT<TSection> {
protected:
  auto& TA(int n) { return this->m_section.ToneAdjust(n); }
  std::uint8_t* Block(int n) { return this->TimbreRecord(n) + 48; }
  int SwitchAssign(int n, int k) {
    return TA(n).GetParamI_AvoidToCallISectionsPrepareParamDesc(this->ToneAdjustId(n, 3 * k));
  }
  std::vector<std::uint8_t> Current() { return {this->CurrentProgram(), this->CurrentProgram() + 4208}; }
  // A stored Tessel program (bank 1, number n).
  std::vector<std::uint8_t>& StoreTessel(int n) {
    std::vector<std::uint8_t>& program = this->PlayStored(n, 3);
    std::memcpy(program.data() + 3256, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC);
    program[3256] = std::uint8_t((program[3256] & ~7) | 3);
    return program;
  }
};

using Sections = ::testing::Types<CCombiPlaySectionImpl, CMultiSectionImpl>;
TYPED_TEST_SUITE(TimbreToneAdjustTest, Sections);

TYPED_TEST(TimbreToneAdjustTest, LoansLeaveTheCurrentProgramAsItWas) {
  this->StoreTessel(0);
  const std::vector<std::uint8_t> before = this->Current();
  auto& ta = this->TA(0);
  EXPECT_EQ(ta.GetOSCMode(), 3);
  for (int sub = 0; sub < 40; ++sub) {
    PARAMDESC desc{};
    EXPECT_TRUE(ta.GetParamDesc(this->ToneAdjustId(0, sub), &desc)) << sub;
  }
  ta.GetResetValue(35);
  ta.GetTesselProgOsc1Param(0x2600);
  ta.LoadProgToneAdjust(128);
  EXPECT_EQ(this->Current(), before);
  // The program edit section is typed for the current (PCM) program again.
  EXPECT_EQ(this->m_progEdit.GetOSCMode(), 0);
  PARAMDESC pcmRow{};
  EXPECT_TRUE(this->m_progEdit.GetParamDesc(0x302, &pcmRow));
}

TYPED_TEST(TimbreToneAdjustTest, BlockIsTheTimbresSixtyFourToneAdjustBytes) {
  EXPECT_EQ(this->TA(6).RawSize(), 64u);
  std::uint8_t bytes[64];
  for (unsigned i = 0; i < 64; ++i) bytes[i] = std::uint8_t(i);
  EXPECT_EQ(this->TA(6).RawPut(bytes, 0, 64), 64u);
  EXPECT_EQ(std::memcmp(this->Block(6), bytes, 64), 0);
  EXPECT_EQ(this->TimbreRecord(6)[47], INITCHUNK_COMBI[5700 + 112 * 6 + 47] * this->kCombi +
                                           INITCHUNK_SEQTIMBRE[5700 + 112 * 6 + 47] * !this->kCombi);
}

TYPED_TEST(TimbreToneAdjustTest, AnswersAreForTheTimbresProgram) {
  std::vector<std::uint8_t>& program = this->PlayStored(1, 0);
  program[3256 + 169] = 1;  // oscillator 1's multisample bank
  this->CurrentProgram()[3256 + 169] = 0;
  EXPECT_EQ(this->TA(1).GetProgOscBank(0), 1);
  EXPECT_EQ(this->m_progEdit.GetParamI(0x301), 0);
}

TYPED_TEST(TimbreToneAdjustTest, ProgramChangesReloadAcrossTypesOrWhenAsked) {
  const int autoLoad = this->kCombi ? 289 : 30;
  std::vector<std::uint8_t>& pcm = this->PlayStored(2, 0);
  SetSwitch(pcm.data() + kProgramToneAdjust, 0, 5);
  SetSwitch(this->Block(2), 0, 9);
  this->Force(autoLoad, 0);
  this->Force(this->TimbreId(2, 0), 0);
  this->m_section.Timbre(2).PutParamIEx(this->TimbreId(2, 0), 128 + 2, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(this->SwitchAssign(2, 0), 9);  // PCM to PCM, no auto load: kept

  this->Force(autoLoad, 1);
  this->Force(this->TimbreId(2, 0), 0);
  this->m_section.Timbre(2).PutParamIEx(this->TimbreId(2, 0), 128 + 2, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(this->SwitchAssign(2, 0), 5);  // auto load

  std::vector<std::uint8_t>& tessel = this->StoreTessel(3);
  SetSwitch(tessel.data() + kProgramToneAdjust, 0, 7);
  this->Force(autoLoad, 0);
  this->Force(this->TimbreId(2, 0), 128 + 2);
  this->m_section.Timbre(2).PutParamIEx(this->TimbreId(2, 0), 128 + 3, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(this->SwitchAssign(2, 0), 7);  // PCM to Tessel: always
}

TYPED_TEST(TimbreToneAdjustTest, LoadingTurnsMultisampleMetaSwitchesOn) {
  std::vector<std::uint8_t>& program = this->PlayStored(4, 0);
  SetSwitch(program.data() + kProgramToneAdjust, 0, 5);
  SetSwitch(program.data() + kProgramToneAdjust, 3, 43);
  SetSlider(program.data() + kProgramToneAdjust, 1, 6);
  this->Clear();
  this->TA(4).LoadProgToneAdjust(128 + 4);
  EXPECT_EQ(this->SwitchAssign(4, 3), 43);
  const auto on = [&](int k) {
    return this->TA(4).GetParamI_AvoidToCallISectionsPrepareParamDesc(this->ToneAdjustId(4, 3 * k + 1));
  };
  EXPECT_EQ(on(3), 1);
  EXPECT_EQ(on(0), 0);
  EXPECT_EQ(this->TA(4).GetParamI_AvoidToCallISectionsPrepareParamDesc(this->ToneAdjustId(4, 26)), 6);
  // Notified, not sent: the synthesizer reloads on its side.
  EXPECT_TRUE(this->m_host.m_midi.ParamChanges().empty());
  EXPECT_TRUE(this->Has(this->Events(&this->TA(4), kSectionEventParamChanged), this->ToneAdjustId(4, 9)));
}

}  // namespace
}  // namespace Z6200

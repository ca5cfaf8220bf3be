// The rules the combination play section and the multi section share, run on both through the
// multi's correspondence of ids: id routing, the audio-input switch, the Plexa control target,
// wide effect types, chain targets on the wire, received switches, the seed word, switch modes,
// the Tessel board, the drum track and the reinitialisation order.

#include <gtest/gtest.h>

#include <cstring>

#include "PlayFixture.h"
#include "model/UserPatternName.h"
#include "model/tables/InitImages.h"

namespace Z6200 {
namespace {

using test::SParamChange;

// Runs one set of checks on two play sections, with ids written as a base from SPlayLayout plus an
// offset so that the same test fits both. A test changes parameters through PutParamIEx, Force or
// OnRcvMIDIParam, then reads back flags, ranges, posted events, sent parameter changes or record
// bytes. The fixture's SetUp reinitialises the section and then clears the recorders, so the lists
// hold only what the test caused. Members are reached through this-> because the base class
// depends on the template parameter.
template <class TSection>
class PlaySectionRulesTest : public test::PlayFixtureT<TSection> {};

using Sections = ::testing::Types<CCombiPlaySectionImpl, CMultiSectionImpl>;
// PlayFixtureT treats whatever is not the combination section as the multi, both in the Init
// arguments and in the initial record, so a further type in this list needs its own branch there.
TYPED_TEST_SUITE(PlaySectionRulesTest, Sections);

// Timbre and tone-adjust ids step by 256 per timbre, so 0xF40 is field 0x40 of timbre 15. Effect
// blocks 0 to 4 are the inserts, 5 and 6 the masters and 7 the total effect. The effect type rows
// from l.ifx up belong to the section itself, not to the effect children.
TYPED_TEST(PlaySectionRulesTest, IdsRouteToTheirHolders) {
  const SPlayLayout& l = TypeParam::kLayout;
  TypeParam& s = this->m_section;
  struct SCase {
    int id;
    ISection* expected;
  } const cases[] = {
      {l.fxBlocks[0] + 1, s.GetIFX1()},
      {l.fxBlocks[4], s.GetIFX5()},
      {l.fxBlocks[5] + 3, s.GetMFX1()},
      {l.fxBlocks[6], s.GetMFX2()},
      {l.fxBlocks[7] + 2, s.GetTFX()},
      {l.timbreBase + 5, &s.Timbre(0)},
      {l.timbreBase + 0xF40, &s.Timbre(15)},
      {l.toneAdjustBase + 1, &s.ToneAdjust(0)},
      {l.toneAdjustBase + 0xF27, &s.ToneAdjust(15)},
      {l.plexaCommon + 5, &s},
      {l.ifx, &s},
      {std::int32_t(0xFFFF0000u), &s},
      {l.seed0, &s},
      {std::int32_t(0x80000105u), &this->m_global},
  };
  for (const auto& c : cases) {
    ISection* out = nullptr;
    EXPECT_TRUE(s.FindSectionByPID(c.id, &out)) << std::hex << c.id;
    EXPECT_EQ(out, c.expected) << std::hex << c.id;
  }
  EXPECT_EQ(s.GetOSC(), nullptr);
  EXPECT_EQ(s.GetTrack()->GetCount(), 16u);
  EXPECT_EQ(s.GetOSCMode(), -1);
}

TYPED_TEST(PlaySectionRulesTest, AudioInputSwitchAnnouncesAndDisablesEveryOwnInput) {
  const SPlayLayout& l = TypeParam::kLayout;
  this->m_section.PutParamIEx(l.audioInSwitch, 1, kPutNotify, eChgSourceEditor);
  std::vector<long> expected;
  for (int c = 0; c < 6; ++c) {
    // The order in which the fields of one input are announced; the comparison below is exact, so
    // reordering the announcements fails the test.
    for (int k : {7, 8, 1, 0, 4, 5, 6, 2, 3}) {
      // Field 8 exists only where audioInRows is 9, hence 6 * 9 = 54 events for the combination
      // and 6 * 8 = 48 for the multi.
      if (k < l.audioInRows) expected.push_back(l.audioIn + 256 * c + k);
    }
  }
  EXPECT_EQ(this->Events(kSectionEventPropsChanged), expected);
  EXPECT_EQ(expected.size(), this->kCombi ? 54u : 48u);
  for (long id : expected) EXPECT_EQ(this->Flags(int(id)) & kParamFlagsLocked, kParamFlagsLocked) << std::hex << id;

  // Off: the first four inputs are open; the FireWire pair needs the board.
  this->Force(l.audioInSwitch, 0);
  // The board flag is flipped with no event or reinitialisation; the flags read next must already
  // follow it.
  this->m_host.m_midi.m_fireWire = false;
  EXPECT_EQ(this->Flags(l.audioIn + 3 * 256), 0u);
  EXPECT_EQ(this->Flags(l.audioIn + 4 * 256) & kParamFlagsLocked, kParamFlagsLocked);
  EXPECT_EQ(this->Flags(l.audioIn + 5 * 256 + 7) & kParamFlagsLocked, kParamFlagsLocked);
  this->m_host.m_midi.m_fireWire = true;
  EXPECT_EQ(this->Flags(l.audioIn + 5 * 256 + 7), 0u);
}

TYPED_TEST(PlaySectionRulesTest, PlexaControlTargetAnnouncesEightyAssignmentsAndStops) {
  const SPlayLayout& l = TypeParam::kLayout;
  this->m_section.PutParamIEx(l.plexaCommon + 5, 2, kPutNotify, eChgSourceEditor);
  const std::vector<long> props = this->Events(kSectionEventPropsChanged);
  // 16 common rows (6 to 0x15) plus 16 rows (0x53 to 0x62) in each of four modules spaced 0x400
  // apart: 16 + 4 * 16 = 80.
  ASSERT_EQ(props.size(), 80u);
  EXPECT_EQ(props.front(), l.plexaCommon + 6);
  EXPECT_EQ(props[15], l.plexaCommon + 0x15);
  EXPECT_EQ(props[16], l.module0 + 0x53);
  EXPECT_EQ(props.back(), l.module0 + 0xC00 + 0x62);
  EXPECT_EQ(this->Events(kSectionEventParamChanged), std::vector<long>{l.plexaCommon + 5});
}

TYPED_TEST(PlaySectionRulesTest, AWideInsertEffectTakesTheNextSlot) {
  const SPlayLayout& l = TypeParam::kLayout;
  const int i = l.ifx;
  // Type 160 is wide: it occupies slot 0 and also slot 1, whose own rows must then close.
  this->m_section.PutParamIEx(i, 160, kPutAll, eChgSourceEditor);
  // The slot starts from the type's initial block, retyped and reinitialised.
  EXPECT_EQ(std::memcmp(this->Record() + 24, VINITCHUNK_FX + 64 * 160, 64), 0);
  EXPECT_EQ(static_cast<CFXSectionImpl*>(this->m_section.GetIFX1())->GetFXType(), 160u);
  EXPECT_EQ(this->Events(&this->m_section.FX(0), kSectionEventReinitialized), std::vector<long>{0});
  // First the type and the switch of the swallowed slot (i + 1 and i + 6), then its nine routing
  // and chain rows, the same nine that the loop below names in hex.
  const std::vector<long> expected = {i + 1,  i + 6,  i + 45, i + 41, i + 11, i + 16,
                                      i + 21, i + 26, i + 31, i + 36, i + 48};
  EXPECT_EQ(this->Events(kSectionEventPropsChanged), expected);

  // Type and switch of the swallowed slot are read-only and hidden, while its routing rows carry
  // the full lock as well.
  EXPECT_EQ(this->Flags(i + 1), kParamFlagReadOnly | kParamFlagHidden);
  EXPECT_EQ(this->Flags(i + 6), kParamFlagReadOnly | kParamFlagHidden);
  for (int routing : {0x0B, 0x10, 0x15, 0x1A, 0x24, 0x1F, 0x29, 0x2D, 0x30}) {
    EXPECT_EQ(this->Flags(i + routing), kParamFlagsLocked | kParamFlagHidden) << std::hex << routing;
  }
  // Types 154 to 170 need a free following slot; where there is none the maximum drops to 153.
  EXPECT_EQ(this->Desc(i).maxValue, 170);
  // Slot 0 goes back to type 0 first, which releases slot 1 so that its own range can be read.
  this->Force(i, 0);
  // With 154 in slot 2, slot 1 cannot spread into it. Slot 4, the second master effect and the
  // total effect have no following slot at all.
  this->Force(i + 2, 154);
  EXPECT_EQ(this->Desc(i + 1).maxValue, 153);
  EXPECT_EQ(this->Desc(i + 4).maxValue, 153);
  EXPECT_EQ(this->Desc(l.mfx + 1).maxValue, 153);
  EXPECT_EQ(this->Desc(l.tfx).maxValue, 153);
}

TYPED_TEST(PlaySectionRulesTest, AReceivedTypeChangeReinitialisesItsSlot) {
  const int i = TypeParam::kLayout.ifx;
  this->m_section.OnRcvMIDIParam(i + 1, 7, eChgSourceRemote);
  EXPECT_EQ(this->m_section.FX(1).GetFXType(), 7u);
  // Slot records are 76 bytes apart, so slot 1 starts at 24 + 76 = 100; the initial block of type
  // 7 starts at 64 * 7 in the table.
  EXPECT_EQ(std::memcmp(this->Record() + 100, VINITCHUNK_FX + 64 * 7, 64), 0);
  EXPECT_EQ(this->Events(&this->m_section.FX(1), kSectionEventReinitialized), std::vector<long>{0});
  const std::vector<long> props = this->Events(kSectionEventPropsChanged);
  ASSERT_FALSE(props.empty());
  // A type change in slot 1 can take or free slot 2, so the type and the switch of slot 2 are
  // announced again.
  EXPECT_EQ(props.front(), i + 2);
  EXPECT_TRUE(this->Has(props, i + 7));
  // A received change is not echoed back to the device.
  EXPECT_TRUE(this->m_host.m_midi.ParamChanges().empty());
}

TYPED_TEST(PlaySectionRulesTest, ChainedInsertRoutingFollowsItsTarget) {
  const int i = TypeParam::kLayout.ifx;
  // Switches the chain of the first slot on; the next line aims it at slot 3, as targets count
  // slots from 1. The signal then leaves through slot 3, so the first slot's own routing rows
  // lock.
  this->Force(i + 0x28, 1);
  this->Force(i + 0x2C, 3);
  for (int routing : {0x0A, 0x0F, 0x14, 0x19, 0x23}) {
    EXPECT_EQ(this->Flags(i + routing), kParamFlagsLocked) << std::hex << routing;
  }
  // Insert effect 2 wide: slot 3 is taken, the chain does not end there.
  this->Force(i + 1, 160);
  // The chain now points at a swallowed slot, so it no longer counts and the first slot's own
  // routing opens again.
  EXPECT_EQ(this->Flags(i + 0x0A), 0u);
}

TYPED_TEST(PlaySectionRulesTest, ChainTargetsTravelRelativeToTheNextSlot) {
  const int i = TypeParam::kLayout.ifx;
  const unsigned mode = unsigned(TypeParam::kLayout.mode);
  this->m_section.PutParamIEx(i + 0x2D, 5, kPutSend, eChgSourceEditor);
  // Stored targets are slot numbers from 1, and the wire value is the distance from the following
  // slot. The second slot's nearest target is 3, so 5 is sent as 5 - 3 = 2.
  EXPECT_EQ(this->m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{mode, i + 0x2D, 2}}));
  // The reverse direction: the first slot's nearest target is 2, so wire 0 is stored as 2; for the
  // third slot it is 4, so wire 1 is stored as 5.
  this->m_section.OnRcvMIDIParam(i + 0x2C, 0, eChgSourceRemote);
  EXPECT_EQ(this->m_section.GetParamI(i + 0x2C), 2);
  this->m_section.OnRcvMIDIParam(i + 0x2E, 1, eChgSourceRemote);
  EXPECT_EQ(this->m_section.GetParamI(i + 0x2E), 5);
}

TYPED_TEST(PlaySectionRulesTest, ReceivedSwitchesBehindAWideEffectStillApply) {
  const SPlayLayout& l = TypeParam::kLayout;
  // The wide type in the second slot takes the third, whose switch at l.ifx + 8 becomes read-only.
  // A received value must get through all the same.
  this->Force(l.ifx + 1, 160);
  this->Force(l.ifx + 8, 0);
  this->m_section.OnRcvMIDIParam(l.ifx + 8, 1, eChgSourceRemote);
  EXPECT_EQ(this->m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(l.ifx + 8), 1);
  EXPECT_TRUE(this->Has(this->Events(kSectionEventParamChanged), l.ifx + 8));
  // Any other read-only parameter refuses it: the type of slot 3 is hidden behind slot 2.
  this->m_section.OnRcvMIDIParam(l.ifx + 2, 7, eChgSourceRemote);
  EXPECT_NE(this->m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(l.ifx + 2), 7);
}

TYPED_TEST(PlaySectionRulesTest, SeedWordSplitsIntoItsBytesAndRejoinsOnTheTopByte) {
  const SPlayLayout& l = TypeParam::kLayout;
  const int b = l.module0 + 0x400;  // module B
  const unsigned mode = unsigned(l.mode);
  this->m_section.PutParamIEx(l.seed0 + 1, 0x12345678, kPutNotify, eChgSourceEditor);
  // The low byte goes first and the top byte last. As the top byte triggers the rejoin, a receiver
  // working like this section has the other three by then. The seed's own id is never sent.
  EXPECT_EQ(this->m_host.m_midi.ParamChanges(),
            (std::vector<SParamChange>{
                {mode, b + 0x50, 0x78}, {mode, b + 0x4F, 0x56}, {mode, b + 0x4E, 0x34}, {mode, b + 0x4D, 0x12}}));
  EXPECT_EQ(this->Events(kSectionEventParamChanged), std::vector<long>{l.seed0 + 1});
  EXPECT_EQ(this->m_section.GetParamI(l.seed0 + 1), 0x12345678);

  this->Force(b + 0x50, 0x11);
  EXPECT_EQ(this->m_section.GetParamI(l.seed0 + 1), 0x12345678);  // lower bytes alone do not rejoin
  this->m_host.m_dispatch.Clear();
  this->m_section.OnRcvMIDIParam(b + 0x4D, 0x7F, eChgSourceRemote);
  // Top byte 0x7F as received, 0x34 and 0x56 from the first put, and the 0x11 forced above, which
  // only now shows in the word.
  EXPECT_EQ(this->m_section.GetParamI(l.seed0 + 1), 0x7F345611);
  EXPECT_TRUE(this->Has(this->Events(kSectionEventPropsChanged), l.seed0 + 1));
  this->Force(l.seed0 + 1, 0);
  // c_str() cuts the text at its first NUL, so only the leading string of a multi-part text is
  // searched.
  EXPECT_EQ(std::string(this->m_section.GetParamS(l.seed0 + 1).c_str()).find("Random") != std::string::npos, true);
}

TYPED_TEST(PlaySectionRulesTest, SwitchModeReleasesTheSwitchSilently) {
  const int state = TypeParam::kLayout.switchState;
  this->Force(state, 1);
  // Row state + 2 is the mode of the switch at state; changing it puts a pressed switch back to 0.
  this->m_section.PutParamIEx(state + 2, 1, kPutAll, eChgSourceEditor);
  EXPECT_EQ(this->m_section.GetParamI_AvoidToCallISectionsPrepareParamDesc(state), 0);
  // The mode change itself may be sent, but no message may carry the release.
  for (const SParamChange& sent : this->m_host.m_midi.ParamChanges()) EXPECT_NE(sent.id, state);
  EXPECT_TRUE(this->Has(this->Events(kSectionEventPropsChanged), state));
  EXPECT_EQ(this->Flags(state), kParamFlagsLocked);
  // The neighbouring switch has its own mode and stays editable.
  EXPECT_EQ(this->Flags(state + 1), 0u);
}

TYPED_TEST(PlaySectionRulesTest, VocoderAndItsSourcesNeedTheTesselBoard) {
  const SPlayLayout& l = TypeParam::kLayout;
  this->m_host.m_midi.m_tessel = 0;
  for (int id : {l.vocoder, l.vocoder + 0x106, l.tesselSources, l.tesselSources + 1}) {
    EXPECT_EQ(this->Flags(id) & kParamFlagsLocked, kParamFlagsLocked) << std::hex << id;
  }
  this->m_host.m_midi.m_tessel = 1;
  // Row 5 selects which rows apply: at 0, row 6 is open and row 7 locked; at 1, row 6 locks and
  // row 8 opens.
  this->Force(l.vocoder + 5, 0);
  EXPECT_EQ(this->Flags(l.vocoder + 7), kParamFlagsLocked);
  EXPECT_EQ(this->Flags(l.vocoder + 6), 0u);
  this->Force(l.vocoder + 5, 1);
  EXPECT_EQ(this->Flags(l.vocoder + 6), kParamFlagsLocked);
  EXPECT_EQ(this->Flags(l.vocoder + 8), 0u);
}

TYPED_TEST(PlaySectionRulesTest, DrumTrackPatternsAndZones) {
  const int d = TypeParam::kLayout.drumTrack;
  this->Force(d, 0);
  // The pattern range follows the bank: 672 patterns in bank 0, and in bank 1 as many as there are
  // stored names, so 1000 names give a maximum of 999.
  EXPECT_EQ(this->Desc(d + 1).maxValue, 671);
  this->Force(d, 1);
  CUserPatternName names[1000];
  CUserPatternNameHolder::theInstance.store(names);
  EXPECT_EQ(this->Desc(d + 1).maxValue, 999);
  // The holder is process-wide, so the names are withdrawn before the local array goes out of
  // scope.
  CUserPatternNameHolder::theInstance.store(nullptr);

  this->Force(d + 2, 1);
  // The top key is set before the bottom key because each limits the other: the bottom may rise to
  // 70 and the top may fall to 10.
  this->Force(d + 6, 70);
  this->Force(d + 5, 10);
  EXPECT_EQ(this->Desc(d + 5).maxValue, 70);
  EXPECT_EQ(this->Desc(d + 6).minValue, 10);
  this->Force(d + 2, 0);
  EXPECT_EQ(this->Flags(d + 3), kParamFlagsLocked);
}

TYPED_TEST(PlaySectionRulesTest, ReinitialisationOrder) {
  TypeParam& s = this->m_section;
  s.OnReinitialized(nullptr);
  const auto posted = this->m_host.m_dispatch.Posted();
  std::vector<const IAsyncDispatchHandler*> order;
  for (const auto& e : posted) {
    // Other kinds of event may come in between; only the relative order of the reinitialisations
    // is fixed.
    if (e.id == kSectionEventReinitialized) order.push_back(e.handler);
  }
  std::vector<const IAsyncDispatchHandler*> expected;
  for (ISection* fx :
       {s.GetIFX1(), s.GetIFX2(), s.GetIFX3(), s.GetIFX4(), s.GetIFX5(), s.GetMFX1(), s.GetMFX2(), s.GetTFX()}) {
    expected.push_back(dynamic_cast<IAsyncDispatchHandler*>(fx));
  }
  for (int n = 0; n < 16; ++n) expected.push_back(&s.Timbre(n));
  for (int n = 0; n < 16; ++n) expected.push_back(&s.ToneAdjust(n));
  // The section's own event follows those of its 40 children (8 effects, 16 timbres, 16 tone
  // adjusts), and the real-time controls come last.
  expected.push_back(&s);
  expected.push_back(&this->m_rtc);
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace Z6200

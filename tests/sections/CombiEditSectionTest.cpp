// The combination edit section and its tracks: id routing, received changes, reinitialisation
// order, the sparse bus select that offers "DKit" only to drum programs, the drum-kit IFX patch
// rule and the events of the track rules.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "sections/CombiEditSection.h"
#include "sections/ProgramLoan.h"
#include "sections/RTCSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;

constexpr unsigned kImageSize = 23477197;
// Timbre 0 begins at the combination's place in the image plus the timbre block's place in the
// combination.
constexpr unsigned kTimbre0 = CCombiEditSectionImpl::kCombinationOffset + CCombiEditSectionImpl::kTimbreOffset;

using test::CStorageHost;

// Runs the real section, its sixteen tracks and the real-time controls on a zeroed image, so tests
// can set up state by writing bytes and check puts by reading them back.
class CombiEditSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_rtc.Init(&m_host, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The section gets a raw pointer into the vector, so m_image must not be resized afterwards.
    // It is declared before m_edit and is thus destroyed after it.
    m_edit.Init(&m_host, &m_rtc, m_image.data());
    // Whatever initialisation posted or sent is dropped, so tests can compare complete event and
    // message lists.
    m_host.m_dispatch.Clear();
    m_host.m_midi.ClearSent();
  }
  // Timbre records are 112 bytes apart: timbre 2 starts 224 bytes after timbre 0.
  std::uint8_t* Timbre(int n) { return m_image.data() + kTimbre0 + 112 * unsigned(n); }
  // Timbre n plays a stored program (bank 1, number n) whose oscillator mode is `mode`.
  void PlayStored(int n, int mode) {
    // A program is 4208 bytes, of which just the oscillator mode at 3256 is filled in; the rest
    // stays zero.
    std::vector<std::uint8_t> program(4208);
    program[3256] = std::uint8_t(mode);
    m_host.m_programs[{1, n}] = program;
    Timbre(n)[0] = std::uint8_t(n);  // number, then bank
    Timbre(n)[1] = 1;
  }
  // The id's high byte selects the track: 0x2640 gives 0x26 - 0x24 = 2.
  PARAMDESC Desc(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_edit.Track((id >> 8) - 0x24).GetParamDesc(id, &desc)) << std::hex << id;
    return desc;
  }

  std::vector<std::uint8_t> m_image = std::vector<std::uint8_t>(kImageSize);
  CStorageHost m_host;
  CRTCSectionImpl m_rtc;
  CCombiEditSectionImpl m_edit;
};

// Blocks 0x24 to 0x33 belong to tracks 0 to 15. The id right after them, 0x3400, and ids far
// outside fall back to the section itself.
TEST_F(CombiEditSectionTest, FindSectionByPIDRoutesTimbreBlocksToTracks) {
  struct SCase {
    int id;
    ISection* expected;
  } const cases[] = {
      {0x2405, &m_edit.Track(0)}, {0x2A00, &m_edit.Track(6)}, {0x3340, &m_edit.Track(15)},
      {0x3400, &m_edit},          {0x0100, &m_edit},          {int(0xFFFF0000u), &m_edit},
  };
  for (const auto& c : cases) {
    // Starts as a pointer that matches no section, so a call that returns true without setting it
    // fails the comparison.
    ISection* out = reinterpret_cast<ISection*>(1);
    EXPECT_TRUE(m_edit.FindSectionByPID(c.id, &out)) << std::hex << c.id;
    EXPECT_EQ(out, c.expected) << std::hex << c.id;
  }
  EXPECT_FALSE(m_edit.FindSectionByPID(0x2400, nullptr));
}

TEST_F(CombiEditSectionTest, TrackListAndEffectAccessors) {
  // Never initialised: the track list must exist, with all sixteen entries, from construction on.
  CCombiEditSectionImpl fresh;
  ASSERT_NE(fresh.GetTrack(), nullptr);
  EXPECT_EQ(fresh.GetTrack()->GetCount(), 16u);
  EXPECT_EQ(m_edit.GetTrack()->GetAt(15), &m_edit.Track(15));
  EXPECT_EQ(m_edit.GetTrack()->GetAt(16), nullptr);
  EXPECT_EQ(m_edit.GetIFX1(), nullptr);
  EXPECT_EQ(m_edit.GetTFX(), nullptr);
  EXPECT_EQ(m_edit.GetOSC(), nullptr);
  EXPECT_EQ(m_edit.GetOSCMode(), -1);
}

TEST_F(CombiEditSectionTest, ReceivedChangesGoToTheTrackOfTheirBlock) {
  // Block 0x33 - 0x24 = 15 picks the track.
  m_edit.OnRcvMIDIParam(0x3305, 77, eChgSourceRemote);  // bank MSB, byte 3 of timbre 15
  EXPECT_EQ(Timbre(15)[3], 77);
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_edit.Track(15)),
            (std::vector<std::pair<long, long>>{{kSectionEventParamChanged, 0x3305}}));

  // The whole image is compared, so a stray write anywhere in it shows, not just one in a timbre.
  const std::vector<std::uint8_t> before = m_image;
  m_edit.OnRcvMIDIParam(0x3405, 77, eChgSourceRemote);  // no track and no row of the section
  EXPECT_EQ(m_image, before);
  EXPECT_TRUE(m_host.m_dispatch.PostedFor(&m_edit).empty());
}

TEST_F(CombiEditSectionTest, ReinitialisationPostsTracksThenSectionThenControls) {
  m_edit.OnReinitialized(nullptr);
  const auto posted = m_host.m_dispatch.Posted();
  // Sixteen tracks, the section and the real-time controls make 18. The order is checked too, so a
  // listener on the section hears of it after the tracks have posted theirs.
  ASSERT_EQ(posted.size(), 18u);
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(posted[std::size_t(n)], (test::SPostedEvent{&m_edit.Track(n), kSectionEventReinitialized, 0})) << n;
  }
  EXPECT_EQ(posted[16], (test::SPostedEvent{&m_edit, kSectionEventReinitialized, 0}));
  EXPECT_EQ(posted[17], (test::SPostedEvent{&m_rtc, kSectionEventReinitialized, 0}));
}

// A position in the list is not always the stored value. Drum programs (oscillator mode 2) list
// raw 0 to 13, so the two agree. Other modes lack raw 0, "DKit", so raw is position + 1: with mode
// 0, position 1 stores 2, "IFX1", and the last position is 12 instead of 13.
TEST_F(CombiEditSectionTest, BusSelectOffersDKitOnlyToDrumPrograms) {
  struct SCase {
    int oscMode;
    int position;
    int raw;
    const char* text;
  } const cases[] = {
      {2, 0, 0, "DKit"}, {2, 1, 1, "L/R"},   {2, 13, 13, "Off"}, {0, 0, 1, "L/R"},
      {0, 1, 2, "IFX1"}, {0, 12, 13, "Off"}, {3, 0, 1, "L/R"},
  };
  CTrackSectionImpl& track = m_edit.Track(2);
  for (const auto& c : cases) {
    PlayStored(2, c.oscMode);
    const PARAMDESC desc = Desc(0x2640);
    EXPECT_EQ(desc.minValue, 0);
    EXPECT_EQ(desc.maxValue, c.oscMode == 2 ? 13 : 12) << c.oscMode;
    EXPECT_EQ(track.PutParamIEx(0x2640, c.position, kPutAll, eChgSourceEditor), c.position);
    // The bus occupies the low five bits of byte 22; the upper three are left out of the
    // comparison.
    EXPECT_EQ(Timbre(2)[22] & 0x1F, c.raw) << c.oscMode << " " << c.position;
    EXPECT_EQ(track.GetParamI(0x2640), c.position);
    EXPECT_STREQ(track.GetParamS(0x2640).c_str(), c.text);
  }
  // The wire carries the stored value (L/R), not the position (0).
  EXPECT_EQ(m_host.m_midi.ParamChanges().back(), (test::SParamChange{1, 0x2640, 1}));
}

TEST_F(CombiEditSectionTest, DrumKitPatchNeedsADrumProgramOnTheKitBuses) {
  struct SCase {
    int oscMode;
    int bus;
    bool enabled;
  } const cases[] = {{2, 0, true}, {2, 1, false}, {2, 4, false}, {0, 0, false}, {3, 0, false}};
  for (const auto& c : cases) {
    PlayStored(4, c.oscMode);
    Timbre(4)[22] = std::uint8_t(c.bus);
    // Either of the two low flag bits marks the row as disabled. The row is enabled when the mode
    // is 2 and the bus is 0, so both conditions have to hold.
    EXPECT_EQ((Desc(0x2845).flags & 3) == 0, c.enabled) << c.oscMode << " " << c.bus;
    EXPECT_EQ(Desc(0x2846).flags & 3, 0u);  // IFX2 to IFX5 patches have no rule here
  }
}

TEST_F(CombiEditSectionTest, TrackProgramOfTheCurrentProgramIsReadFromTheImage) {
  // The selection stores bank 3, then number 9, while a timbre stores number, then bank. The host
  // has no such program, so the 2 can come only from the current program in the image.
  m_image[program_lookup::kSelectionOffset] = 3;
  m_image[program_lookup::kSelectionOffset + 1] = 9;
  m_image[program_lookup::kCurrentProgramOffset + 3256] = 2;
  Timbre(0)[0] = 9;
  Timbre(0)[1] = 3;
  EXPECT_EQ(m_edit.Track(0).gettrackoscmodehelper(), 2);
  Timbre(0)[0] = 5;  // not stored anywhere: no drum program
  EXPECT_EQ(m_edit.Track(0).gettrackoscmodehelper(), 0);
}

// Three puts yield four events in this order. The put to 0x2500 gives no change event of its own
// id. The bus select 0x2540 governs whether the patch row 0x2545 is enabled, so a properties event
// for that row precedes the bus's own change event.
TEST_F(CombiEditSectionTest, TrackRulesPostTheirEvents) {
  CTrackSectionImpl& track = m_edit.Track(1);
  track.PutParamI(0x2500, 130);
  track.PutParamI(0x2540, 3);
  track.PutParamI(0x2543, 40);
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&track), (std::vector<std::pair<long, long>>{
                                                     {kSectionEventReinitialized, 0},
                                                     {kSectionEventPropsChanged, 0x2545},
                                                     {kSectionEventParamChanged, 0x2540},
                                                     {kSectionEventParamChanged, 0x2543},
                                                 }));
}

TEST_F(CombiEditSectionTest, SoloStaysInTheEditorAndLeavesTheProgramAlone) {
  // A non-zero program number, so that a solo value landing on byte 0 would be noticed.
  Timbre(7)[0] = 0x42;
  m_edit.Track(7).PutParamIEx(0x2B2A, 1, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(Timbre(7)[0], 0x42);
  EXPECT_EQ(m_edit.Track(7).GetParamI(0x2B2A), 1);
  // The neighbouring track's switch stays off, so solo is kept per track.
  EXPECT_EQ(m_edit.Track(6).GetParamI(0x2A2A), 0);
}

}  // namespace
}  // namespace Z6200

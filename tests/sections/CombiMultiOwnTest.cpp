// What only one of the two play sections has: the combination's solo switches and channel names;
// the multi's current track, song tempo, track sounds and its sixteen local texts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlayFixture.h"

namespace Z6200 {
namespace {

using test::SParamChange;

// The two texts of a display pair: full, then short.
std::string Long(const std::string& pair) { return pair.c_str(); }
// The short text begins just past the first NUL, so the pair must hold both texts. The result is a
// copy and does not depend on the pair's lifetime.
std::string Short(const std::string& pair) { return pair.c_str() + std::strlen(pair.c_str()) + 1; }

// Both fixtures share one template and differ in the section under test, so the helpers and the
// record work alike in each.
class CombiPlayTest : public test::PlayFixtureT<CCombiPlaySectionImpl> {};
class MultiTest : public test::PlayFixtureT<CMultiSectionImpl> {};

TEST_F(CombiPlayTest, SoloSwitchesLiveInTheEditorUntilInitSolo) {
  // Solo must leave the stored combination untouched, so all 7492 bytes of the record are kept for
  // comparison.
  const std::vector<std::uint8_t> before(Record(), Record() + 7492);
  // Even with kPutAll, solo sends no parameter change.
  m_section.PutParamIEx(0x4608, 1, kPutAll, eChgSourceEditor);
  m_section.Timbre(3).PutParamIEx(0x272A, 1, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(m_section.GetParamI(0x4608), 1);
  EXPECT_EQ(m_section.GetParamI(0x4508), 0);
  EXPECT_EQ(m_section.Timbre(3).GetParamI(0x272A), 1);
  EXPECT_EQ(std::vector<std::uint8_t>(Record(), Record() + 7492), before);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());

  // One call clears both kinds of switch, the section's own and the one held by a timbre.
  m_section.InitSolo();
  EXPECT_EQ(m_section.GetParamI(0x4608), 0);
  EXPECT_EQ(m_section.Timbre(3).GetParamI(0x272A), 0);
}

TEST_F(CombiPlayTest, ChannelRowsNameTheGlobalChannel) {
  struct SCase {
    int id;
    const char* shortText;
  } const cases[] = {{0x0310, "Global Ch"}, {0x0A10, "Global Ch"}, {0x200B, "Global Channel"},
                     {0x1004, "Gch"},       {0x1C06, "Gch"},       {0x2404, "Gch"}};
  for (const auto& c : cases) {
    // Values 0 to 15 cover the sixteen MIDI channels, so 16 is the extra choice. The long text is
    // the same for each row here, but the short one depends on the row.
    Force(c.id, 16);
    const std::string text = Holder(c.id)->GetParamS(c.id);
    EXPECT_EQ(Short(text), c.shortText) << std::hex << c.id;
    EXPECT_EQ(Long(text), "Global Channel") << std::hex << c.id;
  }
}

TEST_F(CombiPlayTest, GlobalParametersComeFromTheGlobalSection) {
  m_global.Set(std::int32_t(0x8000010Bu), 5);
  EXPECT_EQ(m_section.GetGlobalParameter(std::int32_t(0x8000010Bu)), 5);
}

// Unlike solo, the current track is sent to the instrument and handed to the host, yet it too
// stays out of the record.
TEST_F(MultiTest, CurrentTrackIsSectionState) {
  const std::vector<std::uint8_t> before(Record(), Record() + 7492);
  m_section.PutParamIEx(0x5900, 5, kPutAll, eChgSourceEditor);
  EXPECT_EQ(m_section.GetCurTrack(), 5);
  EXPECT_EQ(m_section.GetParamI(0x5900), 5);
  EXPECT_EQ(std::vector<std::uint8_t>(Record(), Record() + 7492), before);
  EXPECT_EQ(m_host.m_midi.ParamChanges(), (std::vector<SParamChange>{{4, 0x5900, 5}}));
  EXPECT_EQ(m_host.m_log.Entries(), std::vector<std::string>{"host.SetSeqCurTrack 5"});
  // Reinitialisation leaves it alone.
  m_section.OnReinitialized(nullptr);
  EXPECT_EQ(m_section.GetCurTrack(), 5);
}

TEST_F(MultiTest, TextPutOfTheCurrentTrackSendsTheWholeTimbreSet) {
  // The text counts tracks from one, so "7" selects track 6. This path sends a full dump in place
  // of a parameter change and posts no event.
  m_section.PutParamSEx(0x5900, "7", kPutAll, eChgSourceEditor);
  EXPECT_EQ(m_section.GetCurTrack(), 6);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
  EXPECT_TRUE(m_host.m_dispatch.Posted().empty());
  EXPECT_EQ(m_host.m_log.Entries(), std::vector<std::string>{"link.SendCurSongTimbreDump 7492"});
  EXPECT_EQ(m_host.m_midi.m_lastDump, std::vector<std::uint8_t>(Record(), Record() + 7492));
}

TEST_F(MultiTest, TempoChangeIsKept) {
  m_section.PutParamIEx(0x5901, 14000, kPutNotify, eChgSourceEditor);
  EXPECT_EQ(m_section.GetSongTempo(), 14000);
  // A received change updates the same value as an edit, so the later of the two wins.
  m_section.OnRcvMIDIParam(0x5901, 9000, eChgSourceRemote);
  EXPECT_EQ(m_section.GetSongTempo(), 9000);
}

TEST_F(MultiTest, TrackSounds) {
  // 300 is bank 2, number 44 (2 * 128 + 44). Putting the plain number 5 keeps the bank: 2 * 128 +
  // 5 = 261.
  Force(0x2600, 300);
  m_section.PutTrackSound(3, 5);
  EXPECT_EQ(m_section.Timbre(3).GetParamI(0x2600), 261);
  EXPECT_TRUE(Has(Events(&m_section.Timbre(3), kSectionEventParamChanged), 0x2600));

  struct SSound {
    std::uint8_t bank;
    std::uint8_t number;
  } sound{1, 200};
  // The number is cut to seven bits, 200 - 128 = 72, and joined with bank 1 to 128 + 72 = 200. The
  // cut is written back into the caller's sound, as the next check but one shows.
  m_section.PutTrackSound(4, sound);
  EXPECT_EQ(m_section.Timbre(4).GetParamI(0x2700), 200);
  EXPECT_EQ(sound.number, 72);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());

  // Tracks run from 0 to 15; puts outside that are ignored, and the channel lookup answers -1.
  m_section.PutTrackSound(16, 5);
  m_section.PutTrackSound(-1, sound);
  EXPECT_EQ(m_section.GetTrackMIDICh(16), -1);
  // Timbre blocks start at 0x2300 and are 0x100 apart, so this is row 4 of timbre 5.
  Force(0x2304 + 0x500, 9);
  EXPECT_EQ(m_section.GetTrackMIDICh(5), 9);
}

TEST_F(MultiTest, LocalTextsStayInTheirSixteenBytes) {
  // Each text has 16 bytes before the next one begins.
  const std::string next(Record() + 976, Record() + 992);
  // Twenty-four letters go in and the first sixteen stay. They fill bytes 960 to 975 completely,
  // leaving no room for a terminator, so reading back has to stop by length.
  m_section.PutParamSEx(std::int32_t(0xFFFF0005u), "ABCDEFGHIJKLMNOPQRSTUVWX", kPutAll, eChgSourceEditor);
  EXPECT_EQ(std::string(Record() + 960, Record() + 976), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(std::string(Record() + 976, Record() + 992), next);
  EXPECT_EQ(Long(m_section.GetParamS(std::int32_t(0xFFFF0005u))), "ABCDEFGHIJKLMNOP");
}

}  // namespace
}  // namespace Z6200

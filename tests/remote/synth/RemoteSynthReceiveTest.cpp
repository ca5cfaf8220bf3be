// Received messages and dumps on the remote synthesizer's whole image: where each lands, what the sinks are told,
// when a message is ignored, and that numbers the synthesizer has no place for change nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "tests/remote/synth/ReceiveTestSupport.h"
#include "model/UserPatternName.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/UserPatternList.h"
#include "tests/remote/link/DetachedTransport.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

using Calls = std::vector<std::string>;
// The status of a handler that refuses a message. A message that is merely ignored returns 0, just
// like an applied one, so the tests need the image and the events to tell those two apart.
constexpr int kRejected = static_cast<int>(0x80000001u);

// Byte offsets of the areas inside the image, kept as literals so that a shift in its layout fails
// the tests. From the programs on, the areas follow one another without a gap: 2070716 plus 13
// program banks of 538624 is 9072828, the combinations, and 14 combination banks of 958976 more
// give 22498492, the songs.
constexpr std::size_t kDrumKits = 27452;
constexpr std::size_t kFormants = 1874108;
constexpr std::size_t kPrograms = 2070716;
constexpr std::size_t kCombis = 9072828;
constexpr std::size_t kSongs = 22498492;
constexpr std::size_t kCurrentProgram = 23457980;
constexpr std::size_t kCurrentCombi = 23462188;
constexpr std::size_t kCurrentSong = 23469680;
// A bank holds 128 sounds: 538624 / 128 gives 4208 bytes for a program, which is also the distance
// from kCurrentProgram to kCurrentCombi, and 958976 / 128 gives 7492 for a combination.
constexpr std::size_t kProgBank = 538624;
constexpr std::size_t kCombiBank = 958976;

// The slot is the position in the image, not the bank number of a message: bank 5 is slot 5, but
// bank 17 is slot 6 and bank 23 is slot 12. ProgramAt(6, 0) is 2070716 + 6 * 538624 = 5302460.
std::size_t ProgramAt(int slot, int number) { return kPrograms + slot * kProgBank + number * kProgSize; }

class Messages : public ReceiveRig {};

// The fixture's synthesizer starts without a link, so the first message is refused. Once
// connected, the same message is dropped with status 0 during a send-all and passed on to the
// sinks after it.
TEST_F(Messages, ShortMessagesNeedALinkAndWaitOutASendAll) {
  const std::uint8_t volume[3] = {0xB0, 7, 100};
  EXPECT_EQ(m_synth->OnRcvShortMsg(nullptr, 0, volume, 3, eChgSourceRemote), kRejected);
  ASSERT_TRUE(m_synth->Connect(false, false));
  // Drops what connecting left among the events, so that the comparisons below see the short
  // messages alone.
  Reset();
  m_synth->SetSendingAll(true);
  EXPECT_EQ(m_synth->OnRcvShortMsg(nullptr, 0, volume, 3, eChgSourceRemote), 0);
  EXPECT_TRUE(Events().empty());
  m_synth->SetSendingAll(false);
  const std::uint8_t program[2] = {0xC3, 9};
  EXPECT_EQ(m_synth->OnRcvShortMsg(nullptr, 0, volume, 3, eChgSourceRemote), 0);
  EXPECT_EQ(m_synth->OnRcvShortMsg(nullptr, 0, program, 2, eChgSourceRemote), 0);
  // An event reads as its code followed by its arguments in decimal: 0xB0 shows as 176 and 0xC3 as
  // 195. The two-byte message yields one data number, not a third filled with zero.
  EXPECT_EQ(Events(), (Calls{"11 176 7 100", "11 195 9"}));
}

// The mode decides what a program change selects and which range it is checked against:
// combination banks end at 13, program banks at 23, and a song is found by its number and must not
// be empty. Numbers end at 127 in each of the three modes.
TEST_F(Messages, ProgramChangesByModeAndTheirRefusals) {
  struct Case {
    const char* name;
    int mode;
    // Whether the link reports the board; without it program bank 5 is refused.
    int tessel;
    int bank;
    unsigned number;
    int status;
    // In the order they are told: in program mode "12 0" comes before "8 bank number". Refused
    // cases expect none.
    Calls events;
  };
  const Case cases[] = {
      {"combination", 0, 1, 13, 127, 0, {"8 13 127"}},
      {"combination bank past U-G", 0, 1, 14, 0, kRejected, {}},
      {"combination number past 127", 0, 1, 3, 128, kRejected, {}},
      {"combination negative bank", 0, 1, -1, 0, kRejected, {}},
      {"program of U-A", 2, 1, 17, 4, 0, {"12 0", "8 17 4"}},
      {"program of a General MIDI bank", 2, 1, 10, 2, 0, {"12 0", "8 10 2"}},
      {"program bank past U-G", 2, 1, 24, 0, kRejected, {}},
      {"program number past 127", 2, 1, 0, 200, kRejected, {}},
      {"Tessel bank without the board", 2, 0, 5, 1, kRejected, {}},
      {"song", 4, 1, 0, 2, 0, {"8 0 2"}},
      {"empty song", 4, 1, 0, 3, kRejected, {}},
      {"song past 127", 4, 1, 0, 128, kRejected, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMode(c.mode);
    m_link.tessel = c.tessel;
    Image().songs[2].empty = 0;
    Image().songs[3].empty = 1;
    // Taken after the board and the songs' empty flags are in place, so the comparison shows
    // nothing but what the handler wrote.
    const auto before = Snapshot();
    EXPECT_EQ(m_synth->OnRcvProgramChange(nullptr, eBankID(c.bank), c.number), c.status);
    EXPECT_EQ(Events(), c.events);
    // A refusal has to come before the first write: not a byte of the image may differ, the
    // current sound and the selection included.
    if (c.status != 0) {
      EXPECT_FALSE(Changed(before, Image()));
      continue;
    }
    const SOUNDINDEX sound = m_synth->GetCurSound();
    EXPECT_EQ(sound.number, c.number);
    // Selecting a combination copies the whole stored one into the edit area, so the two must be
    // equal byte for byte afterwards.
    if (c.mode == 0) {
      EXPECT_EQ(0, std::memcmp(Image().currentCombi, Image().combis[c.bank][c.number], kCombiSize));
    }
    // A song's timbre set is as long as a combination, hence kCombiSize here too. The rest of the
    // song's record is not part of the copy.
    if (c.mode == 4) {
      EXPECT_EQ(0, std::memcmp(Image().currentSongTimbre, Image().songs[c.number].timbreSet, kCombiSize));
    }
  }
}

// The table above accepts bank 17, number 4 in this mode, so the untouched image and the missing
// events come from the sending-all state and not from a refusal.
TEST_F(Messages, ProgramChangesAreIgnoredWhileSendingAll) {
  InMode(2);
  m_synth->SetSendingAll(true);
  const auto before = Snapshot();
  EXPECT_EQ(m_synth->OnRcvProgramChange(nullptr, eBankID(17), 4), 0);
  EXPECT_FALSE(Changed(before, Image()));
  EXPECT_TRUE(Events().empty());
}

// Leaving a song stores the running track in the song that is left, then takes the track of the
// new one. Selecting the song that is already current skips the store and reloads, so an unsaved
// track choice is lost.
TEST_F(Messages, AnotherSongKeepsTheOldSongsTrackTheSameSongReloadsItsOwnTrackAndTimbres) {
  InMode(4);
  Image().songs[2].empty = 0;
  Image().songs[2].currentTrack = 0x29;  // the high bits are not the track
  Image().songSelection.number = 0;
  m_synth->Multi().SetCurTrack(5);
  ASSERT_EQ(m_synth->OnRcvProgramChange(nullptr, eBankID(0), 2), 0);
  // Track 5 was running when song 0 was left, so it is written there before song 2 supplies its
  // own: 0x29 with the high four bits dropped is 9.
  EXPECT_EQ(Image().songs[0].currentTrack, 5);
  EXPECT_EQ(m_synth->Multi().GetCurTrack(), 9);
  EXPECT_EQ(Image().songSelection.number, 2);

  // Track 12 and the 0x5A fill stand for unsaved edits of song 2. Both have to be gone after the
  // same song is selected once more.
  m_synth->Multi().SetCurTrack(12);
  std::memset(Image().currentSongTimbre, 0x5A, kCombiSize);
  ASSERT_EQ(m_synth->OnRcvProgramChange(nullptr, eBankID(0), 2), 0);
  EXPECT_EQ(m_synth->Multi().GetCurTrack(), 9);
  // The stored byte keeps its high bits: neither the running track 12 nor the masked 9 was written
  // back.
  EXPECT_EQ(Image().songs[2].currentTrack, 0x29);
  // Selected again, the stored song replaces the unwritten edit of its timbres, as on the synthesizer.
  EXPECT_EQ(0, std::memcmp(Image().currentSongTimbre, Image().songs[2].timbreSet, kCombiSize));
}

// A mode change writes the mode to the image and tells the sinks. Modes 5, 7 and 200 are ignored
// with status 0 and no event, which leaves program edit, mode 3, in place.
TEST_F(Messages, ModeChanges) {
  struct Case {
    int mode;
    std::uint8_t state;
    // Differs from the stored mode for 6: the image then holds 6, while the virtual mode reads 3
    // and the sound mode 2.
    int virtualMode;
    // The mode whose sounds are in use: play and edit share one, so 0 and 1 both give 0, and 2 and
    // 3 both give 2.
    int soundMode;
    Calls events;
  };
  // Each case starts in program edit.
  const Case cases[] = {
      {0, 0, 0, 0, {"7 0"}}, {1, 1, 1, 0, {"7 1"}}, {2, 2, 2, 2, {"7 2"}}, {3, 3, 3, 2, {"7 3"}}, {4, 4, 4, 4, {"7 4"}},
      {6, 6, 3, 2, {"7 6"}}, {5, 3, 3, 2, {}},      {7, 3, 3, 2, {}},      {200, 3, 3, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Starting each case from mode 3 makes an ignored number visible: the state must still read 3,
    // whatever the case before had set.
    InMode(3);
    EXPECT_EQ(m_synth->OnRcvModeChange(nullptr, eMode(c.mode)), 0);
    EXPECT_EQ(Image().mode, c.state);
    EXPECT_EQ(m_synth->GetVirtualMode(), c.virtualMode);
    EXPECT_EQ(m_synth->GetSoundMode(), c.soundMode);
    EXPECT_EQ(Events(), c.events);
  }
}

// Ending the audition must not bring back the mode it was started in: it began in mode 2, and the
// synthesizer has to end up in combination play.
TEST_F(Messages, AModeChangeDuringAnAuditionEndsItAndPutsTheMode) {
  InMode(2);
  ASSERT_TRUE(m_synth->BeginAudition(kAudCurSound));
  m_link.mode = 0;
  EXPECT_EQ(m_synth->OnRcvModeChange(nullptr, eMode(0)), 0);  // event 1 runs at once on this thread
  EXPECT_FALSE(m_synth->GetAuditionState());
  EXPECT_EQ(m_synth->GetMode(), eModeCombiPlay);
}

// Finds a parameter of the section that a received value can change, and the value to send.
bool WritableParam(ISection& section, int* id, int* value) {
  // Takes the first parameter that fits: a valid id, a type above kPTypeText, not locked, and a
  // range of at least two values. With fewer than two values no change could be seen.
  for (unsigned i = 0; i < section.GetParamCount(); ++i) {
    PARAMDESC desc{};
    if (!section.GetParamDescByIndex(i, &desc) || desc.id < 0 || desc.ptype <= kPTypeText ||
        (desc.flags & kParamFlagsLocked) != 0 || desc.maxValue <= desc.minValue)
      continue;
    *id = desc.id;
    // The new value is the neighbour above, or the minimum when the parameter stands at its
    // maximum: in a range of 0 to 127, 5 gives 6 and 127 gives 0. It therefore differs from the
    // current value, and a message that had no effect cannot pass the test.
    const int now = section.GetParamI(desc.id);
    *value = now == desc.maxValue ? desc.minValue : now + 1;
    return true;
  }
  // Nothing fits: id and value keep what the caller put there, so the result has to be checked
  // before they are used.
  return false;
}

// The section byte of a parameter change picks the object that receives it. Setting a value
// through the message and reading it back from the expected section shows that the two belong
// together.
TEST_F(Messages, ParameterChangesReachTheSectionTheByteNames) {
  struct Case {
    std::uint8_t section;
    ISection* target;
  };
  // The targets are looked up once, before the modes are changed below, so the test relies on
  // these section objects staying in place across mode changes.
  const Case cases[] = {
      {0, &m_synth->CombiPlay()}, {1, &m_synth->CombiEdit().Track(0)},
      {2, &m_synth->ProgPlay()},  {3, m_synth->ProgEdit().GetOSC()},
      {4, &m_synth->Multi()},     {6, &m_synth->Global()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.section));
    // The section byte serves as the mode too, so the section addressed belongs to the mode that
    // is active.
    InMode(c.section);
    int id = 0;
    int value = 0;
    ASSERT_TRUE(WritableParam(*c.target, &id, &value));
    EXPECT_EQ(m_synth->OnRcvParamChange(nullptr, c.section, id, value), 0);
    EXPECT_EQ(c.target->GetParamI(id), value);
  }
  // Numbers without a section, one of them in the gap between 4 and 6, are ignored with status 0
  // rather than refused.
  for (std::uint8_t unknown : {5, 7, 255}) {
    SCOPED_TRACE(int(unknown));
    const auto before = Snapshot();
    EXPECT_EQ(m_synth->OnRcvParamChange(nullptr, unknown, 0x100, 1), 0);
    EXPECT_FALSE(Changed(before, Image()));
  }
}

// Kits count from 0 to 143 over the banks: 32 in bank 0 and 16 in each of banks 1 to 7 make 144.
// The second refused number is -1 seen as unsigned.
TEST_F(Messages, DrumKitChangesNameAKitOfTheImage) {
  const auto before = Snapshot();
  EXPECT_EQ(m_synth->OnRcvDrumkitParamChange(nullptr, 144, 0, 3, 1), kRejected);
  EXPECT_EQ(m_synth->OnRcvDrumkitParamChange(nullptr, 0xFFFFFFFFu, 0, 3, 1), kRejected);
  EXPECT_FALSE(Changed(before, Image()));
  // The last kit is accepted, and the change also makes it the selected kit.
  EXPECT_EQ(m_synth->OnRcvDrumkitParamChange(nullptr, 143, 0, 3, 1), 0);
  EXPECT_EQ(m_synth->DrumKit().GetCurSel(), 143u);
}

// The mode number carried by the message decides, not the mode the synthesizer is in: it stays in
// program play here, yet the message with 4 is applied. Another mode or a track outside 0 to 15 is
// ignored with status 0.
TEST_F(Messages, TrackSoundsOnlyInTheSequencer) {
  InMode(2);
  const auto before = Snapshot();
  EXPECT_EQ(m_synth->OnRcvTimbreSound(nullptr, 2, 0, 1, 5), 0);
  EXPECT_EQ(m_synth->OnRcvTimbreSound(nullptr, 4, 16, 1, 5), 0);
  EXPECT_EQ(m_synth->OnRcvTimbreSound(nullptr, 4, -1, 1, 5), 0);
  EXPECT_FALSE(Changed(before, Image()));
  EXPECT_EQ(m_synth->OnRcvTimbreSound(nullptr, 4, 3, 17, 9), 0);
  // Changed gives the span from the first differing byte to one past the last, or nothing when the
  // images are equal. Here it has to lie within the current song's timbre set.
  const auto changed = Changed(before, Image());
  ASSERT_TRUE(changed);
  EXPECT_GE(changed->begin, kCurrentSong);
  EXPECT_LE(changed->end, kCurrentSong + kCombiSize);
}

// Volumes above 0x3FFF, which is 16383, are lowered to it and not refused: 20000 is stored and
// told as 16383. Zero and the limit itself pass unchanged.
TEST_F(Messages, MasterVolumeIsLimitedForTheStoreAndTheSinks) {
  for (unsigned volume : {0u, 0x3FFFu, 20000u}) {
    Reset();
    EXPECT_EQ(m_synth->OnRcvMasterVolumeChange(nullptr, volume), 0);
    const unsigned stored = std::min(volume, 0x3FFFu);
    EXPECT_EQ(m_synth->GetMasterVolume(), stored);
    EXPECT_EQ(Events(), (Calls{"6 " + std::to_string(stored)}));
  }
}

// Of the two flags, the first is the one the sinks hear about. The second call changes just the
// other flag and the fourth repeats a stopped state, so four messages give two events.
TEST_F(Messages, TheSequencerStateIsToldOnlyWhenItChanges) {
  m_synth->OnRcvPlayStopContinue(nullptr, 0xFA, true, false);
  m_synth->OnRcvPlayStopContinue(nullptr, 0xFB, true, true);
  m_synth->OnRcvPlayStopContinue(nullptr, 0xFC, false, true);
  m_synth->OnRcvPlayStopContinue(nullptr, 0xFC, false, false);
  EXPECT_EQ(Events(), (Calls{"15 1", "15 0"}));
}

// The version last seen is remembered, and a message that finds another one starts both
// conversions. In the run 1, 1, 0, 0, 1 that happens at the first, third and fifth message, so
// going back to an earlier version counts as new.
TEST_F(Messages, ANewPCMVersionAsksForTheConversionOnce) {
  // The version is a static shared with other tests in the process, so it is saved here and put
  // back at the end.
  const int saved = CPCMVersionHolder::m_version.load();
  const MODEANDSTATE state{};
  for (int version : {1, 1, 0, 0, 1}) {
    CPCMVersionHolder::m_version = version;
    EXPECT_EQ(m_synth->OnRcvModeAndState(nullptr, &state), 0);
  }
  EXPECT_EQ(m_bench.m_bulk->calls,
            (Calls{"ConvertAll 1", "ConvertGM 1", "ConvertAll 0", "ConvertGM 0", "ConvertAll 1", "ConvertGM 1"}));
  CPCMVersionHolder::m_version = saved;
}

// --- Dumps

class Dumps : public ReceiveRig {};

// Sends a payload to the handler of each stored kind, and checks the status, the events and the
// bytes of the image that changed. A status of 0 with a size of 0 marks a dump that is ignored,
// not refused.
TEST_F(Dumps, StoredSoundsLandInTheirSliceOnly) {
  struct Case {
    const char* name;
    std::function<int(CRemoteSynthImpl&, const void*, unsigned)> send;
    std::size_t length;
    int status;
    std::size_t offset;  // of the slice written; ignored when size is 0
    // May be less than the payload: a Tessel program that arrives in 4208 bytes is taken, but just
    // its first 3672 bytes are written.
    std::size_t size;
    Calls events;
  };
  using S = CRemoteSynthImpl&;
  using P = const void*;
  // A number of -1 means the whole bank, and -1 for both means all banks; the event shows them as
  // 255. The inner function captures by value, because bank and number are gone by the time the
  // loop below calls it.
  auto prog = [](int bank, int number) {
    return [=](S s, P d, unsigned l) { return s.OnRcvProgDump(nullptr, eBankID(bank), number, d, l); };
  };
  // The Tessel handler also takes the dump of a whole ordinary bank, as the row for bank 17 shows.
  // A single ordinary program, or all banks at once, is ignored there with status 0.
  auto tessel = [](int bank, int number) {
    return [=](S s, P d, unsigned l) { return s.OnRcvProgTesselDump(nullptr, eBankID(bank), number, d, l); };
  };
  auto combi = [](int bank, int number) {
    return [=](S s, P d, unsigned l) { return s.OnRcvCombiDump(nullptr, eBankID(bank), number, d, l); };
  };
  // The valid dump of one song is left to a test of its own further down, because it also writes a
  // byte behind the payload and would break the bounds checked here.
  auto song = [](int n) { return [=](S s, P d, unsigned l) { return s.OnRcvSongTimbreDump(nullptr, n, d, l); }; };
  // A kit is placed by the kits of the banks before it: kit 15 of bank 1 is 32 + 15 = 47, and bank
  // 7 starts at 32 + 6 * 16 = 128. The number is checked against its own bank, so 31 is the last
  // of bank 0 and 15 the last of bank 1.
  auto kit = [](int bank, int n) {
    return [=](S s, P d, unsigned l) { return s.OnRcvDrumkitDump(nullptr, eBankID(bank), n, d, l); };
  };
  // Numbers past the last of the 16 motions are limited, not refused: 20 lands in place 15. A
  // negative number is refused.
  auto motion = [](int n) { return [=](S s, P d, unsigned l) { return s.OnRcvFormantMotionDump(nullptr, n, d, l); }; };
  auto global = [](S s, P d, unsigned l) { return s.OnRcvGlobalDump(nullptr, d, l); };
  // Lengths have to match exactly apart from the Tessel program, where more than 3672 bytes will
  // do. Totals follow from the parts: 13 banks of 538624 are 7002112, and 14 banks of 958976 are
  // 13425664. Program, combination and song dumps tell the sinks "9", the kind, the bank and the
  // number; global data, kits and motions tell nothing.
  const Case cases[] = {
      {"all programs", prog(-1, -1), 7002112, 0, kPrograms, 7002112, {"9 2 255 255"}},
      {"all programs, short", prog(-1, -1), 7002111, kRejected, 0, 0, {}},
      {"bank U-A", prog(17, -1), kProgBank, 0, ProgramAt(6, 0), kProgBank, {"9 2 17 255"}},
      {"bank I-A", prog(0, -1), kProgBank, 0, ProgramAt(0, 0), kProgBank, {"9 2 0 255"}},
      {"bank I-A, a byte long", prog(0, -1), kProgBank + 1, kRejected, 0, 0, {}},
      {"General MIDI bank", prog(10, -1), kProgBank, kRejected, 0, 0, {}},
      {"bank past U-G", prog(24, -1), kProgBank, kRejected, 0, 0, {}},
      {"one program", prog(0, 5), kProgSize, 0, ProgramAt(0, 5), kProgSize, {"9 2 0 5"}},
      {"last program of U-G", prog(23, 127), kProgSize, 0, ProgramAt(12, 127), kProgSize, {"9 2 23 127"}},
      {"one program, short", prog(0, 5), kProgSize - 1, kRejected, 0, 0, {}},
      {"one program, a byte long", prog(0, 5), kProgSize + 1, kRejected, 0, 0, {}},
      {"program number past 127", prog(0, 128), kProgSize, kRejected, 0, 0, {}},
      {"program of a General MIDI bank", prog(6, 1), kProgSize, kRejected, 0, 0, {}},
      {"PCM form of a Tessel program", prog(5, 1), kProgSize, 0, 0, 0, {}},
      {"Tessel program", tessel(5, 3), 3672, 0, ProgramAt(5, 3), 3672, {"9 2 5 3"}},
      {"Tessel program, short", tessel(5, 3), 3671, kRejected, 0, 0, {}},
      {"Tessel program in a program's length", tessel(5, 3), kProgSize, 0, ProgramAt(5, 3), 3672, {"9 2 5 3"}},
      {"Tessel form of a PCM program", tessel(0, 3), 3672, 0, 0, 0, {}},
      {"Tessel, all banks", tessel(-1, -1), 7002112, 0, 0, 0, {}},
      {"Tessel whole bank", tessel(17, -1), kProgBank, 0, ProgramAt(6, 0), kProgBank, {"9 2 17 255"}},
      {"all combinations", combi(-1, -1), 13425664, 0, kCombis, 13425664, {"9 0 255 255"}},
      {"combination bank U-G", combi(13, -1), kCombiBank, 0, kCombis + 13 * kCombiBank, kCombiBank, {"9 0 13 255"}},
      {"one combination",
       combi(2, 7),
       kCombiSize,
       0,
       kCombis + 2 * kCombiBank + 7 * kCombiSize,
       kCombiSize,
       {"9 0 2 7"}},
      {"combination bank past U-G", combi(14, 0), kCombiSize, kRejected, 0, 0, {}},
      {"combination number past 127", combi(2, 128), kCombiSize, kRejected, 0, 0, {}},
      {"one combination, short", combi(2, 7), kCombiSize - 1, kRejected, 0, 0, {}},
      {"combination bank, a byte long", combi(13, -1), kCombiBank + 1, kRejected, 0, 0, {}},
      {"all songs", song(-1), 959488, 0, kSongs, 959488, {"9 4 255 255"}},
      {"song past 127", song(128), kCombiSize, kRejected, 0, 0, {}},
      {"one song, short", song(9), kCombiSize - 1, kRejected, 0, 0, {}},
      {"one song, a byte long", song(9), kCombiSize + 1, kRejected, 0, 0, {}},
      {"global data", global, kGlobalSize, 0, 0, kGlobalSize, {}},
      {"global data, short", global, kGlobalSize - 1, kRejected, 0, 0, {}},
      {"global data, a byte long", global, kGlobalSize + 1, kRejected, 0, 0, {}},
      {"all drum kits", kit(-1, -1), 1846656, 0, kDrumKits, 1846656, {}},
      {"a kit of no bank", kit(-1, 3), kDrumKitSize, kRejected, 0, 0, {}},
      {"kit bank 0", kit(0, -1), 410368, 0, kDrumKits, 410368, {}},
      {"kit bank 7", kit(7, -1), 205184, 0, kDrumKits + 128 * kDrumKitSize, 205184, {}},
      {"kit bank 7, short", kit(7, -1), 205183, kRejected, 0, 0, {}},
      {"kit 3 of bank 0, a byte long", kit(0, 3), kDrumKitSize + 1, kRejected, 0, 0, {}},
      {"kit bank 8", kit(8, -1), 205184, kRejected, 0, 0, {}},
      {"kit 15 of bank 1", kit(1, 15), kDrumKitSize, 0, kDrumKits + 47 * kDrumKitSize, kDrumKitSize, {}},
      {"kit 31 of bank 0", kit(0, 31), kDrumKitSize, 0, kDrumKits + 31 * kDrumKitSize, kDrumKitSize, {}},
      {"kit 32 of bank 0", kit(0, 32), kDrumKitSize, kRejected, 0, 0, {}},
      {"kit 16 of bank 1", kit(1, 16), kDrumKitSize, kRejected, 0, 0, {}},
      {"formant motion 3",
       motion(3),
       kFormantMotionSize,
       0,
       kFormants + 3 * kFormantMotionSize,
       kFormantMotionSize,
       {}},
      {"formant motion 20 is the last",
       motion(20),
       kFormantMotionSize,
       0,
       kFormants + 15 * kFormantMotionSize,
       kFormantMotionSize,
       {}},
      {"negative formant motion", motion(-1), kFormantMotionSize, kRejected, 0, 0, {}},
      {"formant motion, short", motion(3), kFormantMotionSize - 1, kRejected, 0, 0, {}},
      {"formant motion, a byte long", motion(3), kFormantMotionSize + 1, kRejected, 0, 0, {}},
  };
  std::uint8_t seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const auto payload = Payload(c.length, ++seed);  // differs from what the case before wrote
    const auto before = Snapshot();
    EXPECT_EQ(c.send(*m_synth, payload.data(), static_cast<unsigned>(payload.size())), c.status);
    EXPECT_EQ(Events(), c.events);
    const auto changed = Changed(before, Image());
    if (c.size == 0) {
      EXPECT_FALSE(changed);
      continue;
    }
    ASSERT_TRUE(changed);
    // The span may be narrower than the slice, since a payload byte equal to the one it replaces
    // does not show as a change. The bounds therefore prove that nothing outside was touched, and
    // the comparison below that the whole slice arrived.
    EXPECT_GE(changed->begin, c.offset);
    EXPECT_LE(changed->end, c.offset + c.size);
    const auto* image = reinterpret_cast<const std::uint8_t*>(&Image());
    EXPECT_EQ(0, std::memcmp(image + c.offset, payload.data(), c.size));
  }
}

// The empty flag sits directly behind the timbre set, so the write reaches one byte past the
// payload. Without clearing it, a program change to this song would still be refused as empty.
TEST_F(Dumps, ASongTimbreSetMarksTheSongUsed) {
  Image().songs[9].empty = 1;
  const auto payload = Payload(kCombiSize);
  const auto before = Snapshot();
  EXPECT_EQ(m_synth->OnRcvSongTimbreDump(nullptr, 9, payload.data(), kCombiSize), 0);
  const auto changed = Changed(before, Image());
  ASSERT_TRUE(changed);
  EXPECT_GE(changed->begin, kSongs + 9 * kSongSize);
  // Exact, unlike the start: the flag goes from 1 to 0, so its byte is sure to be the last one
  // that differs.
  EXPECT_EQ(changed->end, kSongs + 9 * kSongSize + kCombiSize + 1);
  EXPECT_EQ(Image().songs[9].empty, 0);
  EXPECT_EQ(Events(), (Calls{"9 4 0 9"}));
}

// Dumps of the sound being edited go to the current areas, not to the stored banks. They are
// refused for a wrong length and ignored with status 0 when the state does not suit them: a
// send-all, an audition, a missing board, or a selected bank of the other program form.
TEST_F(Dumps, CurrentSoundsAndWhenTheyAreIgnored) {
  struct Case {
    const char* name;
    int mode;
    int tessel;
    int selectedBank;
    // The program's oscillator byte: 0 for a PCM program, 3 for a Tessel one.
    int oldOSC;     // of the current program
    int condition;  // 0 none, 1 audition, 2 sending all
    int kind;       // 0 program, 1 Tessel program, 2 combination, 3 song
    std::size_t length;
    int status;
    std::size_t offset;  // 0: nothing written
    std::size_t size;
    Calls events;
  };
  const std::size_t p = kProgSize;
  // Event 12 is told when the oscillator byte changes, with the new value: from 3 to 0 gives "12
  // 0", from 0 to 3 gives "12 3", and an equal byte gives nothing. A song's timbre set is
  // announced with "8 0 0" instead.
  const Case cases[] = {
      {"program over a PCM program", 2, 1, 0, 0, 0, 0, p, 0, kCurrentProgram, p, {}},
      {"program over a Tessel program", 2, 1, 0, 3, 0, 0, p, 0, kCurrentProgram, p, {"12 0"}},
      {"program, short", 2, 1, 0, 0, 0, 0, p - 1, kRejected, 0, 0, {}},
      {"program while auditioning", 2, 1, 0, 0, 1, 0, p, 0, 0, 0, {}},
      {"program while sending all", 2, 1, 0, 0, 2, 0, p, 0, 0, 0, {}},
      {"program of the Tessel bank", 2, 1, 5, 3, 0, 0, p, 0, 0, 0, {}},
      {"Tessel program over a PCM one", 2, 1, 5, 0, 0, 1, 3672, 0, kCurrentProgram, 3672, {"12 3"}},
      {"Tessel program over a Tessel one", 2, 1, 5, 3, 0, 1, 3672, 0, kCurrentProgram, 3672, {}},
      {"Tessel program, short", 2, 1, 5, 3, 0, 1, 3671, kRejected, 0, 0, {}},
      {"Tessel program without the board", 2, 0, 5, 3, 0, 1, 3672, 0, 0, 0, {}},
      {"Tessel program for a PCM bank", 2, 1, 0, 0, 0, 1, 3672, 0, 0, 0, {}},
      {"Tessel program while sending all", 2, 1, 5, 0, 2, 1, 3672, 0, 0, 0, {}},
      {"combination", 0, 1, 0, 0, 0, 2, kCombiSize, 0, kCurrentCombi, kCombiSize, {}},
      {"combination, short", 0, 1, 0, 0, 0, 2, kCombiSize - 1, kRejected, 0, 0, {}},
      {"combination while sending all", 0, 1, 0, 0, 2, 2, kCombiSize, 0, 0, 0, {}},
      {"song", 4, 1, 0, 0, 0, 3, kCombiSize, 0, kCurrentSong, kCombiSize, {"8 0 0"}},
      {"song, short", 4, 1, 0, 0, 0, 3, kCombiSize - 1, kRejected, 0, 0, {}},
      {"song while sending all", 4, 1, 0, 0, 2, 3, kCombiSize, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMode(c.mode);
    m_link.tessel = c.tessel;
    Image().progSelection.bank = static_cast<std::uint8_t>(c.selectedBank);
    // Written straight into the image, since the handler compares this old byte with the one in
    // the payload to decide about event 12.
    Image().currentProgram.raw[kProgOscArea] = static_cast<std::uint8_t>(c.oldOSC);
    if (c.condition == 1) {
      ASSERT_TRUE(m_synth->BeginAudition(kAudCurSound));
    }
    m_synth->SetSendingAll(c.condition == 2);
    // Comes after the audition has begun, so that events from starting it are not counted against
    // the dump.
    Reset();
    // The row's position in the table, counted from 1, is the seed, so each row sends other bytes
    // than the row before it.
    auto payload = Payload(c.length, static_cast<std::uint8_t>(&c - cases + 1));
    // The oscillator byte has to fit the kind of dump; the one from the payload pattern could
    // otherwise cause an event the row does not expect.
    if (c.kind <= 1) payload[kProgOscArea] = c.kind == 1 ? 3 : 0;
    const auto before = Snapshot();
    int status = 0;
    switch (c.kind) {
      case 0: status = m_synth->OnRcvCurProgDump(nullptr, payload.data(), static_cast<unsigned>(c.length)); break;
      case 1: status = m_synth->OnRcvCurProgTesselDump(nullptr, payload.data(), static_cast<unsigned>(c.length)); break;
      case 2: status = m_synth->OnRcvCurCombiDump(nullptr, payload.data(), static_cast<unsigned>(c.length)); break;
      default:
        status = m_synth->OnRcvCurSongTimbreDump(nullptr, payload.data(), static_cast<unsigned>(c.length));
        break;
    }
    EXPECT_EQ(status, c.status);
    const auto changed = Changed(before, Image());
    if (c.offset == 0) {
      EXPECT_FALSE(changed);
    } else {
      ASSERT_TRUE(changed);
      EXPECT_GE(changed->begin, c.offset);
      // Bounds alone are checked here, because a song keeps two bytes of its own; the test after
      // this one compares the content.
      EXPECT_LE(changed->end, c.offset + c.size);
    }
    EXPECT_EQ(Events(), c.events);
    // Undoes the row's condition, so that the next one does not start within a send-all or an
    // audition.
    m_synth->SetSendingAll(false);
    if (c.condition == 1) m_synth->EndAudition(true);
  }
}

// The tempo is held in bytes 1728 and 1729 of the timbre set, high byte first. A dump of the
// current song replaces everything around them, but the running tempo 0x1234 stays as 0x12 and
// 0x34.
TEST_F(Dumps, TheCurrentSongKeepsTheRunningTempo) {
  InMode(4);
  m_synth->Multi().SetSongTempo(0x1234);
  const auto payload = Payload(kCombiSize);
  ASSERT_EQ(m_synth->OnRcvCurSongTimbreDump(nullptr, payload.data(), kCombiSize), 0);
  EXPECT_EQ(Image().currentSongTimbre[1728], 0x12);
  EXPECT_EQ(Image().currentSongTimbre[1729], 0x34);
  EXPECT_EQ(0, std::memcmp(Image().currentSongTimbre, payload.data(), 1728));
  EXPECT_EQ(0, std::memcmp(Image().currentSongTimbre + 1730, payload.data() + 1730, kCombiSize - 1730));
}

TEST_F(Dumps, SongControlDataSetsTrackAndTempoOfItsSongOnly) {
  // Byte 1 holds the track in its low four bits, so 0x3A means track 10. Bytes 4 and 5 are the
  // tempo, high byte first: 0x3039 is 12345.
  const std::uint8_t control[6] = {0, 0x3A, 0, 0, 0x30, 0x39};
  Image().songSelection.number = 4;
  m_synth->Multi().SetCurTrack(1);
  m_synth->Multi().SetSongTempo(12000);
  struct Case {
    int song;
    unsigned length;
    int status;
  };
  // One wrong length, and song numbers just past either end of 0 to 127.
  const Case refused[] = {{3, 5, kRejected}, {128, 6, kRejected}, {-1, 6, kRejected}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.song);
    const auto before = Snapshot();
    EXPECT_EQ(m_synth->OnRcvSongCtrlDump(nullptr, c.song, control, c.length), c.status);
    EXPECT_FALSE(Changed(before, Image()));
  }
  auto before = Snapshot();
  // Song 3 is not the selected one, so its record is updated while the running track 1 and tempo
  // 12000 stay as they were.
  ASSERT_EQ(m_synth->OnRcvSongCtrlDump(nullptr, 3, control, 6), 0);
  auto changed = Changed(before, Image());
  ASSERT_TRUE(changed);
  EXPECT_GE(changed->begin, kSongs + 3 * kSongSize);
  EXPECT_LE(changed->end, kSongs + 4 * kSongSize);
  // Stored without the high bits, unlike the 0x29 that a program change leaves in place.
  EXPECT_EQ(Image().songs[3].currentTrack, 0x0A);
  EXPECT_EQ(Image().songs[3].timbreSet[1728], 0x30);
  EXPECT_EQ(Image().songs[3].timbreSet[1729], 0x39);
  EXPECT_EQ(m_synth->Multi().GetCurTrack(), 1);
  EXPECT_EQ(m_synth->Multi().GetSongTempo(), 12000);

  // Song 4 is the selected one, so the same six bytes also set the running track and tempo.
  ASSERT_EQ(m_synth->OnRcvSongCtrlDump(nullptr, 4, control, 6), 0);
  EXPECT_EQ(m_synth->Multi().GetCurTrack(), 10);
  EXPECT_EQ(m_synth->Multi().GetSongTempo(), 0x3039);
  EXPECT_TRUE(Events().empty());
}

// The synthesizer's messages through the transport's parser: numbers the image has no place for and bodies
// shorter than their record reach the handlers and change nothing.
TEST_F(Dumps, OutOfRangeNumbersAndBodiesNotOfTheirRecordsLengthFromTheWireChangeNothing) {
  sim::CDetachedTransport wire(m_synth);
  // A number is split into two parts of seven bits, high * 128 + number: 1 and 72 make song 200, 2
  // and 44 make song 300, and 7 and 0x68 make pattern 1000.
  const auto D = [](std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number, std::size_t size) {
    const auto payload = Payload(size, 9);
    return sim::Dump(0, type, bank, high, number, 0, payload.data(), payload.size());
  };
  const auto C = [](std::uint8_t type, std::size_t size) {
    const auto payload = Payload(size, 9);
    return sim::CurrentDump(0, type, 0, payload.data(), payload.size());
  };
  struct Row {
    const char* name;
    sim::Bytes message;
  };
  // Besides bad numbers and lengths there is one message with a valid song number: song events
  // have no place in the image and must pass without a trace.
  const Row rows[] = {
      {"program of bank 80", D(kTypeProg, 0x7F, 0, 5, kProgSize)},
      {"program of a General MIDI bank", D(kTypeProg, 0x0A, 0, 5, kProgSize)},
      {"program, short", D(kTypeProg, 0x00, 0, 5, kProgSize - 1)},
      {"program, a stray byte inside", D(kTypeProg, 0x00, 0, 5, kProgSize + 1)},
      {"program bank, a byte long", D(kTypeProgBank, 0x00, 0, 0, kProgBank + 1)},
      {"program bank 80", D(kTypeProgBank, 0x7F, 0, 0, kProgBank)},
      {"Tessel program of bank 80", D(kTypeTesselProg, 0x7F, 0, 1, 3672)},
      {"combination of bank 70", D(kTypeCombi, 0x7F, 0, 3, kCombiSize)},
      {"combination bank 32", D(kTypeCombiBank, 0x20, 0, 0, kCombiBank)},
      {"song 200", D(kTypeSongTimbre, 0, 1, 72, kCombiSize)},
      {"song control of song 300", D(kTypeSongControl, 0, 2, 44, 6)},
      {"song control, short", D(kTypeSongControl, 0, 0, 3, 5)},
      {"song events are not kept", D(kTypeSongEvents, 0, 0, 3, 100)},
      {"kit 100 of bank 0", D(kTypeDrumkit, 0x00, 0, 100, kDrumKitSize)},
      {"kit 20 of bank 1", D(kTypeDrumkit, 0x40, 0, 20, kDrumKitSize)},
      {"kit of bank 64", D(kTypeDrumkit, 0x7F, 0, 1, kDrumKitSize)},
      {"kit bank 9", D(kTypeDrumkitBank, 0x09, 0, 0, 16 * kDrumKitSize)},
      {"kit bank 7, short", D(kTypeDrumkitBank, 0x46, 0, 0, 16 * kDrumKitSize - 1)},
      {"global, short", D(kTypeGlobal, 0, 0, 0, kGlobalSize - 1)},
      {"global, a byte long", D(kTypeGlobal, 0, 0, 0, kGlobalSize + 1)},
      {"formant motion, short", D(kTypeFormantMotion, 0, 0, 3, kFormantMotionSize - 1)},
      {"pattern description 1000", D(kTypeDrumPatternDesc, 0, 7, 0x68, 24)},
      {"current program, short", C(kTypeProg, kProgSize - 1)},
      {"current combination, short", C(kTypeCombi, kCombiSize - 1)},
      {"current program, a byte long", C(kTypeProg, kProgSize + 1)},
      {"current combination, a byte long", C(kTypeCombi, kCombiSize + 1)},
      {"current song timbre set, a byte long", C(kTypeSongTimbre, kCombiSize + 1)},
  };
  InMode(2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = Snapshot();
    wire.Feed(row.message.data(), row.message.size());
    EXPECT_FALSE(Changed(before, Image()));
    EXPECT_TRUE(Events().empty());
  }
}

// The read thread applies changes and dumps while the main thread reads the sections and runs the notifications.
TEST_F(Dumps, TheReadThreadAndTheMainThreadShareTheImageUnderTheModelLock) {
  InMode(2);
  int id = 0;
  int value = 0;
  ASSERT_TRUE(WritableParam(m_synth->ProgPlay(), &id, &value));
  // The two values alternate below, so the parameter is written with differing values while the
  // other thread reads it.
  const int now = m_synth->ProgPlay().GetParamI(id);
  sim::CDetachedTransport wire(m_synth);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    const auto program = Payload(kProgSize, 5);
    // Each round changes a parameter, stores program i of bank 0 and then selects it, so a program
    // is selected right after it was written.
    for (int i = 0; i < 64; ++i) {
      const auto change = sim::ParamChange(0, 2, id, i & 1 ? value : now);
      wire.Feed(change.data(), change.size());
      const auto dump =
          sim::Dump(0, kTypeProg, 0x00, 0, static_cast<std::uint8_t>(i), 0, program.data(), program.size());
      wire.Feed(dump.data(), dump.size());
      wire.FeedShort({0xC0, static_cast<std::uint8_t>(i)});
    }
    done = true;
  });
  while (!done) {
    (void)m_synth->GetCurSound();
    (void)m_synth->ProgPlay().GetParamI(id);
    // Notifications caused by the reader's messages run here on the main thread, at the same time
    // as further messages are applied.
    m_bench.m_sims.m_loop.RunUntilIdle();
  }
  reader.join();
  // The reader may have queued more between the last pass of the loop and the end of its work, so
  // the queue is emptied once more after the join.
  m_bench.m_sims.m_loop.RunUntilIdle();
  // The last round has i = 63. Neither its program change nor its dump may be lost or overtaken by
  // an earlier one.
  EXPECT_EQ(m_synth->GetCurSound(), (SOUNDINDEX{0, 63}));
  EXPECT_EQ(0, std::memcmp(Image().programs[0][63].raw, Payload(kProgSize, 5).data(), kProgSize));
}

// --- User drum-pattern names

class PatternNames : public ReceiveRig {
protected:
  // The extra byte behind the names leaves room for the flag that Complete reads. The vector fills
  // the block with zeros, so the list starts out incomplete.
  PatternNames() : m_block(kUserPatternCount * sizeof(CUserPatternName) + 1) {
    m_names = reinterpret_cast<CUserPatternName*>(m_block.data());
    // The block is raw bytes, so the name objects have to be constructed in it before they are
    // used.
    for (unsigned i = 0; i < kUserPatternCount; ++i) new (&m_names[i]) CUserPatternName();
    // The handlers find the names through this global holder. The former pointer is kept so that
    // the destructor can put it back.
    m_previous = CUserPatternNameHolder::theInstance.exchange(m_names);
  }
  // Runs before m_block is freed, so the holder does not keep pointing at memory that is gone.
  ~PatternNames() override { CUserPatternNameHolder::theInstance = m_previous; }
  // Builds a list as it is sent: 24 bytes a name, padded with spaces and without terminators. Name
  // 7 is "Pattern 007" and 13 spaces.
  static std::vector<char> List(unsigned count) {
    std::vector<char> list(count * kUserPatternNameSize, ' ');
    for (unsigned i = 0; i < count; ++i)
      std::snprintf(&list[i * kUserPatternNameSize], kUserPatternNameSize, "Pattern %03u", i);
    for (unsigned i = 0; i < count; ++i)  // snprintf's terminator becomes the padding again
      for (unsigned j = 0; j < kUserPatternNameSize; ++j)
        if (list[i * kUserPatternNameSize + j] == 0) list[i * kUserPatternNameSize + j] = ' ';
    return list;
  }
  bool Complete() { return *UserPatternCompleteFlag(m_names); }

  std::vector<std::uint8_t> m_block;
  CUserPatternName* m_names = nullptr;
  CUserPatternName* m_previous = nullptr;
};

// Names are taken until the list ends, a name starts with a zero byte, or a thousand are filled.
// The flag is set in the last case and must fall back to false when a shorter list follows, which
// is why the rows clear the names but not the flag.
TEST_F(PatternNames, TheListIsCompleteOnlyWithAThousandNames) {
  struct Case {
    const char* name;
    unsigned names;
    // 10 * 24 + 23 = 263 bytes hold ten whole names and 23 bytes of the eleventh, which is
    // dropped.
    unsigned length;  // 0: the whole list
    int zeroAt;       // a name that starts with a zero byte, -1 none
    bool complete;
    unsigned set;
  };
  const Case cases[] = {
      {"a thousand", 1000, 0, -1, true, 1000},
      {"more than a thousand", 1001, 0, -1, true, 1000},
      {"999", 999, 0, -1, false, 999},
      {"ended early by a zero byte", 1000, 0, 500, false, 500},
      {"cut short by the length", 1000, 10 * 24 + 23, -1, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned i = 0; i < kUserPatternCount; ++i) m_names[i].clear();
    auto list = List(c.names);
    if (c.zeroAt >= 0) list[static_cast<std::size_t>(c.zeroAt) * kUserPatternNameSize] = 0;
    const unsigned length = c.length != 0 ? c.length : static_cast<unsigned>(list.size());
    EXPECT_EQ(m_synth->OnRcvUserPatternNameList(nullptr, list.data(), length), 0);
    EXPECT_EQ(Complete(), c.complete);
    EXPECT_EQ(std::string(m_names[c.set - 1].GetString()), std::string(&list[(c.set - 1) * 24], 24));
    // The name after the last one taken must still be blank. With a thousand taken there is no
    // such name in the block.
    if (c.set < kUserPatternCount) {
      EXPECT_EQ(std::string(m_names[c.set].GetString()), std::string(24, ' '));
    }
  }
  // An empty list without data is accepted too, and the names do not count as complete after it.
  EXPECT_EQ(m_synth->OnRcvUserPatternNameList(nullptr, nullptr, 0), 0);
  EXPECT_FALSE(Complete());
}

TEST_F(PatternNames, OneNameByIndex) {
  // Has 27 characters, so the last three, " 24", fall outside the 24 that a name holds.
  const char text[30] = "A name that runs on past 24";
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, 1000, text, 30), kRejected);
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, -1, text, 30), kRejected);
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, 5, nullptr, 30), kRejected);
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, 999, text, 30), 0);
  EXPECT_EQ(std::string(m_names[999].GetString()), "A name that runs on past");
  // The length given is 3, so the "d" must not be read although no terminator stops the copy
  // before it. The rest of the name is filled with 21 spaces.
  const char unterminated[4] = {'A', 'b', 'c', 'd'};
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, 5, unterminated, 3), 0);
  EXPECT_EQ(std::string(m_names[5].GetString()), "Abc" + std::string(21, ' '));
  EXPECT_EQ(m_synth->OnRcvDrumPatternDescDump(nullptr, 5, "", 1), 0);  // an empty name is refused
  EXPECT_EQ(std::string(m_names[5].GetString()), "Abc" + std::string(21, ' '));
}

// --- Teardown

TEST(Teardown, DisconnectsThenDeletesTheTransportBeforeTheAudioLink) {
  // Declared first, and so destroyed last: the destructors of the doubles still write to it.
  std::vector<std::string> order;
  class DyingTransport : public RecordingTransport {
  public:
    DyingTransport(Shared& shared, std::vector<std::string>& order) : RecordingTransport(shared), m_order(order) {}
    ~DyingTransport() override { m_order.push_back("transport deleted"); }
    // Notes the call in the same list as the destructors, which puts disconnecting and deleting in
    // one order.
    void Disconnect() override { m_order.push_back("disconnect"); }
    std::vector<std::string>& m_order;
  };
  class DyingAudio : public AudioLinkDouble {
  public:
    DyingAudio(std::shared_ptr<Shared> shared, std::vector<std::string>& order)
        : AudioLinkDouble(std::move(shared)), m_order(order) {}
    ~DyingAudio() override { m_order.push_back("audio link deleted"); }
    std::vector<std::string>& m_order;
  };
  // The bench and the link state are declared before the synthesizer because its parts refer to
  // them. They outlive it even if the test ends early at the assertion.
  RemoteSynthBench bench;
  RecordingTransport::Shared link;
  SRemoteSynthParts parts;
  parts.transport = std::make_unique<DyingTransport>(link, order);
  parts.audio = std::make_unique<DyingAudio>(bench.m_audio, order);
  // The parts move into the synthesizer, so deleting it deletes them, and their order is its own
  // doing.
  std::unique_ptr<IRemoteSynth> synth(RemoteSynthCreate(std::move(parts)));
  ASSERT_TRUE(synth->Connect(false, false));
  // Leaves just what the teardown itself records.
  order.clear();
  synth.reset();
  EXPECT_EQ(order, (std::vector<std::string>{"disconnect", "transport deleted", "audio link deleted"}));
}

}  // namespace
}  // namespace Z6200::test

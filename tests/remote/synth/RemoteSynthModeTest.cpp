// Sinks and events, modes, the current sound, auditions and the small operations of the remote synthesizer, on a
// recording transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

using Calls = std::vector<std::string>;
// This mode has no current sound of its own: on entering it, the object keeps the sound mode it
// had before.
constexpr int kGlobalMode = 6;

// Fixture in which the transport and the sink write into one log, m_link.calls. Lines beginning
// with "sink" are notifications and the others are transport calls, so a test can check the order
// between the two. Apart from the settle timer test, nothing here connects: the tests drive the
// object directly.
class RemoteSynthRig : public ::testing::Test {
protected:
  RemoteSynthRig() {
    // Making the synthesizer may already leave entries, so the constructor ends with Reset and a
    // test starts from an empty log.
    m_synth = &m_bench.Make(std::make_unique<RecordingTransport>(m_link));
    Reset();
  }
  void Reset() {
    m_link.calls.clear();
    m_bench.m_sink.m_events.clear();
    // Joins the sink to the transport's log. Without it, m_events would still fill, but the order
    // against the transport calls would be lost.
    m_bench.m_sink.m_log = &m_link.calls;
  }
  Calls LinkCalls() const { return LinkCallsOf(m_link.calls); }
  // Puts the object and the transport in mode m, as a received mode change does.
  void InMode(int m) {
    // The transport has a mode of its own, which must agree with the object's before the
    // notification is handled.
    m_link.mode = m;
    m_synth->OnRcvModeChange(nullptr, eMode(m));
    // Drops what the mode change itself recorded, so that expectations start with the call under
    // test.
    Reset();
  }

  // Declared before m_bench and therefore destroyed after it: the bench's sink keeps a pointer to
  // the calls in here.
  RecordingTransport::Shared m_link;
  RemoteSynthBench m_bench;
  CRemoteSynthImpl* m_synth = nullptr;
  // Lives as long as the fixture. Tests that check pauses create a recorder of their own right
  // before the calls they measure.
  PauseRecorder m_pauses;
};

// --- Sinks and events

class Sinks : public RemoteSynthRig {};

TEST_F(Sinks, AdviseOnceUnadviseKnownOnly) {
  RecordingSynthSink other;
  EXPECT_TRUE(m_synth->AdviseSink(&other));
  EXPECT_FALSE(m_synth->AdviseSink(&other));
  EXPECT_FALSE(m_synth->AdviseSink(nullptr));
  m_synth->Post(CRemoteSynthImpl::kEventMode, 2);
  // One event, not two: the refused second AdviseSink did not enter the sink again.
  EXPECT_EQ(other.m_events, (Calls{"7 2"}));
  EXPECT_TRUE(m_synth->UnadviseSink(&other));
  EXPECT_FALSE(m_synth->UnadviseSink(&other));
  RecordingSynthSink never;
  EXPECT_FALSE(m_synth->UnadviseSink(&never));
  // The MIDI sinks are removed by a call of their own, which refuses an unknown sink in the same
  // way.
  EXPECT_FALSE(m_synth->UnadviseMIDISink(&never));
}

TEST_F(Sinks, EventsReachTheSinksWithTheirArguments) {
  struct Case {
    long id;
    unsigned long param;
    const char* seen;
  };
  // The byte order differs by event. Events 4 and 5 read the lowest byte first: 0x030201 gives 1 2
  // 3. Events 8 and 9 read the highest first: 0x20112 gives 2 1 18. Event 11 has the length in its
  // top byte and the message below it, lowest first: 0x03403C90 gives 144 60 64, and 0x02004FC0
  // stops after 192 79.
  const Case cases[] = {
      {4, 0x101, "4 1 1"},
      {4, 0x100, "4 0 1"},
      {4, 0, "4 0 0"},
      {5, 0x030201, "5 1 2 3"},
      {6, 0x3FFF, "6 16383"},
      {8, 0x0305, "8 3 5"},
      {9, 0x20112, "9 2 1 18"},
      {10, 1, "10 1"},
      {11, 0x03403C90, "11 144 60 64"},
      {11, 0x02004FC0, "11 192 79"},
      {11, 0x09112233, "11 51 34 17"},  // never more than three bytes
      {13, 0, "13"},
      {14, 1, "14 1"},
      {16, 0, "16 0"},
      {17, 3, "17 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    m_bench.m_sink.m_events.clear();
    m_synth->OnAsyncEvent(c.id, static_cast<long>(c.param));
    EXPECT_EQ(m_bench.m_sink.m_events, (Calls{c.seen}));
  }
  m_bench.m_sink.m_events.clear();
  m_synth->OnAsyncEvent(1, 0x10203);  // no audition: nothing
  // An unknown event number is passed over without a notification.
  m_synth->OnAsyncEvent(99, 0);
  EXPECT_TRUE(m_bench.m_sink.m_events.empty());
}

TEST_F(Sinks, ASinkMayLeaveFromInsideItsNotification) {
  RecordingSynthSink leaving;
  RecordingSynthSink staying;
  m_synth->AdviseSink(&leaving);
  m_synth->AdviseSink(&staying);
  // The sinks stand in the order bench sink, leaving, staying. While the second one is being told,
  // it removes itself and the one before it; staying must still get this same event, so the loop
  // over the sinks has to stand changes to the list.
  leaving.m_onConnection = [&] {
    m_synth->UnadviseSink(&leaving);
    m_synth->UnadviseSink(&m_bench.m_sink);
  };
  m_synth->Post(CRemoteSynthImpl::kEventConnectionState, 0x101);
  m_synth->Post(CRemoteSynthImpl::kEventConnectionState, 0x100);
  EXPECT_EQ(leaving.m_events, (Calls{"4 1 1"}));
  EXPECT_EQ(staying.m_events, (Calls{"4 1 1", "4 0 1"}));
  EXPECT_EQ(m_bench.m_sink.m_events, (Calls{"4 1 1"}));  // advised first, removed after its turn
  // The local sink is about to go out of scope while the synthesizer lives on, so its pointer must
  // be taken out first.
  m_synth->UnadviseSink(&staying);
}

TEST_F(Sinks, TheSettleTimerAnnouncesOnlyAfterADisconnect) {
  ASSERT_TRUE(m_synth->Connect(false, false));
  m_bench.m_sink.m_events.clear();
  // While the link is up, the timer has nothing to announce.
  m_synth->OnAsyncTimer(m_synth->GetSettleTimerId());
  EXPECT_TRUE(m_bench.m_sink.m_events.empty());
  m_synth->Disconnect();
  m_synth->OnAsyncTimer(m_synth->GetSettleTimerId());
  m_synth->OnAsyncTimer(m_synth->GetSettleTimerId());
  // Disconnect gives "4 0 0" and the first timer call "4 0 1"; the second timer call adds nothing,
  // so the announcement is made once per disconnection.
  EXPECT_EQ(m_bench.m_sink.m_events, (Calls{"4 0 0", "4 0 1"}));
}

TEST_F(Sinks, GettersOfModesWithoutSections) {
  EXPECT_EQ(m_synth->GetAllSounds(5), nullptr);
  EXPECT_EQ(m_synth->GetEditBuffer(5), nullptr);
  EXPECT_NE(m_synth->GetAllSounds(2), nullptr);
  EXPECT_EQ(m_synth->GetAllSounds(2)->GetCount(), 24u);
  EXPECT_EQ(m_synth->GetAllSounds(0)->GetCount(), 14u);
  EXPECT_EQ(m_synth->GetAllSounds(4)->GetCount(), 1u);
  EXPECT_EQ(m_synth->GetPMID(), 0u);
  InMode(kGlobalMode);
  EXPECT_EQ(m_synth->GetRemoteTempo(), 12000);
}

TEST_F(Sinks, BankListsCarryTheirBankLabels) {
  const auto labels = [&](int mode) {
    std::vector<std::string> out;
    IBankList* list = m_synth->GetAllSounds(mode);
    // A missing list gives an empty vector, so the comparison fails with a readable difference
    // instead of a null access.
    for (unsigned i = 0; list && i < list->GetCount(); ++i) out.push_back(list->GetAt(i)->GetName());
    return out;
  };
  const std::vector<std::string> combis{"I-A", "I-B", "I-C", "I-D", "I-E", "I-F", "I-G",
                                        "U-A", "U-B", "U-C", "U-D", "U-E", "U-F", "U-G"};
  // The position in this list is the bank number used in the tests below: I-F is 5, U-A is 17, U-C
  // is 19 and U-G is 23. The combinations lack the G banks, so there U-A is 7 and U-G is 13.
  const std::vector<std::string> programs{"I-A",  "I-B",  "I-C",  "I-D",  "I-E",  "I-F",  "G",    "g(1)",
                                          "g(2)", "g(3)", "g(4)", "g(5)", "g(6)", "g(7)", "g(8)", "g(9)",
                                          "g(d)", "U-A",  "U-B",  "U-C",  "U-D",  "U-E",  "U-F",  "U-G"};
  EXPECT_EQ(labels(0), combis);
  EXPECT_EQ(labels(1), combis);
  EXPECT_EQ(labels(2), programs);
  EXPECT_EQ(labels(3), programs);
  EXPECT_EQ(labels(4), std::vector<std::string>{"S"});
  EXPECT_EQ(m_synth->GetAllSounds(4)->GetAt(0)->GetCount(), 128u);
}

// --- Modes and the current sound

class Modes : public RemoteSynthRig {};

TEST_F(Modes, TheSequencerIsAnnouncedBeforeItIsAskedForOtherModesAfter) {
  InMode(2);
  EXPECT_EQ(m_synth->PutMode(eModeMulti), eModeMulti);
  // The shared log shows the order: the sinks hear of mode 4 before the transport is asked, while
  // for mode 2 below the request goes first.
  EXPECT_EQ(m_link.calls, (Calls{"sink 7 4", "ModeChange 4"}));
  Reset();
  EXPECT_EQ(m_synth->PutMode(eModeProgPlay), eModeProgPlay);
  EXPECT_EQ(m_link.calls, (Calls{"ModeChange 2", "sink 7 2"}));
}

TEST_F(Modes, PutCurSoundFollowsTheProgramChangeRules) {
  struct Case {
    const char* name;
    int soundMode;
    int imageMode;
    int tessel;
    SOUNDINDEX sound;
    Calls calls;
    std::vector<unsigned> pauses;
    SOUNDINDEX result;
  };
  // A refused sound sends nothing and returns the selection as it was, here {0, 0}: bank 5 without
  // its board, bank 24 past the last one, and a song marked empty. From program edit (3) the
  // change is made in mode 2, and mode 3 is restored after it.
  const Case cases[] = {
      {"program", 2, 2, 0, {17, 4}, {"ProgramChange 17 4", "sink 12 0", "sink 8 17 4"}, {}, {17, 4}},
      {"Tessel bank without the board", 2, 2, 0, {5, 1}, {}, {}, {0, 0}},
      {"Tessel bank with the board", 2, 2, 1, {5, 1}, {"ProgramChange 5 1", "sink 12 3", "sink 8 5 1"}, {1}, {5, 1}},
      {"from program edit",
       2,
       3,
       1,
       {1, 2},
       {"ModeChange 2", "ProgramChange 1 2", "sink 12 0", "sink 8 1 2", "ModeChange 3"},
       {100},
       {1, 2}},
      {"combination", 0, 0, 1, {13, 127}, {"ProgramChange 13 127", "sink 8 13 127"}, {}, {13, 127}},
      {"bank past U-G", 2, 2, 1, {24, 0}, {}, {}, {0, 0}},
      {"empty song", 4, 4, 1, {0, 3}, {}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMode(c.soundMode);
    m_link.tessel = c.tessel;
    // Written straight into the image, so that the edit mode of the fourth case is set without a
    // mode change being handled or logged.
    m_synth->GetRawChunk()->mode = static_cast<std::uint8_t>(c.imageMode);
    // Makes song 3 the empty one that the last case asks for.
    m_synth->GetRawChunk()->songs[3].empty = 1;
    PauseRecorder pauses;
    EXPECT_EQ(m_synth->PutCurSound(c.sound), c.result);
    EXPECT_EQ(m_link.calls, c.calls);
    EXPECT_EQ(pauses.Requested(), c.pauses);
    // An accepted case leaves its sound selected, for example {17, 4}. Clearing both selections
    // lets the next refusal be recognised by {0, 0}.
    m_synth->GetRawChunk()->progSelection = CURRENTSEL{};
    m_synth->GetRawChunk()->combiSelection = CURRENTSEL{};
  }
}

TEST_F(Modes, SongRecordsNamesAndTheMasterVolume) {
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  std::memcpy(image.songs[5].timbreSet, "Song Five", 9);
  // Clearing writes 1 into empty, which marks the song as empty, and with a single number the name
  // stays. With -1, below, it covers all songs and also fills their names with 24 spaces.
  m_synth->ClearMultiEmptyStat(5);
  EXPECT_EQ(image.songs[5].empty, 1);
  EXPECT_EQ(0, std::memcmp(image.songs[5].timbreSet, "Song Five", 9));
  m_synth->ClearMultiEmptyStat(-1);
  for (const CHUNK_SONG& song : image.songs) {
    EXPECT_EQ(song.empty, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(song.timbreSet), 24), std::string(24, ' '));
  }
  m_synth->SetMultiEmptyStat(5);
  // The opposite call writes 0: the song now counts as used.
  EXPECT_EQ(image.songs[5].empty, 0);

  char longName[] = "A name of thirty characters!!!";
  m_synth->RenameMultiName(7, longName);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.songs[7].timbreSet), 24), "A name of thirty charact");
  // The name field holds 24 characters and no terminator: thirty are cut after "charact", and a
  // shorter name is filled up with spaces so that nothing of the old one remains.
  char shortName[] = "Hi";
  m_synth->RenameMultiName(7, shortName);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.songs[7].timbreSet), 24), "Hi" + std::string(22, ' '));
  // Song 200 lies past the 128 songs and the next call passes no name; both must return without
  // writing, so song 7 keeps its "Hi".
  m_synth->RenameMultiName(200, shortName);
  m_synth->RenameMultiName(7, nullptr);
  EXPECT_EQ(image.songs[7].timbreSet[0], 'H');

  // The volume is limited to 14 bits: 0x5000 (20480) becomes 0x3FFF (16383), and the limited value
  // is what is returned, sent and announced.
  EXPECT_EQ(m_synth->PutMasterVolume(0x5000), 0x3FFFu);
  EXPECT_EQ(m_link.calls, (Calls{"MasterVolume 16383", "sink 6 16383"}));
}

TEST_F(Modes, ShortMessagesWaitForTheEndOfABulkTransfer) {
  const std::uint8_t noteOn[3] = {0x90, 60, 100};
  EXPECT_TRUE(m_synth->MIDIOut(noteOn, 3));
  m_link.windowUp = true;
  // The refusal is reported by the return value, and the message is not kept for later: the log
  // holds the first note alone.
  EXPECT_FALSE(m_synth->RTMIDIOut(0, noteOn, 3, eChgSourceEditor));
  EXPECT_EQ(m_link.calls, (Calls{"Short 144 60 100"}));
}

// --- Auditions

class Audition : public RemoteSynthRig {};

TEST_F(Audition, ContextsOutsideTheirModesAreRefused) {
  InMode(2);
  EXPECT_FALSE(m_synth->BeginAudition(kAudDrumKit));
  EXPECT_FALSE(m_synth->BeginAudition(kAudExtControl));
  EXPECT_FALSE(m_synth->BeginAudition(kAudFormantMotion));
  // With no audition running there is nothing to end, and the call says so.
  EXPECT_FALSE(m_synth->EndAudition(false));
  EXPECT_TRUE(m_bench.m_sink.m_events.empty());
  InMode(kGlobalMode);  // the sound mode stays that of the program mode
  EXPECT_TRUE(m_synth->BeginAudition(kAudDrumKit));
  // The context was accepted a line earlier; now it is refused because an audition is already
  // running.
  EXPECT_FALSE(m_synth->BeginAudition(kAudDrumKit));
}

TEST_F(Audition, ContextZeroRecordsNothingAndLeavesNoAuditionRunning) {
  InMode(2);
  // The second round shows that the first left nothing behind that would make BeginAudition
  // refuse.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(m_synth->BeginAudition(kAudNone)) << round;
    EXPECT_FALSE(m_synth->GetAuditionState()) << round;
    EXPECT_FALSE(m_synth->EndAudition(false)) << round;
  }
  // Nothing stands in the way of a real one.
  EXPECT_TRUE(m_synth->BeginAudition(kAudCurSoundQuiet));
  EXPECT_TRUE(m_synth->GetAuditionState());
  EXPECT_TRUE(m_synth->EndAudition(false));
  EXPECT_FALSE(m_synth->GetAuditionState());
}

TEST_F(Audition, AProgramTriedAndDiscardedComesBackOnBothSides) {
  InMode(2);
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  image.progSelection.number = 1;
  // Stands for an unsaved edit: it exists in the current program and not in the stored one, so a
  // program change alone could not bring it back.
  image.currentProgram.raw[200] = 0x42;
  m_link.pair = 0x0001;
  ASSERT_TRUE(m_synth->BeginAudition(kAudCurSound));
  EXPECT_TRUE(m_synth->GetAuditionState());
  m_synth->PutCurSound({0, 9});  // the browser's live audition: a program change and the selection only
  EXPECT_EQ(image.progSelection.number, 9);
  // Overwrites the edit as the tried program would, so the 0x42 found at the end can come only
  // from the copy taken by BeginAudition.
  image.currentProgram.raw[200] = 0x00;
  // Created after PutCurSound, so it records the pauses of EndAudition alone.
  PauseRecorder pauses;
  ASSERT_TRUE(m_synth->EndAudition(false));
  // On the way back the order matters: the change to program 1 makes the synthesizer load its
  // stored version, and the dump of the current program then puts the edit on top. The other way
  // round, the change would wipe the edit.
  EXPECT_EQ(m_link.calls,
            (Calls{"sink 10 1", "ProgramChange 0 9", "ProgramChange 0 1", "CurProgDump 4208", "sink 10 0"}));
  EXPECT_EQ(pauses.Requested(), (std::vector<unsigned>{100, 100}));
  EXPECT_EQ(image.progSelection.number, 1);
  EXPECT_EQ(image.currentProgram.raw[200], 0x42);
  EXPECT_FALSE(m_synth->GetAuditionState());
}

TEST_F(Audition, AProgramTriedAndKeptBecomesTheCurrentProgram) {
  InMode(2);
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  // Marks the stored program 9, to show that keeping the trial copies it from the image's memory
  // into the current program.
  image.programs[0][9].raw[200] = 0x19;
  ASSERT_TRUE(m_synth->BeginAudition(kAudCurSound));
  m_synth->PutCurSound({0, 9});
  ASSERT_TRUE(m_synth->EndAudition(true));
  EXPECT_EQ(image.progSelection.number, 9);
  EXPECT_EQ(image.currentProgram.raw[200], 0x19);
  EXPECT_EQ(m_synth->GetMode(), eModeProgPlay);
}

TEST_F(Audition, AProgramChangeFromTheSynthesizerEndsTheAudition) {
  InMode(2);
  ASSERT_TRUE(m_synth->BeginAudition(kAudCurSound));
  m_synth->OnRcvProgramChange(nullptr, eBankID(17), 7);  // posted as event 1, run at once on this thread
  EXPECT_FALSE(m_synth->GetAuditionState());
  // The sound chosen on the synthesizer wins: ending the audition must not put the earlier
  // selection back over it.
  EXPECT_EQ(m_synth->GetCurSound(), (SOUNDINDEX{17, 7}));
}

TEST_F(Audition, EventOneEndsTheAuditionAndThenSwitchesTheMode) {
  InMode(2);
  ASSERT_TRUE(m_synth->BeginAudition(kAudCurSoundQuiet));
  // Here the parameter is a plain mode number. The same event without a running audition does
  // nothing, as the sink tests show.
  m_synth->OnAsyncEvent(CRemoteSynthImpl::kEventEndAuditionAndSelect, eModeMulti);
  EXPECT_FALSE(m_synth->GetAuditionState());
  EXPECT_EQ(m_synth->GetMode(), eModeMulti);
}

TEST_F(Audition, GlobalItemsAreRestoredWhenNotKept) {
  struct Case {
    AUDCTX context;
    const char* sent;
  };
  const Case cases[] = {
      {kAudDrumKit, "DrumkitDump -1 0 12824 0"},
      {kAudFormantMotion, "FormantMotionDump 0 12288 0"},
      {kAudExtControl, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    // Also empties the log, so a dump sent for the case before cannot satisfy the search below.
    InMode(kGlobalMode);
    CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
    // Points at the data the context covers: the first drum kit, the first formant motion, or the
    // part of the global data that starts at byte 12.
    std::uint8_t* item = c.context == kAudDrumKit         ? image.drumKits[0]
                         : c.context == kAudFormantMotion ? image.formantMotions[0]
                                                          : image.global + 12;
    item[30] = 0x10;
    ASSERT_TRUE(m_synth->BeginAudition(c.context));
    item[30] = 0x20;
    ASSERT_TRUE(m_synth->EndAudition(false));
    EXPECT_EQ(item[30], 0x10);
    // The external control context has no dump to look for; its case checks the image alone.
    if (c.sent != nullptr) {
      EXPECT_NE(std::find(m_link.calls.begin(), m_link.calls.end(), c.sent), m_link.calls.end());
    }
    // Kept, the trial stays.
    ASSERT_TRUE(m_synth->BeginAudition(c.context));
    item[30] = 0x30;
    ASSERT_TRUE(m_synth->EndAudition(true));
    EXPECT_EQ(item[30], 0x30);
  }
}

// --- The program-order patch

class ProgramOrder : public RemoteSynthRig {};

TEST_F(ProgramOrder, RewritesTheCurrentBankAndTransmitsItWhenItChanged) {
  // This value is static and shared by all synthesizer objects in the process, so the test sets it
  // instead of relying on what an earlier one left.
  CPCMVersionHolder::m_version = 0;
  CHUNK_REMOTESYNTH& image = *m_synth->GetRawChunk();
  struct Case {
    const char* name;
    int mode;
    std::uint8_t* bankByte;  // the version-1 reference (bank 4, program 31)
    std::uint8_t* numberByte;
    Calls calls;
  };
  // The chunk stores no G banks, so bank 19 (U-C) is programs[8]: 19 less the 11 banks from G to
  // g(d). In the combination, 5700 + 112 * 15 = 7380 is the last of sixteen 112-byte records,
  // which end at 7492, the size of a combination. The dump sizes are whole banks: 128 * 4208 =
  // 538624 and 128 * 7492 = 958976.
  const Case cases[] = {
      {"program bank U-C",
       2,
       &image.programs[8][5].raw[3251],
       &image.programs[8][5].raw[3250],
       {"ProgDump 19 -1 538624 1", "CurProgDump 4208"}},
      {"combination bank I-C",
       0,
       &image.combis[2][9][5700 + 112 * 15 + 1],
       &image.combis[2][9][5700 + 112 * 15],
       {"CombiDump 2 -1 958976 1", "CurCombiDump 7492"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InMode(c.mode);
    // The selections name the bank and the entry the byte pointers refer to, since the patch works
    // on the bank that is current in the mode.
    image.progSelection = CURRENTSEL{19, 5, 0, 0, {}};
    image.combiSelection = CURRENTSEL{2, 9, 0, 0, {}};
    *c.bankByte = 4;
    *c.numberByte = 31;
    m_synth->PatchProgramOrderV1ToV2();
    EXPECT_EQ(*c.bankByte, 20);
    EXPECT_EQ(*c.numberByte, 63);
    // One changed reference is enough to send the whole bank (-1), followed by the current sound.
    EXPECT_EQ(LinkCalls(), c.calls);
  }
  // The selections are still set, but this mode has no bank to rewrite, so neither a dump nor a
  // notification may appear.
  InMode(kGlobalMode);
  m_synth->PatchProgramOrderV1ToV2();
  EXPECT_TRUE(m_link.calls.empty());
}

}  // namespace
}  // namespace Z6200::test

// Connecting the remote synthesizer to the simulated synthesizer: the wire trace with its pauses, the recall of a
// host state, offline work, Local Control, the name synchronisations and the audio link.

#include <gtest/gtest.h>

#include "platform/services/IHfcAlertView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/tables/InitImages.h"
#include "tests/remote/synth/RemoteSynthTestSupport.h"

namespace Z6200::test {
namespace {

using sim::CSimSynth;
namespace sid = setupid;

// Universal identity request of the MIDI standard: 7F in the third byte addresses every device, so
// the search needs no channel beforehand.
const Bytes kInquiry{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
const Bytes kModeAndStateReq{0xF0, 0x42, 0x30, 0x75, 0x12, 0xF7};
const Bytes kGlobalReq{0xF0, 0x42, 0x30, 0x75, 0x72, 0x03, 0x00, 0x00, 0x00, 0xF7};
// Control change 122 (7A) on channel 1 is Local Control: value 0 detaches the keyboard from the
// sound engine, and 127 in the next constant joins them again.
const Bytes kLocalOff{0xB0, 0x7A, 0x00};
const Bytes kLocalOn{0xB0, 0x7A, 0x7F};

// Fixture for both styles of test here. A test about one link calls MakeOnline and then Connect on
// m_bench; a table-driven test builds a fresh RemoteSynthBench per case instead, so that no setup
// value, alert answer or event carries over from the case before.
class Connecting : public ::testing::Test {
protected:
  RemoteSynthBench m_bench;

  // Puts a simulated synthesizer on the bench before the remote one is made, but does not connect:
  // the test still has to call Connect, and can script statuses or the image in between.
  CRemoteSynthImpl& MakeOnline(bool autoLocal = true) {
    m_synth = &m_bench.m_sims.Add();
    m_synth->Image().global[27396] |= 1;  // Local Control on, as the received global data says
    CRemoteSynthImpl& synth = m_bench.Make();
    m_bench.SetSetup(sid::kAutoLocalCtrl, autoLocal ? 1 : 0);
    // With the three name synchronisations off, the recorded bulk calls hold just the fixed steps
    // of a connection. A test about one of them switches it back on after this call.
    for (int id : {sid::kAutoSyncPCMBank, sid::kAutoSyncUserGE, sid::kAutoSyncUserDrumPat}) m_bench.SetSetup(id, 0);
    return synth;
  }
  // The timed output delivers the last short messages after Connect returns: waits (bounded) for count.
  std::vector<Bytes> Traffic(std::size_t count) {
    // The result of the wait is not looked at: after a timeout the shorter list is returned and
    // the caller's comparison fails with the messages that did arrive. Needs MakeOnline first,
    // since m_synth is null until then.
    PollUntil([&] { return m_synth->Traffic().size() >= count; });
    return m_synth->Traffic();
  }
  // Set by MakeOnline; stays null in the tests that build their own benches.
  CSimSynth* m_synth = nullptr;
};

// The synthesizer's current sounds are its edit buffers, which a selection (even of the sound already current)
// reloads from its memory: the connection changes neither its mode nor a selection. The image takes the mode the
// synthesizer answered with.
TEST_F(Connecting, ReceivingAllProducesTheWireTraceAndNotificationsAndSelectsNothing) {
  CRemoteSynthImpl& synth = MakeOnline();
  // The state is planted in the simulator, not in the remote image, and before Connect. The
  // 11-byte marks overwrite the start of the three edit buffers, so a selection sent while
  // connecting would reload a buffer and wipe its mark.
  m_synth->ChangeSilently([](CHUNK_REMOTESYNTH& image) {
    image.progSelection = {eBankUA, 3, 0, 0, {}};
    image.combiSelection = {1, 7, 0, 0, {}};
    image.songSelection.number = 5;
    std::memcpy(image.currentProgram.raw, "PANELEDIT P", 11);
    std::memcpy(image.currentCombi, "PANELEDIT C", 11);
    std::memcpy(image.currentSongTimbre, "PANELEDIT S", 11);
  });
  // Taken before Connect, as the reference for the comparison of the selections below.
  const CSimSynth::Selections selected = m_synth->Selected();
  ASSERT_TRUE(synth.Connect(false, true));

  // The whole trace is compared, so order and repetition count too: the global request and Local
  // Off come twice, and a seventh message that had arrived would fail the test just as a missing
  // one would.
  const std::vector<Bytes> expected{kInquiry, kModeAndStateReq, kGlobalReq, kLocalOff, kGlobalReq, kLocalOff};
  EXPECT_EQ(Traffic(expected.size()), expected);
  // No "UserGE" entry stands between DummyRamBank and ConvertAll because MakeOnline switched that
  // synchronisation off.
  EXPECT_EQ(m_bench.m_bulk->calls, (std::vector<std::string>{"ReceiveAllSelected Synchronizing...", "DummyRamBank",
                                                             "ConvertAll 1", "ConvertGM 1"}));
  // Event 16 with 0 says that no audio link was found, event 7 carries mode 2, and event 4, the
  // connection state, comes last, after the data and the mode are in place.
  EXPECT_EQ(m_bench.m_sink.m_events, (std::vector<std::string>{"16 0", "7 2", "9 0 255 255", "4 1 1"}));
  EXPECT_TRUE(synth.GetConnected());
  EXPECT_EQ(synth.GetRawChunk()->mode, eModeProgPlay);
  EXPECT_EQ(m_synth->Mode(), eModeProgPlay);
  EXPECT_TRUE(m_synth->Selected() == selected);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_synth->Image().currentProgram.raw), 11), "PANELEDIT P");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_synth->Image().currentCombi), 11), "PANELEDIT C");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_synth->Image().currentSongTimbre), 11), "PANELEDIT S");
}

TEST_F(Connecting, ARecallSendsTheRestoredStateInsteadOfReceiving) {
  CRemoteSynthImpl& synth = MakeOnline();
  // Any bank other than 0 would do: the substitution below has to be visible as a change from 5 to
  // 0.
  synth.GetRawChunk()->progSelection.bank = 5;
  synth.SetRecallPending(true);
  // Turns a receive during the recall into a failure at the moment it happens, instead of leaving
  // it to be found in the list of calls.
  m_bench.m_bulk->onReceiveAll = [] { ADD_FAILURE() << "nothing is received during a recall"; };
  // The bulk send put bank 0 in place of the selection's bank, as it does without a Tessel board.
  m_bench.m_bulk->onSendAllSelected = [&synth] { synth.SetSubstitutedProgramBank(0); };

  ASSERT_TRUE(synth.Connect(false, true));
  EXPECT_EQ(m_bench.m_bulk->calls.front(), "SendAllSelected Transmitting...");
  // The request is used up by the connection that served it, so a later one would receive again.
  EXPECT_FALSE(synth.GetRecallPending());
  // The substituted bank has to survive the rest of Connect, which must not write the restored 5
  // back.
  EXPECT_EQ(synth.GetRawChunk()->progSelection.bank, 0);
}

// Under switches that select none of its banks (a newcomer's), a host's project waits after the connection's recall
// exactly as one restored after the connection: the recall sends only the global data, and the project stays pending,
// is told (on standard output and to the editor) and refuses another program's dump of one of its banks.
TEST_F(Connecting, AProjectRestoredBeforeTheConnectionWaitsAfterTheRecallAsOneRestoredAfterIt) {
  std::string project;
  {
    // A separate bench produces the project, and the closing brace destroys it. What the benches
    // below know of the project therefore comes from the stream alone.
    RemoteSynthBench source;
    CRemoteSynthImpl& synth = source.Make();
    synth.GetSetup()->PutParamI(sid::kAllSw, 1);
    synth.GetRawChunk()->programs[0][0].raw[100] = 0x55;
    // The mark the end of the test looks for: byte 100 of combination 5 in bank 2 must still be
    // 0x55 after a foreign dump of that bank.
    synth.GetRawChunk()->combis[2][5][100] = 0x55;
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    project = out.str();
  }
  for (const bool beforeConnection : {true, false}) {
    SCOPED_TRACE(beforeConnection ? "restored before the connection" : "restored after it");
    RemoteSynthBench bench;
    bench.m_sims.Add();
    CRemoteSynthImpl& synth = bench.Make();
    // The project was saved with this switch at 1; loading it with 0 is what makes its banks wait.
    bench.SetSetup(sid::kAllSw, 0);
    for (int id : {sid::kAutoSyncPCMBank, sid::kAutoSyncUserGE, sid::kAutoSyncUserDrumPat}) bench.SetSetup(id, 0);
    // Builds a new stream per call, so that reading starts at the beginning of the project in
    // either round.
    const auto restore = [&] {
      std::istringstream in(project);
      return synth.LoadStreamFromHost(in, false, false);
    };
    // Capturing starts ahead of both possible places of the restore, because the message may be
    // printed by the restore or by the connection.
    testing::internal::CaptureStdout();
    // The short circuit keeps the restore out of this place in the second round; the conditional
    // after Connect then runs it there. Either way it runs exactly once per round.
    const bool restoredBefore = beforeConnection && restore();
    const bool connected = synth.Connect(false, true);
    const bool restored = beforeConnection ? restoredBefore : restore();
    const std::string said = testing::internal::GetCapturedStdout();
    // Checked after the capture has ended: a failing ASSERT leaves the test at once and would
    // otherwise leave standard output captured.
    ASSERT_TRUE(restored);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(synth.GetRecallPending()) << "the project no longer waits";
    EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << said;
    const std::string notice = synth.TakeRestoreNotice();
    EXPECT_NE(notice.find("Total Recall switches"), std::string::npos) << notice;
    // A complete bank filled with 0x21, which differs from the 0x55 mark. It is passed with -1 in
    // place of a single combination's number.
    const std::vector<std::uint8_t> bank(sizeof synth.GetRawChunk()->combis[2], 0x21);
    testing::internal::CaptureStdout();
    // The handler returns 0 although it refuses the data, so the return value does not tell a
    // refusal from an acceptance; the byte checked below does.
    EXPECT_EQ(synth.OnRcvCombiDump(nullptr, eBankID(2), -1, bank.data(), static_cast<unsigned>(bank.size())), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(synth.GetRawChunk()->combis[2][5][100], 0x55) << "another program's dump replaced the project's bank";
  }
}

TEST_F(Connecting, OfflineWhenNoSynthesizerAnswersOrTheRescanIsCancelled) {
  struct Case {
    const char* name;
    const char* savedPort;
    int answer;  // to the rescan question
    bool oldSystem;
    std::size_t alerts;
  };
  // An alert appears where there is something to ask or to report: a saved port that is missing,
  // or a synthesizer that is too old. An empty port name with nothing found goes offline silently.
  const Case cases[] = {
      {"empty port, nothing found", "", kHfcAlertDefault, false, 0},
      {"saved port gone, rescan cancelled", "USB-MIDI", kHfcAlertCancel, false, 1},
      {"old system refused", "", kHfcAlertDefault, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteSynthBench bench;
    if (c.oldSystem) {
      // This simulator does answer, but its version makes Connect turn it down, so the case ends
      // offline with a device present.
      CSimSynth::Setup old;
      old.version[0] = 1;
      bench.m_sims.Add(old);
    }
    CRemoteSynthImpl& synth = bench.Make();
    bench.SetSetup(sid::kMIDIInName, c.savedPort);
    // Given before Connect because the question is asked during that call, which does not return
    // until it has an answer.
    bench.m_sims.m_alerts.Answer(c.answer);
    EXPECT_FALSE(synth.Connect(false, true));
    EXPECT_EQ(bench.m_sims.m_alerts.Shown().size(), c.alerts);
    // Event 4 reads "0 1" here, against "1 1" for a link that is up.
    EXPECT_EQ(bench.m_sink.m_events, (std::vector<std::string>{"4 0 1", "9 0 255 255"}));
    // Offline, the three options report as present, so that work on their data is not blocked for
    // want of a synthesizer to ask.
    EXPECT_NE(synth.HasOPBTessel(), 0);
    EXPECT_TRUE(synth.HasOPBM256());
    EXPECT_TRUE(synth.HasOPBFireWire());
    EXPECT_EQ(CPCMVersionHolder::m_version.load(), 1);
    EXPECT_TRUE(bench.m_bulk->calls.empty());
  }
}

// A connection starts from the initial image, also when it then fails: the current sounds, selections and mode
// of an image whose memory holds no data are reset with the rest.
TEST_F(Connecting, TheImageIsResetWhetherItsMemoryHeldDataOrNot) {
  for (const bool withData : {false, true}) {
    SCOPED_TRACE(withData ? "a program holds data" : "the memory holds the initial data");
    RemoteSynthBench bench;
    CRemoteSynthImpl& synth = bench.Make();
    // The reference is used again after Connect, so the reset has to happen inside the existing
    // chunk and not by replacing it.
    CHUNK_REMOTESYNTH& image = *synth.GetRawChunk();
    // Copied before anything is changed: these are the initial bytes the reset must bring back.
    const std::vector<std::uint8_t> program(image.currentProgram.raw, image.currentProgram.raw + kProgSize);
    const std::vector<std::uint8_t> stored(image.programs[2][5].raw, image.programs[2][5].raw + kProgSize);
    // An XOR with a non-zero value changes the byte whatever it held, so the reset cannot pass by
    // coincidence.
    image.currentProgram.raw[kNameSize + 3] ^= 0x11;
    image.currentCombi[kNameSize + 3] ^= 0x11;
    image.progSelection.number = 9;
    image.combiSelection.bank = 3;
    image.mode = 2;
    if (withData) image.programs[2][5].raw[kNameSize + 3] ^= 0x11;
    // No simulator was added to this bench, so the connection fails, and the reset must have taken
    // place all the same.
    EXPECT_FALSE(synth.Connect(false, true));
    EXPECT_EQ(std::vector<std::uint8_t>(image.currentProgram.raw, image.currentProgram.raw + kProgSize), program);
    EXPECT_EQ(std::memcmp(image.currentCombi, INITCHUNK_COMBI, kCombiSize), 0);
    EXPECT_EQ(image.progSelection.number, 0);
    EXPECT_EQ(image.combiSelection.bank, 0);
    EXPECT_EQ(image.mode, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(image.programs[2][5].raw, image.programs[2][5].raw + kProgSize), stored);
  }
}

TEST_F(Connecting, LocalControlIsSwitchedForTheLinkAndBackByDisconnect) {
  struct Case {
    bool standalone;
    bool localBit;
    int autoLocal;
    std::vector<Bytes> whileConnected;
    std::vector<Bytes> onDisconnect;
  };
  // A message goes out just where the bit differs from the wanted state, and Disconnect sends its
  // opposite. Standalone wants Local Control on: with the bit off, On is sent and later Off.
  // Linked with the automatic switch set, it wants it off: with the bit on, Off is sent and later
  // On. Where the bit already fits, or the switch is 0 on a link, both lists stay empty.
  const Case cases[] = {
      {true, false, 0, {kLocalOn}, {kLocalOff}},
      {true, true, 1, {}, {}},
      {false, true, 1, {kLocalOff}, {kLocalOn}},
      {false, true, 0, {}, {}},
      {false, false, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.standalone << c.localBit << c.autoLocal);
    RemoteSynthBench bench;
    CSimSynth& sim = bench.m_sims.Add();
    CRemoteSynthImpl& synth = bench.Make();
    bench.SetSetup(sid::kAutoLocalCtrl, c.autoLocal);
    std::uint8_t& local = synth.GetRawChunk()->global[27396];
    // Changes bit 0 and keeps the other seven: 0x41 becomes 0x40 for a false localBit and stays
    // 0x41 for a true one.
    local = static_cast<std::uint8_t>(c.localBit ? local | 1 : local & ~1);
    sim.Image().global[27396] = local;  // the global dump received while connecting says the same
    synth.SetRecallPending(true);       // keeps the image as set here
    ASSERT_TRUE(synth.Connect(c.standalone, true));
    synth.Disconnect();
    std::vector<Bytes> local7A;
    PollUntil([&] {
      // Each poll goes through the whole trace again, so the matches of the previous poll have to
      // go first or they would be counted twice.
      local7A.clear();
      for (const Bytes& m : sim.Traffic())
        if (m.size() == 3 && m[0] == 0xB0 && m[1] == 0x7A) local7A.push_back(m);
      return local7A.size() >= c.whileConnected.size() + c.onDisconnect.size();
    });
    std::vector<Bytes> expected = c.whileConnected;
    expected.insert(expected.end(), c.onDisconnect.begin(), c.onDisconnect.end());
    EXPECT_EQ(local7A, expected);
  }
}

TEST_F(Connecting, AFailedReceiveAllIsRetriedWithItsCounterAndTheLinkStays) {
  CRemoteSynthImpl& synth = MakeOnline();
  // Statuses are handed out one per call of that name: two failures, then success on the third
  // attempt.
  m_bench.m_bulk->statuses["ReceiveAllSelected Synchronizing..."] = {-1, -1, 0};
  m_bench.m_sims.m_alerts.Answer(kHfcAlertDefault);
  m_bench.m_sims.m_alerts.Answer(kHfcAlertDefault);
  ASSERT_TRUE(synth.Connect(false, true));
  // The counter is the number of the attempt, starting at 0, so three attempts give 0, 1, 2.
  EXPECT_EQ(m_bench.m_bulk->counters, (std::vector<int>{0, 1, 2}));

  // Declining the retry leaves the link up as well.
  RemoteSynthBench declined;
  declined.m_sims.Add();
  CRemoteSynthImpl& other = declined.Make();
  declined.m_bulk->statuses["ReceiveAllSelected Synchronizing..."] = {-1};
  declined.m_sims.m_alerts.Answer(kHfcAlertCancel);
  EXPECT_TRUE(other.Connect(false, true));
  EXPECT_EQ(declined.m_bulk->counters, (std::vector<int>{0}));
}

TEST_F(Connecting, AFailedReceiveAllWithNobodyToAskEndsOffline) {
  CRemoteSynthImpl& synth = MakeOnline();
  // The closing 0 would let a fourth attempt succeed, so code that retried without an answer would
  // end connected and show up in both checks below.
  m_bench.m_bulk->statuses["ReceiveAllSelected Synchronizing..."] = {-1, -1, -1, 0};
  // The call returns the view it replaces, which is kept to be put back.
  IHfcAlertView* view = HfcSetAlertView(nullptr);  // no display: no alert can be answered
  testing::internal::CaptureStdout();
  const bool connected = synth.Connect(false, true);
  const std::string status = testing::internal::GetCapturedStdout();
  // Put back before the first expectation, because the view is set for the whole process and the
  // tests that follow need it.
  HfcSetAlertView(view);
  EXPECT_FALSE(connected);
  EXPECT_EQ(m_bench.m_bulk->counters, std::vector<int>{0}) << "asked once, never retried";
  EXPECT_FALSE(synth.GetConnected());
  EXPECT_NE(status.find("working offline"), std::string::npos) << status;
  EXPECT_TRUE(m_bench.m_sims.m_alerts.Shown().empty());
}

TEST_F(Connecting, UserGEBanksStopAtTheFirstFailure) {
  CRemoteSynthImpl& synth = MakeOnline();
  m_bench.SetSetup(sid::kAutoSyncUserGE, 1);
  // As a signed 32-bit value this is -1073741823, negative like the -1 used for the other
  // failures.
  m_bench.m_bulk->statuses["UserGE 3"] = {static_cast<std::int32_t>(0xC0000001u)};
  ASSERT_TRUE(synth.Connect(false, true));
  // Bank 3 is still asked for, since its answer is the failure, and bank 4 is not. The two
  // conversions run regardless, and Connect above has returned true.
  EXPECT_EQ(m_bench.m_bulk->calls,
            (std::vector<std::string>{"ReceiveAllSelected Synchronizing...", "DummyRamBank", "UserGE 0", "UserGE 1",
                                      "UserGE 2", "UserGE 3", "ConvertAll 1", "ConvertGM 1"}));
}

TEST_F(Connecting, TheAudioLinkIsFoundOrNamedAndItsStateAnnounced) {
  struct Case {
    const char* saved;
    std::vector<std::string> devices;
    const char* event;
    const char* storedName;
  };
  // An empty name takes the device that was found and stores it. A name that was saved but is
  // missing is not exchanged for another device, so "Gone" remains stored and the link is reported
  // absent.
  const Case cases[] = {
      {"", {"J7 Audio"}, "16 1", "J7 Audio"},
      {"J7 Audio", {"J7 Audio"}, "16 1", "J7 Audio"},
      {"Gone", {"J7 Audio"}, "16 0", "Gone"},
      {"", {}, "16 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    RemoteSynthBench bench;
    bench.m_sims.Add();
    bench.m_audio->devices = c.devices;
    CRemoteSynthImpl& synth = bench.Make();
    bench.SetSetup(sid::kAudioOutName, c.saved);
    ASSERT_TRUE(synth.Connect(false, false));
    // The state of the audio link is the first event of a connection, ahead of mode and connection
    // state.
    EXPECT_EQ(bench.m_sink.m_events.front(), c.event);
    EXPECT_EQ(synth.GetSetup()->GetParamS(sid::kAudioOutName), c.storedName);
  }
}

TEST_F(Connecting, ASecondConnectOnlyRepeatsTheStateAndDisconnectAnnouncesTheEnd) {
  CRemoteSynthImpl& synth = MakeOnline();
  ASSERT_TRUE(synth.Connect(false, false));
  m_bench.m_sink.m_events.clear();
  // An equal count after the second Connect proves that it asked the synthesizer nothing.
  const std::size_t before = m_synth->Requests().size();
  EXPECT_TRUE(synth.Connect(false, false));
  EXPECT_EQ(m_synth->Requests().size(), before);
  synth.Disconnect();
  // "4 1 1" is the repeated state from the second Connect and "4 0 0" comes from Disconnect.
  EXPECT_EQ(m_bench.m_sink.m_events, (std::vector<std::string>{"4 1 1", "4 0 0"}));
  EXPECT_FALSE(synth.GetConnected());
}

}  // namespace
}  // namespace Z6200::test

// Sending all data: the stages in order with their pauses, the banks the Tessel board decides, the selections of
// the setup's filter and of a dirty set, what a failure or a cancel skips, and the progress window's mappings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/remote/synth/BulkTestSupport.h"
#include "files/CDirtyFlagSet.h"

namespace Z6200::test {
namespace {

// Maps a program slot, the index of the image's bank arrays and of the dirty flags, to the bank id
// a dump request carries. The ids jump after slot 5: slot 7 goes out as bank 18, so a slot must
// not be used as an id directly.
constexpr int kProgIds[13] = {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23};
// The two codes must stay different: in the song stage a cancel ends the send, while a failure
// still lets the current sounds go out.
constexpr std::int32_t kCancelled = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kFailure = static_cast<std::int32_t>(0x80000001u);

// Setup ids of the filter switches. The values have the top bit set and do not fit a positive int,
// hence the casts.
constexpr int kAllSw = static_cast<int>(0x80008100u);
constexpr int kProgSw = static_cast<int>(0x80008200u);
constexpr int kCombiSw = static_cast<int>(0x80009100u);
constexpr int kMultiSw = static_cast<int>(0x8000A100u);
constexpr int kDrumkitSw = static_cast<int>(0x8000A300u);
constexpr int kFormantSw = static_cast<int>(0x8000A500u);
// Bank switches lie 0x100 apart, by slot and not by bank id: slot 12 gives 0x80008F00, still below
// the combination switch at 0x80009100.
int ProgBankSw(int i) { return static_cast<int>(0x80008300u) + i * 0x100; }
int CombiBankSw(int i) { return static_cast<int>(0x80009200u) + i * 0x100; }

// The text the recording transport keeps for one bank: id, -1, length in bytes and the store flag
// as 0 or 1. The length is 128 times the 4208 bytes of a current-program dump, 538624.
std::string ProgDump(int i, bool store = false) {
  return "ProgDump " + std::to_string(kProgIds[i]) + " -1 538624 " + std::to_string(store);
}
// Combination banks go out under their own index, without a mapping. The length is 128 times the
// 7492 bytes of a current-combination dump.
std::string CombiDump(int i) { return "CombiDump " + std::to_string(i) + " -1 958976 0"; }
// Bank 0 is twice as long as each of the others, so one length for all kit banks would fail here.
std::string KitDump(int i) {
  return "DrumkitDump " + std::to_string(i) + " -1 " + std::to_string(i == 0 ? 410368 : 205184) + " 0";
}
std::string MotionDump(int i) { return "FormantMotionDump " + std::to_string(i) + " 12288 0"; }

// The song stage without its pauses. It leaves song mode by going to mode 0, whatever mode the
// image holds; the image's own mode comes back with the closing mode change.
const Calls kSongStage = {"ModeChange 4", "SongSetDump -1 959488 5840 24 0", "ProgramChange 0 0",
                          "CurSongTimbreStoreReq", "ModeChange 0"};
// Each current sound needs its mode and its selection set before its dump, first the program in
// mode 2, then the combination in mode 0. The arguments of ProgramChange are bank and number.
const Calls kCurrentSounds = {"ModeChange 2", "ProgramChange 0 0", "CurProgDump 4208",
                              "ModeChange 0", "ProgramChange 0 0", "CurCombiDump 7492"};

void Add(Calls& calls, const Calls& more) { calls.insert(calls.end(), more.begin(), more.end()); }

// The requests of a full send of the initial image (mode 0, first sounds selected).
Calls FullSend(bool board, bool songs, const std::vector<int>& skippedSlots = {}) {
  // The list holds no pauses, so it is compared with Requests() and not with Requests(true).
  Calls c = {"ModeAndStateReq", "GlobalDump 27452", "ModeChange 2"};
  // The skipped slots count only without the board, so a test can pass the same list for both
  // settings.
  for (int i = 0; i < 13; ++i)
    if (board || std::find(skippedSlots.begin(), skippedSlots.end(), i) == skippedSlots.end()) c.push_back(ProgDump(i));
  c.push_back("ModeChange 0");
  // The last index is included: 0 to 13 gives fourteen banks.
  AppendEach(c, 0, 13, [](int i) { return Calls{CombiDump(i)}; });
  if (songs) Add(c, kSongStage);
  Add(c, kCurrentSounds);
  AppendEach(c, 0, 7, [](int i) { return Calls{KitDump(i)}; });
  // Without the board the request that stores the formant motions is left out together with their
  // dumps.
  if (board) {
    AppendEach(c, 0, 15, [](int i) { return Calls{MotionDump(i)}; });
    c.push_back("FormantMotionStoreBankReq");
  }
  // The closing change goes to the image's mode, which is 0 in the initial image.
  c.push_back("ModeChange 0");
  return c;
}

class BulkSend : public ::testing::Test, public BulkRig {};

TEST_F(BulkSend, FullSendRunsEveryStageWithTheHardwaresPauses) {
  // A mode other than the initial 0 tells the closing mode change apart from the changes to 0 that
  // end the stages.
  Image().mode = 2;
  EXPECT_EQ(m_bulk->HandleSendAll(Image(), "Transmitting...", false, false), 0);

  // Pauses are compared too. Wait and Sleep are recorded under different names, so exchanging one
  // for the other fails the test even with the same time.
  Calls expected = {"ModeAndStateReq", "Wait 10", "GlobalDump 27452", "Wait 100", "ModeChange 2", "Wait 100"};
  AppendEach(expected, 0, 12, [](int i) { return Calls{ProgDump(i), "Wait 100"}; });
  Add(expected, {"ModeChange 0", "Wait 100"});
  AppendEach(expected, 0, 13, [](int i) { return Calls{CombiDump(i), "Wait 100"}; });
  // Songs, then current sounds. The change to mode 0 ends the song stage and the change to mode 2
  // right after it begins the current program, which is given 1000 before its selection is sent,
  // where the other mode changes here have 200.
  Add(expected, {"ModeChange 4",
                 "Sleep 200",
                 "SongSetDump -1 959488 5840 24 0",
                 "Sleep 100",
                 "ProgramChange 0 0",
                 "Sleep 100",
                 "CurSongTimbreStoreReq",
                 "Sleep 100",
                 "ModeChange 0",
                 "Sleep 200",
                 "ModeChange 2",
                 "Sleep 1000",
                 "ProgramChange 0 0",
                 "Wait 200",
                 "CurProgDump 4208",
                 "Sleep 100",
                 "ModeChange 0",
                 "Sleep 200",
                 "ProgramChange 0 0",
                 "Wait 300",
                 "CurCombiDump 7492",
                 "Sleep 100"});
  AppendEach(expected, 0, 7, [](int i) { return Calls{KitDump(i), "Wait 100"}; });
  AppendEach(expected, 0, 15, [](int i) { return Calls{MotionDump(i), "Wait 100"}; });
  // The motions are stored once, after the last of them, and the send ends in mode 2, the mode the
  // image was given above.
  Add(expected, {"FormantMotionStoreBankReq", "Wait 100", "Sleep 200", "ModeChange 2", "Sleep 300"});
  EXPECT_EQ(Requests(true), expected);
  // The prefix matches both calls, so this also proves that each comes once and in this order.
  EXPECT_EQ(Matching("UI"), (Calls{"UIActivate", "UIDeactivate"}));
  EXPECT_FALSE(m_synth->GetSendingAll());
}

TEST_F(BulkSend, BanksTheSynthesizerCannotTakeWithoutTheTesselBoardAreLeftOut) {
  SetOscMode(Image().programs[7][0], kOscModeTessel);  // U-B starts with a Tessel program
  SetOscMode(Image().programs[9][1], kOscModeTessel);  // only the first program decides
  // Run with the board first: the same image then sends slots 5 and 7 as well, which shows that
  // the missing board, not the Tessel programs alone, leaves them out.
  for (int board : {1, 0}) {
    SCOPED_TRACE(board);
    m_link.tessel = board;
    m_link.calls.clear();
    EXPECT_EQ(m_bulk->HandleSendAll(Image(), "T", false, false), 0);
    // Slot 5 is expected to be missing although the test sets nothing in it, slot 7 because of its
    // first program. Slot 9 still goes out, since its Tessel program is the second one.
    EXPECT_EQ(Requests(), FullSend(board != 0, true, {5, 7}));
  }
}

TEST_F(BulkSend, StoreFlagGoesWithEveryBankDump) {
  m_bulk->HandleSendAll(Image(), "T", true, false);
  const Calls progs = Matching("ProgDump");
  // The current program's dump was sent too but does not begin with this text, so the count is
  // that of the bank dumps.
  ASSERT_EQ(progs.size(), 13u);
  EXPECT_EQ(progs[12], ProgDump(12, true));
  EXPECT_EQ(Matching("CombiDump 13"), (Calls{"CombiDump 13 -1 958976 1"}));
  EXPECT_EQ(Matching("DrumkitDump 0"), (Calls{"DrumkitDump 0 -1 410368 1"}));
}

TEST_F(BulkSend, WithoutSongsTheReturnToProgramModeWaitsASecond) {
  // The last argument leaves the songs out.
  EXPECT_EQ(m_bulk->HandleSendAll(Image(), "T", false, true), 0);
  EXPECT_EQ(Requests(), FullSend(true, false));
  const Calls all = Requests(true);
  const auto at = std::find(all.begin(), all.end(), "CombiDump 13 -1 958976 0");
  ASSERT_NE(at, all.end());
  // Two entries on from the last combination bank skip its dump and the Wait 100 after it.
  EXPECT_EQ(Calls(at + 2, at + 4), (Calls{"ModeChange 2", "Sleep 1000"}));
}

// The global data goes out with the state byte of the synthesizer's reply, from a copy: the image stays.
TEST_F(BulkSend, GlobalDataCarriesTheSynthesizersStateByte) {
  // The recorded text of a global dump gives its length but not its bytes, so this transport keeps
  // the bytes themselves.
  struct Capture : BulkTransport {
    using BulkTransport::BulkTransport;
    std::int32_t SendGlobalDump(const void* data, unsigned length) override {
      sent.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length);
      return 0;
    }
    std::vector<std::uint8_t> sent;
  };
  // Declared before the bench and so destroyed after it, and with it after the transport built on
  // it.
  RecordingTransport::Shared link;
  RemoteSynthBench bench;
  auto transport = std::make_unique<Capture>(link);
  // Taken before the move, because the unique_ptr is empty afterwards. The pointer is used while
  // the bench is still alive.
  Capture* capture = transport.get();
  CRemoteSynthImpl& synth = bench.Make(std::move(transport));
  CRemoteSynthBulk bulk(synth);
  // A value unlike the 0x34 expected below, so an unpatched byte would show.
  synth.GetRawChunk()->global[27400] = 0x77;
  bulk.HandleSendAll(*synth.GetRawChunk(), "T", false, false);
  ASSERT_EQ(capture->sent.size(), 27452u);
  EXPECT_EQ(capture->sent[27400], 0x34);
  EXPECT_EQ(synth.GetRawChunk()->global[27400], 0x77);
}

// The key of the scripted call, the status it ends with, and the requests that must be seen. The
// closing mode change may be left off the list; the loop adds it.
struct FailureCase {
  const char* name;
  const char* failing;
  std::int32_t status;
  Calls expected;
};

TEST_F(BulkSend, AFailureEndsTheSendOrSkipsWhatDependsOnIt) {
  // Ends with the dump of combination bank 3, the one that fails: a request is recorded even when
  // its status is an error.
  Calls untilCombi3 = {"ModeAndStateReq", "GlobalDump 27452", "ModeChange 2"};
  AppendEach(untilCombi3, 0, 12, [](int i) { return Calls{ProgDump(i)}; });
  untilCombi3.push_back("ModeChange 0");
  AppendEach(untilCombi3, 0, 3, [](int i) { return Calls{CombiDump(i)}; });

  Calls songFails = untilCombi3;
  // Takes off the four combination dumps 0 to 3 again, so that the full row 0 to 13 can follow the
  // same beginning.
  songFails.resize(songFails.size() - 4);
  AppendEach(songFails, 0, 13, [](int i) { return Calls{CombiDump(i)}; });
  Calls songCancelled = songFails;
  // After the failed dump the selection and the store request are skipped, but the stage still
  // returns to mode 0 before the current sounds.
  Add(songFails, {"ModeChange 4", "SongSetDump -1 959488 5840 24 0", "ModeChange 0"});
  Add(songFails, kCurrentSounds);
  Add(songCancelled, {"ModeChange 4", "SongSetDump -1 959488 5840 24 0"});

  const FailureCase cases[] = {
      {"the global dump", "GlobalDump", kFailure, {"ModeAndStateReq", "GlobalDump 27452", "ModeChange 0"}},
      {"a combination bank", "CombiDump", kFailure, untilCombi3},
      {"a cancel in a combination bank", "CombiDump", kCancelled, untilCombi3},
      // The current sounds still go out; drum kits and formant motions do not, and the failure is reported.
      {"the song set", "SongSetDump", kFailure, songFails},
      {"a cancel in the song set", "SongSetDump", kCancelled, songCancelled},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_link.calls.clear();
    m_link.statuses.clear();
    std::vector<std::int32_t>& script = m_link.statuses[c.failing];
    // Statuses are used up in order, one per call: three successes let banks 0 to 2 pass, and the
    // status added next falls on bank 3.
    if (std::string(c.failing) == "CombiDump") script = {0, 0, 0};
    script.push_back(c.status);
    EXPECT_EQ(m_bulk->HandleSendAll(Image(), "T", false, false), c.status);
    Calls expected = c.expected;
    // The global-dump case already ends with this change and gets no second one; the lists ending
    // in a dump do.
    if (expected.back() != "ModeChange 0") expected.push_back("ModeChange 0");  // the closing mode change always comes
    EXPECT_EQ(Requests(), expected);
    // The sending flag and the window must be released on the error paths as well, or the
    // synthesizer would seem to be sending still.
    EXPECT_FALSE(m_synth->GetSendingAll());
    EXPECT_EQ(Matching("UIDeactivate").size(), 1u);
  }
}

TEST_F(BulkSend, SelectedWithAllOnIsTheFullSend) {
  // The program and combination switches are off on purpose: the switch for everything overrides
  // them.
  SetFilter({{kAllSw, 1}, {kProgSw, 0}, {kCombiSw, 0}});
  EXPECT_EQ(m_bulk->HandleSendAll_withSelected(Image(), "T", false), 0);
  EXPECT_EQ(Requests(), FullSend(true, true));
}

TEST_F(BulkSend, SelectedSendFollowsTheFilterSwitches) {
  SetFilter({{kAllSw, 0}, {kProgSw, 1}, {kCombiSw, 1}, {kMultiSw, 0}, {kDrumkitSw, 1}, {kFormantSw, 0}});
  // The loops set every bank switch, the off ones too, so the result does not rest on the setup's
  // defaults. Slot 8 is then expected as bank id 19.
  for (int i = 0; i < 13; ++i) m_bench.SetSetup(ProgBankSw(i), i == 1 || i == 8);
  for (int i = 0; i < 14; ++i) m_bench.SetSetup(CombiBankSw(i), i == 2);
  EXPECT_EQ(m_bulk->HandleSendAll_withSelected(Image(), "Transmitting...", false), 0);

  // The global data goes out although no switch asks for it. The pause after it is 1000 here
  // against 100 in the full send, and the first bank follows the mode change without a pause.
  Calls expected = {"ModeAndStateReq", "Wait 10", "GlobalDump 27452", "Wait 1000", "ModeChange 2", ProgDump(1),
                    "Wait 100", ProgDump(8), "Wait 100", "ModeChange 0", "Wait 100", CombiDump(2), "Wait 100",
                    // Without songs the sound mode counts as combination mode.
                    "ModeChange 2", "Sleep 1000", "ProgramChange 0 0", "Wait 200", "CurProgDump 4208", "Sleep 100",
                    "ModeChange 0", "Sleep 200", "ProgramChange 0 0", "Wait 300", "CurCombiDump 7492", "Sleep 100"};
  AppendEach(expected, 0, 7, [](int i) { return Calls{KitDump(i), "Wait 100"}; });
  Add(expected, {"Sleep 200", "ModeChange 0", "Sleep 300"});
  EXPECT_EQ(Requests(true), expected);
  // What the selective send sends fills one bar: each request names its item and starts at its share.
  EXPECT_EQ(Matching("Label GLOBAL"), (Calls{"Label GLOBAL (1, 0)"}));
  EXPECT_EQ(Matching("Label CURRENT COMBINATION"), (Calls{"Label CURRENT COMBINATION (1, 0)"}));
  EXPECT_EQ(Matching("Title COMBI I-C Transmitting...").size(), 1u);
  EXPECT_EQ(Matching("Label COMBI I-C "), (Calls{"Label COMBI I-C  (1, 0)"}));
  EXPECT_TRUE(FillsOneBar());
  EXPECT_GT(ShareOf("COMBI I-C Transmitting..."), ShareOf("Transmitting..."));
}

TEST_F(BulkSend, SelectedSongsAndFormantMotionsUseTheirOwnMappingsAndLabels) {
  SetFilter({{kAllSw, 0}, {kProgSw, 0}, {kCombiSw, 0}, {kMultiSw, 1}, {kDrumkitSw, 0}, {kFormantSw, 1}});
  EXPECT_EQ(m_bulk->HandleSendAll_withSelected(Image(), "Tx", false), 0);
  EXPECT_EQ(Matching("Title SEQ Tx").size(), 1u);
  EXPECT_EQ(Matching("Label SEQ"), (Calls{"Label SEQ (1, 0)"}));
  EXPECT_EQ(Matching("Title FORMANT MOTION 07 Tx").size(), 1u);
  EXPECT_TRUE(FillsOneBar());
  EXPECT_GT(ShareOf("SEQ Tx"), ShareOf("FORMANT MOTION 07 Tx"));
  // With the program and combination switches off, the mode changes around the banks and the
  // current sounds drop out as well.
  Calls expected = {"ModeAndStateReq", "GlobalDump 27452"};
  Add(expected, kSongStage);
  AppendEach(expected, 0, 15, [](int i) { return Calls{MotionDump(i)}; });
  Add(expected, {"FormantMotionStoreBankReq", "ModeChange 0"});
  EXPECT_EQ(Requests(), expected);
}

TEST_F(BulkSend, FullSendProgressMappings) {
  m_bulk->HandleSendAll(Image(), "Tx", false, false);
  EXPECT_EQ(Matching("Label GLOBAL"), (Calls{"Label GLOBAL (1, 0)"}));
  EXPECT_EQ(Matching("Label COMBI U-G "), (Calls{"Label COMBI U-G  (1, 0)"}));
  EXPECT_EQ(Matching("Title SEQ Tx").size(), 1u);
  EXPECT_EQ(Matching("Label CURRENT PROGRAM"), (Calls{"Label CURRENT PROGRAM (1, 0)"}));
  EXPECT_EQ(Matching("Title DRUMKIT U-A Tx").size(), 1u);
  EXPECT_TRUE(FillsOneBar());
  // The shares follow the amount moved: the song set's 959488 and 5840 against 958976 bytes for a
  // combination bank.
  EXPECT_GT(ShareOf("SEQ Tx"), ShareOf("COMBI U-G Tx"));
  EXPECT_GT(ShareOf("COMBI U-G Tx"), ShareOf("Tx"));
}

TEST_F(BulkSend, DirtyEmptySetSendsOnlyTheModeChanges) {
  CDirtyFlagSet dirty;
  EXPECT_EQ(m_bulk->HandleSendAll_withDirtyFlag(Image(), "T", false, dirty), 0);
  // The first two mode changes frame the program banks and come even when none is marked; the last
  // one restores the image's mode. The global data, unlike in the selected sends, needs its own
  // flag.
  EXPECT_EQ(Requests(), (Calls{"ModeAndStateReq", "ModeChange 2", "ModeChange 0", "ModeChange 0"}));
}

TEST_F(BulkSend, DirtySetSendsWhatItMarks) {
  CDirtyFlagSet dirty;
  // The flags are indexed by slot: program flag 7 is expected as bank id 18. The one current flag
  // covers both the program and the combination.
  dirty.m_global = true;
  dirty.m_programBanks[7] = true;
  dirty.m_combinationBanks[13] = true;
  dirty.m_current = true;
  m_link.statuses["CurProgDump"] = {kFailure};  // not kept: the combination still follows
  EXPECT_EQ(m_bulk->HandleSendAll_withDirtyFlag(Image(), "T", true, dirty), 0);
  EXPECT_EQ(Requests(), (Calls{"ModeAndStateReq", "GlobalDump 27452", "ModeChange 2", ProgDump(7, true), "ModeChange 0",
                               "CombiDump 13 -1 958976 1", "ModeChange 2", "ProgramChange 0 0", "CurProgDump 4208",
                               "ModeChange 0", "ProgramChange 0 0", "CurCombiDump 7492", "ModeChange 0"}));
}

// A current program the synthesizer cannot play without the board: the program of that number in I-A stands in.
TEST_F(BulkSend, SelectedSendSubstitutesAnUnplayableTesselProgram) {
  m_link.tessel = 0;
  SetFilter({{kAllSw, 0}, {kProgSw, 1}, {kCombiSw, 0}, {kMultiSw, 0}, {kDrumkitSw, 0}, {kFormantSw, 0}});
  for (int i = 0; i < 13; ++i) m_bench.SetSetup(ProgBankSw(i), 0);
  // The current program is number 9 of slot 5. The mark in I-A 009 makes the copy recognizable
  // afterwards.
  Image().progSelection = {5, 9, 0, 0, {}};
  Image().programs[0][9].raw[0] = 'Q';
  EXPECT_EQ(m_bulk->HandleSendAll_withSelected(Image(), "T", false), 0);
  // The selection goes out as bank 0, number 9, and no current-program dump follows. With the
  // combination switch off there is also no change to mode 0 before the closing one.
  EXPECT_EQ(Requests(), (Calls{"ModeAndStateReq", "GlobalDump 27452", "ModeChange 2", "ModeChange 2",
                               "ProgramChange 0 9", "ModeChange 0"}));
  // The image's own current program is replaced too, so that it agrees with what was selected on
  // the synthesizer.
  EXPECT_EQ(Image().currentProgram.raw[0], 'Q');
}

// The oscillator mode notification follows a send that changes the current program between PCM and Tessel.
TEST_F(BulkSend, ChangedOscillatorModeIsNotified) {
  // A separate image is sent, so the current program held before the send and the one sent can
  // differ in oscillator mode.
  auto copy = std::make_unique<CHUNK_REMOTESYNTH>(Image());
  SetOscMode(Image().currentProgram, kOscModeTessel);
  SetOscMode(copy->currentProgram, 0);
  m_bench.m_sink.m_events.clear();
  m_bulk->HandleSendAll(*copy, "T", false, true);
  EXPECT_NE(std::find(m_bench.m_sink.m_events.begin(), m_bench.m_sink.m_events.end(), "12 0"),
            m_bench.m_sink.m_events.end());

  // The other direction, PCM to Tessel. Both modes are set again because the first send may have
  // changed the synthesizer's own image.
  copy->progSelection.bank = 5;
  SetOscMode(copy->currentProgram, kOscModeTessel);
  SetOscMode(Image().currentProgram, 0);
  m_link.calls.clear();
  m_bench.m_sink.m_events.clear();
  m_bulk->HandleSendAll(*copy, "T", false, true);
  // A Tessel program goes out by a request of its own, with 3672 bytes instead of the 4208 of the
  // ordinary dump.
  EXPECT_EQ(Matching("CurTesselProgDump"), (Calls{"CurTesselProgDump 3672"}));
  EXPECT_EQ(Matching("ProgramChange 5"), (Calls{"ProgramChange 5 0"}));
  EXPECT_NE(std::find(m_bench.m_sink.m_events.begin(), m_bench.m_sink.m_events.end(), "12 3"),
            m_bench.m_sink.m_events.end());
}

}  // namespace
}  // namespace Z6200::test

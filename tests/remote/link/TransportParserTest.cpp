// The receive parser: every message the synthesizer sends reaches its handler with the right arguments, whatever
// the pieces it arrives in; malformed, cut, foreign and oversized messages reach nothing. Received short messages
// select banks and programs.

#include <gtest/gtest.h>

#include <numeric>

#include "tests/remote/link/TransportTestSupport.h"
#include "model/StringConverterEnumLive.h"
#include "remote/link/SysExWire.h"
#include "tests/remote/link/DetachedTransport.h"

namespace Z6200::test {
namespace {

namespace S = sim;

// Multiplying by 131, which is odd, gives 256 neighbouring bytes of a 512-byte block 256 different
// values, and the i >> 9 term shifts the series by one in each further block: with seed 1, byte 0
// is 7, byte 1 is 138 and byte 512 is 8. A lost or swapped block therefore shows in the
// comparison. Many values exceed 0x7F, so a body compares equal only if its high bits survive the
// trip.
Bytes Pattern(std::size_t size, unsigned seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
  return b;
}

class Parser : public ::testing::Test {
protected:
  // Delivers the message in pieces cut at the given offsets, as the read thread would.
  void Feed(const Bytes& message, std::vector<std::size_t> cuts = {}) {
    // The cuts are absolute offsets, not lengths, and must ascend: a smaller one after a larger
    // would move from backwards and deliver bytes twice.
    std::size_t from = 0;
    cuts.push_back(message.size());
    for (std::size_t to : cuts) {
      // A cut past the end becomes the end, and the empty piece that then follows is skipped. With
      // cuts 3 and 12 a 16-byte message goes out as 3, 9 and 4 bytes, a 7-byte one as 3 and 4.
      to = std::min(to, message.size());
      if (to > from) m_transport.Feed(message.data() + from, to - from);
      from = to;
    }
  }
  void Short(std::initializer_list<std::uint8_t> bytes) { m_transport.FeedShort(Bytes(bytes)); }

  // Declared ahead of the window double, whose constructor takes RunLoop::Current().
  RunLoop m_loop;
  ProgressWindowDouble m_windows{ProgressWindowDouble::Mode::CannotOpen};
  RecordingCallback m_callback;
  // Last, so that it is destroyed before the callback it points to.
  S::CDetachedTransport m_transport{&m_callback};
};

struct Row {
  const char* name;
  Bytes message;
  Call call;
  // Counts the bytes ahead of the F7. The PCM titles message needs 11, because its count, 12, is
  // the byte at index 10.
  std::size_t minimum;  // shorter (with the F7 at once) reaches nothing
};

std::vector<Row> RecognisedMessages() {
  const Bytes prog = Pattern(kProgSize, 1), tessel = Pattern(3672, 2), combi = Pattern(kCombiSize, 3),
              global = Pattern(kGlobalSize, 4), kit = Pattern(kDrumKitSize, 5), motion = Pattern(kFormantMotionSize, 6),
              small = Pattern(30, 7), ge = Pattern(1324, 8), bank = Pattern(kProgSize * 128, 9);
  // Takes its parameters in the order type, bank byte, high and low part of the number; the
  // channel is fixed at 0, the one the parser under test listens to before any inquiry reply.
  const auto D = [](std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number, const Bytes& p) {
    return S::Dump(0, type, bank, high, number, 0, p.data(), p.size());
  };
  // Dumps of the current object carry neither bank nor number, which is why their rows need 7
  // bytes where the numbered dumps need 10.
  const auto C = [](std::uint8_t type, const Bytes& p) { return S::CurrentDump(0, type, 0, p.data(), p.size()); };
  // Numbers travel as two 7-bit parts: high 1 and low 2 give song 130, 7 and 0x67 give pattern
  // 999, 2 and 0x2C give user GE 300. A bank dump reports -1 in place of the number. The same bank
  // byte means different banks by type: 0x46 is 23 for programs and 7 for drum kits.
  return {
      {"param", S::ParamChange(0, 2, 0x105, 300), {"Param", {2, 0x105, 300}, {}}, 15},
      {"param negative", S::ParamChange(0, 4, 0x8A9B, -2), {"Param", {4, 0x8A9B, -2}, {}}, 15},
      {"kit param, low kit", S::DrumkitParamChange(0, 31, 60, 5, 100), {"KitParam", {31, 60, 5, 100}, {}}, 15},
      {"kit param, high kit", S::DrumkitParamChange(0, 143, 1, 2, -7), {"KitParam", {143, 1, 2, -7}, {}}, 15},
      {"mode change", S::ModeChange(0, 4), {"ModeChange", {4}, {}}, 6},
      {"mode and state", S::ModeAndState(0, 2, 0x03, 0x11), {"ModeAndState", {2, 3, 0x11, 0xAA}, {}}, 10},
      {"master volume", S::MasterVolume(0, 0x1234), {"MasterVolume", {0x1234}, {}}, 7},
      {"program U-D", D(0x00, 0x43, 0, 5, prog), {"Prog", {20, 5}, prog}, 10},
      {"combination U-A", D(0x01, 0x40, 0, 127, combi), {"Combi", {7, 127}, combi}, 10},
      {"song timbres 130", D(0x02, 0, 1, 2, combi), {"SongTimbre", {130}, combi}, 10},
      {"global", D(0x03, 0, 0, 0, global), {"Global", {}, global}, 10},
      {"kit", D(0x04, 0x40, 0, 3, kit), {"Drumkit", {1, 3}, kit}, 10},
      {"song control", D(0x08, 0, 0, 9, small), {"SongCtrl", {9}, small}, 10},
      {"song events", D(0x09, 0, 0, 9, small), {"SongEvents", {9}, small}, 10},
      {"formant motion", D(0x0A, 0, 0, 15, motion), {"Formant", {15}, motion}, 10},
      {"pattern description", D(0x0B, 0, 7, 0x67, small), {"PatternDesc", {999}, small}, 10},
      {"Tessel program", D(0x0E, 0x05, 0, 1, tessel), {"Tessel", {5, 1}, tessel}, 10},
      {"program bank", D(0x0F, 0x46, 0, 0, bank), {"Prog", {23, -1}, bank}, 10},
      {"Tessel bank", D(0x10, 0x05, 0, 0, bank), {"Prog", {5, -1}, bank}, 10},
      {"combination bank", D(0x11, 0x06, 0, 0, combi), {"Combi", {6, -1}, combi}, 10},
      {"kit bank", D(0x12, 0x46, 0, 0, kit), {"Drumkit", {7, -1}, kit}, 10},
      {"PCM titles", {0xF0, 0x42, 0x30, 0x75, 0x73, 0x13, 0, 0, 0, 0, 12, 0xF7}, {"PCMTitles", {12}, {}}, 11},
      {"user GE", D(0x16, 0, 2, 0x2C, ge), {"UserGE", {300}, ge}, 10},
      {"user GE bank", D(0x17, 3, 0, 0, ge), {"UserGEBank", {3}, ge}, 10},
      {"pattern names", D(0x19, 0, 0, 0, small), {"PatternNames", {}, small}, 10},
      {"current program", C(0x00, prog), {"CurProg", {}, prog}, 7},
      {"current combination", C(0x01, combi), {"CurCombi", {}, combi}, 7},
      {"current song timbres", C(0x02, combi), {"CurSongTimbre", {}, combi}, 7},
      {"current Tessel program", C(0x0E, tessel), {"CurTessel", {}, tessel}, 7},
  };
}

TEST_F(Parser, EveryMessageReachesItsHandlerInOnePieceOrInPiecesOf3And9AndTheRest) {
  for (const Row& row : RecognisedMessages()) {
    SCOPED_TRACE(row.name);
    // The cut at 3 falls inside the header, before the function byte at index 4; the one at 12
    // falls two bytes behind a dump's 10-byte header, so the body starts in one piece and ends in
    // another.
    for (const auto& cuts : {std::vector<std::size_t>{}, std::vector<std::size_t>{3, 12}}) {
      m_callback.Clear();
      Feed(row.message, cuts);
      const auto calls = m_callback.Calls();
      // Fatal, because the next line indexes the first call; it also catches a handler that runs
      // once per piece.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0], row.call);
    }
  }
}

TEST_F(Parser, MessagesCutBeforeTheirLastNeededByteReachNothing) {
  for (const Row& row : RecognisedMessages()) {
    SCOPED_TRACE(row.name);
    // The shortest try is F0 F7. Since the F7 follows at once, each of these is a finished
    // message, and only its length tells the parser that an argument is missing.
    for (std::size_t keep = 1; keep < row.minimum; ++keep) {
      Bytes cut(row.message.begin(), row.message.begin() + static_cast<std::ptrdiff_t>(keep));
      cut.push_back(0xF7);
      m_callback.Clear();
      Feed(cut);
      EXPECT_TRUE(m_callback.Calls().empty()) << keep;
    }
  }
}

TEST_F(Parser, ForeignAndUnexpectedMessagesAreIgnored) {
  const Bytes body = Pattern(100, 1);
  const std::vector<Bytes> ignored = {
      S::ParamChange(1, 2, 1, 1),                                             // another global channel
      {0xF0, 0x43, 0x30, 0x75, 0x41, 2, 0, 1, 0, 5, 0, 0, 0, 2, 0x2C, 0xF7},  // another maker
      {0xF0, 0x42, 0x30, 0x76, 0x4E, 0x02, 0xF7},                             // another model
      S::MasterVolume(0x7F, 100),                                             // broadcast device id
      S::Dump(0, 0x14, 0x40, 0, 0, 0, body.data(), body.size()),              // bank list, none awaited
      S::Dump(0, 0x05, 0, 0, 0, 0, body.data(), body.size()),                 // unknown type
      S::CurrentDump(0, 0x03, 0, body.data(), body.size()),                   // no current global data
      {0xF0, 0x42, 0x30, 0x75, 0x99, 0xF7},                                   // unknown function
      {0xF0, 0x42, 0x30, 0xF7},
  };
  // The messages run through one transport without clearing in between, so a failure does not tell
  // which of them got through.
  for (const Bytes& message : ignored) Feed(message);
  EXPECT_TRUE(m_callback.Calls().empty());
  // The recorded mode is checked separately because a change to it need not show in the list of
  // calls.
  EXPECT_EQ(m_transport.GetMode(), 0);
}

TEST_F(Parser, PCMListsAreTakenOnlyInTheStateThatAwaitsThem) {
  const Bytes list = Pattern(92 * 2, 3);
  const Bytes bankList = S::Dump(0, 0x14, 0x40, 0, 0, 0, list.data(), list.size());
  // The high part 1 and low part 5 make 133, the 0x85 expected below.
  const Bytes names = S::Dump(0, 0x15, 0x00, 1, 0x05, 0, list.data(), list.size());
  SMSDSBankDumpInfo* info = m_transport.GetMSDSBankDumpInfo();
  // The test sets the state by hand, in place of a request. The first bank list arrives in the
  // wrong state and must vanish, so the expected calls begin with the sample names and hold one
  // bank list.
  info->state = SMSDSBankDumpInfo::kAwaitSampleNames;
  Feed(bankList);
  EXPECT_TRUE(m_callback.Calls().empty());
  Feed(names);
  info->state = SMSDSBankDumpInfo::kAwaitBankList;
  Feed(bankList);
  EXPECT_EQ(m_callback.Calls(), (std::vector<Call>{{"SampleNames", {0, 0x85}, list}, {"PCMBankList", {1}, list}}));
}

TEST_F(Parser, ARepliedDeviceInquiryAndModeAndStateFillTheRecords) {
  const std::uint8_t version[4] = {2, 1, 3, 4};
  Feed(S::InquiryReply(9, version));
  // The reply's channel becomes the one the parser accepts, so the next message has to be sent on
  // 9; on 0 it would be ignored as foreign.
  EXPECT_EQ(m_transport.GetGlobalChannel(), 9);
  // The first three version bytes, 2, 1 and 3, form the word; the fourth does not appear in it.
  EXPECT_EQ(m_transport.GetSystemVersion(), 0x20103u);
  Feed(S::ModeAndState(9, 4, 0x01, 0x20));
  EXPECT_EQ(m_transport.GetMode(), 4);
  EXPECT_EQ(m_transport.HasOPBTessel(), 1);
  // This is a static member, so its value outlives the fixture and is visible to later tests in
  // the same process.
  EXPECT_EQ(CPCMVersionHolder::m_version.load(), 2);
}

TEST_F(Parser, NotificationsReachTheMainThreadOnce) {
  // The cut at 6 separates the bank byte, 5, from the notification type in front of it.
  Feed(S::Notify(0, 1, 5), {3, 6});
  Feed(S::Notify(0, 0));
  Feed({0xF0, 0x42, 0x30, 0x75, 0x78, 0x01, 0xF7});  // no bank byte
  // Parsing alone must not call the handler; that happens when the loop runs, below.
  EXPECT_TRUE(m_callback.userGE.empty());
  m_loop.RunUntilIdle();
  EXPECT_EQ(m_callback.userGE, std::vector<int>{5});
  EXPECT_EQ(m_callback.exPCMBanks, 1);
}

TEST_F(Parser, AMessageThatNeverEndsIsDroppedPastTheCap) {
  Bytes start = {0xF0, 0x42, 0x30, 0x75, 0x99};
  Feed(start);
  const Bytes chunk(1 << 20, 0x11);
  // The condition looks at the count before the chunk is sent, so the last round always carries
  // the total past the cap, even where the cap is a multiple of the chunk size.
  for (std::uint32_t sent = 0; sent <= SXRcvCtx::kMaxMessage; sent += static_cast<std::uint32_t>(chunk.size()))
    Feed(chunk);
  EXPECT_TRUE(m_transport.Receive().Discarding());
  EXPECT_LE(m_transport.Receive().Header().size(), SXRcvCtx::kMaxMessage);
  // The tail still belongs to the dropped message: its F7 ends the discarding and must not produce
  // a call.
  Feed({0x00, 0xF7});
  // The next message is taken as usual.
  Feed(S::ModeChange(0, 3));
  EXPECT_EQ(m_callback.Calls(), (std::vector<Call>{{"ModeChange", {3}, {}}}));
}

TEST_F(Parser, ShortMessagesSelectBanksAndPrograms) {
  struct Case {
    const char* name;
    int mode;
    std::vector<Bytes> messages;
    Call expected;
  };
  // With program mode's bank MSB 0, LSB 8 selects bank 17, while the unknown LSB 6 still reports
  // the program, with bank 0. On a sequencer track the same LSB 6 is reported as -1. Combination
  // LSBs depend on the mode: bank 7 is LSB 7 in mode 0 but LSB 8 in mode 1.
  const std::vector<Case> cases = {
      {"program U-A", 2, {{0xB0, 0, 0x00}, {0xB0, 32, 8}, {0xC0, 5}}, {"ProgramChange", {17, 5}, {}}},
      {"program, unknown LSB", 2, {{0xB0, 0, 0x00}, {0xB0, 32, 6}, {0xC0, 5}}, {"ProgramChange", {0, 5}, {}}},
      {"General MIDI drums", 3, {{0xB0, 0, 0x78}, {0xB0, 32, 3}, {0xC0, 1}}, {"ProgramChange", {16, 1}, {}}},
      {"General MIDI variation", 2, {{0xB0, 0, 0x79}, {0xB0, 32, 4}, {0xC0, 1}}, {"ProgramChange", {10, 1}, {}}},
      {"combination LSB 9", 0, {{0xB0, 32, 9}, {0xC0, 2}}, {"ProgramChange", {8, 2}, {}}},
      {"combination LSB 7", 0, {{0xB0, 32, 7}, {0xC0, 2}}, {"ProgramChange", {7, 2}, {}}},
      {"combination LSB 8", 1, {{0xB0, 32, 8}, {0xC0, 2}}, {"ProgramChange", {7, 2}, {}}},
      {"song select", 4, {{0xF3, 9}}, {"ProgramChange", {0, 9}, {}}},
      {"track 3 while running",
       4,
       {{0xFA}, {0xB3, 0, 0}, {0xB3, 32, 6}, {0xC3, 4}},
       {"TimbreSound", {4, 3, -1, 4}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the bank select of the previous case, which would otherwise leak into cases that
    // send only an LSB or none.
    m_transport.OnModeChanged();
    Feed(S::ModeChange(0, static_cast<std::uint8_t>(c.mode)));
    // The mode change has itself been recorded as a call.
    m_callback.Clear();
    for (const Bytes& m : c.messages) m_transport.FeedShort(m);
    std::vector<Call> selections;
    for (const Call& call : m_callback.Calls()) {
      if (call.name == "ProgramChange" || call.name == "TimbreSound") selections.push_back({call.name, call.args, {}});
    }
    // Exactly one: the bank select messages must not report a selection of their own.
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0], c.expected);
    // Every short message also reaches the general handler, last.
    EXPECT_EQ(m_callback.Calls().back().name, "ShortMsg");
  }
  // Both checks rest on the order of the cases: song 9 comes from the last but one and must
  // survive the track's program change, and the start message, FA, comes from the last.
  EXPECT_EQ(m_transport.GetBnkPgmPair(), 9);  // the song of sequencer mode
  EXPECT_TRUE(m_transport.GetSongRunning());
}

TEST_F(Parser, ProgramChangesWhileTheSongIsStoppedOnlyReachTheGeneralHandler) {
  Feed(S::ModeChange(0, 4));
  m_callback.Clear();
  Short({0xFC});
  Short({0xB0, 32, 8});
  Short({0xC0, 4});
  std::vector<std::string> names;
  for (const Call& call : m_callback.Calls()) names.push_back(call.name);
  // The stop message, FC, yields two calls, its own and the general one; the bank select and the
  // program change yield just the general one each.
  EXPECT_EQ(names, (std::vector<std::string>{"PlayStop", "ShortMsg", "ShortMsg", "ShortMsg"}));
  EXPECT_FALSE(m_transport.GetSongRunning());
}

TEST_F(Parser, AfterAModeChangeAProgramChangeWithoutBankSelectGetsTheFallback) {
  Feed(S::ModeChange(0, 2));
  Short({0xB0, 32, 9});
  // Without this the LSB 9 sent before would still decide the bank; the expected bank 0 shows that
  // it was forgotten.
  m_transport.OnModeChanged();
  m_callback.Clear();
  Short({0xC0, 4});
  // The first call is compared because the general handler is called after it for the same
  // message.
  EXPECT_EQ(m_callback.Calls().front(), (Call{"ProgramChange", {0, 4}, {}}));
}

}  // namespace
}  // namespace Z6200::test

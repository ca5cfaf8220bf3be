// Receiving all data: the requests of a fresh receive, the resume position a failure leaves and what a retry from
// it asks for, the Tessel board's banks, the setup's filter and the settle pause of the device type.

#include <gtest/gtest.h>

#include "tests/remote/synth/BulkTestSupport.h"

namespace Z6200::test {
namespace {

constexpr int kProgIds[13] = {0, 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, 22, 23};
constexpr std::int32_t kTesselBankRefused = static_cast<std::int32_t>(0xC0000003u);
constexpr std::int32_t kFailure = static_cast<std::int32_t>(0x80000001u);

std::string Num(int i) { return std::to_string(i); }

// The requests from a resume position on; position 0 is a fresh receive.
Calls ReceiveFrom(int position, bool board) {
  Calls c = {"GlobalDumpReq"};
  const int pos = position;
  auto from = [pos](int first) { return pos == 0 ? 0 : pos - first; };
  if (pos <= 12)
    AppendEach(c, from(0), 12, [board](int i) {
      return i == 5 && !board ? Calls{} : Calls{"ProgDumpReq " + std::to_string(kProgIds[i]) + " -1"};
    });
  if (pos <= 13) c.push_back("CurProgDumpReq");
  if (pos <= 27)
    AppendEach(c, pos <= 13 ? 0 : from(14), 13, [](int i) { return Calls{"CombiDumpReq " + Num(i) + " -1"}; });
  if (pos <= 28) c.push_back("CurCombiDumpReq");
  if (pos <= 29) c.push_back("SongTimbreCtrlDumpReq -1");
  if (pos <= 30) c.push_back("CurSongTimbreDumpReq");
  if (pos <= 38)
    AppendEach(c, pos <= 30 ? 0 : from(31), 7, [](int i) { return Calls{"DrumkitDumpReq " + Num(i) + " -1"}; });
  if (board) AppendEach(c, pos <= 38 ? 0 : from(39), 15, [](int i) { return Calls{"FormantMotionDumpReq " + Num(i)}; });
  return c;
}

class BulkReceive : public ::testing::Test, public BulkRig {};

TEST_F(BulkReceive, FreshReceiveAsksForEverythingInOrder) {
  for (int board : {1, 0}) {
    SCOPED_TRACE(board);
    m_link.tessel = board;
    m_link.calls.clear();
    int position = 0;
    EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Requests(), ReceiveFrom(0, board != 0));
  }
  EXPECT_EQ(Requests(true)[0], "Wait 200");
  EXPECT_EQ(Matching("Title FORMANT MOTION 11 Receiving..."), Calls{});
}

TEST_F(BulkReceive, LabelsAndSettlePauses) {
  int position = 0;
  m_link.devType = 2;
  m_bulk->HandleReceiveAll("Rx", &position);
  // Each request names its item and starts at its share of one bar, weighed by what it moves.
  EXPECT_EQ(Matching("Title FORMANT MOTION 11 Rx").size(), 1u);
  EXPECT_EQ(Matching("Label PROGRAM U-G "), (Calls{"Label PROGRAM U-G  (1, 0)"}));
  EXPECT_EQ(Matching("Title SEQ Rx").size(), 1u);
  EXPECT_EQ(Matching("Label CURRENT SONG"), (Calls{"Label CURRENT SONG (1, 0)"}));
  EXPECT_TRUE(FillsOneBar());
  EXPECT_GT(ShareOf("SEQ Rx"), ShareOf("PROGRAM U-G Rx"));
  EXPECT_GT(ShareOf("PROGRAM U-G Rx"), ShareOf("FORMANT MOTION 11 Rx"));
  const Calls all = Requests(true);
  EXPECT_EQ(Calls(all.begin(), all.begin() + 4), (Calls{"Wait 200", "GlobalDumpReq", "Wait 500", "ProgDumpReq 0 -1"}));
}

struct ResumeCase {
  const char* name;
  const char* failing;
  int okBefore;  // requests of that kind that succeed first
  int position;  // the position the failure leaves
};

// A failure leaves its step's position; the retry asks for the global data and everything from that step on.
TEST_F(BulkReceive, FailedStepIsWhereTheRetryResumes) {
  const ResumeCase cases[] = {
      {"the global data", "GlobalDumpReq", 0, 0},
      {"program bank U-C", "ProgDumpReq", 8, 8},
      {"the current program", "CurProgDumpReq", 0, 13},
      {"combination bank I-G", "CombiDumpReq", 6, 20},
      {"the current combination", "CurCombiDumpReq", 0, 28},
      {"the songs", "SongTimbreCtrlDumpReq", 0, 29},
      {"the current song", "CurSongTimbreDumpReq", 0, 30},
      {"drum-kit bank U-B", "DrumkitDumpReq", 2, 33},
      {"formant motion 15", "FormantMotionDumpReq", 15, 54},
  };
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_link.calls.clear();
    m_link.statuses.clear();
    m_link.statuses[c.failing] = std::vector<std::int32_t>(c.okBefore, 0);
    m_link.statuses[c.failing].push_back(kFailure);
    int position = 0;
    EXPECT_EQ(m_bulk->HandleReceiveAll("R", &position), kFailure);
    EXPECT_EQ(position, c.position);
    const Calls all = ReceiveFrom(0, true);
    Calls untilFailure = Requests();
    EXPECT_EQ(untilFailure, Calls(all.begin(), all.begin() + untilFailure.size()));

    m_link.calls.clear();
    EXPECT_EQ(m_bulk->HandleReceiveAll("R", &position), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Requests(), ReceiveFrom(c.position, true));
  }
}

TEST_F(BulkReceive, RetryFromCombinationBankSixAsksForNoProgram) {
  int position = 20;
  EXPECT_EQ(m_bulk->HandleReceiveAll("R", &position), 0);
  const Calls requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(Calls(requests.begin(), requests.begin() + 3),
            (Calls{"GlobalDumpReq", "CombiDumpReq 6 -1", "CombiDumpReq 7 -1"}));
  EXPECT_EQ(requests, ReceiveFrom(20, true));
  EXPECT_EQ(Matching("ProgDumpReq").size(), 0u);
  EXPECT_EQ(Matching("CurProgDumpReq").size(), 0u);
}

// Without the board a user bank of Tessel programs is refused; that is no failure there, but it is in I-A to I-E.
TEST_F(BulkReceive, RefusedTesselUserBankIsPassedOverWithoutTheBoard) {
  struct Case {
    int board;
    int okBefore;
    std::int32_t status;
    int position;
  };
  const Case cases[] = {{0, 6, 0, 0}, {0, 2, kTesselBankRefused, 2}, {1, 6, kTesselBankRefused, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "board " << c.board << " at " << c.okBefore);
    m_link.tessel = c.board;
    m_link.calls.clear();
    m_link.statuses.clear();
    m_link.statuses["ProgDumpReq"] = std::vector<std::int32_t>(c.okBefore, 0);
    m_link.statuses["ProgDumpReq"].push_back(kTesselBankRefused);
    int position = 0;
    EXPECT_EQ(m_bulk->HandleReceiveAll("R", &position), c.status);
    EXPECT_EQ(position, c.position);
    if (c.status == 0) {
      EXPECT_EQ(Requests(), ReceiveFrom(0, false));
    }
  }
}

TEST_F(BulkReceive, SongRequestMarksEverySongEmptyFirst) {
  for (CHUNK_SONG& song : Image().songs) song.empty = 0;
  int position = 29;
  m_bulk->HandleReceiveAll("R", &position);
  for (const CHUNK_SONG& song : Image().songs) ASSERT_EQ(song.empty, 1);
}

TEST_F(BulkReceive, SelectedReceiveFollowsTheFilterSwitches) {
  const int all = static_cast<int>(0x80008100u), prog = static_cast<int>(0x80008200u),
            combi = static_cast<int>(0x80009100u), multi = static_cast<int>(0x8000A100u),
            kits = static_cast<int>(0x8000A300u), motions = static_cast<int>(0x8000A500u);
  SetFilter({{all, 0}, {prog, 0}, {combi, 1}, {multi, 0}, {kits, 0}, {motions, 0}});
  for (int i = 0; i < 14; ++i) m_bench.SetSetup(static_cast<int>(0x80009200u) + i * 0x100, i == 1 || i == 3);
  int position = 0;
  EXPECT_EQ(m_bulk->HandleReceiveAll_withSelected("R", &position), 0);
  EXPECT_EQ(Requests(), (Calls{"GlobalDumpReq", "CombiDumpReq 1 -1", "CombiDumpReq 3 -1", "CurCombiDumpReq"}));

  SetFilter({{all, 1}});
  m_link.calls.clear();
  EXPECT_EQ(m_bulk->HandleReceiveAll_withSelected("R", &position), 0);
  EXPECT_EQ(Requests(), ReceiveFrom(0, true));

  // Songs, drum kits (all eight banks) and, with the board, formant motions.
  SetFilter({{all, 0}, {combi, 0}, {multi, 1}, {kits, 1}, {motions, 1}});
  m_link.calls.clear();
  m_bulk->HandleReceiveAll_withSelected("R", &position);
  EXPECT_EQ(Requests(), ReceiveFrom(29, true));
}

}  // namespace
}  // namespace Z6200::test

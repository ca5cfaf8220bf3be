// Bulk transfers against the simulated synthesizer through the real transport: what reaches the synthesizer for a
// fresh and a resumed receive and for a send, and a cancel in the progress window in the middle of a transfer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <future>
#include <memory>
#include <utility>

#include "tests/remote/synth/BulkTestSupport.h"
#include "tests/remote/link/SessionTestSupport.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

constexpr std::int32_t kCancelled = static_cast<std::int32_t>(0x80000002u);

class BulkOnSim : public ::testing::Test {
protected:
  BulkOnSim() {
    m_sim = &m_bench.m_sims.Add();
    m_synth = &m_bench.Make();
    for (int id : {setupid::kAutoSyncPCMBank, setupid::kAutoSyncUserGE, setupid::kAutoSyncUserDrumPat})
      m_bench.SetSetup(id, 0);
    EXPECT_TRUE(m_synth->Connect(false, false));
    m_bulk = std::make_unique<CRemoteSynthBulk>(*m_synth);
    m_seen = m_sim->Requests().size();
  }
  ~BulkOnSim() override { m_bulk.reset(); }

  // A system-exclusive message as "req 0F" (a dump request of that type), "cur 01" (a current-sound request),
  // "dump 11", "mode 2" and so on; empty for what is not the model's and for the song requests, one pair per song.
  static std::string Kind(const Bytes& m) {
    if (m.size() < 6 || m[1] != kMakerId) return {};
    const char* name = m[4] == kFnDumpReq           ? "req"
                       : m[4] == kFnCurDumpReq      ? "cur"
                       : m[4] == kFnDump            ? "dump"
                       : m[4] == kFnCurDump         ? "curdump"
                       : m[4] == kFnModeChange      ? "mode"
                       : m[4] == kFnStoreReq        ? "store"
                       : m[4] == kFnModeAndStateReq ? "state"
                                                    : "other";
    const int type = m[4] == kFnModeAndStateReq ? 0 : m[5];
    if (m[4] == kFnDumpReq && (type == kTypeSongTimbre || type == kTypeSongControl)) return {};
    // Program banks of Tessel programs are asked for under their own type.
    char text[16];
    std::snprintf(text, sizeof text, "%s %02X", name,
                  m[4] == kFnDumpReq && type == kTypeTesselProgBank ? kTypeProgBank : type);
    return text;
  }
  // The messages that reached the synthesizer since the last call, by kind.
  std::vector<std::string> NewRequests() {
    const std::vector<Bytes> all = m_sim->Requests();
    std::vector<std::string> kinds;
    for (std::size_t i = m_seen; i < all.size(); ++i)
      if (std::string kind = Kind(all[i]); !kind.empty()) kinds.push_back(std::move(kind));
    m_seen = all.size();
    return kinds;
  }
  // A progress window whose Cancel is pressed as soon as the synthesizer has taken the count-th message of the
  // kind, and the synthesizer answers that message only once the press has been taken: so the cancel falls
  // inside that step of the transfer whatever the load. (Were the answer let go at once, a busy machine could
  // have the step ended before the transfer waits for it, and the press would land in the step after.) The
  // transfer waits for the answer in its window's loop, which takes the press; the bound only turns a transfer
  // that never runs that loop into a failure instead of a hang.
  struct CancelAtRequest {
    CancelAtRequest(sim::CSimSynth& sim, const std::string& kind, int count) : sim(sim) {
      sim.OnRequest([this, kind, count](const Bytes& m) {
        if (Kind(m) != kind || ++seen != count) return;
        auto taken = std::make_shared<std::promise<void>>();
        std::future<void> done = taken->get_future();
        windows.PressCancel([taken] { taken->set_value(); });
        if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
          ADD_FAILURE() << "the transfer did not run its window's loop while it waited for the answer";
      });
    }
    ~CancelAtRequest() { sim.OnRequest(nullptr); }

    sim::CSimSynth& sim;
    ProgressWindowDouble windows{ProgressWindowDouble::Mode::Opens};
    int seen = 0;  // delivery thread
  };
  void SelectOnlyCombinations() {
    m_bench.SetSetup(setupid::kAllSw, 0);
    for (std::uint32_t id : {0x80008200u, 0x8000A100u, 0x8000A300u, 0x8000A500u})
      m_bench.SetSetup(static_cast<int>(id), 0);
    m_bench.SetSetup(static_cast<int>(0x80009100u), 1);
    for (int i = 0; i < 14; ++i) m_bench.SetSetup(static_cast<int>(0x80009200u) + i * 0x100, 1);
  }
  static void Repeat(std::vector<std::string>& into, int count, const char* kind) {
    into.insert(into.end(), count, kind);
  }
  // The requests of a receive from a resume position at or after the program banks' end.
  static std::vector<std::string> ReceiveFrom(int firstCombi) {
    std::vector<std::string> c = {"req 03"};
    if (firstCombi == 0) {
      Repeat(c, 13, "req 0F");
      c.push_back("cur 00");
    }
    Repeat(c, 14 - firstCombi, "req 11");
    c.insert(c.end(), {"cur 01", "cur 02"});
    Repeat(c, 8, "req 12");
    Repeat(c, 16, "req 0A");
    return c;
  }

  RemoteSynthBench m_bench;
  sim::CSimSynth* m_sim = nullptr;
  CRemoteSynthImpl* m_synth = nullptr;
  std::unique_ptr<CRemoteSynthBulk> m_bulk;
  std::size_t m_seen = 0;
};

TEST_F(BulkOnSim, ReceiveAllAsksForEverythingAndACancelledRetryResumesWhereItStopped) {
  CHUNK_REMOTESYNTH& theirs = m_sim->Image();
  theirs.programs[7][3].raw[100] = 0x5A;
  theirs.combis[3][5][100] = 0x5B;
  theirs.drumKits[40][100] = 0x5C;
  theirs.formantMotions[9][100] = 0x5D;
  int position = 0;
  EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(NewRequests(), ReceiveFrom(0));
  const CHUNK_REMOTESYNTH& ours = *m_synth->GetRawChunk();
  EXPECT_EQ(ours.programs[7][3].raw[100], 0x5A);
  EXPECT_EQ(ours.combis[3][5][100], 0x5B);
  EXPECT_EQ(ours.drumKits[40][100], 0x5C);
  EXPECT_EQ(ours.formantMotions[9][100], 0x5D);

  // Cancelled while combination bank I-G is on its way: the receive stops there and says so. (The window's
  // modal waits take their timer's period, so only the combinations are received here.)
  SelectOnlyCombinations();
  {
    const CancelAtRequest cancel(*m_sim, "req 11", 7);
    EXPECT_EQ(m_bulk->HandleReceiveAll_withSelected("Receiving...", &position), kCancelled);
  }
  EXPECT_EQ(position, 20);
  NewRequests();

  m_bench.SetSetup(setupid::kAllSw, 1);
  EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(NewRequests(), ReceiveFrom(6));
}

// A bank request is answered only by the dump of that bank: the dump of another one is no answer, never taken as the
// reply that leaves the requested bank unreceived; when the requested one never comes the step fails at its time-out
// (the receive reports it and a retry resumes there).
TEST_F(BulkOnSim, ADumpOfAnotherBankFailsTheStepAndTheRetryResumesThere) {
  CHUNK_REMOTESYNTH& theirs = m_sim->Image();
  const CHUNK_REMOTESYNTH& ours = *m_synth->GetRawChunk();
  struct Case {
    const char* what;
    std::uint8_t type, asked, served;
    int position;
    std::size_t offset;  // of a byte of the asked bank in the image
  } const cases[] = {
      {"program bank I-B", kTypeProgBank, 0x01, 0x02, 1, offsetof(CHUNK_REMOTESYNTH, programs[1][0].raw[100])},
      {"combination bank I-D", kTypeCombiBank, 0x03, 0x04, 17, offsetof(CHUNK_REMOTESYNTH, combis[3][0][100])},
      {"kit bank 2", kTypeDrumkitBank, 0x41, 0x42, 33, offsetof(CHUNK_REMOTESYNTH, drumKits[48][100])},
  };
  std::uint8_t mark = 0x40;
  for (const Case& c : cases) {
    reinterpret_cast<std::uint8_t*>(&theirs)[c.offset] = ++mark;
    m_sim->SetMisnamedBank(c.type, c.asked, c.served);
    int position = 0;
    EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), kStatusTimeout) << c.what;
    EXPECT_EQ(position, c.position) << c.what;
    EXPECT_NE(reinterpret_cast<const std::uint8_t*>(&ours)[c.offset], mark) << c.what;
    m_sim->SetMisnamedBank(0, 0, 0);
    EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), 0) << c.what;
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&ours)[c.offset], mark) << c.what;
  }
}

// The synthesizer sends a dump of another bank on its own (its dump key, another program's request) while a request
// waits for its answer, which comes after it: the request ends with its answer, and the receive with success.
TEST_F(BulkOnSim, ADumpOfAnotherBankBeforeTheAnswerLeavesTheRequestToTheAnswer) {
  CHUNK_REMOTESYNTH& theirs = m_sim->Image();
  theirs.combis[3][0][100] = 0x63;
  bool sent = false;
  m_sim->OnRequest([&](const Bytes& m) {
    if (Kind(m) != "req 11" || m.size() < 7 || m[6] != 0x03 || std::exchange(sent, true)) return;
    m_sim->Send(sim::Dump(0, kTypeCombiBank, 0x04, 0, 0, 0, theirs.combis[4][0], sizeof theirs.combis[4]));
  });
  int position = 0;
  EXPECT_EQ(m_bulk->HandleReceiveAll("Receiving...", &position), 0);
  m_sim->OnRequest(nullptr);
  EXPECT_TRUE(sent) << "combination bank I-D was not asked for";
  EXPECT_EQ(position, 0);
  EXPECT_EQ(m_synth->GetRawChunk()->combis[3][0][100], 0x63);
}

TEST_F(BulkOnSim, SendAllReachesTheSynthesizerAndACancelEndsItInTheImagesMode) {
  m_synth->GetRawChunk()->mode = 2;
  EXPECT_EQ(m_bulk->HandleSendAll(*m_synth->GetRawChunk(), "Transmitting...", false, false), 0);
  std::vector<std::string> sent = NewRequests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 0F") + std::count(sent.begin(), sent.end(), "dump 10"), 13);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 11"), 14);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 12"), 8);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 0A"), 16);
  EXPECT_EQ(sent.front(), "state 00");
  EXPECT_EQ(sent.back(), "mode 02");
  EXPECT_EQ(m_sim->Mode(), 2);

  m_synth->GetRawChunk()->mode = 0;
  SelectOnlyCombinations();
  {
    // Cancelled while combination bank I-D is on its way: no later bank goes out.
    const CancelAtRequest cancel(*m_sim, "dump 11", 4);
    EXPECT_EQ(m_bulk->HandleSendAll_withSelected(*m_synth->GetRawChunk(), "Transmitting...", false), kCancelled);
  }
  sent = NewRequests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 11"), 4);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "dump 12"), 0);
  EXPECT_EQ(sent.back(), "mode 00");
  // After the bank the cancel fell in, only the mode change into the image's mode went out.
  const auto cancelledBank = std::find(sent.rbegin(), sent.rend(), "dump 11");
  EXPECT_EQ(std::vector<std::string>(cancelledBank.base(), sent.end()), std::vector<std::string>{"mode 00"});
  EXPECT_EQ(m_sim->Mode(), 0);
  EXPECT_FALSE(m_synth->GetSendingAll());
}

}  // namespace
}  // namespace Z6200::test

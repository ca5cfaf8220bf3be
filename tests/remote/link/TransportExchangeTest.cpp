// The link end to end against the simulated synthesizer: requests answered from its image, dumps it applies, its
// results as status words, changes and dumps it sends on its own, and the faults of a real cable.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/remote/link/TransportTestSupport.h"
#include "remote/link/SysExWire.h"

namespace Z6200::test {
namespace {

using sim::CSimSynth;
constexpr std::int32_t kTimeout = static_cast<std::int32_t>(0x80000004u);

class Exchange : public ::testing::Test {
protected:
  void SetUp() override {
    CSimSynth::Setup setup;
    setup.channel = 2;
    m_synth = &m_bench.Add(setup);
    Fill();
    ASSERT_TRUE(m_transport->Connect(&m_callback, true));
    m_callback.Clear();
  }
  void Fill() {
    CHUNK_REMOTESYNTH& image = m_synth->Image();
    for (std::size_t i = 0; i < kProgSize; ++i)
      image.programs[ImageSlotOfBank(20)][3].raw[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < kGlobalSize; ++i) image.global[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    image.songs[4].empty = 1;
  }
  // The synthesizer answers its next request with message instead of its own reply (and then nothing more).
  void AnswerWith(Bytes message) {
    m_synth->SetSilent(true);
    m_synth->OnRequest([this, message, answered = std::make_shared<bool>(false)](const Bytes&) {
      if (!*answered) {
        *answered = true;
        m_synth->Send(message);
      }
    });
  }

  SimBench m_bench;
  CSimSynth* m_synth = nullptr;
  RecordingCallback m_callback;
  std::unique_ptr<CRemoteMIDIImpl> m_transport{RemoteMIDICreate()};
};

TEST_F(Exchange, RequestedDumpsArriveWithTheSynthesizersData) {
  ASSERT_EQ(m_transport->SendProgDumpReq(static_cast<eBankID>(20), 3), 0);
  ASSERT_EQ(m_callback.Calls().size(), 1u);  // the session ended after the handler ran
  const Call call = m_callback.Calls()[0];
  const auto& program = m_synth->Image().programs[ImageSlotOfBank(20)][3].raw;
  EXPECT_EQ(call, (Call{"Prog", {20, 3}, Bytes(program, program + kProgSize)}));

  ASSERT_EQ(m_transport->SendGlobalDumpReq(), 0);
  const auto& global = m_synth->Image().global;
  EXPECT_EQ(m_callback.Calls().back(), (Call{"Global", {}, Bytes(global, global + kGlobalSize)}));
}

TEST_F(Exchange, TheHandlersStatusEndsTheSession) {
  m_callback.m_result = static_cast<int>(0x80000001u);
  EXPECT_EQ(m_transport->SendCurProgDumpReq(), static_cast<std::int32_t>(0x80000001u));
}

TEST_F(Exchange, DumpsAndWritesAreAppliedByTheSynthesizer) {
  std::vector<std::uint8_t> program(kProgSize);
  for (std::size_t i = 0; i < kProgSize; ++i) program[i] = static_cast<std::uint8_t>(i * 3 + 1);
  program[kProgOscArea] = 0;
  ASSERT_EQ(m_transport->SendProgDump(static_cast<eBankID>(17), 9, program.data(), kProgSize, true), 0);
  const auto& stored = m_synth->Image().programs[ImageSlotOfBank(17)][9].raw;
  EXPECT_TRUE(std::equal(program.begin(), program.end(), stored));

  ASSERT_EQ(m_transport->SendCurProgDump(program.data(), kProgSize), 0);
  EXPECT_TRUE(std::equal(program.begin(), program.end(), m_synth->Image().currentProgram.raw));
}

TEST_F(Exchange, TheSynthesizersResultsBecomeStatusWords) {
  m_synth->SetWriteProtected({0x40});
  EXPECT_EQ(m_transport->SendProgWriteReq(static_cast<eBankID>(17), 0), static_cast<std::int32_t>(0xC0000002u));
  // A request for an empty song.
  EXPECT_EQ(m_transport->SendSongTimbreDumpReq(4), static_cast<std::int32_t>(0xC0000003u));

  struct Case {
    std::uint8_t code;
    std::uint32_t status;
  };
  for (const Case c : {Case{0x28, 0xC0000040u}, Case{0x06, 0xC00000FFu}, Case{0x04, 0xC0000004u}}) {
    SCOPED_TRACE(c.code);
    AnswerWith(sim::Result(2, c.code));
    EXPECT_EQ(m_transport->SendGlobalDumpReq(), static_cast<std::int32_t>(c.status));
  }
  // A success result does not end a session that awaits a dump: it fails.
  AnswerWith(sim::Result(2, 0));
  EXPECT_EQ(m_transport->SendGlobalDumpReq(), static_cast<std::int32_t>(0x80000001u));
  m_synth->OnRequest(nullptr);
}

TEST_F(Exchange, ChangesAndModeReachTheSynthesizer) {
  EXPECT_EQ(m_transport->SendModeChange(8), 0);
  EXPECT_EQ(m_synth->Mode(), 8);
  EXPECT_EQ(m_transport->SendParamChange(3, 0x1234, -5), 0u);
  EXPECT_EQ(m_transport->SendDrumkitParamChange(100, 36, 4, 50), 0u);
  EXPECT_EQ(m_transport->SendMasterVolumeChange(0x7F), 0u);
  // The changes leave in order without a reply; the last one shows all have arrived.
  ASSERT_TRUE(PollUntil([&] { return m_synth->MasterVolume() >= 0; }));
  ASSERT_EQ(m_synth->ParamChanges().size(), 1u);
  EXPECT_EQ(m_synth->ParamChanges()[0].id, 0x1234);
  EXPECT_EQ(m_synth->ParamChanges()[0].value, -5);
  ASSERT_EQ(m_synth->DrumkitParamChanges().size(), 1u);
  EXPECT_EQ(m_synth->DrumkitParamChanges()[0].id, 100);
  EXPECT_EQ(m_synth->MasterVolume(), 0x7F << 7 | 0x7F);
}

TEST_F(Exchange, WhatTheSynthesizerSendsOnItsOwnReachesTheHandlers) {
  m_synth->Send(sim::ParamChange(2, 2, 0x105, 300));
  m_synth->Send(sim::MasterVolume(2, 1000));
  m_synth->SendShort(0xC2, 7, 0, 2);
  ASSERT_TRUE(m_callback.WaitCalls(4));
  const auto calls = m_callback.Calls();
  EXPECT_EQ(calls[0], (Call{"Param", {2, 0x105, 300}, {}}));
  EXPECT_EQ(calls[1], (Call{"MasterVolume", {1000}, {}}));
  EXPECT_EQ(calls[2].name, "ProgramChange");
  EXPECT_EQ(calls[3].name, "ShortMsg");
}

// A dump no request waits for is told as it begins (its header in), also when it never ends; one that answers a request
// is not.
TEST_F(Exchange, ADumpTheSynthesizerStartsIsToldAsItBeginsWholeOrCut) {
  ASSERT_EQ(m_transport->SendProgDumpReq(static_cast<eBankID>(20), 3), 0);
  EXPECT_EQ(m_callback.unaskedDumps.load(), 0) << "an asked dump";
  const auto& program = m_synth->Image().programs[ImageSlotOfBank(20)][3].raw;
  Bytes cut = sim::Dump(2, kTypeProg, 0x41, 0, 3, 0, program, kProgSize);
  cut.resize(cut.size() / 2);
  m_synth->Send(cut);
  // Cut, it is dropped with the next message's F0; that message shows it has been parsed.
  m_synth->Send(sim::ParamChange(2, 2, 0x105, 300));
  ASSERT_TRUE(m_callback.WaitCalls(2));
  EXPECT_EQ(m_callback.Calls().back().name, "Param");
  EXPECT_EQ(m_callback.unaskedDumps.load(), 1) << "a cut dump";
  m_synth->Send(sim::Dump(2, kTypeProg, 0x41, 0, 3, 0, program, kProgSize));
  ASSERT_TRUE(m_callback.WaitCalls(3));
  EXPECT_EQ(m_callback.Calls().back().name, "Prog");
  EXPECT_EQ(m_callback.unaskedDumps.load(), 2) << "a whole dump";
}

TEST_F(Exchange, ALargeDumpTheSynthesizerStartsArrivesWhole) {
  // A program bank, delivered in pieces.
  const Bytes bank = [] {
    Bytes b(kProgSize * kSoundsPerBank);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i % 251);
    return b;
  }();
  m_synth->SetSplitPoints({3, 12, 5000, 300000});
  m_synth->Send(sim::Dump(2, kTypeProgBank, 0x41, 0, 0, 0, bank.data(), bank.size()));
  ASSERT_TRUE(m_callback.WaitCalls(1));
  EXPECT_EQ(m_callback.Calls()[0], (Call{"Prog", {18, -1}, bank}));
}

TEST_F(Exchange, RepliesOnAnotherChannelOrCutShortTimeOut) {
  m_synth->SetReplyChannel(5);
  EXPECT_EQ(m_transport->SendModeAndStateReq(), kTimeout);
  m_synth->SetReplyChannel(-1);
  m_synth->SetCutReplies(20);
  EXPECT_EQ(m_transport->SendCurCombiDumpReq(), kTimeout);
  EXPECT_TRUE(m_callback.Calls().empty());
  // The cut message is dropped with the next F0; the link goes on.
  m_synth->SetCutReplies(0);
  EXPECT_EQ(m_transport->SendModeAndStateReq(), 0);
}

// The link's clock, moved by hand, counting how often the test's thread has read it: a request waits for its
// reply there, looking at the clock between short slices.
class WaiterClock : public ILinkClock {
public:
  WaiterClock() { m_previous = SetLinkClock(this); }
  ~WaiterClock() override { SetLinkClock(m_previous); }
  std::uint64_t Microseconds() override {
    if (std::this_thread::get_id() == m_waiter) ++m_waiterReads;
    return m_now.load();
  }
  void Advance(std::uint64_t us) { m_now += us; }
  // Returns once the waiter has read the clock count more times.
  void AwaitWaiterReads(unsigned count) {
    const std::uint64_t from = m_waiterReads.load();
    EXPECT_TRUE(PollUntil([&] { return m_waiterReads.load() >= from + count; }));
  }

private:
  const std::thread::id m_waiter = std::this_thread::get_id();
  std::atomic<std::uint64_t> m_waiterReads{0};
  std::atomic<std::uint64_t> m_now{LinkMicroseconds()};
  ILinkClock* m_previous = nullptr;
};

TEST_F(Exchange, AReplyIsTakenUntilItsSecondHasPassedOnTheLinksClock) {
  struct Case {
    std::uint64_t lateUs;
    std::int32_t status;
  } cases[] = {{999000, 0}, {1000000, kTimeout}};  // the late reply of the last case is left unread
  for (const Case c : cases) {
    SCOPED_TRACE(c.lateUs);
    WaiterClock clock;
    m_synth->OnRequest([&clock, c](const Bytes&) {
      // The synthesizer has the request once it was sent, so the waiter's next reads are the start of its wait and
      // its first look; only then does the clock move, and the synthesizer answers after the waiter's next look.
      clock.AwaitWaiterReads(2);
      clock.Advance(c.lateUs);
      clock.AwaitWaiterReads(1);
    });
    EXPECT_EQ(m_transport->SendModeAndStateReq(), c.status);
    m_synth->OnRequest(nullptr);
  }
}

TEST_F(Exchange, APortThatNeverCompletesASendFailsTheSessionInBoundedTime) {
  m_synth->HoldIncomingSysex(true);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_LT(m_transport->SendModeAndStateReq(), 0);
  m_synth->HoldIncomingSysex(false);
  m_transport->Disconnect();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace Z6200::test

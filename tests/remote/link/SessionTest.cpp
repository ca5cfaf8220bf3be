// Sessions of the link over virtual endpoints: send-only, request and reply, error replies, time-outs on the link's
// clock, cancel in the progress window, busy from another thread, block splitting, and a large dump the synthesizer
// starts by itself, also one that ends before the main thread gets to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "tests/remote/link/SessionTestSupport.h"
#include "remote/link/ChunkCodec.h"

namespace Z6200::test {
namespace {

using namespace std::chrono_literals;

const Bytes kRequest = {0xF0, 0x42, 0x30, 0x75, 0x10, 0x00, 0xF7};
const Bytes kDumpHeader = {0xF0, 0x42, 0x30, 0x75, 0x73, 0x00, 0x00, 0x00, 0x00, 0x00};
const SXSig kDumpSig{0xF0, 0x42, 0x30, 0x75, 0x73};
const SXSig kResultSig{0xF0, 0x42, 0x30, 0x75, 0x24};

Bytes RandomBytes(std::size_t count) {
  std::mt19937 rng(static_cast<unsigned>(count));
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

Bytes Packed(const Bytes& plain) {
  Bytes packed(PackedSize(static_cast<std::uint32_t>(plain.size())));
  ChunkEncode encoder(plain.data(), static_cast<std::uint32_t>(plain.size()));
  encoder.Read(packed.data(), static_cast<std::uint32_t>(packed.size()));
  return packed;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <typename Predicate>
bool Eventually(Predicate done, std::chrono::milliseconds bound = kPatience) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class Sessions : public ::testing::Test {
protected:
  void SetUp() override {
    m_output = m_device.MakeWithPorts<CMIDIOut>();
    m_output->SetLongTimeout(100);
    m_input = m_device.MakeInput();
    const MIDIDevKey outKey = KeyOf(m_device.m_destination);
    const MIDIDevKey inKey = KeyOf(m_device.m_source);
    ASSERT_TRUE(m_output->Open(&outKey, 4, 1024, CMIDIOut::kCapacity));
    m_transport = std::make_unique<TestTransport>();
    m_transport->SetPorts(m_output.get(), m_input.get());
    ASSERT_TRUE(m_transport->StartSender());
    ASSERT_TRUE(m_input->Open(&inKey, m_transport.get(), 0, 0));
  }
  void TearDown() override {
    m_input->Close();
    m_transport.reset();
    m_output->Close();
  }

  void UseWindows(ProgressWindowDouble::Mode mode) {
    m_windows.reset();
    m_windows = std::make_unique<ProgressWindowDouble>(mode);
  }

  std::int32_t Request(std::uint32_t flags, std::uint32_t timeoutMs) {
    return m_transport->DoSXSession_No_Connect_lookup(flags, static_cast<std::uint32_t>(kRequest.size()),
                                                      kRequest.data(), static_cast<std::uint32_t>(kRequest.size()),
                                                      nullptr, 0, 20000, kDumpSig, kResultSig, timeoutMs);
  }

  // The link's time stands still unless a test moves it, so that no answer is taken for a time-out on a slow,
  // busy machine; the tests of the time-outs themselves run on the system's clock or move this one.
  ManualLinkClock m_clock{1000000000};
  RunLoop m_loop;  // the test thread is the main thread
  std::unique_ptr<ProgressWindowDouble> m_windows =
      std::make_unique<ProgressWindowDouble>(ProgressWindowDouble::Mode::CannotOpen);
  AnsweringDevice m_device;
  std::unique_ptr<CMIDIOut> m_output;
  std::unique_ptr<IMIDIIn> m_input;
  std::unique_ptr<TestTransport> m_transport;
};

TEST_F(Sessions, SendOnlyReturnsTheRealTransmitStatus) {
  const Bytes message = {0xF0, 0x42, 0x30, 0x75, 0x41, 0x02, 0, 1, 0, 5, 0, 0, 0, 2, 0x2C, 0xF7};
  EXPECT_EQ(m_transport->DoSXSession_No_Connect_lookup(1, 16, message.data(), 16, nullptr, 0, 0, SXSig(), SXSig(), 0),
            kStatusOK);
  m_device.m_system->Flush();
  EXPECT_EQ(m_device.ReceivedBytes(), message);  // one block of 16 bytes, no extra F7

  // A port whose completion never comes: the block fails after its bound, and so does the session.
  m_device.m_system->HoldSysex(m_device.m_destination, true);
  EXPECT_EQ(m_transport->DoSXSession_No_Connect_lookup(1, 16, message.data(), 16, nullptr, 0, 0, SXSig(), SXSig(), 0),
            kStatusFailed);
  EXPECT_EQ(m_device.m_system->HeldSysexCount(m_device.m_destination), 2u);  // the block and the closing F7
  m_device.m_system->FailSysex(m_device.m_destination, 2);
  m_device.m_system->HoldSysex(m_device.m_destination, false);
}

// The link's clock, standing at one reading; the first reading after Stop keeps its caller (the output thread, woken
// by a short message) until Go, so that the message stays queued, due, while the test goes on.
class GatedLinkClock : public ILinkClock {
public:
  explicit GatedLinkClock(std::uint64_t us) : m_now(us) { m_previous = SetLinkClock(this); }
  ~GatedLinkClock() override {
    Go();
    SetLinkClock(m_previous);
  }
  std::uint64_t Microseconds() override {
    std::unique_lock lock(m_lock);
    const bool kept = m_stopped && m_readings == 0;
    ++m_readings;
    m_changed.notify_all();
    if (kept) m_changed.wait_for(lock, kPatience, [this] { return !m_stopped; });
    return m_now;
  }
  void Stop() {
    std::lock_guard lock(m_lock);
    m_stopped = true;
    m_readings = 0;
  }
  void Go() {
    std::lock_guard lock(m_lock);
    m_stopped = false;
    m_changed.notify_all();
  }
  // Waits until the clock has been read count times since Stop, or done() holds.
  template <typename Done>
  bool AwaitReadings(int count, Done done) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kPatience, [&] { return m_readings >= count || done(); });
  }
  void Poke() {
    std::lock_guard lock(m_lock);
    m_changed.notify_all();
  }

private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  const std::uint64_t m_now;
  bool m_stopped = false;
  int m_readings = 0;
  ILinkClock* m_previous = nullptr;
};

// A program change just before the dump of the sound it selects: the short message waits in the output's queue for
// its thread, the dump goes from the sender's. The dump leaves only after what was due before it, as on one cable;
// the other way round, the synthesizer would load its stored sound over the dump.
TEST_F(Sessions, ASysexLeavesAfterTheShortMessagesDueBeforeIt) {
  GatedLinkClock clock(2000000);
  const Bytes programChange = {0xC0, 0x05};
  const Bytes dump = {0xF0, 0x42, 0x30, 0x75, 0x41, 0x02, 0, 1, 0, 5, 0, 0, 0, 2, 0x2C, 0xF7};
  clock.Stop();
  ASSERT_EQ(m_output->SendShort(2000000, programChange.data(), 2), kStatusOK);
  ASSERT_TRUE(clock.AwaitReadings(1, [] { return false; })) << "the output thread never looked at the clock";
  std::atomic<bool> returned{false};
  auto sent = std::async(std::launch::async, [&] {
    const std::int32_t status =
        m_transport->DoSXSession_No_Connect_lookup(1, 16, dump.data(), 16, nullptr, 0, 0, SXSig(), SXSig(), 0);
    returned = true;
    clock.Poke();
    return status;
  });
  // Either the dump went out past the queued change, or the sender looks at the clock to wait for it.
  ASSERT_TRUE(clock.AwaitReadings(2, [&] { return returned.load(); }));
  clock.Go();
  EXPECT_EQ(sent.get(), kStatusOK);
  ASSERT_TRUE(Eventually([&] {
    m_device.m_system->Flush();
    return m_device.ReceivedBytes().size() >= dump.size() + programChange.size();
  }));
  EXPECT_EQ(m_device.ReceivedBytes(), Concat({programChange, dump}));
}

TEST_F(Sessions, ARequestEndsOnItsReplyWithTheBodyUnpacked) {
  const Bytes body = RandomBytes(4208);
  m_device.SetResponder([&](const Bytes& message) {
    return message == kRequest ? std::vector<Bytes>{Concat({kDumpHeader, Packed(body), {0xF7}})} : std::vector<Bytes>{};
  });
  EXPECT_EQ(Request(5, 2000), kStatusOK);
  const auto parsed = m_transport->ParsedMessages();
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].header, kDumpHeader);
  EXPECT_EQ(parsed[0].body, body);
}

TEST_F(Sessions, AReceiveSessionPausesBeforeItsRequest) {
  PauseRecorder pauses;
  m_device.SetResponder([&](const Bytes&) {
    return std::vector<Bytes>{Concat({kDumpHeader, Packed(RandomBytes(100)), {0xF7}})};
  });
  EXPECT_EQ(Request(13, 2000), kStatusOK);
  EXPECT_EQ(Request(5, 2000), kStatusOK);
  EXPECT_EQ(pauses.Requested(), std::vector<unsigned>{5});  // only the session with receive progress
}

TEST_F(Sessions, ACancelledTransferRefusesFurtherSessionsUntilItsWindowCloses) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  m_windows->PressCancelWhen([](const ProgressWindowDouble::State& state) { return state.shown; });
  ASSERT_TRUE(m_transport->UIActivate());
  m_loop.RunUntilIdle();
  EXPECT_TRUE(m_transport->UIIsAborted());
  EXPECT_EQ(Request(5, 1000), kStatusCanceled);
  ASSERT_TRUE(m_device.WaitPackets(1));
  m_device.m_system->Flush();
  EXPECT_EQ(m_device.Received(), (std::vector<Bytes>{{0xB0, 0x78, 0x00}}));  // the window's All Sound Off only
  m_transport->UIDeactivate();
  EXPECT_FALSE(m_transport->UIIsAborted());
  const SystemLinkClock running;
  EXPECT_EQ(Request(5, 30), kStatusTimeout);
}

TEST_F(Sessions, AnErrorReplyEndsWithTheSynthesizersCodeOrFails) {
  struct Case {
    std::uint8_t code;
    std::uint32_t status;
  } cases[] = {{0x02, 0xC0000002}, {0x06, 0xC00000FF}, {0x00, 0x80000001}};
  for (const Case& c : cases) {
    m_device.SetResponder([&](const Bytes&) {
      return std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x75, 0x24, c.code, 0xF7}};
    });
    EXPECT_EQ(static_cast<std::uint32_t>(Request(5, 2000)), c.status) << int(c.code);
  }
}

TEST_F(Sessions, NoReplyTimesOut) {
  {
    const SystemLinkClock running;
    EXPECT_EQ(Request(5, 50), kStatusTimeout);
  }
  struct Case {
    int devType;
    std::uint32_t flags, timeout;
  } cases[] = {{1, 5, 1000},   {1, 13, 10000}, {2, 5, 150000},  {2, 13, 300000},
               {2, 7, 300000}, {3, 5, 50000},  {3, 13, 100000}, {0, 5, 1000}};
  for (const Case& c : cases)
    EXPECT_EQ(CRemoteMIDISessionBase::DefaultTimeout(c.devType, c.flags), c.timeout) << c.devType << "/" << c.flags;
}

TEST_F(Sessions, TheWindowsTimerMeasuresTheDefaultTimeOutOnTheLinkClock) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  ManualLinkClock clock(5000000000);
  auto mover = std::async(std::launch::async, [&] {
    m_device.WaitPackets(1);
    std::this_thread::sleep_for(100ms);  // the sender has reported the block, which restarted the clock
    clock.Advance(9999000);
    std::this_thread::sleep_for(300ms);
    clock.Advance(1000);
    // Should a slow machine have restarted the clock late, keep it moving so the wait still ends.
    for (int i = 0; i < 100 && m_transport->Session().IsOpen(); ++i) {
      std::this_thread::sleep_for(50ms);
      clock.Advance(1000000);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Request(13, 0), kStatusTimeout);  // device type 1 with progress: 10,000 ms
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  mover.get();
  EXPECT_EQ(m_windows->WindowsMade(), 1);
  EXPECT_EQ(m_windows->Last().title, "J7Editor");  // in a plug-in host, as the link's alerts are captioned
  EXPECT_EQ(m_windows->Texts().front().substr(0, 13), "Receiving...\n");  // send, reply, receive progress
}

TEST_F(Sessions, CancelInTheWindowDropsTheRestOfTheDump) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  m_windows->PressCancelWhen([](const ProgressWindowDouble::State& state) { return state.value > 0; });
  // The input hands over an unfinished message once more than 4,096 bytes are pending.
  const Bytes packed = Packed(RandomBytes(16000));
  const Bytes first(packed.begin(), packed.begin() + 6000);
  const Bytes rest(packed.begin() + 6000, packed.end());
  m_device.SetResponder([&](const Bytes&) { return std::vector<Bytes>{Concat({kDumpHeader, first})}; });

  EXPECT_EQ(Request(13, 5000), kStatusCanceled);
  EXPECT_FALSE(m_transport->UIIsAborted());  // the session's window closed with it

  m_device.Emit(Concat({rest, {0xF7}}));
  const Bytes next = {0xF0, 0x42, 0x30, 0x75, 0x24, 0x00, 0xF7};
  m_device.Emit(next);
  m_device.m_system->Flush();
  const auto parsed = m_transport->ParsedMessages();
  ASSERT_EQ(parsed.size(), 1u);  // the dump never reached a handler; the next message did
  EXPECT_EQ(parsed[0].header, Bytes(next.begin(), next.end() - 1));
}

TEST_F(Sessions, ASecondSessionIsBusyWhileOneRuns) {
  auto other = std::async(std::launch::async, [&] {
    EXPECT_TRUE(Eventually([&] { return m_transport->Session().IsOpen(); }));
    const std::int32_t session = Request(5, 1000);
    const std::int32_t wait = m_transport->UIWait(10);
    m_device.Emit({0xF0, 0x42, 0x30, 0x75, 0x24, 0x02, 0xF7});
    return std::pair{session, wait};
  });
  EXPECT_EQ(static_cast<std::uint32_t>(Request(5, 3000)), 0xC0000002u);
  const auto [session, wait] = other.get();
  EXPECT_EQ(session, kStatusBusy);
  EXPECT_EQ(wait, kStatusBusy);
}

TEST_F(Sessions, ReenteringFromInsideTheModalWaitIsBusy) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  std::int32_t inner = 0;
  m_loop.Post([&] {
    inner = m_transport->UIWait(10);
    m_device.Emit({0xF0, 0x42, 0x30, 0x75, 0x24, 0x00, 0xF7});
  });
  EXPECT_EQ(Request(13, 3000), kStatusFailed);  // a success result where a dump was awaited
  EXPECT_EQ(inner, kStatusBusy);
}

TEST_F(Sessions, ADumpLeavesInBlocksOf1024WithItsF7) {
  const Bytes payload = RandomBytes(3490);  // 10 + 3,989 packed + F7 = 4,000 bytes
  m_device.m_system->HoldSysex(m_device.m_destination, true);
  auto releaser = std::async(std::launch::async, [&] {
    std::vector<std::size_t> blocks;
    for (int i = 0; i < 4; ++i) {
      if (!Eventually([&] { return m_device.m_system->HeldSysexCount(m_device.m_destination) == 1; })) break;
      const std::size_t before = m_device.ReceivedBytes().size();
      m_device.m_system->ReleaseSysex(m_device.m_destination, 1);
      m_device.m_system->Flush();
      blocks.push_back(m_device.ReceivedBytes().size() - before);
    }
    return blocks;
  });
  m_output->SetLongTimeout(3000);
  EXPECT_EQ(m_transport->DoSXSession_No_Connect_lookup(1, 4000, kDumpHeader.data(), 10, payload.data(), 3490, 0,
                                                       SXSig(), SXSig(), 0),
            kStatusOK);
  EXPECT_EQ(releaser.get(), (std::vector<std::size_t>{1024, 1024, 1024, 928}));
  m_device.m_system->HoldSysex(m_device.m_destination, false);
  EXPECT_EQ(m_device.ReceivedBytes(), Concat({kDumpHeader, Packed(payload), {0xF7}}));
}

TEST_F(Sessions, ALargeDumpTheSynthesizerStartsOpensAReceiveSession) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  const Bytes body = RandomBytes(6000);
  const Bytes packed = Packed(body);
  for (std::uint32_t estimate : {16384u, 16383u}) {
    m_transport->m_dumpEstimate = estimate;
    const bool opened = estimate >= CRemoteMIDISessionBase::kUnsolicitedMinimum;
    const int windowsBefore = m_windows->WindowsMade();
    m_device.Emit(Concat({kDumpHeader, Bytes(packed.begin(), packed.begin() + 5000)}));  // handed over unfinished
    m_device.m_system->Flush();
    const Bytes rest = Concat({Bytes(packed.begin() + 5000, packed.end()), {0xF7}});
    bool restSent = false;
    if (opened) {
      // The rest leaves once the session's window shows its text, which happens inside the modal wait. The
      // session counts as open before its window is up and before the wait runs, so a rest sent as soon as it
      // is open may end the session first: the wait then returns at once and the window closes without ever
      // having shown a text.
      m_windows->OnUpdate([&](const ProgressWindowDouble::State& state) {
        if (restSent || state.text.rfind("Receiving...\n", 0) != 0) return;
        restSent = true;
        EXPECT_TRUE(m_transport->Session().IsOpen()) << estimate;
        m_device.Emit(rest);
      });
    } else {
      m_device.Emit(rest);
      restSent = true;
      m_device.m_system->Flush();
    }
    m_loop.RunUntilIdle();  // event 1 runs the session, which ends with the message
    m_windows->OnUpdate(nullptr);
    ASSERT_TRUE(restSent) << estimate;
    EXPECT_EQ(m_windows->WindowsMade() - windowsBefore, opened ? 1 : 0) << estimate;
    if (opened) {
      ASSERT_FALSE(m_windows->Texts().empty()) << estimate;
      EXPECT_EQ(m_windows->Texts().back().substr(0, 13), "Receiving...\n");
    }
    m_device.m_system->Flush();
    ASSERT_FALSE(m_transport->ParsedMessages().empty()) << estimate;
    EXPECT_EQ(m_transport->ParsedMessages().back().body, body) << estimate;
    EXPECT_FALSE(m_transport->Session().IsOpen());
  }
}

TEST_F(Sessions, ADumpThatEndedBeforeItsEventRunsOpensNoSession) {
  const SystemLinkClock running;  // a session opened by mistake would wait until it timed out
  UseWindows(ProgressWindowDouble::Mode::Opens);
  const Bytes body = RandomBytes(6000);
  const Bytes packed = Packed(body);
  // The read thread stops between parsing the dump's end and forgetting it, while the main thread has yet to run
  // the event the dump's start posted: the message is still in the receive context, but its end has gone by.
  std::atomic<bool> ended{false};
  std::atomic<bool> release{false};
  m_transport->m_afterDumpEnd = [&] {
    ended = true;
    Eventually([&] { return release.load(); }, 20000ms);
  };
  m_device.Emit(Concat({kDumpHeader, Bytes(packed.begin(), packed.begin() + 5000)}));  // event 1 is posted
  m_device.m_system->Flush();
  m_device.Emit(Concat({Bytes(packed.begin() + 5000, packed.end()), {0xF7}}));
  ASSERT_TRUE(Eventually([&] { return ended.load(); }));
  // Should a session open after all, let the read thread finish so that the session waits for nothing.
  m_windows->OnUpdate([&](const ProgressWindowDouble::State&) { release = true; });
  const auto start = std::chrono::steady_clock::now();
  m_loop.RunUntilIdle();
  const auto took = std::chrono::steady_clock::now() - start;
  release = true;
  m_device.m_system->Flush();
  m_windows->OnUpdate(nullptr);
  m_transport->m_afterDumpEnd = nullptr;
  EXPECT_EQ(m_windows->WindowsMade(), 0);
  EXPECT_LT(took, 2000ms);
  EXPECT_FALSE(m_transport->Session().IsOpen());
  ASSERT_EQ(m_transport->ParsedMessages().size(), 1u);
  EXPECT_EQ(m_transport->ParsedMessages().back().body, body);
}

TEST_F(Sessions, NotificationsReachTheCallbackOnTheMainThread) {
  NotificationCallback callback;
  m_transport->SetCallback(&callback);
  m_device.Emit({0xF0, 0x42, 0x30, 0x75, 0x78, 0x01, 0x05, 0xF7});
  m_device.Emit({0xF0, 0x42, 0x30, 0x75, 0x78, 0x00, 0x00, 0xF7});
  m_device.m_system->Flush();
  EXPECT_TRUE(callback.userGE.empty());  // nothing runs on the read thread
  m_loop.RunUntilIdle();
  EXPECT_EQ(callback.userGE, std::vector<int>{5});
  EXPECT_EQ(callback.exPCMBanks, 1);
}

TEST_F(Sessions, ShowingTheWindowReplacesQueuedMessagesWithAllSoundOff) {
  UseWindows(ProgressWindowDouble::Mode::Opens);
  ManualLinkClock clock(7000000);
  for (std::uint8_t note : {60, 62, 64}) {
    const std::uint8_t on[3] = {0x90, note, 0x40};
    ASSERT_EQ(m_output->SendShort(8000000, on, 3), kStatusOK);
  }
  m_transport->InitializeProgress(true);  // the standalone host's title
  EXPECT_TRUE(m_transport->UIActivate());
  EXPECT_EQ(m_windows->Last().title, "J7 Editor");
  clock.Set(9000000);
  m_output->Wake();
  ASSERT_TRUE(m_device.WaitPackets(1));
  EXPECT_FALSE(m_device.WaitPackets(2, 30ms));
  EXPECT_EQ(m_device.Received(), (std::vector<Bytes>{{0xB0, 0x78, 0x00}}));
  EXPECT_FALSE(m_transport->UIActivate());  // one window at a time
  m_transport->UIDeactivate();
  EXPECT_FALSE(m_transport->UIIsActive());
}

TEST_F(Sessions, UIWaitWithoutAWindowIsAPauseOfTheLink) {
  PauseRecorder pauses;
  EXPECT_EQ(m_transport->UIWait(50), kStatusOK);
  EXPECT_EQ(pauses.Requested(), std::vector<unsigned>{50});
}

class Progress : public ::testing::Test {
protected:
  RunLoop m_loop;
  ProgressWindowDouble m_windows{ProgressWindowDouble::Mode::Opens};
  ProgressWithUI m_progress;
};

TEST_F(Progress, TheFirstEndReportHoldsButACancelAlwaysWins) {
  m_progress.MarkRunning();
  m_progress.NotifyEnd(kStatusOK);
  m_progress.NotifyEnd(kStatusTimeout);
  EXPECT_EQ(m_progress.Result(), kStatusOK);
  EXPECT_EQ(m_progress.Wait(10000, false), kStatusOK);  // reported before the wait began: kept, no waiting

  m_progress.MarkRunning();
  m_progress.NotifyEnd(kStatusTimeout);
  m_progress.OnAsyncCanceled();
  EXPECT_EQ(m_progress.Result(), kStatusCanceled);
  EXPECT_TRUE(m_progress.IsAborted());
}

TEST_F(Progress, LevelsCountAZeroTotalAsOneAndStayWithinTheWindowsRange) {
  struct Case {
    std::uint32_t total, position, range, scale, offset, level;
  } cases[] = {
      {4000, 2000, 1024, 1024, 0, 512},
      {0, 5, 1024, 1024, 0, 1024},                // total 0 counts as 1; clamped
      {10485760, 10485760, 1024, 1024, 0, 1024},  // no 32-bit wrap of position x scale
      {10485760, 5242880, 1024, 1024, 0, 512},
      {100, 50, 4, 2, 2, 768},  // item 3 of 4 (offset 2), counted in 2 steps, half done
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressWithUI::Level(c.total, c.position, c.range, c.scale, c.offset), c.level) << c.total;

  ASSERT_TRUE(m_progress.UIActivate(nullptr));
  ASSERT_TRUE(m_progress.UIConfigure(nullptr, 1, 1, 0));
  m_progress.NotifyPos(0, 5, nullptr);
  m_loop.RunUntilIdle();
  EXPECT_EQ(m_windows.Last().text, "Transferring...\n100 %");
  // Item 3 of 4 just begun: half the bar, and the text says so rather than 100 %.
  ASSERT_TRUE(m_progress.UIConfigure("Items", 4, 1, 2));
  m_progress.NotifyPos(100, 0, nullptr);
  m_loop.RunUntilIdle();
  EXPECT_EQ(m_windows.Last().text, "Items\n50 %");
  EXPECT_EQ(m_windows.Last().value, 50);
  m_progress.UIDeactivate();
}

// The window's line names the stage and its item once, then the share of the whole transfer done; a loop's items
// each fill only their share, so that the bar rises over the whole loop and reads 100 % only at its end.
TEST_F(Progress, TheLineNamesTheItemOnceAndTheBarRisesOverALoopsWholeLength) {
  struct Row {
    const char* stage;
    const char* item;
    std::uint32_t level;
    const char* line;
  } rows[] = {
      {"COMBI I-A Synchronizing...", "COMBI I-A", 0, "COMBI I-A Synchronizing...\n0 %"},
      {"All Drumkit Receiving...", "DRUMKIT", 512, "All Drumkit Receiving...\n50 %"},
      {"Synchronizing...", "GLOBAL", 10, "Synchronizing... GLOBAL\n0 %"},
      {"Searching...", "", 1024, "Searching...\n100 %"},
  };
  for (const Row& row : rows) EXPECT_EQ(ProgressWithUI::Line(row.stage, row.item, row.level), row.line);

  ASSERT_TRUE(m_progress.UIActivate(nullptr));
  // A stage on the second half of the bar; its item is named by the first report and kept by the dumps' own.
  ASSERT_TRUE(m_progress.UIConfigure("SEQ Synchronizing...", 1000, 500, 500));
  m_progress.NotifyPos(1, 0, "SEQ");
  m_loop.RunUntilIdle();
  EXPECT_EQ(m_windows.Last().text, "SEQ Synchronizing...\n50 %");
  int previous = m_windows.Last().value;
  for (std::uint32_t song = 0; song < 4; ++song) {
    CProgressPart part(m_progress, song, 4);
    for (std::uint32_t received = 0; received <= 100; received += 25) {
      m_progress.NotifyPos(100, received, nullptr);
      m_loop.RunUntilIdle();
      const int value = m_windows.Last().value;
      EXPECT_GE(value, previous) << "song " << song << ", " << received << " %";
      if (song < 3 || received < 100) {
        EXPECT_LT(value, 100) << "song " << song << ", " << received << " %";
      }
      EXPECT_EQ(m_windows.Last().text.find("SEQ Synchronizing...\n"), 0u) << m_windows.Last().text;
      previous = value;
    }
  }
  EXPECT_EQ(m_windows.Last().value, 100);
  m_progress.UIDeactivate();
}

TEST_F(Progress, AWaitWithoutAWindowLastsWhileProgressKeepsComingAndEndsOnTheLinkClock) {
  // 400 ms of the link's clock in all, never 100 without progress.
  {
    ManualLinkClock clock(3000000);
    m_progress.MarkRunning();
    auto reporter = std::async(std::launch::async, [&] {
      for (int ms = 0; ms < 400; ms += 10) {
        clock.Advance(10000);
        m_progress.RestartClock();
        std::this_thread::yield();
      }
      m_progress.NotifyEnd(kStatusOK);
    });
    EXPECT_EQ(m_progress.Wait(100, false), kStatusOK);
    reporter.get();
  }
  // Without progress it ends once the clock has passed the time-out, however fast or slowly the clock moves.
  {
    ManualLinkClock clock(3000000);
    m_progress.MarkRunning();
    std::atomic<bool> waiting{true};
    auto mover = std::async(std::launch::async, [&] {
      while (waiting) {
        clock.Advance(1000);
        std::this_thread::sleep_for(1ms);
      }
    });
    const std::uint64_t before = clock.Microseconds();
    EXPECT_EQ(m_progress.Wait(30, false), kStatusTimeout);
    EXPECT_GE(clock.Microseconds() - before, 30000u);
    waiting = false;
    mover.get();
  }
}

}  // namespace
}  // namespace Z6200::test

// The timed output: the time-ordered queue, when a stamped message falls due on the link's clock, the send lock that
// keeps short messages out of system exclusive, and the pause that drains what is due.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "tests/remote/link/LinkTestSupport.h"
#include "remote/link/CMIDIOut.h"
#include "remote/link/EventQueue.h"
#include "remote/link/NotifyReceiver.h"
#include "remote/link/RemoteStatus.h"

namespace Z6200::test {
namespace {

using namespace std::chrono_literals;

EventQueue::Event At(std::int64_t time, std::uint8_t tag) { return {time, {0x90, tag, 0, 0}, 2}; }

std::vector<int> PopTags(EventQueue& queue) {
  std::vector<int> tags;
  EventQueue::Event event{};
  while (queue.pop(&event)) tags.push_back(event.data[1]);
  return tags;
}

TEST(EventQueue, KeepsTimeOrderAndPushOrderForEqualTimes) {
  EventQueue queue;
  queue.commit(8);
  for (auto [time, tag] : {std::pair{3000, 3}, {1000, 1}, {2000, 2}, {2000, 4}, {1000, 5}})
    ASSERT_TRUE(queue.push(At(time, static_cast<std::uint8_t>(tag))));
  std::int64_t next = 0;
  ASSERT_TRUE(queue.peeknext(&next));
  EXPECT_EQ(next, 1000);
  EXPECT_EQ(PopTags(queue), (std::vector<int>{1, 5, 2, 4, 3}));
  EXPECT_FALSE(queue.peeknext(&next));
}

TEST(EventQueue, InsertsAtTheHeadWhileTheRingWraps) {
  EventQueue queue;
  queue.commit(5);
  for (int i = 0; i < 4; ++i) queue.push(At(100 * i, static_cast<std::uint8_t>(i)));
  EventQueue::Event event{};
  queue.pop(&event);
  queue.pop(&event);
  queue.pop(&event);  // head at slot 3, one event stored
  queue.push(At(500, 5));
  queue.push(At(600, 6));  // the stored run now wraps past the end of the array
  queue.push(At(50, 7));   // earlier than all: every stored event shifts across the wrap
  EXPECT_EQ(queue.count(), 4);
  EXPECT_EQ(PopTags(queue), (std::vector<int>{7, 3, 5, 6}));
}

TEST(EventQueue, RefusesAPushWhenFull) {
  EventQueue queue;
  queue.commit(3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.push(At(i, 0)));
  EXPECT_FALSE(queue.push(At(0, 0)));
  queue.clear();
  EXPECT_TRUE(queue.push(At(0, 0)));
}

TEST(CMIDIOut, DueWaitCountsWholeMillisecondsFromTheClocksMillisecond) {
  struct Case {
    std::int64_t stamp;
    std::uint64_t now;
    std::int64_t wait;
  } cases[] = {
      {10900, 10400, 0},  // 400 us into a millisecond, 500 us later: due
      {11900, 10400, 1},  // 1.5 ms later: one millisecond
      {11400, 10900, 1},  // 900 us into a millisecond, 500 us later: one millisecond
      {5000, 10400, -5},  // in the past: due
      {10000, 10999, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CMIDIOut::DueWaitMs(c.stamp, c.now), c.wait) << c.stamp << " at " << c.now;
}

class TimedOutput : public ::testing::Test {
protected:
  void SetUp() override {
    m_output = m_device.MakeWithPorts<CMIDIOut>();
    const MIDIDevKey key = KeyOf(m_device.m_destination);
    ASSERT_TRUE(m_output->Open(&key, 4, 1024, CMIDIOut::kCapacity));
  }

  std::int32_t Send(std::int64_t stamp, std::uint8_t tag) {
    const std::uint8_t bytes[3] = {0x90, tag, 0x40};
    return m_output->SendShort(stamp, bytes, 3);
  }

  ManualLinkClock m_clock{1000400};
  VirtualDevice m_device;
  std::unique_ptr<CMIDIOut> m_output;
};

TEST_F(TimedOutput, SendsAMessageOnceTheClockReachesItsMillisecond) {
  EXPECT_EQ(Send(1000900, 1), kStatusOK);
  ASSERT_TRUE(m_device.WaitPackets(1));
  EXPECT_EQ(Send(1001900, 2), kStatusOK);
  EXPECT_FALSE(m_device.WaitPackets(2, 30ms));
  m_clock.Set(1001000);
  m_output->Wake();
  ASSERT_TRUE(m_device.WaitPackets(2));
  EXPECT_EQ(m_device.Received(), (std::vector<Bytes>{{0x90, 1, 0x40}, {0x90, 2, 0x40}}));
}

TEST_F(TimedOutput, FullQueueClearAndClosedOutput) {
  for (int i = 0; i < CMIDIOut::kCapacity; ++i) ASSERT_EQ(Send(5000000 + i, 1), kStatusOK) << i;
  EXPECT_EQ(Send(5000000, 1), kStatusQueueFull);
  EXPECT_TRUE(m_output->ClearPendings());
  m_clock.Set(9000000);
  m_output->Wake();
  EXPECT_FALSE(m_device.WaitPackets(1, 30ms));  // nothing that was queued goes out
  m_output->Close();
  EXPECT_EQ(Send(0, 1), kStatusFailed);
  EXPECT_FALSE(m_output->ClearPendings());
  CMIDIOut never;
  EXPECT_EQ(never.SendShort(0, "\x90\x01\x02", 3), kStatusFailed);
  const MIDIDevKey foreign = KeyOf(m_device.m_destination, kDevTypeNone);
  EXPECT_FALSE(m_output->Open(&foreign, 4, 1024, CMIDIOut::kCapacity));  // no port for other devices
  EXPECT_EQ(Send(0, 1), kStatusFailed);
}

TEST_F(TimedOutput, ADueMessageWaitsForTheSendLock) {
  m_output->LockSend();  // as the sender thread does for a whole system-exclusive message
  EXPECT_EQ(Send(0, 7), kStatusOK);
  EXPECT_FALSE(m_device.WaitPackets(1, 30ms));
  m_output->UnlockSend();
  EXPECT_TRUE(m_device.WaitPackets(1));
}

TEST_F(TimedOutput, APauseIsRecordedAndDrainsWhatIsDueBeforeTheNextSysex) {
  PauseRecorder pauses;
  const std::uint8_t programChange[2] = {0xC0, 0x05};
  ASSERT_EQ(m_output->SendShort(1001000, programChange, 2), kStatusOK);  // due in the next millisecond
  auto later = std::async(std::launch::async, [this] {
    std::this_thread::sleep_for(20ms);
    m_clock.Set(1001000);
    m_output->Wake();
  });
  LinkPause(500, m_output.get());
  later.get();
  const Bytes sysex = {0xF0, 0x42, 0x30, 0x75, 0x12, 0xF7};
  ASSERT_EQ(m_output->SendLong(sysex.data(), static_cast<std::uint32_t>(sysex.size())), kStatusOK);
  m_device.m_system->Flush();
  EXPECT_EQ(pauses.Requested(), std::vector<unsigned>{500});
  EXPECT_EQ(m_device.ReceivedBytes(), (Bytes{0xC0, 0x05, 0xF0, 0x42, 0x30, 0x75, 0x12, 0xF7}));
}

TEST_F(TimedOutput, ASysexBlockThePortNeverCompletesFailsInsteadOfHanging) {
  m_output->Close();
  m_output->SetLongTimeout(50);
  const MIDIDevKey key = KeyOf(m_device.m_destination);
  ASSERT_TRUE(m_output->Open(&key, 4, 1024, CMIDIOut::kCapacity));
  m_device.m_system->HoldSysex(m_device.m_destination, true);
  const Bytes sysex = {0xF0, 0x01, 0xF7};
  EXPECT_EQ(m_output->SendLong(sysex.data(), 3), kStatusFailed);
  m_device.m_system->HoldSysex(m_device.m_destination, false);
  m_device.m_system->FailSysex(m_device.m_destination, 8);
}

TEST(NotificationBuffer, SkipsEmptySlotsUpToTheWriteIndex) {
  CNotificationBuffer buffer;
  std::int32_t type = -2;
  std::uint8_t parameter = 0;
  EXPECT_FALSE(buffer.Get(&type, &parameter));
  buffer.Put(-1, 0);
  buffer.Put(1, 9);
  EXPECT_TRUE(buffer.Get(&type, &parameter));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(parameter, 9);
  EXPECT_FALSE(buffer.Get(&type, &parameter));  // the read index caught up with the write index
}

}  // namespace
}  // namespace Z6200::test

// The developers' pause scale: only a whole percentage from 0 to 100 counts; anything else keeps the
// instrument's own pauses.
TEST(LinkPauseScale, OnlyAWholePercentageUpToAHundredScales) {
  const struct {
    const char* value;
    unsigned percent;
  } cases[] = {{nullptr, 100}, {"", 100},   {"0", 0},     {"5", 5},     {"100", 100},
               {"101", 100},   {"-1", 100}, {"abc", 100}, {"50%", 100}, {"99999999999999999999", 100}};
  for (const auto& c : cases) EXPECT_EQ(Z6200::LinkPausePercent(c.value), c.percent) << (c.value ? c.value : "unset");
}

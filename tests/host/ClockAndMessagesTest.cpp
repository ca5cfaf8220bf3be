// The pure parts of the host's MIDI: tempo from a clock, the controller messages, the packet ring
// and the idle-task queue.

#include <gtest/gtest.h>

#include <cmath>

#include "host/ClockTempo.h"
#include "host/ControllerMessages.h"
#include "host/HostAlerts.h"
#include "host/IdleTaskQueue.h"
#include "host/MIDIPacketRingBuffer.h"

namespace CM = ControllerMessages;
using Bytes = std::vector<std::uint8_t>;

// Exercises the host's MIDI helpers without any device or thread, passing time stamps and bytes in
// directly. The tempo, ring and idle-queue tests each drive one object through a sequence, so
// reordering their calls changes the expected values. The message tests instead compare the output
// of stateless builders and lookup functions with fixed bytes and numbers.
TEST(ClockTempo, HundredBpmFromALargeUptimeSettlesAtHundredAndIsNeverZeroOrInfinite) {
  CClockTempo tempo;
  // At this size neighbouring single-precision floats are 262144 apart, so a 25000 microsecond
  // step would vanish if stamps were held as float.
  std::uint64_t t = 3'000'000'000'000ull;  // about 35 days of uptime, in microseconds
  for (int tick = 0; tick < 2000; ++tick) {
    tempo.Tick(t);
    if (tick % 7 == 3) tempo.Tick(t);  // a repeated stamp is no interval
    tempo.Update();
    ASSERT_TRUE(std::isfinite(tempo.Tempo())) << tick;
    ASSERT_GT(tempo.Tempo(), 0.0) << tick;
    // MIDI clock runs at 24 ticks per quarter note: 24 * 25000 microseconds is 0.6 s per beat,
    // which is 100 beats per minute.
    t += 25000;
  }
  EXPECT_EQ(tempo.Tempo(), 100.0);
}

TEST(ClockTempo, OneTickGivesNoEstimateAndTheTempoStays) {
  CClockTempo tempo;
  tempo.Tick(5'000'000);
  tempo.Update();
  // 120 is the value a new object starts with; an interval needs two different stamps, so Update
  // has nothing to replace it with.
  EXPECT_EQ(tempo.Tempo(), 120.0);
}

TEST(ControllerMessages, GoldenBytes) {
  const CM::Text8 text{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  const CM::Text8 high{0xC1, 'b', 'c', 'd', 'e', 'f', 'g', 0xFF};
  // Data bytes inside System Exclusive must stay below 0x80. The LED rows pack two values into one
  // byte: state 3 and 0x25 give 3 << 5 | (0x25 & 0x1F) = 0x65. The LCD row puts 5 in the high bits
  // and 7 in the low ones, giving 0x57.
  const struct {
    const char* name;
    Bytes actual;
    Bytes expected;
  } cases[] = {
      {"identity", CM::IdentityRequest(), {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
      {"query", CM::ControllerQuery(), {0xF0, 0x42, 0x40, 0x6E, 0x7F, 0x1E, 0x00, 0x01, 0xF7}},
      {"mode on", CM::ExclusiveMode(5, 2, true), {0xF0, 0x42, 0x45, 0x6E, 0x02, 0x00, 0x00, 0x01, 0xF7}},
      {"mode off, channel 16 is 0",
       CM::ExclusiveMode(16, 0, false),
       {0xF0, 0x42, 0x40, 0x6E, 0x00, 0x00, 0x00, 0x00, 0xF7}},
      {"led", CM::Led(3, 0, 47, 3, 0x25), {0xF0, 0x42, 0x43, 0x6E, 0x00, 0x01, 47, 0x65, 0xF7}},
      {"pt55 led id masked", CM::Pt55Led(0xC5, 1, 2), {0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, 0x45, 0x22, 0xF7}},
      {"lcd",
       CM::Lcd(1, 2, 7, 5, text),
       {0xF0, 0x42, 0x41, 0x6E, 0x02, 0x22, 0x09, 0x57, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xF7}},
      {"lcd text masked",
       CM::Lcd(0, 0, 0, 0, high),
       {0xF0, 0x42, 0x40, 0x6E, 0x00, 0x22, 0x09, 0x00, 0x41, 'b', 'c', 'd', 'e', 'f', 'g', 0x7F, 0xF7}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

  std::array<bool, 16> pads{};
  // Pads are packed seven to a byte, lowest bit first: 0 and 6 give 0x41, 7 gives 0x01, and 14 and
  // 15 give 0x03.
  pads[0] = pads[6] = pads[7] = pads[14] = pads[15] = true;
  std::array<std::uint8_t, 16> channels{};
  channels[0] = 0x1F;
  std::array<std::uint8_t, 16> notes{};
  notes[15] = 0xFF;
  const Bytes one = CM::Initial1(0, 2, 9, -3, 10, pads, channels, notes);
  // 14 leading bytes, 16 channels, 16 notes and the closing 0xF7 make 47. The last note therefore
  // sits at 14 + 16 + 15 = 45.
  ASSERT_EQ(one.size(), 47u);
  EXPECT_EQ(Bytes(one.begin(), one.begin() + 14),
            (Bytes{0xF0, 0x42, 0x42, 0x6E, 0x00, 0x3F, 0x27, 0x00, 0x23, 9, 10, 0x41, 0x01, 0x03}));
  EXPECT_EQ(one[14], 0x0F);
  EXPECT_EQ(one[45], 0x7F);
  EXPECT_EQ(one[46], 0xF7);

  std::array<bool, 11> flags{};
  flags[0] = flags[5] = flags[7] = flags[10] = true;
  // The eight small values go two to a byte, the first in the low half: 1 and 2 give 0x21, 3 and 0
  // give 0x03. Flag 0 shares a byte with pads 14 and 15, so 0x03 becomes 0x07.
  const Bytes two = CM::Initial2(2, 4, pads, flags, {1, 2, 3, 0, 2, 2, 2, 2}, 7, text);
  ASSERT_EQ(two.size(), 26u);
  EXPECT_EQ(Bytes(two.begin(), two.begin() + 17), (Bytes{0xF0, 0x42, 0x44, 0x6E, 0x02, 0x3F, 0x12, 0x01, 0x41, 0x01,
                                                         0x07, 0x49, 0x21, 0x03, 0x22, 0x22, 0x03}));
  const Bytes four = CM::Initial34(0, 1, 3, {text, text, text, text});
  ASSERT_EQ(four.size(), 41u);
  EXPECT_EQ(Bytes(four.begin(), four.begin() + 9), (Bytes{0xF0, 0x42, 0x41, 0x6E, 0x00, 0x3F, 0x21, 0x03, 'A'}));
}

TEST(ControllerMessages, LedStateAndLcdTables) {
  // Numbers 20 and 21 change places, and both 45 and -1, outside the table, end at 47.
  const int leds[][2] = {{0, 0},   {19, 19}, {20, 21}, {21, 20}, {23, 25}, {25, 29},
                         {28, 27}, {29, 32}, {44, 47}, {45, 47}, {-1, 47}};
  for (const auto& row : leds) EXPECT_EQ(CM::MapLed(row[0]), row[1]) << row[0];
  EXPECT_EQ(CM::MapState(0), 1);
  EXPECT_EQ(CM::MapState(1), 0);
  EXPECT_EQ(CM::MapState(4), 0);
  EXPECT_EQ(CM::MapLcd(0), 8);
  EXPECT_EQ(CM::MapLcd(1), 0);
  EXPECT_EQ(CM::MapLcd(9), 8);
}

TEST(PacketRing, TheNewestTakesTheOldestSlotAndTimingClocksAreNotStored) {
  auto ring = std::make_unique<MIDIPacketRingBuffer>();
  const std::uint8_t clock[] = {0xF8, 0xF8};
  EXPECT_EQ(ring->Push(clock, 1, 7).length, 0);
  ring->PopFront();
  for (int i = 0; i < MIDIPacketRingBuffer::kCapacity + 1; ++i) {
    // The mask keeps the note number a data byte; an unmasked 248 would be 0xF8 and be dropped as
    // a clock. The 0xF8 in third place is dropped, leaving 3 bytes.
    const std::uint8_t note[] = {0x90, std::uint8_t(i & 0x7F), 0xF8, 64};
    ring->Push(note, std::uint64_t(i), MidiEndpointRef(i));
  }
  EXPECT_EQ(ring->Length(), MIDIPacketRingBuffer::kCapacity);
  EXPECT_EQ(ring->Front().timeNanos, 1u);  // packet 0 was replaced
  EXPECT_EQ(ring->Front().source, 1u);
  EXPECT_EQ(ring->Front().length, 3);
  std::vector<std::uint8_t> big(300, 0x10);
  // A packet longer than a slot is cut to the slot size, not refused.
  EXPECT_EQ(ring->Push(big, 0, 0).length, MIDIPacketRingBuffer::kSlotBytes);
}

TEST(IdleTaskQueue, QueuesAnIdOnceAndRefusesARunningAlertTask) {
  CIdleTaskQueue queue;
  queue.DemandIdleTask(6);
  queue.DemandIdleTask(6);
  queue.DemandIdleTask(2);
  queue.SetDoingIdleTaskID(4);
  queue.DemandIdleTask(4);  // the alert task that runs now
  queue.SetDoingIdleTaskID(6);
  queue.DemandIdleTask(6);  // already queued
  EXPECT_EQ(queue.PopIdleTask(), 6);
  // Task 6 has left the queue, so it may be queued again and now stands behind 2.
  queue.DemandIdleTask(6);  // running, but not an alert task
  EXPECT_EQ(queue.PopIdleTask(), 2);
  EXPECT_EQ(queue.PopIdleTask(), 6);
  EXPECT_EQ(queue.PopIdleTask(), std::nullopt);
}

TEST(HostAlerts, ErrorTextAddsTheSecondMessageOnItsOwnLine) {
  EXPECT_EQ(ErrorAlertText("Unknown key", ""), "Unknown key");
  EXPECT_EQ(ErrorAlertText("Unknown key", "detail"), "Unknown key\ndetail");
}

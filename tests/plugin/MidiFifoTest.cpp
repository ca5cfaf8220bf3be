// The MIDI fifo: bounded (a full ring drops, never blocks), first in first out across the wrap,
// and safe with several producers and the one consumer running at once.

#include "plugin/CMidiFifo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MidiFifo, FullRingDropsTheNewestAndKeepsOrderAcrossTheWrap) {
  CMidiFifo fifo(1024);
  EXPECT_EQ(fifo.GetSize(), 1024);
  tagMidiData out{};
  EXPECT_FALSE(fifo.Pop(&out)) << "empty";
  for (int lap = 0; lap < 3; ++lap) {
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_TRUE(fifo.Push(0x90, uint8_t(i & 0x7F), uint8_t(lap), i)) << i;
    EXPECT_FALSE(fifo.Push(0x80, 1, 2, 9999)) << "the 1,025th message is dropped";
    EXPECT_EQ(fifo.GetCount(), 1024);
    // Half out, half in again: the indexes wrap inside the ring.
    for (uint32_t i = 0; i < 512; ++i) {
      ASSERT_TRUE(fifo.Pop(&out));
      EXPECT_EQ(out.time, i);
    }
    for (uint32_t i = 1024; i < 1536; ++i) ASSERT_TRUE(fifo.Push(0x90, 0, uint8_t(lap), i));
    for (uint32_t i = 512; i < 1536; ++i) {
      ASSERT_TRUE(fifo.Pop(i % 2 ? &out : nullptr)) << "a null target drops the entry";
      if (i % 2) {
        EXPECT_EQ(out.time, i);
      }
    }
    EXPECT_EQ(fifo.GetCount(), 0);
    EXPECT_FALSE(fifo.Pop(&out));
  }
}

TEST(MidiFifo, SizeIsRoundedUpToAPowerOfTwo) {
  for (auto [asked, size] : {std::pair{1, 2}, {3, 4}, {1000, 1024}, {1024, 1024}, {0, 2}}) {
    CMidiFifo fifo(asked);
    EXPECT_EQ(fifo.GetSize(), size) << asked;
    for (int i = 0; i < size; ++i) EXPECT_TRUE(fifo.Push(0xF8, 0, 0, 0));
    EXPECT_FALSE(fifo.Push(0xF8, 0, 0, 0)) << asked;
  }
}

// Four producers and one consumer at full speed, on a small ring that is full most of the
// time: a producer that finds it full tries again, so every message must arrive once, and each
// producer's messages in the order it pushed them.
TEST(MidiFifo, ProducersAndConsumerConcurrently) {
  constexpr int kProducers = 4;
  constexpr uint32_t kPerProducer = 20000;
  CMidiFifo fifo(64);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (uint32_t i = 0; i < kPerProducer; ++i)
        while (!fifo.Push(uint8_t(0x90 | p), 0, 0, i)) std::this_thread::yield();
    });
  }
  std::vector<std::vector<uint32_t>> received(kProducers);
  tagMidiData out{};
  for (uint32_t total = 0; total < kProducers * kPerProducer;) {
    if (fifo.Pop(&out)) {
      received[out.status & 0x0F].push_back(out.time);
      ++total;
    }
  }
  for (std::thread& t : producers) t.join();
  EXPECT_FALSE(fifo.Pop(&out));
  std::vector<uint32_t> expected(kPerProducer);
  for (uint32_t i = 0; i < kPerProducer; ++i) expected[i] = i;
  for (int p = 0; p < kProducers; ++p) EXPECT_EQ(received[size_t(p)], expected) << p;
}

}  // namespace

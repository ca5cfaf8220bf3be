// The single-producer single-consumer fifo: capacity, underrun, wrap, shrink, and one producer
// with one consumer on two threads.

#include "stream/XLockFreeFifo.h"

#include <gtest/gtest.h>

#include <thread>

TEST(LockFreeFifo, HoldsOneLessThanItsSizeAndDropsTheNext) {
  XLockFreeFifo<float> fifo(8);
  EXPECT_EQ(fifo.Get(), 0.0f);  // empty
  // The eighth Put finds seven samples waiting and is dropped, so 1 to 7 come back below and 8
  // never does.
  for (int i = 1; i <= 8; ++i) fifo.Put(float(i));
  EXPECT_EQ(fifo.GetBufferOccupation(), 7u);
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(fifo.Get(), float(i));
  EXPECT_EQ(fifo.Get(), 0.0f);
  EXPECT_EQ(fifo.GetBufferOccupation(), 0u);
}

TEST(LockFreeFifo, OccupationCountsAcrossTheWrap) {
  XLockFreeFifo<float> fifo(8);
  for (int round = 0; round < 5; ++round) {
    // Five rounds of 5 push 25 samples through a fifo of size 8, so the positions pass its end.
    // Adding round * 10 gives each round its own values, so a stale sample cannot match.
    for (int i = 0; i < 5; ++i) fifo.Put(float(round * 10 + i));
    EXPECT_EQ(fifo.GetBufferOccupation(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fifo.Get(), float(round * 10 + i));
  }
}

TEST(LockFreeFifo, ShrinkEmptiesAndGrowKeepsTheContent) {
  XLockFreeFifo<float> fifo(8);
  fifo.Put(1.0f);
  fifo.Put(2.0f);
  fifo.Resize(16);
  EXPECT_EQ(fifo.GetBufferOccupation(), 2u);
  EXPECT_EQ(fifo.Get(), 1.0f);
  // The 2.0f is still unread here. It would fit in the new size, but shrinking discards it.
  fifo.Resize(4);
  EXPECT_EQ(fifo.GetBufferOccupation(), 0u);
  EXPECT_EQ(fifo.Size(), 4u);
}

TEST(LockFreeFifo, OneProducerAndOneConsumerKeepEverySampleInOrder) {
  XLockFreeFifo<float> fifo(64);
  constexpr int kCount = 200000;
  std::thread producer([&] {
    for (int i = 1; i <= kCount;) {
      // 63 is the most a fifo of 64 holds. Put drops a sample when full, so i advances only after
      // room was seen.
      if (fifo.GetBufferOccupation() < 63)
        fifo.Put(float(i++));
      else
        std::this_thread::yield();
    }
  });
  int expected = 1;
  while (expected <= kCount) {
    // Get also returns 0.0f when empty, so emptiness must be ruled out first.
    if (fifo.GetBufferOccupation() == 0) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(fifo.Get(), float(expected));
    ++expected;
  }
  producer.join();
}

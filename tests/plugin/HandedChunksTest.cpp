// The chunks handed out per host thread: a thread's bytes stay while it lives, whatever the others save, and go at
// another thread's save once it has ended, after its last reads of them (ThreadSanitizer reports a free that is not
// ordered after them).

#include "plugin/CHandedChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

CHandedChunks::Bytes BytesOf(std::size_t size, uint8_t value) {
  return std::make_shared<const std::vector<uint8_t>>(size, value);
}

TEST(HandedChunks, AThreadsBytesStayWhileItLivesAndGoAfterItsReadsOnceItHasEnded) {
  CHandedChunks handed;
  std::weak_ptr<const std::vector<uint8_t>> watched;
  std::mutex lock;
  std::condition_variable changed;
  bool saved = false, done = false;
  // Written by the saving thread before it ends, read after the join: its reads of what it was handed.
  unsigned sum = 0;
  std::thread saver([&] {
    CHandedChunks::Bytes bytes = BytesOf(4096, 3);
    watched = bytes;
    const auto* data = static_cast<const uint8_t*>(handed.Keep(false, std::move(bytes)));
    {
      std::unique_lock held(lock);
      saved = true;
      changed.notify_all();
      // Bounded only as a guard against a hang.
      changed.wait_for(held, std::chrono::minutes(2), [&] { return done; });
    }
    // Read after the last lock this thread takes: nothing but the handed chunks' own order puts the free after it.
    sum = std::accumulate(data, data + 4096, 0u);
  });
  {
    std::unique_lock held(lock);
    ASSERT_TRUE(changed.wait_for(held, std::chrono::minutes(2), [&] { return saved; }));
  }
  // Living, the saving thread keeps its bytes, whatever this thread saves of either kind.
  for (const bool preset : {false, true}) EXPECT_NE(handed.Keep(preset, BytesOf(16, 1)), nullptr);
  EXPECT_FALSE(watched.expired());
  {
    std::lock_guard held(lock);
    done = true;
  }
  changed.notify_all();
  // Once it has ended its bytes go at a save of this thread. The bound only guards against a hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!watched.expired() && std::chrono::steady_clock::now() < end) {
    handed.Keep(true, BytesOf(16, 2));
    std::this_thread::yield();
  }
  EXPECT_TRUE(watched.expired());
  saver.join();
  EXPECT_EQ(sum, 4096u * 3);
}

}  // namespace

// The host's first activation starts the instance on one thread while another of its threads calls it over and over,
// from just before the start to after it, one kind of call after another (those handed to the message thread, those
// that start the instance, the host's rate and its questions of identity): a call reads of the instance only what stays
// as it is while the call is inside (ThreadSanitizer stops the test otherwise), a call that puts the instance to use
// runs on what the start made, and every call returns.

#include "PluginFixture.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class PluginStart : public PluginObject {};

// Waits until done holds; the bound only guards against a hang.
template <typename Done>
bool WaitUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(PluginStart, EveryKindOfCallRacingTheStartReadsWhatStaysAndReturns) {
  const struct {
    const char* what;
    int32_t opcode;
    int32_t index;
    intptr_t value;
  } cases[] = {
      {"save", effGetChunk, 0, 0},
      {"restore", effSetChunk, 0, 0},
      {"program", effGetProgram, 0, 0},
      {"program name", effGetProgramName, 0, 0},
      {"program name by index", effGetProgramNameIndexed, 5, 0},
      {"parameter text", effGetParamDisplay, 3, 0},
      {"program change", effSetProgram, 0, 5},
      {"editor idle", effEditIdle, 0, 0},
      {"editor close", effEditClose, 0, 0},
      {"activation", effMainsChanged, 0, 1},
      {"sample rate", effSetSampleRate, 0, 0},
      {"product string", effGetProductString, 0, 0},
  };
  // Rounds in which either thread may come first.
  constexpr int kRounds = 8;
  std::vector<uint8_t> chunk(4097, 0x5A);  // the fake image's stream type and bytes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < kRounds; ++round) {
      PluginPtr plugin = Create();
      ASSERT_NE(plugin, nullptr);
      AEffect* const e = plugin.get();
      std::atomic<bool> go{false}, stop{false};
      std::atomic<int> calls{0};
      std::thread other([&] {
        while (!go.load()) std::this_thread::yield();
        while (!stop.load()) {
          char text[256] = {};
          void* data = nullptr;
          if (c.opcode == effGetChunk)
            e->dispatcher(e, effGetChunk, 0, 0, &data, 0);
          else if (c.opcode == effSetChunk)
            e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
          else
            e->dispatcher(e, c.opcode, c.index, c.value, text, c.opcode == effSetSampleRate ? 44100.f : 0.f);
          ++calls;
        }
      });
      go = true;
      e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
      const int before = calls.load();
      const bool returned = WaitUntil([&] { return calls.load() >= before + 2; });
      stop = true;
      other.join();
      EXPECT_TRUE(ObjectOf(e)->IsInitialised());
      EXPECT_TRUE(returned) << "a call made after the start never returned";
      plugin.reset();
    }
  }
}

}  // namespace

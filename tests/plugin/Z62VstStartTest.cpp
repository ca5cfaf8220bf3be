// The host's first activation starts the instance on one thread while another of its threads calls it over and over,
// from just before the start to after it, one kind of call after another (those handed to the message thread, those
// that start the instance, the host's rate and its questions of identity): a call reads of the instance only what stays
// as it is while the call is inside (ThreadSanitizer stops the test otherwise), a call that puts the instance to use
// runs on what the start made, and every call returns. No call waits for a start that waits in the host.

#include "PluginFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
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

// A save's bytes; empty for no chunk.
std::vector<uint8_t> Saved(AEffect* e) {
  void* data = nullptr;
  const intptr_t size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0);
  if (size <= 0 || !data) return {};
  return std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

// The host answers the product string, which the start asks on its own thread, by having another of its threads save,
// change the program, restore and save again, and waits for them: none waits for the start. The save before answers
// no chunk (the instance holds nothing before its start) or, when a restore makes the start, that restore; the one
// after the other thread's restore answers its bytes. Once the start has ended the restore is done, or kept by an
// instance that refused to start: either saves it back byte for byte, unless the restore that made the start, whose
// call returns last, is done after it.
TEST_F(PluginStart, CallsTheHostWaitsForInACallOfTheStartAreAnsweredAndKeptForAfterIt) {
  // Bank chunks of the fake image: its stream type and bytes.
  std::vector<uint8_t> chunk(4097, 0x5A), startChunk(4097, 0x3C);
  chunk[0] = startChunk[0] = uint8_t(Z6200::kFTypeBankChunk);
  const std::vector<uint8_t> none;
  const struct {
    const char* what;
    bool starts;
    bool byRestore;  // else by the activation
    const std::vector<uint8_t>& before;
    const std::vector<uint8_t>& after;
  } cases[] = {
      {"started", true, false, none, chunk},
      {"refused", false, false, none, chunk},
      {"started by a restore", true, true, startChunk, startChunk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    parts.editorInitializes = c.starts;
    PluginPtr plugin = Create();
    ASSERT_NE(plugin, nullptr);
    AEffect* const e = plugin.get();
    std::atomic<bool> taken{false};
    bool answered = false;
    intptr_t programSet = -1, restored = -1;
    std::vector<uint8_t> savedBefore{1}, savedAfter;
    // Outlives the host's call: calls that never return there are not waited for twice.
    std::future<void> other;
    host.onProductString = [&] {
      if (taken.exchange(true)) return;
      other = std::async(std::launch::async, [&] {
        savedBefore = Saved(e);
        programSet = e->dispatcher(e, effSetProgram, 0, 5, nullptr, 0);
        restored = e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
        savedAfter = Saved(e);
      });
      answered = other.wait_for(kFakePartsPatience) == std::future_status::ready;
    };
    if (c.byRestore)
      e->dispatcher(e, effSetChunk, 0, intptr_t(startChunk.size()), startChunk.data(), 0);
    else
      e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
    if (other.valid()) other.wait();
    ASSERT_TRUE(taken) << "the start never asked for the product string";
    EXPECT_TRUE(answered) << "the other thread's calls waited for the start";
    EXPECT_TRUE(savedBefore == c.before);
    EXPECT_EQ(programSet, 0);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(savedAfter == chunk);
    EXPECT_EQ(ObjectOf(e)->IsInitialised(), c.starts);
    if (c.starts) {
      // Run on the plug-in's thread after what was kept there.
      ASSERT_TRUE(ObjectOf(e)->RunOnMessageThread([] {}));
      // The kept restore is done, unless the host's later one replaced it before it began (the restore that made the
      // start, itself kept when it came while the kept program change ran): only the last state is the host's.
      const std::size_t loads = parts.synth->loads.Size();
      if (c.byRestore)
        EXPECT_TRUE(loads == 1 || loads == 2) << loads << " restores done";
      else
        EXPECT_EQ(loads, 1u) << "the kept restore was never done";
    }
    EXPECT_TRUE(Saved(e) == c.after) << "the host's next save is not its last restore";
    plugin.reset();
    host.onProductString = nullptr;
  }
}

}  // namespace

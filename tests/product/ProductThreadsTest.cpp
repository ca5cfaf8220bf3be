// The shipped instrument with its editor open and idling while sounds and modes change from the
// other threads that reach the model: host program changes sent from an audio thread (handled on
// the plug-in's MIDI worker) and the synthesizer's own selections and mode changes (handled on
// the MIDI read thread). The editor reads the sections on the message thread all along; under
// ThreadSanitizer any change made to them without the model lock is reported.
//
// A host's saves and restores on two of its threads: the bytes a save hands out stay as they were until the host's
// next save, whatever it restores meanwhile, in the running instance and in a refused one that keeps the host's
// chunks.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/ProductSimEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-threads"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Enough changes that the editor's reads fall between them, all different programs (5 and 128
// share no factor), so the last one read back shows that every one before it was handled.
constexpr int kChanges = 48;
int ProgramOf(int change) { return (change * 5 + 1) % 128; }

class ProductThreads : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.Load(J7_EDITOR_SO, &error)) << error;
    ASSERT_NE(host.Open(), nullptr);
    // The connection runs on the plug-in's main thread ahead of every later host call.
    ASSERT_EQ(host.Text(effGetProgramName).rfind("Combination ", 0), 0u) << host.Text(effGetProgramName);
    // Into a host window of the headless window system.
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1);
    host.Dispatch(effEditIdle);
  }
  void TearDown() override {
    host.Dispatch(effEditClose);
    host.Close();
  }
  // The host's editor thread: idles the editor until the current program is program. The bound
  // only guards against a hang.
  bool IdleUntilProgram(int program) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (host.Dispatch(effGetProgram) != program) {
      if (std::chrono::steady_clock::now() > end) return false;
      host.Dispatch(effEditIdle);
      std::this_thread::yield();
    }
    host.Dispatch(effEditIdle);
    return true;
  }

  CVstTestHost host;
};

TEST_F(ProductThreads, HostProgramChangesFromTheAudioThreadReachTheModelWhileTheEditorIdles) {
  std::thread audio([this] {
    for (int change = 0; change < kChanges; ++change) host.SendMidi({{0xC0, uint8_t(ProgramOf(change))}});
  });
  const bool reached = IdleUntilProgram(ProgramOf(kChanges - 1));
  audio.join();
  EXPECT_TRUE(reached) << "program " << host.Dispatch(effGetProgram);
}

TEST_F(ProductThreads, TheSynthesizersSoundSelectionsAndModeChangesReachTheModelWhileTheEditorIdles) {
  for (int change = 0; change < kChanges; ++change) {
    // Program, combination, program ...: each change re-initialises the sections of its mode.
    if (change % 8 == 0) Sim().ChangeMode(change % 16 == 0 ? 2 : 0);
    if (change % 8 == 1) Sim().ChangeMode(0);
    Sim().SelectSound(0, 0, uint8_t(ProgramOf(change)));
  }
  EXPECT_TRUE(IdleUntilProgram(ProgramOf(kChanges - 1))) << "program " << host.Dispatch(effGetProgram);
}

// Bytes no plug-in would write, different for each seed.
std::vector<uint8_t> Pattern(std::size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = uint8_t(seed >> 24);
  }
  return bytes;
}

// A second instance beside the fixture's, which holds the lock: its first restore is what is refused, and it keeps
// the host's chunks from then on.
struct SRefused {
  SRefused() {
    std::string error;
    if (!host.Load(J7_EDITOR_SO, &error)) ADD_FAILURE() << error;
    if (host.Create() == nullptr) ADD_FAILURE() << "no instance";
  }
  ~SRefused() { host.Close(); }
  CVstTestHost host;
};

// The last of the restores SaveReadAcrossRestores makes.
constexpr uint32_t kLastRestoreSeed = 13;

// One host thread saves and copies the save's bytes in two halves; between them another restores each chunk in
// turn (of the save's size, of twice it, of the save's size again), as a window thread that opens a project while
// the host saves. Answers the copy.
std::vector<uint8_t> SaveReadAcrossRestores(CVstTestHost& host, bool preset) {
  void* data = nullptr;
  const intptr_t size = host.Dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
  if (size <= 0 || data == nullptr) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  const std::size_t half = std::size_t(size) / 2;
  std::vector<uint8_t> copy(bytes, bytes + half);
  std::thread restorer([&] {
    for (const auto& [length, seed] : {std::pair{std::size_t(size), 11u}, std::pair{std::size_t(size) * 2, 12u},
                                       std::pair{std::size_t(size), kLastRestoreSeed}})
      host.SetChunk(Pattern(length, seed), preset);
  });
  restorer.join();
  copy.insert(copy.end(), bytes + half, bytes + size);
  return copy;
}

TEST_F(ProductThreads, ASavesBytesStayAsTheyWereAcrossRestoresFromAnotherThread) {
  SRefused refused;
  const std::vector<uint8_t> keptBank = Pattern(300000, 1);
  const std::vector<uint8_t> keptPreset = Pattern(7000, 2);
  ASSERT_EQ(refused.host.SetChunk(keptBank, false), 1);
  ASSERT_EQ(refused.host.SetChunk(keptPreset, true), 1);
  const struct {
    const char* what;
    CVstTestHost& instance;
    bool preset;
    bool keepsRestores;
  } cases[] = {
      {"running, bank chunk", host, false, false},
      {"running, preset chunk", host, true, false},
      {"refused, bank chunk", refused.host, false, true},
      {"refused, preset chunk", refused.host, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> saved = c.instance.GetChunk(c.preset);
    ASSERT_FALSE(saved.empty());
    const std::vector<uint8_t> read = SaveReadAcrossRestores(c.instance, c.preset);
    EXPECT_EQ(read.size(), saved.size());
    EXPECT_TRUE(read == saved) << "the save's bytes changed under the host";
    // The next save: the running instance refused the restores and kept its state; the refused one keeps the last.
    const std::vector<uint8_t> next = c.instance.GetChunk(c.preset);
    EXPECT_TRUE(next == (c.keepsRestores ? Pattern(saved.size(), kLastRestoreSeed) : saved));
  }
}

// Unordered: one thread saves and reads each save whole while another restores; every save is one whole state. Under
// ThreadSanitizer a restore that writes what a save handed out is reported.
TEST_F(ProductThreads, SavesAndRestoresOnTwoThreadsEachSaveAWholeState) {
  SRefused refused;
  const std::vector<uint8_t> first = Pattern(200000, 3);
  const std::vector<uint8_t> second = Pattern(250000, 4);
  ASSERT_EQ(refused.host.SetChunk(first, false), 1);
  // The running instance's current combination, and the same with its first byte of data changed: restores the
  // synthesizer takes at once. What the instance saves after each counts as whole too.
  constexpr std::size_t kStreamHeaderSize = 32;
  const std::vector<uint8_t> current = host.GetChunk(true);
  ASSERT_GT(current.size(), kStreamHeaderSize);
  std::vector<uint8_t> changed = current;
  changed[kStreamHeaderSize] = changed[kStreamHeaderSize] == 'Y' ? 'Z' : 'Y';
  ASSERT_EQ(host.SetChunk(changed, true), 1);
  const std::vector<uint8_t> changedSaved = host.GetChunk(true);
  ASSERT_EQ(host.SetChunk(current, true), 1);
  const std::vector<uint8_t> currentSaved = host.GetChunk(true);

  constexpr int kRounds = 24;
  const auto readEach = [](CVstTestHost& instance, bool preset,
                           const std::vector<const std::vector<uint8_t>*>& states) {
    int whole = 0;
    for (int round = 0; round < kRounds; ++round) {
      void* data = nullptr;
      const intptr_t size = instance.Dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
      if (size <= 0 || data == nullptr) continue;
      const std::vector<uint8_t> read(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
      if (std::any_of(states.begin(), states.end(), [&](const auto* state) { return *state == read; })) ++whole;
    }
    return whole;
  };
  std::atomic<bool> saving{true};
  std::thread restorer([&] {
    for (int round = 0; saving; ++round) {
      host.SetChunk(round % 2 ? changed : current, true);
      refused.host.SetChunk(round % 2 ? second : first, false);
    }
  });
  const int runningWhole = readEach(host, true, {&current, &changed, &currentSaved, &changedSaved});
  const int refusedWhole = readEach(refused.host, false, {&first, &second});
  saving = false;
  restorer.join();
  EXPECT_EQ(runningWhole, kRounds);
  EXPECT_EQ(refusedWhole, kRounds);
}

}  // namespace

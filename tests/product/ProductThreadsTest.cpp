// The shipped instrument with its editor open and idling while sounds and modes change from the
// other threads that reach the model: host program changes sent from an audio thread (handled on
// the plug-in's MIDI worker) and the synthesizer's own selections and mode changes (handled on
// the MIDI read thread). The editor reads the sections on the message thread all along; under
// ThreadSanitizer any change made to them without the model lock is reported.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/ProductSimEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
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

}  // namespace

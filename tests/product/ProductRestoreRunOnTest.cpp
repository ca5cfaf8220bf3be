// The host's restore of its project returns once its send begins, and runs on; here the simulated synthesizer holds
// that send at its first program bank. Meanwhile the host reads the program names the restore leaves, as it reads the
// program it leaves; a preset it restores meanwhile leaves its project's save answered at once; and what it writes
// meanwhile (that preset, a parameter's value), which its save then lacks, is told once the restore has run, and the
// next save holds it.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/SimScopes.h"

#include "model/RemoteImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Until done() holds, bounded only as a guard against a hang.
bool WaitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The name the project gives sound number of every bank: the synthesizer's own names begin otherwise.
std::string RunOnName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "Run on %03d", number);
  return name;
}

class ProductRestoreRunOn : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.Load(J7_EDITOR_SO, &error)) << error;
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(AwaitSynthesizersNames(host)) << "the host reads \"" << host.Text(effGetProgramName) << '"';
    // The project's first parameter far from the instance's, which is set back: a save holds the value set before it.
    AEffect* const e = host.Effect();
    instanceValue = e->getParameter(e, 0);
    projectValue = instanceValue < 0.5f ? 0.9f : 0.1f;
    e->setParameter(e, 0, projectValue);
    // Every sound of both sound modes renamed, so that the restore sends every bank and its names are its own.
    project = EditedChunk(host.GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
      for (int number = 0; number < Z6200::kSoundsPerBank; ++number) {
        const std::string name = RunOnName(number);
        for (auto& bank : image.programs) std::memcpy(bank[number].raw, name.data(), name.size());
        for (auto& bank : image.combis) std::memcpy(bank[number], name.data(), name.size());
      }
      // The current sounds too: a preset of the instance's, restored over the project, then differs from them.
      const std::string current = RunOnName(999);
      std::memcpy(image.currentProgram.raw, current.data(), current.size());
      std::memcpy(image.currentCombi, current.data(), current.size());
    });
    ASSERT_FALSE(project.empty());
    e->setParameter(e, 0, instanceValue);
  }
  void TearDown() override {
    if (hold) hold->Release();
    host.Close();
    hold.reset();
  }

  // The host's restore of the project on a thread of its own, which returns while the send is held.
  void RestoreHeld() {
    hold = std::make_unique<CMessageHold>(Sim(), IsProgramBankDump, std::chrono::minutes(6));
    std::future<intptr_t> restore = std::async(std::launch::async, [&] { return host.SetChunk(project, false); });
    ASSERT_TRUE(hold->WaitHeld()) << "the restore sent no program bank";
    ASSERT_EQ(restore.wait_for(std::chrono::minutes(2)), std::future_status::ready)
        << "the host's restore waited for its send";
    EXPECT_EQ(restore.get(), 1);
  }
  // Whether call returned while the send is still held; when it did not, the hold ends and the call returns then.
  bool ReturnsWhileHeld(const std::function<void()>& call) {
    std::future<void> made = std::async(std::launch::async, call);
    const bool returned = made.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    if (!returned) hold->Release();
    made.get();
    return returned;
  }
  // The send goes on to its end, and the plug-in's thread to what was kept after it.
  void RunToTheEnd() {
    hold->Release();
    ASSERT_TRUE(AwaitRestoreEnd(host)) << "the restore never ended";
    AwaitPluginThread(host);
  }
  int Told() { return host.CountCalls(audioMasterUpdateDisplay); }
  // The host's write and then its project's save while the send is held, each returning at once, the save with the
  // project; once the restore has run, the host is told of the write its save lacked, and the next save holds it.
  void WriteSaveAndRunToTheEnd(const std::function<void()>& write) {
    RestoreHeld();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ReturnsWhileHeld(write)) << "the write waited for the send";
    std::vector<uint8_t> saved;
    EXPECT_TRUE(ReturnsWhileHeld([&] { saved = host.GetChunk(false); })) << "the project's save waited for the send";
    EXPECT_TRUE(saved == project) << "the save during the send is not the project";
    const int told = Told();
    RunToTheEnd();
    EXPECT_TRUE(WaitUntil([&] { return Told() > told; })) << "the host was not told of what its save lacked";
    EXPECT_FALSE(host.GetChunk(false) == project) << "the next save lacks the write";
  }

  // The synthesizer's memory, which the restores replace, put back for the tests after.
  SimMemoryScope memory;
  CVstTestHost host;
  std::vector<uint8_t> project;
  float instanceValue = 0;
  float projectValue = 0;
  std::unique_ptr<CMessageHold> hold;
};

// Read right after the restore returned, the current program's name and any other of its bank are the project's, as
// the program number is, and stay so once the send has ended. A parameter's text read then, which the restore changes,
// is told once the restore has run: the host reads it again.
TEST_F(ProductRestoreRunOn, TheHostReadsTheRestoresProgramNamesWhileItsSendRunsOn) {
  RestoreHeld();
  if (HasFatalFailure()) return;
  const auto program = int(host.Dispatch(effGetProgram));
  const std::string current = host.Text(effGetProgramName);
  const std::string fifth = host.Text(effGetProgramNameIndexed, 5);
  const std::string display = host.Text(effGetParamDisplay, 0);
  const int told = Told();
  RunToTheEnd();
  EXPECT_EQ(current.rfind(RunOnName(program), 0), 0u) << current;
  EXPECT_EQ(fifth.rfind(RunOnName(5), 0), 0u) << fifth;
  EXPECT_EQ(host.Text(effGetProgramName), current);
  EXPECT_EQ(host.Text(effGetProgramNameIndexed, 5), fifth);
  EXPECT_NE(host.Text(effGetParamDisplay, 0), display) << "the project's value is the instance's";
  EXPECT_TRUE(WaitUntil([&] { return Told() > told; })) << "the host was not told of the text it read before the end";
}

// What the host writes while the send runs on is applied after it; the project's save meanwhile returns at once with
// the project, and lacks the write: the host is told once it is in the state, and the next save holds it.
TEST_F(ProductRestoreRunOn, APresetRestoredDuringTheRunThatTheProjectsSaveLacksIsToldOnceIn) {
  // The sound the instance holds before the project, which differs from the project's current sounds (a preset of the
  // sound the instance holds restores nothing).
  const std::vector<uint8_t> preset = host.GetChunk(true);
  ASSERT_FALSE(preset.empty());
  WriteSaveAndRunToTheEnd([&] { EXPECT_EQ(host.SetChunk(preset, true), 1); });
}

TEST_F(ProductRestoreRunOn, AValueSetDuringTheRunThatTheProjectsSaveLacksIsToldOnceIn) {
  AEffect* const e = host.Effect();
  // Far from the project's.
  const float value = instanceValue;
  WriteSaveAndRunToTheEnd([&] { e->setParameter(e, 0, value); });
  EXPECT_NEAR(e->getParameter(e, 0), value, 0.01f);
}

// What the host sets while the send runs on that the restore leaves as it is (its own saved value, a preset of the
// project's current sound, which its selected record holds too, as a host sets its saved values right after the
// chunk), then its project's save: the save holds the state once the restore has run, and the host is told nothing.
TEST_F(ProductRestoreRunOn, WritesDuringTheRunThatChangeNothingTheProjectsSaveHoldsAreNotTold) {
  // The project's current sounds are the instance's, so that a preset of the instance's sound is the project's.
  const auto instance = ImageOfChunk(host.GetChunk(false));
  ASSERT_NE(instance, nullptr);
  const std::vector<uint8_t> preset = host.GetChunk(true);
  ASSERT_FALSE(preset.empty());
  AEffect* const e = host.Effect();
  const struct {
    const char* what;
    std::function<void()> write;
  } writes[] = {
      {"the project's own value of a parameter", [&] { e->setParameter(e, 0, projectValue); }},
      {"a preset of the project's current sound", [&] { EXPECT_EQ(host.SetChunk(preset, true), 1); }},
  };
  char round = '0';
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    // Every sound's last name byte of its own in each round, so that the restore sends every bank again.
    project = EditedChunk(project, [&](Z6200::CHUNK_REMOTESYNTH& image) {
      for (int number = 0; number < Z6200::kSoundsPerBank; ++number) {
        for (auto& bank : image.programs) bank[number].raw[15] = static_cast<std::uint8_t>(round);
        for (auto& bank : image.combis) bank[number][15] = static_cast<std::uint8_t>(round);
      }
      image.currentProgram = instance->currentProgram;
      std::memcpy(image.currentCombi, instance->currentCombi, sizeof image.currentCombi);
      // A preset goes into the selected record too: the project's holds the current sound, as the preset does.
      const Z6200::CURRENTSEL& combination = instance->combiSelection;
      if (combination.bank < Z6200::kCombiBankCount)
        std::memcpy(image.combis[combination.bank][combination.number & 0x7F], instance->currentCombi,
                    sizeof image.currentCombi);
      const int slot = Z6200::ImageSlotOfBank(instance->progSelection.bank);
      if (slot >= 0) image.programs[slot][instance->progSelection.number & 0x7F] = instance->currentProgram;
    });
    ++round;
    ASSERT_FALSE(project.empty());
    ASSERT_TRUE(AwaitNoticesJudged(host));
    const int told = Told();
    RestoreHeld();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ReturnsWhileHeld(w.write)) << "the write waited for the send";
    std::vector<uint8_t> saved;
    EXPECT_TRUE(ReturnsWhileHeld([&] { saved = host.GetChunk(false); })) << "the project's save waited for the send";
    EXPECT_TRUE(saved == project) << "the save during the send is not the project";
    RunToTheEnd();
    ASSERT_TRUE(AwaitNoticesJudged(host));
    EXPECT_TRUE(host.GetChunk(false) == project) << "the state is not the project's";
    EXPECT_EQ(Told() - told, 0) << "the host was told though its save holds the state";
    hold.reset();
  }
}

}  // namespace

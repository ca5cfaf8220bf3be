// The in-tree test host against real shared objects: first an independently built Linux VST 2
// plug-in from Debian, then both of ours (identity, the single-instance lock in process and
// across processes, open and close cycles).

#include "tests/plugin/host/VstTestHost.h"

#include "plugin/PrivateLockFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Where Debian's dragonfly-reverb-vst package installs its plate reverb (see tools/deps.sh).
constexpr const char* kDebianPlugin = "/usr/lib/lxvst/DragonflyPlateReverb-vst.so";

struct Build {
  const char* path;
  const char* name;
  int32_t uniqueId;
  int32_t inputs, outputs;
  intptr_t category;
};
const Build kEditor{J7_EDITOR_SO, "J7Editor", VstFourCC('V', 'J', '7', 'E'), 0, 6, 2};
const Build kFx{J7_FX_SO, "J7Fx", VstFourCC('V', 'J', '7', 'F'), 2, 2, 1};

// Runs vsthost with the arguments; answers its exit status (-1 when it did not exit). errors,
// when given, gets what it wrote on standard error.
int RunHostProgram(std::vector<std::string> args, pid_t* started = nullptr, std::string* errors = nullptr) {
  args.insert(args.begin(), J7_VSTHOST);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string errorFile = CPrivateLockFolder::Folder() + "/vsthost-stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (errors) posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, J7_VSTHOST, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  if (started) {
    *started = pid;
    return 0;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (errors) {
    std::ifstream in(errorFile);
    *errors = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return WEXITSTATUS(status);
}

TEST(TestHost, LoadsAnIndependentPluginReadsItsIdentityAndProcessesAudio) {
  ASSERT_TRUE(fs::exists(kDebianPlugin)) << "run tools/deps.sh to install dragonfly-reverb-vst";
  CVstTestHost host;
  std::string error;
  ASSERT_TRUE(host.Load(kDebianPlugin, &error)) << error;
  EXPECT_EQ(host.EntryName(), "main");
  AEffect* e = host.Open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_EQ(e->numInputs, 2);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_GT(e->numParams, 0);
  EXPECT_TRUE(e->flags & effFlagsCanReplacing);
  EXPECT_FALSE(e->flags & effFlagsIsSynth);
  EXPECT_FALSE(host.Text(effGetEffectName).empty());
  EXPECT_FALSE(host.Text(effGetVendorString).empty());
  EXPECT_EQ(host.Dispatch(effGetPlugCategory), kPlugCategEffect);

  std::vector<float> out = host.Process(8, 256);
  ASSERT_EQ(out.size(), 512u);
  bool finite = true;
  bool overwritten = false;
  for (float sample : out) {
    finite = finite && std::isfinite(sample);
    overwritten = overwritten || sample != 1.f;
  }
  EXPECT_TRUE(finite);
  EXPECT_TRUE(overwritten) << "processReplacing wrote its outputs";

  ASSERT_TRUE(e->flags & effFlagsProgramChunks);
  std::vector<uint8_t> chunk = host.GetChunk(false);
  EXPECT_FALSE(chunk.empty());
  EXPECT_NE(host.SetChunk(chunk, false), 0);
  EXPECT_EQ(host.GetChunk(false), chunk) << "the state survives its own round trip";
  host.SendMidi({{0x90, 60, 100}});
  host.Close();
  EXPECT_EQ(host.Effect(), nullptr);
}

class OurBuilds : public ::testing::TestWithParam<Build> {};

TEST_P(OurBuilds, IdentityAndBaseOpcodesThroughTheEntry) {
  const Build& build = GetParam();
  CVstTestHost host;
  std::string error;
  ASSERT_TRUE(host.Load(build.path, &error)) << error;
  EXPECT_EQ(host.EntryName(), "VSTPluginMain");
  AEffect* e = host.Open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(host.Text(effGetEffectName), build.name);
  EXPECT_EQ(host.Text(effGetVendorString), "VELD");
  EXPECT_EQ(host.Text(effGetProductString), build.name);
  EXPECT_EQ(host.Dispatch(effGetVendorVersion), 0x01060000);
  EXPECT_EQ(e->uniqueID, build.uniqueId);
  EXPECT_EQ(e->numInputs, build.inputs);
  EXPECT_EQ(e->numOutputs, build.outputs);
  EXPECT_EQ(e->numPrograms, 128);
  EXPECT_EQ(e->numParams, 16);
  EXPECT_TRUE(e->flags & effFlagsProgramChunks);
  EXPECT_EQ(host.Dispatch(effGetPlugCategory), build.category);
  EXPECT_EQ(host.Dispatch(effIdentify), VstFourCC('N', 'v', 'E', 'f'));
  EXPECT_EQ(host.Dispatch(effKeysRequired), 0);
  EXPECT_EQ(host.Dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(host.Dispatch(effConnectInput, 0, 1), 1);
  EXPECT_EQ(host.CanDo("receiveVstTimeInfo"), 1);
  EXPECT_EQ(host.CanDo("sendVstTimeInfo"), 0);
  // The editor: its flag, the panel's size, and no window without a parent to stand in.
  EXPECT_TRUE(e->flags & effFlagsHasEditor);
  ERect* rect = nullptr;
  EXPECT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 814);
  EXPECT_EQ(rect->bottom - rect->top, 600);
  EXPECT_EQ(host.Dispatch(effEditOpen), 0) << "no parent window";
  EXPECT_EQ(host.SendMidi({{0x90, 60, 100}, {0x80, 60, 0}}), 1);
  host.Process(4, 128);
  host.Close();
}

TEST_P(OurBuilds, SilentWithoutAStreamAtEveryBlockSize) {
  CVstTestHost host;
  ASSERT_TRUE(host.Load(GetParam().path));
  ASSERT_NE(host.Open(), nullptr);
  for (int32_t frames : {1, 2, 3, 64, 441, 1024, 4097, 8192}) {
    std::vector<float> out = host.Process(2, frames);  // the host fills its outputs with 1.0 first
    ASSERT_EQ(out.size(), size_t(frames) * size_t(GetParam().outputs));
    for (float sample : out) ASSERT_EQ(sample, 0.f) << frames;
  }
}

TEST_P(OurBuilds, HundredOpenCloseCycles) {
  CVstTestHost host;
  ASSERT_TRUE(host.Load(GetParam().path));
  for (int cycle = 0; cycle < 100; ++cycle) {
    ASSERT_NE(host.Open(), nullptr) << cycle;
    host.Close();
  }
  // Also through a fresh load each time, as hosts that scan plug-ins do.
  for (int cycle = 0; cycle < 10; ++cycle) {
    CVstTestHost scanner;
    ASSERT_TRUE(scanner.Load(GetParam().path));
    ASSERT_NE(scanner.Open(), nullptr) << cycle;
  }
}

TEST_P(OurBuilds, HostThatReportsNoVersionGetsNoPlugin) {
  CVstTestHost::Options options;
  options.vstVersion = 0;
  CVstTestHost host(options);
  ASSERT_TRUE(host.Load(GetParam().path));
  EXPECT_EQ(host.Open(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plugin, OurBuilds, ::testing::Values(kEditor, kFx),
                         [](const auto& info) { return std::string(info.param.name); });

// Started: the instance took the lock and started its threads at mains on. A refused one stays with the host,
// inert, and says why on standard error.
bool Started(CVstTestHost& host) { return host.Open() && host.ThreadsStartedByOpen() > 0; }

TEST(SingleInstance, EitherBuildRefusesWhileTheOtherIsOpenInThisProcess) {
  CVstTestHost editor;
  CVstTestHost fx;
  ASSERT_TRUE(editor.Load(kEditor.path));
  ASSERT_TRUE(fx.Load(kFx.path));
  ASSERT_TRUE(Started(editor));
  EXPECT_FALSE(Started(fx));
  editor.Close();
  fx.Close();
  ASSERT_TRUE(Started(fx));
  editor.Close();
  EXPECT_FALSE(Started(editor));
}

TEST(SingleInstance, AnInstanceOnlyCreatedOrOpenedHoldsNothingAndStartsNothing) {
  // As a scanner does: the entry, open and the queries, or the entry alone and dropped unclosed.
  CVstTestHost scanned;
  CVstTestHost dropped;
  ASSERT_TRUE(scanned.Load(kEditor.path));
  ASSERT_TRUE(dropped.Load(kFx.path));
  const int threads = CVstTestHost::ThreadCount();
  ASSERT_NE(scanned.Create(), nullptr);
  EXPECT_EQ(scanned.Text(effGetEffectName), "J7Editor");
  EXPECT_EQ(scanned.CanDo("receiveVstMidiEvent"), 1);
  ASSERT_NE(dropped.Create(), nullptr);
  EXPECT_EQ(CVstTestHost::ThreadCount(), threads) << "no thread before the first activation";
  for (CVstTestHost* other : {&scanned, &dropped}) {
    CVstTestHost real;
    ASSERT_TRUE(real.Load(other == &scanned ? kFx.path : kEditor.path));
    EXPECT_TRUE(Started(real)) << "the lock is free";
  }
  // The first activation starts it; a second real instance is still refused.
  EXPECT_TRUE(Started(scanned));
  EXPECT_FALSE(Started(dropped));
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

// A project that holds both builds restores both; the refused one keeps what the host gave it, the bank chunk and the
// program chunk apart, and a save gives back each as it came: the project loses neither plug-in's state.
TEST(SingleInstance, ARefusedInstanceGivesBackTheChunksTheHostRestored) {
  for (const auto& [holder, refused] : {std::pair{kEditor, kFx}, std::pair{kFx, kEditor}}) {
    SCOPED_TRACE(refused.name);
    CVstTestHost running;
    CVstTestHost second;
    ASSERT_TRUE(running.Load(holder.path));
    ASSERT_TRUE(second.Load(refused.path));
    ASSERT_TRUE(Started(running));
    // A host reopening its project restores before it switches the instance on: the restore is what is refused.
    ASSERT_NE(second.Create(), nullptr);
    const std::vector<uint8_t> bank = Pattern(300000, 1);
    const std::vector<uint8_t> program = Pattern(4000, 2);
    second.SetChunk(bank, false);
    second.SetChunk(program, true);
    EXPECT_FALSE(Started(second));
    EXPECT_EQ(second.GetChunk(false), bank);
    EXPECT_EQ(second.GetChunk(true), program);
    // Each restore replaces the kept chunk of its kind alone. An empty one carries no state: it is refused and the
    // kept chunk stays, as a running instance keeps its state when a restore fails.
    const std::vector<uint8_t> other = Pattern(100, 3);
    second.SetChunk(other, true);
    EXPECT_EQ(second.GetChunk(true), other);
    EXPECT_EQ(second.GetChunk(false), bank);
    uint8_t none = 0;
    EXPECT_EQ(second.Dispatch(effSetChunk, 0, 0, nullptr), 0);
    EXPECT_EQ(second.Dispatch(effSetChunk, 0, 0, &none), 0);
    EXPECT_EQ(second.Dispatch(effSetChunk, 1, 0, nullptr), 0);
    EXPECT_EQ(second.GetChunk(false), bank);
    EXPECT_EQ(second.GetChunk(true), other);
    second.Close();
    running.Close();
  }
}

TEST(SingleInstance, AnotherProcessIsRefusedWhileOneIsOpenHere) {
  CVstTestHost editor;
  ASSERT_TRUE(editor.Load(kEditor.path));
  ASSERT_TRUE(Started(editor));
  // A host cannot tell that the plug-in did not start: the plug-in says why, in one line.
  const std::string why =
      "another J7 plug-in is running (it holds the lock " + CPrivateLockFolder::Folder() + "/j7-editor.lock)";
  for (const Build& build : {kFx, kEditor}) {
    SCOPED_TRACE(build.name);
    std::string errors;
    EXPECT_EQ(RunHostProgram({build.path}, nullptr, &errors), 0);
    const std::string line = std::string(build.name) + ": not started: " + why + "\n";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not started", errors.find(line) + line.size()), std::string::npos) << "once: " << errors;
  }
  editor.Close();
  std::string errors;
  EXPECT_EQ(RunHostProgram({"--cycles", "3", kFx.path}, nullptr, &errors), 0);
  EXPECT_EQ(errors.find("not started"), std::string::npos) << errors;
}

TEST(SingleInstance, ThisProcessIsRefusedWhileAnotherHoldsTheLock) {
  std::string ready = CPrivateLockFolder::Folder() + "/holding";
  pid_t child = 0;
  ASSERT_EQ(RunHostProgram({"--hold", ready, kFx.path}, &child), 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(ready));

  CVstTestHost editor;
  ASSERT_TRUE(editor.Load(kEditor.path));
  EXPECT_FALSE(Started(editor));
  editor.Close();
  fs::remove(ready);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Started(editor));
}

}  // namespace

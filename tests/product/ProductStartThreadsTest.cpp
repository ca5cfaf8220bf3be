// The host's first call on one of its threads starts the instance while another thread restores the host's project.
// The start is held by the host itself, in its answer to the first call the start makes to it: on the starting
// thread, before the plug-in's message thread exists, or on that message thread, before the connection is posted;
// it goes on once the restoring thread has come in and waits (or has returned). The restore waits for the start, then
// runs as it would after it: it is kept, and with a newcomer's Total Recall switches (none on) it waits after the
// connection's recall, is told, and another program's receive-all replaces none of its sounds. A host that waits, in
// its answer to such a call, for another thread's call that needs nothing the start makes goes on: that call runs at
// once; so does one that needs the start (a save, a program change, a restore), kept until the start's end and done
// after it.

#include "tests/plugin/ThreadStall.h"
#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/SimScopes.h"

#include "platform/services/HfcPreferences.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Holds the first host call that pick chooses, on the thread that makes it, until released; first runs held there,
// as a host that calls the plug-in from inside its answer. Every wait is bounded only as a guard against a hang; the
// destructor releases the hold and removes the hook.
class CHostCallHold {
public:
  CHostCallHold(CVstTestHost& host, std::function<bool(int32_t opcode)> pick, std::function<void()> first)
      : m_host(host) {
    m_host.SetCallHook([this, pick = std::move(pick), first = std::move(first)](int32_t opcode) {
      if (!pick(opcode) || m_taken.exchange(true)) return;
      first();
      std::unique_lock lock(m_mutex);
      m_held = true;
      m_changed.notify_all();
      m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_released; });
    });
  }
  ~CHostCallHold() {
    Release();
    m_host.SetCallHook(nullptr);
  }
  CHostCallHold(const CHostCallHold&) = delete;
  CHostCallHold& operator=(const CHostCallHold&) = delete;

  bool WaitHeld() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_held; });
  }
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

private:
  CVstTestHost& m_host;
  std::atomic<bool> m_taken{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_held = false, m_released = false;
};

void SetAllSwitch(int value) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  preferences.WriteInteger("Filter.AllSw", value);
  preferences.Synchronize();
  preferences.Close();
}

std::size_t Lines(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
  return count;
}

// The threads of a start the test makes on a thread of its own: a host call is made on the starting thread, or on the
// plug-in's message thread (neither the test's nor the starter's).
struct SStartThreads {
  const std::thread::id test = std::this_thread::get_id();
  std::atomic<std::thread::id> starter{};

  bool OnStarter() const { return std::this_thread::get_id() == starter.load(); }
  bool OnMessageThread() const { return !OnStarter() && std::this_thread::get_id() != test; }
};

// A host with the shipped instrument loaded and its instance described, not started.
bool Described(CVstTestHost& host) {
  std::string error;
  if (!host.Load(J7_EDITOR_SO, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return host.Create() != nullptr;
}

// A project of an instance that connected once and saved what it received.
void SaveAfterConnecting(std::vector<uint8_t>& project) {
  CVstTestHost source;
  std::string error;
  ASSERT_TRUE(source.Load(J7_EDITOR_SO, &error)) << error;
  ASSERT_NE(source.Open(), nullptr);
  ASSERT_TRUE(AwaitConnectionEnded(source)) << "the connection never ended";
  project = source.GetChunk(false);
}

bool SameSounds(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  auto x = ImageOfChunk(a);
  auto y = ImageOfChunk(b);
  return x && y && std::memcmp(x->programs, y->programs, sizeof x->programs) == 0 &&
         std::memcmp(x->combis, y->combis, sizeof x->combis) == 0 &&
         std::memcmp(x->drumKits, y->drumKits, sizeof x->drumKits) == 0;
}

TEST(ProductStartThreads, ARestoreFromAnotherThreadDuringTheStartIsKeptAndWaitsAfterTheRecall) {
  // The project: all of the synthesizer's data, received with ALL on (the environment's switches).
  std::vector<uint8_t> project;
  ASSERT_NO_FATAL_FAILURE(SaveAfterConnecting(project));
  ASSERT_FALSE(project.empty());
  // Edited on the synthesizer since (a name of a program and of a combination), so that what it holds differs from
  // the project: the switches of a newcomer send neither.
  constexpr char kEdited[] = "Edited elsewhere";
  const std::vector<uint8_t> program(Sim().Image().programs[2][7].raw, Sim().Image().programs[2][7].raw + 16);
  const std::vector<uint8_t> combination(Sim().Image().combis[3][5], Sim().Image().combis[3][5] + 16);
  std::memcpy(Sim().Image().programs[2][7].raw, kEdited, 16);
  std::memcpy(Sim().Image().combis[3][5], kEdited, 16);
  SetAllSwitch(0);

  const struct {
    const char* what;
    bool onMessageThread;  // where the start is held: else on the starting thread
  } cases[] = {
      {"held on the starting thread", false},
      {"held on the message thread", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVstTestHost host;
    ASSERT_TRUE(Described(host));
    SStartThreads threads;
    // The host's own call made in its answer on the start's thread runs at once, without waiting for the start.
    std::atomic<bool> answeredInside{false};
    CHostCallHold hold(
        host, [&](int32_t) { return c.onMessageThread ? threads.OnMessageThread() : threads.OnStarter(); },
        [&] {
          host.Text(effGetParamName);
          answeredInside = true;
        });
    std::thread first([&] {
      threads.starter = std::this_thread::get_id();
      host.Open();
    });
    const bool held = hold.WaitHeld();
    testing::internal::CaptureStdout();
    std::atomic<pid_t> task{0};
    std::future<intptr_t> restore = std::async(std::launch::async, [&] {
      task = gettid();
      return host.SetChunk(project, false);
    });
    // The bound only guards against a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (restore.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           !(task.load() != 0 && WaitsInKernel(task.load())) && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    hold.Release();
    first.join();
    const intptr_t restored = restore.get();
    const bool dealtWith = unasked::AllReceivedByAnotherProgram(host, Sim());
    const std::vector<uint8_t> saved = host.GetChunk(false);
    host.Close();
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(held) << "the start made no host call there";
    EXPECT_TRUE(answeredInside);
    EXPECT_EQ(restored, 1);
    ASSERT_TRUE(dealtWith) << "the plug-in never dealt with the dumps";
    EXPECT_NE(said.find("Total Recall switches"), std::string::npos) << "not told: " << said;
    EXPECT_TRUE(SameSounds(saved, project)) << "the project was lost or replaced by the synthesizer's dumps";
    EXPECT_EQ(Lines(said, "was not taken over the restored project"), 1u) << said;
  }
  std::memcpy(Sim().Image().programs[2][7].raw, program.data(), 16);
  std::memcpy(Sim().Image().combis[3][5], combination.data(), 16);
  SetAllSwitch(1);
}

// The host answers a call the start makes to it, on the starting thread (the product string) or on the plug-in's
// message thread (its first call there), by asking another of its threads for the program's name and waiting for
// that call: it needs nothing the start makes and is answered at once, without the model, and the start goes on.
TEST(ProductStartThreads, AHostWaitingInACallOfTheStartForAnotherThreadsCallGoesOn) {
  const struct {
    const char* what;
    bool onMessageThread;
  } cases[] = {
      {"in the product string's call on the starting thread", false},
      {"in the first call on the message thread", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVstTestHost host;
    ASSERT_TRUE(Described(host));
    SStartThreads threads;
    std::atomic<bool> taken{false}, answered{false};
    // Outlives the host's call: a call that never returns there is not waited for twice.
    std::future<std::string> other;
    std::string name = "not answered";
    host.SetCallHook([&](int32_t opcode) {
      const bool pick =
          c.onMessageThread ? threads.OnMessageThread() : threads.OnStarter() && opcode == audioMasterGetProductString;
      if (!pick || taken.exchange(true)) return;
      other = std::async(std::launch::async, [&] { return host.Text(effGetProgramName); });
      // The bound only guards against a hang.
      if (other.wait_for(std::chrono::minutes(2)) != std::future_status::ready) return;
      name = other.get();
      answered = true;
    });
    std::thread first([&] {
      threads.starter = std::this_thread::get_id();
      host.Open();
    });
    first.join();
    host.SetCallHook(nullptr);
    if (other.valid()) other.wait();
    host.Close();
    ASSERT_TRUE(taken) << "the start made no host call there";
    EXPECT_TRUE(answered) << "the other thread's call waited for the start";
    EXPECT_EQ(name, "");
  }
}

// The calls the start makes to the host on the thread that starts the instance, each once, in their order.
std::vector<int32_t> CallsOnTheStartingThread() {
  CVstTestHost host;
  if (!Described(host)) return {};
  const std::size_t before = host.Calls().size();
  std::thread::id starter;
  std::thread first([&] {
    starter = std::this_thread::get_id();
    host.Open();
  });
  first.join();
  const std::vector<CVstTestHost::HostCall> calls = host.Calls();
  host.Close();
  std::vector<int32_t> opcodes;
  for (std::size_t at = before; at < calls.size(); ++at)
    if (calls[at].thread == starter && std::find(opcodes.begin(), opcodes.end(), calls[at].opcode) == opcodes.end())
      opcodes.push_back(calls[at].opcode);
  return opcodes;
}

std::string HostCallName(int32_t opcode) {
  switch (opcode) {
    case audioMasterGetVendorString: return "the vendor string";
    case audioMasterGetProductString: return "the product string";
    case audioMasterGetVendorVersion: return "the vendor version";
    case audioMasterCanDo: return "a can-do";
    case audioMasterWantMidi: return "MIDI wanted";
    case audioMasterGetTime: return "the time";
    case audioMasterIOChanged: return "I/O changed";
    default: return "host call " + std::to_string(opcode);
  }
}

// The name of combination I-A 005 on the synthesizer, read under its lock: its delivery thread may be applying a dump.
std::string CombinationName() {
  std::string name;
  Sim().ChangeSilently(
      [&](Z6200::CHUNK_REMOTESYNTH& image) { name.assign(reinterpret_cast<const char*>(image.combis[0][5]), 16); });
  return name;
}

// What the host's other thread got while it waited in the call the start made to it.
struct SCallsInside {
  intptr_t programSet = -1, restored = -1;
  std::vector<uint8_t> savedAfter;
};

// The host answers a call the start makes to it by asking another of its threads for a save, a program change, a
// restore of its project and a save again, and waits for them: each of these puts the instance to use, yet none waits
// for the start, whose thread waits for it. The restore is kept, the save after it answers with it, and the start goes
// on; once the connection has ended, the restore is done (the synthesizer holds the project's combination) and the
// host's next save is its project byte for byte. Each call the start makes on its starting thread, and the first it
// makes on the plug-in's message thread; then once with the host closing the instance as soon as it is open, before
// the connection ends: the close returns with the kept restore inside or dropped.
TEST(ProductStartThreads, AHostWaitingInACallOfTheStartForAnotherThreadsWritesGoesOnAndTheyAreDoneAfter) {
  // The instance closed at once may be cut anywhere in its sends: after the program change that makes the renamed
  // combination current, before the restore's current combination. The synthesizer's memory, current sounds
  // included, is put back for the tests after this one.
  SimMemoryScope simBack;
  std::vector<uint8_t> project;
  ASSERT_NO_FATAL_FAILURE(SaveAfterConnecting(project));
  ASSERT_FALSE(project.empty());
  const std::vector<int32_t> onStarter = CallsOnTheStartingThread();
  ASSERT_NE(std::find(onStarter.begin(), onStarter.end(), audioMasterGetProductString), onStarter.end())
      << "the start never asked the host who it is";
  struct SCase {
    std::string what;
    bool onMessageThread;
    int32_t opcode;  // on the starting thread
    bool closeAtOnce;
  };
  std::vector<SCase> cases;
  for (const int32_t opcode : onStarter)
    cases.push_back({HostCallName(opcode) + " on the starting thread", false, opcode, false});
  cases.push_back({"the first host call on the message thread", true, 0, false});
  cases.push_back({"the product string's call, closed at once", false, audioMasterGetProductString, true});

  for (std::size_t number = 0; number < cases.size(); ++number) {
    const SCase& c = cases[number];
    SCOPED_TRACE(c.what);
    // A name of its own for each case, so that its restore changes what the synthesizer holds.
    std::string name = "Kept past " + std::to_string(number);
    name.resize(16, ' ');
    const std::vector<uint8_t> restore = EditedChunk(
        project, [&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[0][5], name.data(), 16); });
    ASSERT_FALSE(restore.empty());
    CVstTestHost host;
    ASSERT_TRUE(Described(host));
    SStartThreads threads;
    std::atomic<bool> taken{false}, answered{false};
    // Outlives the host's call: calls that never return there are not waited for twice.
    std::future<SCallsInside> other;
    SCallsInside inside;
    host.SetCallHook([&](int32_t opcode) {
      const bool pick = c.onMessageThread ? threads.OnMessageThread() : threads.OnStarter() && opcode == c.opcode;
      if (!pick || taken.exchange(true)) return;
      other = std::async(std::launch::async, [&] {
        SCallsInside got;
        host.GetChunk(false);
        got.programSet = host.Dispatch(effSetProgram, 0, 5);
        got.restored = host.SetChunk(restore, false);
        got.savedAfter = host.GetChunk(false);
        return got;
      });
      // The bound only guards against a hang.
      if (other.wait_for(std::chrono::minutes(2)) != std::future_status::ready) return;
      inside = other.get();
      answered = true;
    });
    std::thread first([&] {
      threads.starter = std::this_thread::get_id();
      host.Open();
    });
    first.join();
    host.SetCallHook(nullptr);
    if (other.valid()) other.wait();
    ASSERT_TRUE(taken) << "the start made no host call there";
    EXPECT_TRUE(answered) << "the other thread's calls waited for the start";
    EXPECT_EQ(inside.programSet, 0);
    EXPECT_EQ(inside.restored, 1);
    EXPECT_TRUE(inside.savedAfter == restore) << "the save after the restore is not the host's project";
    if (c.closeAtOnce) {
      host.Close();
      // Whatever it sent before the close has reached the synthesizer once a later instance's connection, on the
      // same link, has been answered: only then is its memory put back.
      CVstTestHost after;
      ASSERT_TRUE(Described(after));
      ASSERT_NE(after.Open(), nullptr);
      EXPECT_TRUE(AwaitConnectionEnded(after)) << "a later connection never ended";
      after.Close();
      continue;
    }
    // Bounded only as a guard against a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (CombinationName() != name && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CombinationName(), name) << "the restore never reached the synthesizer";
    EXPECT_TRUE(host.GetChunk(false) == restore) << "the host's save is not the project it restored";
    host.Close();
  }
}

}  // namespace

// The shipped instrument with its editor open and idling while sounds and modes change from the
// other threads that reach the model: host program changes sent from an audio thread (handled on
// the plug-in's MIDI worker) and the synthesizer's own selections and mode changes (handled on
// the MIDI read thread). The editor reads the sections on the message thread all along; under
// ThreadSanitizer any change made to them without the model lock is reported.
//
// A host's saves and restores on two of its threads: the bytes a save hands out stay as they were until the host's
// next save, whatever it restores meanwhile, in the running instance and in a refused one that keeps the host's
// chunks; and until that thread's next save, whatever the host's other threads save meanwhile; once that thread has
// ended, they go only after its last reads. Saves made on two threads while the connection's receive-all runs are all
// answered without waiting for it, and a preset saved while the host's restore of its project is sent without
// waiting for the send. A refused instance closed while another thread restores it goes only once that restore has
// ended, and a running one closed during another thread's restore of a whole project once that restore has left.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/platform/PolledWait.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/SimScopes.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/WatchedBytes.h"

#include "model/Mode.h"
#include "model/RemoteImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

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
    // The names are the synthesizer's once the connection has ended.
    ASSERT_TRUE(AwaitConnectionEnded(host)) << "the connection never ended";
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
  // Each preset restored is sent: the synthesizer's current and stored combination take it. Its memory is put back for
  // the tests after this one, once all that the instance sent has arrived.
  SimMemoryScope simBack;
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
  // A program change after the last restore's send leaves after it on the one link: once it has arrived, so has the
  // send.
  AwaitPluginThread(host);
  const int changes = Sim().ProgramChanges();
  host.Dispatch(effSetProgram, 0, static_cast<intptr_t>((host.Dispatch(effGetProgram) + 1) % 128));
  AwaitPluginThread(host);
  EXPECT_TRUE(PollUntil([&] { return Sim().ProgramChanges() > changes; })) << "the program change never arrived";
}

// An instance that holds the lock, so that the next one is refused.
struct SRunning {
  SRunning() {
    std::string error;
    if (!host.Load(J7_EDITOR_SO, &error)) ADD_FAILURE() << error;
    if (host.Open() == nullptr) ADD_FAILURE() << "no instance";
  }
  CVstTestHost host;
};

// The host closes a refused instance on its main thread while another of its threads restores a large chunk into it:
// the close waits for the restore's last step before the object goes, so once it has returned the restore has read
// all of the host's bytes, and none is first read after it. The close comes once the restore has begun to read them,
// the host's bytes being a mapping whose reads this thread sees.
TEST(ProductThreadsRefused, AnInstanceClosedWhileAnotherThreadRestoresGoesAfterThatRestore) {
  SRunning running;
  for (const std::size_t megabytes : {16, 64}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    SRefused refused;
    ASSERT_EQ(refused.host.SetChunk(Pattern(1000, 31), false), 1);
    CWatchedBytes bytes(megabytes << 20, 0x5A);
    ASSERT_NE(bytes.Data(), nullptr) << "no mapping or no page table";
    ASSERT_EQ(bytes.PagesRead(), 0u);
    AEffect* const effect = refused.host.Effect();
    std::atomic<intptr_t> restored{-1};
    std::thread restorer(
        [&] { restored = effect->dispatcher(effect, effSetChunk, 0, intptr_t(bytes.Size()), bytes.Data(), 0); });
    // The bound only guards against a hang; the restore is then waited for before the close.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (bytes.PagesRead() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    if (bytes.PagesRead() == 0) restorer.join();
    refused.host.Close();
    const std::vector<bool> mappedAtClose = bytes.PagesMapped();
    if (restorer.joinable()) restorer.join();
    // Counted against what the restore touched after the close, not against all pages: the kernel may drop a page
    // read long before from the table, which nothing touches again.
    EXPECT_EQ(bytes.PagesReadSince(mappedAtClose), 0u)
        << "the close returned while the restore was still reading (" << bytes.PagesRead() << " of " << bytes.Pages()
        << " pages read at the end)";
    EXPECT_EQ(restored.load(), 1);
  }
}

// A host thread saves, reads all of its save's bytes and ends; later another thread saves, nothing but the save's own
// lock between the two. The bytes of the ended thread go at that save, once the thread is seen to have ended (its
// task is gone), and only after its reads: under ThreadSanitizer a free not ordered after them is reported.
TEST(ProductThreadsRefused, AnEndedSavingThreadsBytesGoAfterItsReads) {
  SRunning running;
  SRefused refused;
  const std::vector<uint8_t> first = Pattern(300000, 41);
  const std::vector<uint8_t> second = Pattern(300000, 42);
  ASSERT_EQ(refused.host.SetChunk(first, false), 1);
  // Relaxed: nothing the saving thread does may be ordered before this thread's save but by the plug-in itself.
  std::atomic<pid_t> task{0};
  std::vector<uint8_t> read;
  std::thread saver([&] {
    task.store(gettid(), std::memory_order_relaxed);
    read = refused.host.GetChunk(false);
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  const auto ended = [&] {
    const pid_t id = task.load(std::memory_order_relaxed);
    return id != 0 && !std::filesystem::exists("/proc/self/task/" + std::to_string(id));
  };
  // The bound only guards against a hang.
  while (!ended() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  const bool sawEnd = ended();
  // The ended thread's save now holds the only reference to its bytes: the next save of any thread frees them.
  ASSERT_EQ(refused.host.SetChunk(second, false), 1);
  const std::vector<uint8_t> saved = refused.host.GetChunk(false);
  saver.join();
  EXPECT_TRUE(sawEnd) << "the saving thread did not end";
  EXPECT_TRUE(read == first) << "the ended thread read other bytes than it was handed";
  EXPECT_TRUE(saved == second);
}

// Whether the connection's receive-all received the synthesizer's sounds, which the simulated one names so: the
// host's reads during the receive-all are answered from the image as it began, so this waits for them (bounded only as
// a guard against a hang). The second sound of the bank, which no other test renames.
bool HoldsTheSynthesizersNames(CVstTestHost& host) {
  return AwaitHostReads(
      host,
      [](CVstTestHost& reader) {
        const std::string name = reader.Text(effGetProgramNameIndexed, 1);
        return name.rfind("Combination ", 0) == 0 || name.rfind("Program ", 0) == 0;
      },
      std::chrono::minutes(5));
}

// Bytes that differ between two chunks of one size; the size's difference when they differ in size.
std::size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// A host thread saves and reads its bytes in two halves; between them another thread saves, and what it saves differs:
// the first thread's bytes are still those it was handed. The running instance's first save is made while its
// receive-all runs (held at its first bank), from the image as that began, and the other after the receive-all, from
// the image received; the refused instance gives back the host's restores, another one in between.
TEST(ProductThreadsSaving, ASavesBytesStayAsTheyWereWhileAnotherThreadSaves) {
  CVstTestHost running;
  std::string error;
  ASSERT_TRUE(running.Load(J7_EDITOR_SO, &error)) << error;
  CMessageHold hold(Sim(), IsBankRequest);
  ASSERT_NE(running.Open(), nullptr);
  ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
  SRefused refused;
  ASSERT_EQ(refused.host.SetChunk(Pattern(7000, 5), true), 1);
  const struct {
    const char* what;
    CVstTestHost& instance;
    std::function<bool()> between;
  } cases[] = {
      {"running, saved during the receive-all", running,
       [&] {
         hold.Release();
         return HoldsTheSynthesizersNames(running);
       }},
      {"refused", refused.host, [&] { return refused.host.SetChunk(Pattern(7000, 6), true) == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    void* data = nullptr;
    const intptr_t size = c.instance.Dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::size_t half = std::size_t(size) / 2;
    std::vector<uint8_t> read(bytes, bytes + half);
    const std::vector<uint8_t> handed(bytes, bytes + size);
    ASSERT_TRUE(c.between());
    std::vector<uint8_t> other;
    std::thread([&] { other = c.instance.GetChunk(true); }).join();
    ASSERT_FALSE(other.empty());
    ASSERT_NE(Differing(other, handed), 0u) << "the other thread's save handed out the same bytes";
    read.insert(read.end(), bytes + half, bytes + size);
    EXPECT_EQ(Differing(read, handed), 0u) << "bytes of " << size << " changed under the host";
  }
}

// Two host threads save (preset chunks) over and over from the instance's open on, while its connection's receive-all
// waits at its first bank: every save is answered with a chunk while it waits, from the image as the receive-all began,
// those both threads were waiting for as it began among them. A save left waiting for the receive-all would return only
// when the link's time-out ends it, after which the instance works offline. The bound only guards against a hang.
TEST(ProductThreadsSaving, SavesOnTwoThreadsFromTheOpenAreAnsweredWhileTheReceiveAllRuns) {
  CVstTestHost host;
  std::string error;
  ASSERT_TRUE(host.Load(J7_EDITOR_SO, &error)) << error;
  CMessageHold hold(Sim(), IsBankRequest);
  std::atomic<bool> opened{false}, saving{true};
  std::atomic<int> saves[2] = {0, 0};
  std::atomic<int> empty{0};  // saves answered with no chunk
  std::vector<std::thread> threads;
  // Started before the open, so that both save as soon as it returns, before the connection begins.
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      while (!opened) std::this_thread::yield();
      while (saving) {
        void* data = nullptr;
        if (host.Dispatch(effGetChunk, 1, 0, &data) <= 0 || data == nullptr) ++empty;
        ++saves[t];
      }
    });
  const bool open = host.Open() != nullptr;
  opened = true;
  const bool held = open && hold.WaitHeld();
  // Each thread's save under way as the receive-all waits has returned, and another after it.
  const int atHold[2] = {saves[0].load(), saves[1].load()};
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  bool answered = false;
  while (held && !(answered = saves[0] >= atHold[0] + 2 && saves[1] >= atHold[1] + 2) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  hold.Release();
  saving = false;
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(open);
  ASSERT_TRUE(held) << "no bank was asked for";
  EXPECT_TRUE(answered);
  EXPECT_EQ(empty.load(), 0) << "of " << saves[0] + saves[1] << " saves";
  // The receive-all was still waiting when they were answered: released, it went on to its end.
  EXPECT_TRUE(HoldsTheSynthesizersNames(host)) << host.Text(effGetProgramNameIndexed, 1);
}

// No display, the receive-all switch on: the host restores its project on a thread of its own, its send held by the
// synthesizer at the first program bank. The host's call returns while the send still waits, and the host saves
// meanwhile: each save is answered at once, the bank with the project itself, the preset with the project's current
// sound, in the project's sound mode, as the save after the restore holds it. A restore or a preset save that waited
// for the send would return only once the hold or the link gave up on the synthesizer. The send then runs to its end
// on the plug-in's thread, and the next save is the project.
TEST(ProductThreadsSaving, TheHostsRestoreReturnsWhileItsSendWaitsAndSavesMeanwhileAreTheRestoredState) {
  CVstTestHost host;
  std::string error;
  ASSERT_TRUE(host.Load(J7_EDITOR_SO, &error)) << error;
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(HoldsTheSynthesizersNames(host));
  const std::vector<uint8_t> presetBefore = host.GetChunk(true);
  // Every bank changed (a byte of each sound other than the first one's), so that the restore sends them, and the
  // other sound mode, its current sound as its bank holds it.
  uint8_t mark = 0;
  const std::vector<uint8_t> project = EditedChunk(host.GetChunk(false), [&mark](Z6200::CHUNK_REMOTESYNTH& image) {
    mark = uint8_t(image.programs[0][0].raw[100] + 1);
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = mark;
    for (auto& bank : image.combis)
      for (auto& combi : bank) combi[100] = mark;
    image.mode = Z6200::SavedModeOf(image.mode) == Z6200::eModeProgPlay ? Z6200::eModeCombiPlay : Z6200::eModeProgPlay;
    const Z6200::CURRENTSEL& program = image.progSelection;
    if (const int slot = Z6200::ImageSlotOfBank(program.bank); slot >= 0)
      image.currentProgram = image.programs[slot][program.number & 0x7F];
    const Z6200::CURRENTSEL& combi = image.combiSelection;
    if (combi.bank < Z6200::kCombiBankCount)
      std::memcpy(image.currentCombi, image.combis[combi.bank][combi.number & 0x7F], Z6200::kCombiSize);
  });
  ASSERT_FALSE(project.empty());
  std::future<intptr_t> restore;
  std::vector<uint8_t> bankDuring, presetDuring;
  bool returnedDuringSend = false;
  std::string saidAtReturn;
  CStdoutFollow said;
  {
    // Held for longer than the restore is waited for: a restore that waits for its send is still waiting then, or
    // returns only once the link has given up on the synthesizer and said so.
    CMessageHold hold(Sim(), IsProgramBankDump, std::chrono::minutes(6));
    restore = std::async(std::launch::async, [&] { return host.SetChunk(project, false); });
    ASSERT_TRUE(hold.WaitHeld()) << "the restore sent no program bank";
    returnedDuringSend = restore.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    saidAtReturn = said.Text();
    bankDuring = host.GetChunk(false);
    presetDuring = host.GetChunk(true);
  }
  EXPECT_EQ(restore.get(), 1);
  // The send goes on to its end on the plug-in's thread.
  AwaitPluginThread(host);
  const std::vector<uint8_t> bankAfter = host.GetChunk(false);
  const std::vector<uint8_t> presetAfter = host.GetChunk(true);
  host.Close();
  // The next instance finds the synthesizer in the mode the fixture's expects.
  Sim().ChangeMode(0);
  EXPECT_TRUE(returnedDuringSend) << "the host's restore waited for its send";
  EXPECT_EQ(saidAtReturn.find("could not be sent"), std::string::npos) << "the restore returned once its send failed";
  EXPECT_TRUE(bankDuring == project);
  EXPECT_TRUE(bankAfter == project) << "the save after the restore's send";
  EXPECT_EQ(Sim().Image().programs[1][5].raw[100], mark) << "the synthesizer lacks the project";
  ASSERT_FALSE(presetDuring.empty());
  EXPECT_TRUE(presetDuring == presetAfter) << "the preset saved during the send is not the restored sound";
  EXPECT_FALSE(presetDuring == presetBefore);
}

// The host closes the instance on its main thread while another of its threads restores a whole project, its send held
// by the synthesizer at the first program bank: the close ends the send, the restore returns, and the close returns
// once it has left. Under ThreadSanitizer nothing the restore reads is reset by the close unordered.
TEST(ProductThreadsClose, AnInstanceClosedDuringAWholeImageRestoreOnAnotherThreadGoesAfterIt) {
  CVstTestHost host;
  std::string error;
  ASSERT_TRUE(host.Load(J7_EDITOR_SO, &error)) << error;
  ASSERT_NE(host.Open(), nullptr);
  ASSERT_TRUE(HoldsTheSynthesizersNames(host));
  // Every program changed, so that the restore sends the banks.
  const std::vector<uint8_t> project = EditedChunk(host.GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
    const uint8_t mark = uint8_t(image.programs[0][0].raw[100] + 1);
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = mark;
  });
  ASSERT_FALSE(project.empty());
  CMessageHold hold(Sim(), IsProgramBankDump);
  std::future<intptr_t> restore = std::async(std::launch::async, [&] { return host.SetChunk(project, false); });
  ASSERT_TRUE(hold.WaitHeld()) << "the restore sent no program bank";
  host.Close();
  ASSERT_EQ(restore.wait_for(std::chrono::minutes(2)), std::future_status::ready);
  const intptr_t restored = restore.get();
  EXPECT_TRUE(restored == 0 || restored == 1) << restored;
}

}  // namespace

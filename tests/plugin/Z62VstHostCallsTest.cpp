// What a host asks of the plug-in besides MIDI: automation, programs, chunks (also through the
// test host, from one instance into a fresh one), the initial delay and the audio calls.

#include "AudioThreadAllocations.h"
#include "PluginFixture.h"

#include "tests/plugin/host/VstTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>

namespace {

class HostCalls : public OpenPluginObject {
protected:
  // What the host automated so far reaches the model now.
  void Flush() {
    object->RunOnMessageThread([&] { object->FlushAutomation(); });
  }
  void SetModelSound(SZ62VstSound sound) {
    std::lock_guard lock(model->mutex);
    model->curSound = sound;
  }
};

TEST_F(HostCalls, AutomationQuantisesAndWritesOnlyChangedValues) {
  struct Row {
    int index;
    float value;
    int written;  // -1: nothing written
  };
  for (const Row& row : {Row{0, 0.5f, 63}, Row{0, 0.499f, -1}, Row{1, 64.f / 127.f, 64}, Row{2, 1.f, 127},
                         Row{2, 0.f, 0}, Row{2, 0.001f, -1}, Row{16, 1.f, -1}, Row{-1, 1.f, -1}}) {
    Flush();
    model->paramPuts.Clear();
    e->setParameter(e, row.index, row.value);
    Flush();
    std::vector<std::pair<int, int>> puts = model->paramPuts.Get();
    if (row.written < 0) {
      EXPECT_TRUE(puts.empty()) << row.index << " " << row.value;
    } else {
      EXPECT_EQ(puts, (std::vector<std::pair<int, int>>{{int(0xA0000000u) + row.index, row.written}}))
          << row.index << " " << row.value;
    }
  }
  EXPECT_FLOAT_EQ(e->getParameter(e, 1), 64.f / 127.f);
  e->setParameter(e, 3, 1.f);
  EXPECT_FLOAT_EQ(e->getParameter(e, 3), 1.f) << "the host reads back what it set, before the model has it";
  object->RunOnMessageThread([&] {
    model->params[4].desc.minimum = 10;
    model->params[4].desc.maximum = 20;
    model->params[4].value = 5;
  });
  Flush();
  EXPECT_FLOAT_EQ(e->getParameter(e, 4), 0.f) << "below the minimum";
  EXPECT_FLOAT_EQ(e->getParameter(e, 16), 0.f);
  EXPECT_FLOAT_EQ(e->getParameter(e, -1), 0.f);
}

TEST_F(HostCalls, AutomationReachesTheModelOnItsOwnAndTheCacheFollowsTheModel) {
  // The message thread takes the host's value into the model without another call.
  e->setParameter(e, 5, 1.f);
  while (model->paramPuts.Get().empty()) Settle(e);
  EXPECT_EQ(model->paramPuts.Get(), (std::vector<std::pair<int, int>>{{int(0xA0000000u) + 5, 127}}));
  // A value the model got elsewhere (the editor, the synthesizer) reaches the host's reads.
  object->RunOnMessageThread([&] { model->ChangeElsewhere(6, 127); });
  while (e->getParameter(e, 6) != 1.f) Settle(e);
}

// Waits, without touching the message thread, until done() holds; false after a guard against hangs.
bool WaitWithoutWaking(const std::function<bool()>& done) {
  const auto guard = std::chrono::steady_clock::now() + kFakePartsPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST_F(HostCalls, AnIdleInstanceSleepsUntilAutomationOrAModelChangeWakesIt) {
  std::optional<IRunLoopClock::TimePoint> due;
  object->RunOnMessageThread([&] { due = RunLoop::Current()->NextTimerDue(); });
  EXPECT_FALSE(due) << "without an editor or a transfer nothing is due: the loop sleeps until woken";

  // Sets from another thread while the message thread is busy are taken together: the last value of
  // each parameter, in parameter order.
  std::promise<void> entered, release;
  std::thread busy([&] {
    object->RunOnMessageThread([&] {
      entered.set_value();
      release.get_future().wait();
    });
  });
  // A message thread that never takes the call fails here; the caller it leaves waiting is released
  // with false when the instance closes.
  if (entered.get_future().wait_for(kFakePartsPatience) != std::future_status::ready) {
    busy.detach();
    FAIL() << "the message thread never took the busy call";
  }
  const int allocationsBefore = AudioThreadAllocations();
  std::thread([&] {
    SetAudioThread(true);
    e->setParameter(e, 9, 0.2f);
    e->setParameter(e, 2, 1.f);
    e->setParameter(e, 9, 1.f);
    e->setParameter(e, 2, 0.f);
    e->setParameter(e, 0, 1.f);
    SetAudioThread(false);
  }).join();
  EXPECT_EQ(AudioThreadAllocations(), allocationsBefore) << "a set from the audio thread allocates nothing";
  release.set_value();
  busy.join();
  const int first = int(0xA0000000u);
  const std::vector<std::pair<int, int>> taken{{first + 0, 127}, {first + 9, 127}};
  EXPECT_TRUE(model->paramPuts.WaitFor(2));
  EXPECT_EQ(model->paramPuts.Get(), taken) << "parameter 2 ends where it was: nothing to write";

  // A later set wakes the sleeping loop on its own.
  std::thread([&] { e->setParameter(e, 15, 1.f); }).join();
  EXPECT_TRUE(model->paramPuts.WaitFor(3));
  EXPECT_EQ(model->paramPuts.Get().back(), std::make_pair(first + 15, 127));

  // A change the model reports reaches the host's reads with no call of the host.
  object->RunOnMessageThread([&] { model->ChangeElsewhere(6, 127); });
  EXPECT_TRUE(WaitWithoutWaking([&] { return e->getParameter(e, 6) == 1.f; }));
  object->RunOnMessageThread([&] { due = RunLoop::Current()->NextTimerDue(); });
  EXPECT_FALSE(due);
}

TEST_F(HostCalls, ParameterTextsAreCutAtSixteenCharacters) {
  e->setParameter(e, 0, 0.5f);
  EXPECT_EQ(Text(e, effGetParamName, 0), "Automation 01 Lo");
  EXPECT_EQ(Text(e, effGetParamLabel, 1), "dB");
  EXPECT_EQ(Text(e, effGetParamLabel, 0), "");
  EXPECT_EQ(Text(e, effGetParamDisplay, 0), "Value of 63 unit");
  for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
    char text[32] = "untouched";
    e->dispatcher(e, opcode, 16, 0, text, 0);
    EXPECT_STREQ(text, "untouched") << "no description, no text";
    e->dispatcher(e, opcode, 0, 0, nullptr, 0);  // a null text is not written
  }
}

TEST_F(HostCalls, ProgramsAreTheSoundsOfTheCurrentBank) {
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 3);
  e->dispatcher(e, effSetProgram, 0, 5, nullptr, 0);
  EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{-1, 17, 5}}));
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 5);

  // A chunk the synthesizer could not make completely is no chunk.
  synth->saveFails = true;
  for (int preset : {0, 1}) {
    void* data = &data;
    EXPECT_EQ(e->dispatcher(e, effGetChunk, preset, 0, &data, 0), 0);
    EXPECT_EQ(data, nullptr);
  }
  synth->saveFails = false;

  synth->mode = 4;
  synth->songRunning = true;
  e->dispatcher(e, effSetProgram, 0, 9, nullptr, 0);
  EXPECT_EQ(synth->soundPuts.Size(), 1u) << "no program change while a song runs";
  synth->songRunning = false;
  e->dispatcher(e, effSetProgram, 0, 9, nullptr, 0);
  EXPECT_EQ(synth->soundPuts.Size(), 2u);

  synth->soundMode = 2;
  SetModelSound({17, 5});
  model->soundNames[{2, 17, 5}] = "A Program Name Longer Than Twenty-Four";
  model->soundNames[{2, 17, 9}] = "Ninth";
  EXPECT_EQ(Text(e, effGetProgramName), "A Program Name Longer Th");
  char text[64];
  EXPECT_EQ(e->dispatcher(e, effGetProgramNameIndexed, 9, 0, text, 0), 1);
  EXPECT_STREQ(text, "Ninth");
  std::strcpy(text, "untouched");
  EXPECT_EQ(e->dispatcher(e, effGetProgramNameIndexed, 10, 0, text, 0), 0);
  EXPECT_STREQ(text, "untouched");
  SetModelSound({18, 0});
  e->dispatcher(e, effGetProgramName, 0, 0, text, 0);
  EXPECT_STREQ(text, "untouched") << "a missing sound leaves the name";
}

// A transfer that holds the message thread without a nested run (a write of the current sound waiting for the
// synthesizer's answer). The host's calls on another thread return while it stands: its reads with what the instance
// held as the transfer began, its restore and program change kept and run after it. Until a kept change has run the
// host reads the program it gave; after, the instance's own, also when the change was skipped (a song running). The
// host's next hold reads that, a question say, which tells of no transfer's begin.
TEST_F(HostCalls, CallsBesideATransferReturnAtOnceAndAKeptProgramChangeReadsAsTheInstanceHoldsIt) {
  SetModelSound({17, 3});
  model->soundNames[{2, 17, 5}] = "Fifth";
  std::vector<uint8_t> chunk(1 + synth->image.size(), 0);
  // The message thread held from the transfer's begin (told, or not) to the release.
  struct CTransfer {
    CTransfer(Z62Vst* object, FakeRemoteSynth* synth, bool told) : m_object(object) {
      auto begun = std::make_shared<std::promise<void>>();
      m_run = std::async(std::launch::async, [=, released = m_released.get_future().share()] {
        object->RunOnMessageThread([&] {
          synth->transferRuns = true;
          if (told) synth->TellTransferBegins();
          begun->set_value();
          released.wait();
          synth->transferRuns = false;
        });
      });
      begun->get_future().wait();
    }
    ~CTransfer() { Release(); }
    void Release() {
      if (m_done) return;
      m_done = true;
      m_released.set_value();
      m_run.wait();
      m_object->RunOnMessageThread([] {});
    }
    Z62Vst* m_object;
    std::promise<void> m_released;
    std::future<void> m_run;
    bool m_done = false;
  };
  // Runs the calls on another thread: true when they returned while the transfer stood (bounded: the release ends it).
  const auto whileHeld = [](CTransfer& transfer, const std::function<void()>& calls) {
    auto made = std::async(std::launch::async, calls);
    const bool returned = made.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    transfer.Release();
    made.wait();
    return returned;
  };
  {
    CTransfer transfer(object, synth, true);
    intptr_t program = -1, kept = -1, restored = -1;
    std::string name;
    ASSERT_TRUE(whileHeld(transfer, [&] {
      program = e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0);
      name = Text(e, effGetProgramNameIndexed, 5);
      restored = e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
      e->dispatcher(e, effSetProgram, 0, 5, nullptr, 0);
      kept = e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0);
    })) << "the host's calls waited for the transfer";
    EXPECT_EQ(program, 3);
    EXPECT_EQ(name, "Fifth");
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(kept, 5) << "the program change kept";
  }
  EXPECT_EQ(synth->loads.Get(), (std::vector<std::string>{"bank"})) << "the restore ran after";
  EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{-1, 17, 5}})) << "the change ran after";
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 5);

  // Kept, then skipped as it runs: a song runs in the sequencer.
  synth->soundPuts.Clear();
  synth->mode = 4;
  synth->songRunning = true;
  {
    CTransfer transfer(object, synth, true);
    intptr_t kept = -1;
    ASSERT_TRUE(whileHeld(transfer, [&] {
      e->dispatcher(e, effSetProgram, 0, 9, nullptr, 0);
      kept = e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0);
    }));
    EXPECT_EQ(kept, 9);
  }
  EXPECT_TRUE(synth->soundPuts.Get().empty());
  {
    CTransfer hold(object, synth, false);
    intptr_t program = -1;
    ASSERT_TRUE(whileHeld(hold, [&] { program = e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0); }));
    EXPECT_EQ(program, 5) << "the program change skipped still read";
  }
  synth->songRunning = false;

  // Under a question, whose reads run at once: the program change is kept as beside a transfer, and the host reads
  // the name of the program it gave with its number, then the same once the change has run.
  model->soundNames[{2, 17, 7}] = "Seventh";
  synth->soundPuts.Clear();
  std::optional<CMessageThread::CModalHold> question;  // message thread
  object->RunOnMessageThread([&] { question.emplace(); });
  e->dispatcher(e, effSetProgram, 0, 7, nullptr, 0);
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 7);
  EXPECT_EQ(Text(e, effGetProgramName), "Seventh") << "the name of another program than the one read";
  EXPECT_TRUE(synth->soundPuts.Get().empty()) << "the change ran under the question";
  // A read's turn: the host's writes wait for the question's end.
  object->RunOnMessageThread([&] { question.reset(); }, CMessageThread::EHostCall::kRead);
  const auto end = std::chrono::steady_clock::now() + kFakePartsPatience;
  while (synth->soundPuts.Get().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{-1, 17, 7}})) << "the change ran after";
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 7);
  EXPECT_EQ(Text(e, effGetProgramName), "Seventh");
}

// Opened once by one thread, waited for by another; open at the latest when it goes, so that nothing a test holds
// outlasts a failed expectation.
class CLatch {
public:
  ~CLatch() { Open(); }
  void Open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(m_mutex);
    return m_opened.wait_for(lock, kFakePartsPatience, [this] { return m_open; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_opened;
  bool m_open = false;
};

class HostRestores : public HostCalls {
protected:
  std::vector<uint8_t> Save() {
    void* data = nullptr;
    const intptr_t size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0);
    if (size <= 0 || data == nullptr) return {};
    return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  }
  intptr_t Restore(std::vector<uint8_t>& chunk) {
    return e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
  }
  // A project of the fake image: the stream type a save writes, then bytes of its own.
  std::vector<uint8_t> Project(uint8_t seed) {
    std::vector<uint8_t> chunk = Save();
    for (size_t i = 1; i < chunk.size(); ++i) chunk[i] = uint8_t(i * 13 + seed);
    return chunk;
  }
  // What the instance holds, as a save writes it.
  std::vector<uint8_t> Held() {
    std::vector<uint8_t> held;
    object->RunOnMessageThread([&] { held = synth->image; });
    held.insert(held.begin(), uint8_t(Z6200::kFTypeBankChunk));
    return held;
  }
};

// The host restores a project whose send holds the message thread (the synthesizer waiting at its first dump): the
// host's call returns once the send has begun, not at its end. Meanwhile a save gives back the restore, the program
// reads as the host gave it, and a program change is kept and runs after the restore. Once the send has ended the
// instance holds the restore and saves it.
TEST_F(HostRestores, ARestoreReturnsOnceItsSendBeginsAndRunsOnAfter) {
  std::vector<uint8_t> project = Project(1);
  CLatch sendEnds;
  synth->onLoad = [&] {
    synth->TellTransferBegins();
    sendEnds.Wait();
  };
  auto restore = std::async(std::launch::async, [&] { return Restore(project); });
  ASSERT_EQ(restore.wait_for(kFakePartsPatience), std::future_status::ready) << "the restore waited for its send";
  EXPECT_EQ(restore.get(), 1);
  EXPECT_TRUE(Save() == project) << "a save during the send";
  e->dispatcher(e, effSetProgram, 0, 9, nullptr, 0);
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 9);
  EXPECT_TRUE(synth->soundPuts.Get().empty()) << "the program change ran during the restore";
  sendEnds.Open();
  Settle(e);
  synth->onLoad = nullptr;
  EXPECT_EQ(synth->loads.Get(), std::vector<std::string>{"bank"});
  EXPECT_TRUE(Held() == project);
  EXPECT_TRUE(Save() == project);
  EXPECT_EQ(synth->soundPuts.Get(), (std::vector<SoundPut>{{-1, 17, 9}})) << "the program change ran after";
  EXPECT_EQ(e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0), 9);
}

// Two host threads restore projects while a question holds the host's writes; each restore is kept, and one thread
// is held where its restore replaces the one kept before (as a thread the scheduler leaves there). Whichever it is,
// the later restore is what runs: the instance holds it, every save gives it back, and an edit after it shows in the
// next save.
TEST_F(HostRestores, OfTwoThreadsKeptRestoresTheLaterOneIsHeldAndSaved) {
  for (const bool holdFirst : {true, false}) {
    SCOPED_TRACE(holdFirst ? "the first thread held" : "the second thread held");
    std::vector<uint8_t> first = Project(holdFirst ? 2 : 4), second = Project(holdFirst ? 3 : 5);
    std::optional<CMessageThread::CModalHold> question;  // message thread
    object->RunOnMessageThread([&] { question.emplace(); });
    CLatch held, goOn;
    std::atomic<int> probes{0};
    object->SetKeptRestoreProbe([&, heldProbe = holdFirst ? 0 : 1] {
      if (probes++ != heldProbe) return;
      held.Open();
      goOn.Wait();
    });
    auto firstRestore = std::async(std::launch::async, [&] { return Restore(first); });
    ASSERT_TRUE(holdFirst ? held.Wait() : firstRestore.wait_for(kFakePartsPatience) == std::future_status::ready);
    auto secondRestore = std::async(std::launch::async, [&] { return Restore(second); });
    ASSERT_TRUE(holdFirst ? secondRestore.wait_for(kFakePartsPatience) == std::future_status::ready : held.Wait());
    goOn.Open();
    ASSERT_EQ(firstRestore.wait_for(kFakePartsPatience), std::future_status::ready);
    ASSERT_EQ(secondRestore.wait_for(kFakePartsPatience), std::future_status::ready);
    EXPECT_EQ(firstRestore.get(), 1);
    EXPECT_EQ(secondRestore.get(), 1);
    EXPECT_TRUE(Save() == second) << "a save while both are kept";
    object->RunOnMessageThread([&] { question.reset(); }, CMessageThread::EHostCall::kRead);
    Settle(e);
    object->SetKeptRestoreProbe(nullptr);
    EXPECT_TRUE(Held() == second) << "the instance holds the earlier restore";
    EXPECT_TRUE(Save() == Held());
    object->RunOnMessageThread([&] { ++synth->image[7]; });
    EXPECT_TRUE(Save() == Held()) << "an edit after the restores does not show";
  }
}

TEST_F(HostCalls, ProgramChangesAfterAChunkTransferAreSkippedPerHost) {
  struct Row {
    const char* product;
    int32_t version;
    int skipped;
  };
  for (const Row& row : {Row{"Cubase VST 5", 8200, 2}, Row{"Cubase VST 5", 8199, 1}, Row{"Ableton Live 8", 1, 2},
                         Row{"Some Host", 9999, 0}}) {
    host.product = row.product;
    host.vendorVersion = row.version;
    Reopen(kJ7EditorIdentity);
    std::vector<uint8_t> chunk(1 + synth->image.size(), 0);
    EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0), 1);
    for (int call = 0; call < 4; ++call) e->dispatcher(e, effSetProgram, 0, 10 + call, nullptr, 0);
    std::vector<SoundPut> expected;
    for (int call = row.skipped; call < 4; ++call) expected.push_back({-1, 17, 10 + call});
    EXPECT_EQ(synth->soundPuts.Get(), expected) << row.product << " " << row.version;

    // These hosts' program changes after a save are not skipped.
    synth->soundPuts.Clear();
    void* data = nullptr;
    e->dispatcher(e, effGetChunk, 0, 0, &data, 0);
    e->dispatcher(e, effSetProgram, 0, 1, nullptr, 0);
    EXPECT_EQ(synth->soundPuts.Size(), 1u) << row.product;
  }
}

TEST_F(HostCalls, ChunkTypesAndLoads) {
  struct Row {
    int soundMode;
    bool preset;
    int type;
  };
  for (const Row& row : {Row{2, true, 8}, Row{0, true, 9}, Row{4, true, 10}, Row{6, true, 0}, Row{4, false, 2}}) {
    synth->soundMode = row.soundMode;
    synth->savedTypes.Clear();
    void* data = nullptr;
    intptr_t size = e->dispatcher(e, effGetChunk, row.preset ? 1 : 0, 0, &data, 0);
    EXPECT_EQ(synth->savedTypes.Get(), std::vector<int>{row.type});
    ASSERT_EQ(size, intptr_t(1 + synth->image.size()));
    EXPECT_EQ(static_cast<uint8_t*>(data)[0], row.type);
  }

  // A chunk the synthesizer could not make completely is no chunk.
  synth->saveFails = true;
  for (int preset : {0, 1}) {
    void* data = &data;
    EXPECT_EQ(e->dispatcher(e, effGetChunk, preset, 0, &data, 0), 0);
    EXPECT_EQ(data, nullptr);
  }
  synth->saveFails = false;

  synth->mode = 4;
  synth->songRunning = true;
  std::vector<uint8_t> chunk(1 + synth->image.size(), 7);
  EXPECT_EQ(e->dispatcher(e, effSetChunk, 1, intptr_t(chunk.size()), chunk.data(), 0), 0);
  EXPECT_EQ(synth->loads.Size(), 0u) << "nothing is loaded while a song runs";
  synth->songRunning = false;

  testing::internal::CaptureStdout();
  std::vector<uint8_t> garbage{1, 2, 3};
  EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, intptr_t(garbage.size()), garbage.data(), 0), 0)
      << "a chunk that did not load is not reported as loaded";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception at RemoteSynth::LoadStreamFromHost()\n");
  EXPECT_EQ(e->dispatcher(e, effSetChunk, 1, intptr_t(chunk.size()), chunk.data(), 0), 1);
  EXPECT_EQ(synth->loads.Get(), (std::vector<std::string>{"bank", "preset"}));
  EXPECT_EQ(synth->image, std::vector<uint8_t>(synth->image.size(), 7));

  host.product = "J7EditorRTAS";
  Reopen(kJ7EditorIdentity);
  e->dispatcher(e, effSetChunk, 0, intptr_t(chunk.size()), chunk.data(), 0);
  EXPECT_EQ(synth->loads.Get(), std::vector<std::string>{"bank wrapper"});
}

// Parts for the plug-in that the test host loads through an entry of this program.
FakeParts* gHostParts = nullptr;
AEffect* FakePartsEntry(audioMasterCallback callback) {
  return Z62VstPluginMain(callback, kJ7EditorIdentity, *gHostParts);
}

TEST(ChunksThroughTheTestHost, AChunkRestoresTheSameImageInAFreshInstance) {
  struct Row {
    bool preset;
    int soundMode;
    int type;
  };
  for (const Row& row : {Row{false, 2, 2}, Row{true, 2, 8}, Row{true, 0, 9}, Row{true, 4, 10}}) {
    std::vector<uint8_t> chunk;
    std::vector<uint8_t> saved;
    {
      FakeParts parts;
      gHostParts = &parts;
      CVstTestHost host;
      host.Use(&FakePartsEntry, "FakePartsEntry");
      ASSERT_NE(host.Open(), nullptr);
      parts.synth->soundMode = row.soundMode;
      for (size_t i = 0; i < parts.synth->image.size(); ++i) parts.synth->image[i] = uint8_t(i * 7 + row.type);
      saved = parts.synth->image;
      chunk = host.GetChunk(row.preset);
    }
    FakeParts fresh;
    gHostParts = &fresh;
    CVstTestHost host;
    host.Use(&FakePartsEntry, "FakePartsEntry");
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_NE(fresh.synth->image, saved);
    EXPECT_EQ(host.SetChunk(chunk, row.preset), 1);
    EXPECT_EQ(fresh.synth->image, saved) << row.type;
    EXPECT_EQ(fresh.synth->loadedType, row.type);
    EXPECT_EQ(fresh.synth->loads.Get(), std::vector<std::string>{row.preset ? "preset" : "bank"});
    host.Close();
    gHostParts = nullptr;
  }
}

TEST_F(HostCalls, InitialDelayWithoutAStream) {
  struct Row {
    long deviceLatency;
    const char* text;
    int32_t delay;
  };
  for (const Row& row : {Row{0, "23 ms  (1024 samples)", 0}, Row{512, "23 ms  (1024 samples)", 1024},
                         Row{512, "-- ms", 1800}, Row{512, "", 1800}}) {
    Reopen(kJ7EditorIdentity);
    parts.deviceInputLatency = row.deviceLatency;
    synth->latencyText = row.text;
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 48000.f);
    EXPECT_EQ(e->initialDelay, row.delay) << row.text;
    EXPECT_EQ(synth->latencyText, "   ");
    EXPECT_EQ(synth->latencySaved.Get(), std::vector<std::string>{"   "});
  }
  // A delay once reported is kept while there is no stream.
  synth->latencyText = "10 ms  (480 samples)";
  e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.f);
  EXPECT_EQ(e->initialDelay, 1800);
}

TEST_F(HostCalls, SilenceWithoutAStreamForEveryBlockSizeWithoutAllocating) {
  for (const SZ62VstIdentity* identity : {&kJ7EditorIdentity, &kJ7FxIdentity}) {
    Reopen(*identity);
    std::vector<std::vector<float>> buffers(size_t(e->numOutputs), std::vector<float>(8192));
    std::vector<float*> outputs;
    for (auto& buffer : buffers) outputs.push_back(buffer.data());
    float input[8192] = {};
    float* inputs[2] = {input, input};
    VstMidiEvent note{kVstMidiType, 32, 0, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};
    for (int32_t frames = 1; frames <= 8192; ++frames) {
      for (auto& buffer : buffers) std::fill(buffer.begin(), buffer.end(), 1.f);
      SetAudioThread(true);
      e->dispatcher(e, effProcessEvents, 0, 0, &events, 0);
      e->processReplacing(e, inputs, outputs.data(), frames);
      SetAudioThread(false);
      for (const auto& buffer : buffers) {
        ASSERT_EQ(buffer[size_t(frames - 1)], 0.f) << frames;
        ASSERT_EQ(buffer[size_t(frames) % 8192], frames == 8192 ? 0.f : 1.f) << "only the block is written";
      }
    }
    EXPECT_EQ(AudioThreadAllocations(), 0) << identity->effectName;
    e->processReplacing(e, inputs, nullptr, 64);  // a host without outputs
  }
}

TEST_F(HostCalls, WithAStreamTheAudioCallsGoToIt) {
  AudioConnects();
  ASSERT_NE(parts.stream, nullptr);
  parts.log.Clear();
  float out[6][16];
  float* outputs[6] = {out[0], out[1], out[2], out[3], out[4], out[5]};
  e->processReplacing(e, nullptr, outputs, 16);
  EXPECT_EQ(parts.stream->blocks, std::vector<int>{16});

  int wants = host.Count(audioMasterWantMidi);
  e->dispatcher(e, effSetBlockSize, 0, 256, nullptr, 0);
  e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
  e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0);
  e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 96000.f);
  object->setCpuLoad(1);
  EXPECT_EQ(parts.log.Names(),
            (std::vector<std::string>{"prepareToPlay 44100 256", "UpdateLatency 777", "releaseResources",
                                      "UpdateLatency 777", "prepareToPlay 96000 256", "setCpuLoad 1"}));
  EXPECT_EQ(host.Count(audioMasterWantMidi), wants + 2) << "the base's request and one more";
}

TEST_F(HostCalls, ARateSetBeforeTheStreamPreparesIt) {
  int wants = host.Count(audioMasterWantMidi);
  e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
  EXPECT_EQ(host.Count(audioMasterWantMidi), wants + 2) << "resume asks for MIDI without a stream too";
  e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 88200.f);
  parts.log.Clear();
  AudioConnects();
  std::vector<std::string> names = parts.log.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "prepareToPlay 88200 1024"), names.end());
}

}  // namespace

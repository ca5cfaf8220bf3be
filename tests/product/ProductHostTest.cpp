// The shipped plug-in end to end: J7Editor.so loaded by the in-tree host finds the simulated
// synthesizer over the development MIDI backend, receives its data, and hands the host chunks,
// program names and automation through the real remote synthesizer and its model.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/ProductSimEnvironment.h"
#include "tests/files/ChunkTrailer.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/MessageHold.h"
#include "tests/product/SameSounds.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/WholeImageChunk.h"

#include "files/NativeStreamReader.h"
#include "files/PersistParams.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Z6200::sim::Bytes;
constexpr std::size_t kNameBytes = 24;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-product"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// The dumps the synthesizer received from the computer so far.
std::size_t DumpsReceived() {
  std::size_t count = 0;
  for (const Bytes& m : Sim().Requests())
    if (m.size() > 5 && (m[4] == Z6200::kFnDump || m[4] == Z6200::kFnCurDump)) ++count;
  return count;
}

// The dumps (function, type and bank byte) the synthesizer received from request number from on.
std::vector<std::string> DumpsSince(std::size_t from) {
  std::vector<std::string> dumps;
  const std::vector<Bytes> all = Sim().Requests();
  for (std::size_t i = from; i < all.size(); ++i) {
    const Bytes& m = all[i];
    if (m.size() > 6 && (m[4] == Z6200::kFnDump || m[4] == Z6200::kFnCurDump)) {
      char text[32];
      std::snprintf(text, sizeof text, "%s %02X %02X", m[4] == Z6200::kFnDump ? "dump" : "current", m[5],
                    m[4] == Z6200::kFnDump ? m[6] : 0);
      dumps.push_back(text);
    }
  }
  return dumps;
}

class Product : public ::testing::Test {
protected:
  void Open() {
    host = std::make_unique<CVstTestHost>();
    std::string error;
    ASSERT_TRUE(host->Load(J7_EDITOR_SO, &error)) << error;
    ASSERT_NE(host->Open(), nullptr);
  }
  // The names are the synthesizer's once the connection has ended; the host's calls meanwhile are answered from the
  // image as it began.
  void ExpectConnected() {
    ASSERT_TRUE(AwaitSynthesizersNames(*host)) << "the connection never ended";
    EXPECT_EQ(host->Text(effGetProgramName).rfind("Combination ", 0), 0u) << host->Text(effGetProgramName);
  }

  std::unique_ptr<CVstTestHost> host;
};

TEST_F(Product, ConnectsReceivesAllServesChunksNamesAndAutomationAndRestoresIntoTheNextInstance) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> chunk = host->GetChunk(false);
  ASSERT_FALSE(chunk.empty());
  // The bank chunk with every bank selected is the whole image the synthesizer sent.
  {
    auto image = ImageOfChunk(chunk);
    ASSERT_NE(image, nullptr);
    ExpectSameSounds(*image, Sim().Image());
  }

  char name[64] = {};
  EXPECT_EQ(host->Dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
  EXPECT_STREQ(name, "Combination 0-005");

  // Chunks that cannot load change nothing, neither here nor in the synthesizer.
  const std::size_t dumps = DumpsReceived();
  const std::vector<uint8_t> garbage(4096, 0x5A);
  const std::vector<uint8_t> truncated(chunk.begin(), chunk.begin() + std::ptrdiff_t(chunk.size() / 2));
  const std::vector<uint8_t> header(chunk.begin(), chunk.begin() + 32);
  for (const std::vector<uint8_t>* bad : {&garbage, &truncated, &header}) {
    EXPECT_EQ(host->SetChunk(*bad, false), 0);
    EXPECT_EQ(host->SetChunk(*bad, true), 0);
  }
  EXPECT_EQ(host->Dispatch(effSetChunk, 0, 0, nullptr), 0) << "an empty chunk";
  EXPECT_EQ(host->Dispatch(effSetChunk, 1, 0, nullptr), 0) << "an empty preset chunk";
  EXPECT_EQ(host->GetChunk(false), chunk);
  EXPECT_EQ(DumpsReceived(), dumps) << "the synthesizer received no dump";

  // Automation: the 16 parameters are the automation section's (knobs 0-7, effect switches
  // 8-15). A value the host sets reads back at once from the cache, reaches the model through
  // the plug-in's main thread before the next host call, and a switch goes to the synthesizer.
  AEffect* e = host->Effect();
  for (int index = 0; index < 16; ++index) EXPECT_FALSE(host->Text(effGetParamName, index).empty()) << index;
  for (int index : {0, 8}) {
    const std::size_t changes = Sim().ParamChanges().size();
    const float value = e->getParameter(e, index) < 0.5f ? 1.0f : 0.0f;
    e->setParameter(e, index, value);
    EXPECT_EQ(e->getParameter(e, index), value) << index;
    EXPECT_FALSE(host->Text(effGetParamDisplay, index).empty()) << index;
    EXPECT_EQ(e->getParameter(e, index), value) << index << ": the model holds it";
    if (index == 8) {
      EXPECT_TRUE(Sim().WaitParamChanges(changes + 1, std::chrono::seconds(30)))
          << "the synthesizer received the switch";
    }
  }

  // The synthesizer changes while no plug-in runs; the next instance restores the host's chunk
  // over it, as a host reopening its project does.
  host.reset();
  std::memcpy(Sim().Image().combis[0][5], "Edited elsewhere", 16);
  Open();
  ExpectConnected();
  ASSERT_EQ(RestoreToItsEnd(*host, chunk), 1);
  EXPECT_GT(DumpsReceived(), dumps) << "the restored image went to the synthesizer";
  EXPECT_EQ(host->GetChunk(false), chunk) << "the restored image is byte-identical";
  EXPECT_EQ(host->Dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
  EXPECT_STREQ(name, "Combination 0-005");
  host.reset();
  auto restored = ImageOfChunk(chunk);
  ASSERT_NE(restored, nullptr);
  ExpectSameSounds(Sim().Image(), *restored);
}

// A project saved by an instance that never reached the synthesizer holds the initial image; reopened with the
// synthesizer on, it loads, and the synthesizer's sounds stay as they are, here and there.
TEST_F(Product, AProjectOfAnInstanceThatNeverReachedTheSynthesizerLeavesItsSoundsAlone) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> before = host->GetChunk(false);
  ASSERT_FALSE(before.empty());
  const std::vector<uint8_t> initial = WholeImageChunk(0);  // as such an instance saved it
  ASSERT_FALSE(initial.empty());
  const std::size_t dumps = DumpsReceived();
  EXPECT_EQ(RestoreToItsEnd(*host, initial), 1) << "the project loads";
  EXPECT_EQ(DumpsReceived(), dumps) << "nothing went to the synthesizer";
  EXPECT_EQ(host->GetChunk(false), before) << "the image is still the synthesizer's";
  char name[64] = {};
  EXPECT_EQ(host->Dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
  EXPECT_STREQ(name, "Combination 0-005");
}

// A receive-all that ended part-way (a dump of another bank answered the first combination bank's request: offline)
// leaves an image whose other banks are initial data. The host saves it; reopened with the synthesizer on, the
// project restores the banks that came from the synthesizer and never sends the initial ones over its sounds.
TEST_F(Product, AProjectSavedAfterAReceiveAllEndedPartWayNeverSendsItsInitialBanks) {
  Sim().SetMisnamedBank(Z6200::kTypeCombiBank, 0x00, 0x01);
  Open();
  ASSERT_TRUE(AwaitConnectionEnded(*host)) << "the connection never ended";  // offline, part-way
  const std::vector<uint8_t> project = host->GetChunk(false);
  Sim().SetMisnamedBank(0, 0, 0);
  host.reset();
  ASSERT_FALSE(project.empty()) << "the programs came from the synthesizer: there is a state to save";

  // The same project as a version that kept no set of banks with data wrote it: a trailer of zeros, no origins.
  std::vector<uint8_t> unrecorded = Z6200::test::WithoutOrigins(project);
  std::fill(unrecorded.end() - 4, unrecorded.end(), 0);
  const struct {
    const char* what;
    const std::vector<uint8_t>& chunk;
  } chunks[] = {{"recorded", project}, {"written before the set was kept", unrecorded}};
  for (const auto& c : chunks) {
    SCOPED_TRACE(c.what);
    // The synthesizer's programs changed meanwhile, so that the project's differ from what it holds.
    char kept[16];
    std::memcpy(kept, Sim().Image().programs[2][7].raw, sizeof kept);
    std::memcpy(Sim().Image().programs[2][7].raw, "Edited elsewhere", sizeof kept);
    Open();
    ExpectConnected();
    const std::size_t before = Sim().Requests().size();
    ASSERT_EQ(RestoreToItsEnd(*host, c.chunk), 1);
    const std::vector<std::string> dumps = DumpsSince(before);
    host.reset();
    // The program that differs goes alone, record by record.
    EXPECT_NE(std::find(dumps.begin(), dumps.end(), "dump 00 02"), dumps.end()) << "the project's program went";
    EXPECT_EQ(
        std::count_if(dumps.begin(), dumps.end(),
                      [](const std::string& d) { return d.rfind("dump 11", 0) == 0 || d.rfind("dump 01", 0) == 0; }),
        0)
        << "no initial combination went to the synthesizer";
    EXPECT_EQ(std::memcmp(Sim().Image().programs[2][7].raw, kept, sizeof kept), 0);
    char name[kNameBytes + 1] = {};
    std::memcpy(name, Sim().Image().combis[4][9], kNameBytes);
    EXPECT_EQ(std::string(name).rfind("Combination 4-009", 0), 0u) << name;
  }
}

// A project reopened against the synthesizer right after the connection's complete receive-all sends nothing the
// synthesizer holds already: an identical one nothing at all, and with one record changed on the synthesizer
// meanwhile that record alone.
TEST_F(Product, ARestoreSendsOnlyWhatTheSynthesizerDoesNotHoldAlready) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> project = host->GetChunk(false);
  host.reset();
  ASSERT_FALSE(project.empty());
  char kept[16];
  std::memcpy(kept, Sim().Image().combis[3][5], sizeof kept);
  struct Case {
    const char* what;
    bool change;
    std::vector<std::string> dumps;
  } const cases[] = {
      {"identical", false, {}},
      {"a combination of bank 3 changed", true, {"dump 01 03"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.change) std::memcpy(Sim().Image().combis[3][5], "Edited elsewhere", sizeof kept);
    Open();
    ExpectConnected();
    const std::size_t before = Sim().Requests().size();
    EXPECT_EQ(RestoreToItsEnd(*host, project), 1);
    EXPECT_EQ(DumpsSince(before), c.dumps);
    EXPECT_EQ(host->GetChunk(false), project);
    host.reset();
    EXPECT_EQ(std::memcmp(Sim().Image().combis[3][5], kept, sizeof kept), 0);
  }
}

// The host restores its project while the connection's receive-all runs (held here at its first bank): the restore
// returns with the host's bytes taken, reads and saves answer at once, a save with that restore's chunk, the state
// the host gave; the restore is done after the receive-all, and the host's next save is its project byte for byte.
TEST_F(Product, ARestoreDuringTheReceiveAllReturnsAtOnceIsSavedBackAndDoneAfter) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> project = host->GetChunk(false);
  host.reset();
  ASSERT_FALSE(project.empty());
  std::mutex lock;
  std::condition_variable changed;
  bool asked = false;
  bool released = false;
  std::atomic<bool> armed{true};
  Sim().OnRequest([&](const Bytes& m) {
    if (!IsBankRequest(m) || !armed.exchange(false)) return;
    std::unique_lock held(lock);
    asked = true;
    changed.notify_all();
    // Bounded only as a guard against a hang.
    changed.wait_for(held, std::chrono::minutes(5), [&] { return released; });
  });
  const auto release = [&] {
    {
      std::lock_guard held(lock);
      released = true;
    }
    changed.notify_all();
  };
  CStdoutFollow out;
  Open();
  {
    std::unique_lock held(lock);
    ASSERT_TRUE(changed.wait_for(held, std::chrono::minutes(5), [&] { return asked; })) << "no bank was asked for";
  }
  SHeldHostCalls calls;
  const bool returned = CallWhileHeld(
      *host, project, calls,
      [](const std::function<bool()>& done) {
        // Bounded only as a guard against a hang: the calls return while the receive-all is held, or never.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done() && std::chrono::steady_clock::now() < guard)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
      },
      release);
  bool stillHeld = false;
  {
    std::lock_guard held(lock);
    stillHeld = !released;
  }
  release();
  Sim().OnRequest(nullptr);
  EXPECT_TRUE(returned) << "the host's calls waited for the receive-all";
  EXPECT_TRUE(stillHeld);
  EXPECT_EQ(calls.restored, 1);
  EXPECT_TRUE(calls.savedAfterRestore == project) << "the save while the restore waited holds that restore";
  EXPECT_NE(calls.reads.programName.rfind("Combination ", 0), 0u) << "read from the image as the receive-all began";
  ExpectConnected();
  // Calls that waited for the receive-all would have returned only once the held request had timed out, which ends
  // it offline with nobody to ask.
  EXPECT_EQ(out.Text(), "") << "the receive-all failed";
  EXPECT_TRUE(host->GetChunk(false) == project) << "the restore done after the receive-all saves back as given";
  host.reset();
}

// A receive-all whose step fails, with nobody to ask (no display): the plug-in goes offline at the first
// failure, says so, and the host's first call returns. Retrying on the alert's default answer instead would
// repeat the request for as long as the synthesizer stays as it is, the host blocked all the while.
TEST_F(Product, AReceiveAllThatFailsWithNobodyToAskEndsOfflineAtTheFirstFailure) {
  struct Fault {
    const char* name;
    std::function<void(bool)> apply;
  } faults[] = {
      {"stops answering", [](bool on) { Sim().SetSilent(on); }},
      {"cuts every reply", [](bool on) { Sim().SetCutReplies(on ? 64 : 0); }},
      {"answers on another channel", [](bool on) { Sim().SetReplyChannel(on ? 5 : -1); }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    // The connection itself goes well; the fault starts at the receive-all's first bank request.
    std::atomic<bool> armed{true};
    Bytes bankRequest;
    Sim().OnRequest([&](const Bytes& m) {
      if (IsBankRequest(m) && armed.exchange(false)) {
        bankRequest = m;
        fault.apply(true);
      }
    });
    const std::size_t before = Sim().Requests().size();
    // Dump requests from the faulted one on: a second one is a retry.
    auto dumpRequests = [&] {
      const std::vector<Bytes> all = Sim().Requests();
      auto from = std::find(all.begin() + std::ptrdiff_t(before), all.end(), bankRequest);
      return armed ? 0 : std::count_if(from, all.end(), [](const Bytes& m) {
        return m.size() > 4 && m[4] == Z6200::kFnDumpReq;
      });
    };
    std::string status;
    std::string name;
    bool retried = false;
    bool returned = false;
    {
      CStdoutFollow out;
      Open();
      // The host's call made during the receive-all.
      auto call = std::async(std::launch::async, [&] { return host->Text(effGetProgramName); });
      // Bounded only so that a plug-in that neither retries nor goes offline fails instead of hanging.
      const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(3);
      while (out.Text().find("working offline") == std::string::npos && std::chrono::steady_clock::now() < guard) {
        if (!retried && dumpRequests() >= 2) {
          // The request went again: the fault ends so that the retry succeeds.
          retried = true;
          fault.apply(false);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // It returns once the plug-in is offline at the latest. The bound only guards against a hang.
      returned = call.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
      fault.apply(false);
      call.get();
      // Offline now: the plug-in's thread is free, and this call runs there.
      name = host->Text(effGetProgramName);
      status = out.Text();
    }
    fault.apply(false);
    Sim().OnRequest(nullptr);
    EXPECT_TRUE(returned) << "the host call did not return while the fault lasted";
    EXPECT_FALSE(retried) << "nobody answered, yet the request was repeated";
    EXPECT_EQ(dumpRequests(), 1);
    EXPECT_NE(status.find("working offline"), std::string::npos) << status;
    EXPECT_NE(name.rfind("Combination ", 0), 0u) << "offline: " << name;
    host.reset();
  }
}

// The host asks for its chunk while the connection's receive-all waits for a reply, which the synthesizer holds
// until the host has its answer: the chunk comes at once, from the image as it was before the transfer, and the
// transfer goes on to its end. A request that waited for the transfer would see it fail for want of the reply.
TEST_F(Product, AChunkRequestDuringAReceiveAllDoesNotWaitForIt) {
  std::mutex lock;
  std::condition_variable changed;
  bool asked = false;
  bool answered = false;
  std::atomic<bool> armed{true};
  Sim().OnRequest([&](const Bytes& m) {
    if (!IsBankRequest(m) || !armed.exchange(false)) return;
    std::unique_lock held(lock);
    asked = true;
    changed.notify_all();
    // Bounded only as a guard against a hang.
    changed.wait_for(held, std::chrono::minutes(5), [&] { return answered; });
  });
  Open();
  {
    std::unique_lock held(lock);
    ASSERT_TRUE(changed.wait_for(held, std::chrono::minutes(5), [&] { return asked; })) << "no bank was asked for";
  }
  const std::vector<uint8_t> chunk = host->GetChunk(false);
  {
    std::lock_guard held(lock);
    answered = true;
  }
  changed.notify_all();
  Sim().OnRequest(nullptr);
  ExpectConnected();
  // Not a half-received image: none of the synthesizer's programs had arrived before the transfer began.
  if (!chunk.empty()) {
    auto image = ImageOfChunk(chunk);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(std::memcmp(image->programs, Sim().Image().programs, sizeof image->programs), 0);
  }
  host.reset();
}

// The host restores its project while the synthesizer has stopped answering: the send fails, and the project is
// kept (to go to the synthesizer at the next connection), said so, and is what the host saves next.
TEST_F(Product, AProjectRestoredDuringALinkOutageIsKeptAndReported) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> project = host->GetChunk(false);
  ASSERT_FALSE(project.empty());
  host.reset();
  char kept[16];
  std::memcpy(kept, Sim().Image().combis[0][5], sizeof kept);
  std::memcpy(Sim().Image().combis[0][5], "Edited elsewhere", sizeof kept);
  Open();
  ExpectConnected();
  Sim().SetSilent(true);
  testing::internal::CaptureStdout();
  const intptr_t loaded = RestoreToItsEnd(*host, project);
  const std::string status = testing::internal::GetCapturedStdout();
  Sim().SetSilent(false);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(status.find("could not be sent"), std::string::npos) << status;
  auto saved = ImageOfChunk(host->GetChunk(false));
  auto want = ImageOfChunk(project);
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(want, nullptr);
  ExpectSameSounds(*saved, *want);
  host.reset();
  std::memcpy(Sim().Image().combis[0][5], kept, sizeof kept);
}

// No display: nobody watches the host's restore, which the host runs from a thread of its own and the synthesizer
// holds at its first bank until the host has closed the editor it never opened. The host's call returns once the send
// has begun, and the close answers while the send still waits; one that waited for the send would wait for the link to
// give up on the synthesizer. The send then ends as it would have, and the instance closes.
TEST_F(Product, ClosingANeverOpenedEditorDuringAnUnattendedRestoreAnswersWhileItRuns) {
  Open();
  ExpectConnected();
  const std::vector<uint8_t> chunk = EveryBankChanged(host->GetChunk(false), 0x63);
  ASSERT_FALSE(chunk.empty());
  std::future<intptr_t> restore;
  bool closedEditor = false;
  testing::internal::CaptureStdout();
  {
    CMessageHold hold(Sim(), IsProgramBankDump);
    restore = std::async(std::launch::async, [&] { return host->SetChunk(chunk, false); });
    ASSERT_TRUE(hold.WaitHeld()) << "the restore sent no bank";
    auto editorClose = std::async(std::launch::async, [&] { return host->Dispatch(effEditClose); });
    // The guard only ends a hang: the synthesizer answers once the close has returned.
    closedEditor = editorClose.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
  }
  EXPECT_TRUE(closedEditor) << "the editor's close did not return";
  EXPECT_EQ(restore.get(), 1);
  AwaitRestoreEnd(*host);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(said.find("could not be sent"), std::string::npos) << "the link gave up on the synthesizer: " << said;
  ExpectConnected();
  EXPECT_EQ(Sim().Image().programs[0][0].raw[100], 0x63);
  EXPECT_EQ(Sim().Image().combis[0][0][100], 0x63);
  host.reset();
}

// A change the synthesizer sends (a value changed on its panel) is in the next save: the host hears that the
// plug-in's state changed, which is what makes Ardour mark its session modified (ArdourSessionTest runs that where
// Ardour is installed).
TEST_F(Product, AChangeFromTheSynthesizerTellsTheHostTheStateChanged) {
  Open();
  ExpectConnected();
  // What the connection queued on the plug-in's message thread has run, and what that queued in turn.
  host->Text(effGetProgramName);
  host->Text(effGetProgramName);
  const int before = host->CountCalls(audioMasterUpdateDisplay);
  Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
  // The change crosses the link and the message thread; the bound only guards against a plug-in that never tells.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (host->CountCalls(audioMasterUpdateDisplay) == before && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(host->CountCalls(audioMasterUpdateDisplay), before);
}

}  // namespace

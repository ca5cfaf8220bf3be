// The shipped parts linked into the test program and loaded by the test host in process, against
// the simulated synthesizer on the development MIDI backend: an instance receives all data, and
// its bank chunk and each mode's preset chunk load into the next instance, also while that
// instance's editor is open on the headless window system, and save again byte for byte. The
// option-board stream starts with the board's device and the outputs stay silent without it.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/ProductSimEnvironment.h"

#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "gui/controls/CHfcCtrlWheel.h"
#include "gui/window/HfcOwnWindowSystem.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/audio/SimulatedAudioSystem.h"
#include "platform/MessageThread.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "plugin/Z62Vst.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/LinkTime.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <future>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Z6200::CHUNK_REMOTESYNTH;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-inprocess"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

// Runs fn with the instance's remote synthesizer on its message thread.
template <typename Fn>
void WithSynth(CVstTestHost& host, Fn fn) {
  Z62Vst& object = ObjectOf(host);
  object.RunOnMessageThread([&] {
    auto* synth = dynamic_cast<Z6200::CRemoteSynthImpl*>(object.GetRemoteSynth());
    ASSERT_NE(synth, nullptr) << "the shipped parts make the remote synthesizer";
    fn(*synth);
  });
}

// A copy of the instance's data image, taken under the model lock.
std::unique_ptr<CHUNK_REMOTESYNTH> LiveImage(CVstTestHost& host) {
  auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
  WithSynth(host, [&](Z6200::CRemoteSynthImpl& synth) {
    Z6200::CCriticalSectionLock guard(synth.GetModelLock());
    std::memcpy(copy.get(), synth.GetRawChunk(), sizeof *copy);
  });
  return copy;
}

// Every slice of the image a bank chunk carries.
void ExpectSameCarriedSlices(const CHUNK_REMOTESYNTH& got, const CHUNK_REMOTESYNTH& want) {
  EXPECT_EQ(std::memcmp(got.global, want.global, sizeof got.global), 0) << "global";
  EXPECT_EQ(std::memcmp(got.drumKits, want.drumKits, sizeof got.drumKits), 0) << "drum kits";
  EXPECT_EQ(std::memcmp(got.formantMotions, want.formantMotions, sizeof got.formantMotions), 0) << "formant motions";
  EXPECT_EQ(std::memcmp(got.programs, want.programs, sizeof got.programs), 0) << "programs";
  EXPECT_EQ(std::memcmp(got.combis, want.combis, sizeof got.combis), 0) << "combinations";
  EXPECT_EQ(std::memcmp(got.songs, want.songs, sizeof got.songs), 0) << "songs";
}

class InProcess : public ::testing::Test {
protected:
  std::unique_ptr<CVstTestHost> Start() {
    auto host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    if (!host->Open()) return nullptr;
    // Once the connection has ended: what the message thread runs next runs after it.
    EXPECT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
    EXPECT_EQ(host->Text(effGetProgramName).rfind("Combination ", 0), 0u) << host->Text(effGetProgramName);
    return host;
  }
  // Opens the editor into a host window of the headless window system.
  static bool OpenEditor(CVstTestHost& host) {
    return host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)) == 1;
  }
};

class BankChunk : public InProcess, public ::testing::WithParamInterface<bool> {};

TEST_P(BankChunk, LoadsIntoTheNextInstanceAndSavesAgainByteIdentical) {
  const bool editorOpen = GetParam();
  std::vector<uint8_t> chunk;
  std::unique_ptr<CHUNK_REMOTESYNTH> imageA;
  {
    auto a = Start();
    ASSERT_NE(a, nullptr);
    imageA = LiveImage(*a);
    // All data received: the sounds are the synthesizer's.
    EXPECT_EQ(std::memcmp(imageA->programs, Sim().Image().programs, sizeof imageA->programs), 0) << "programs";
    EXPECT_EQ(std::memcmp(imageA->combis, Sim().Image().combis, sizeof imageA->combis), 0) << "combinations";
    EXPECT_EQ(std::memcmp(imageA->drumKits, Sim().Image().drumKits, sizeof imageA->drumKits), 0) << "drum kits";
    chunk = a->GetChunk(false);
    ASSERT_FALSE(chunk.empty());
  }
  // The synthesizer changes while no instance runs: B receives that, then the chunk restores A's.
  std::memcpy(Sim().Image().combis[0][5], "Edited elsewhere", 16);
  std::memcpy(Sim().Image().programs[1][9].raw, "Edited elsewhere", 16);
  auto b = Start();
  ASSERT_NE(b, nullptr);
  if (editorOpen) {
    ASSERT_TRUE(OpenEditor(*b));
    b->Dispatch(effEditIdle);
  }
  ASSERT_EQ(b->SetChunk(chunk, false), 1);
  if (editorOpen) b->Dispatch(effEditIdle);
  EXPECT_EQ(b->GetChunk(false), chunk) << "saved again byte-identical";
  ExpectSameCarriedSlices(*LiveImage(*b), *imageA);
  // What B sent is in the synthesizer.
  EXPECT_EQ(std::memcmp(Sim().Image().combis, imageA->combis, sizeof imageA->combis), 0) << "combinations sent";
  EXPECT_EQ(std::memcmp(Sim().Image().programs, imageA->programs, sizeof imageA->programs), 0) << "programs sent";
  if (editorOpen) b->Dispatch(effEditClose);
}

TEST_P(BankChunk, EachModesPresetChunkLoadsIntoTheNextInstanceAndSavesAgainByteIdentical) {
  const bool editorOpen = GetParam();
  // The sound modes a preset chunk exists for: program, combination, song. Each chunk holds the
  // sound number kNumber of the mode's current bank.
  const int modes[] = {2, 0, 4};
  constexpr int kNumber = 7;
  for (auto& song : Sim().Image().songs) song.empty = 0;
  // The connection keeps the mode it finds: an earlier run's last preset left the synthesizer in the song mode.
  Sim().ChangeMode(0);
  std::vector<std::vector<uint8_t>> presets;
  {
    auto a = Start();
    ASSERT_NE(a, nullptr);
    for (int mode : modes) {
      WithSynth(*a, [&](Z6200::CRemoteSynthImpl& synth) { synth.PutMode(Z6200::eMode(mode)); });
      a->Dispatch(effSetProgram, 0, kNumber);
      presets.push_back(a->GetChunk(true));
      ASSERT_FALSE(presets.back().empty()) << mode;
    }
  }
  // The sounds change while no instance runs; B receives that, then each preset restores A's.
  for (auto& bank : Sim().Image().programs) std::memcpy(bank[kNumber].raw, "Edited elsewhere", 16);
  for (auto& bank : Sim().Image().combis) std::memcpy(bank[kNumber], "Edited elsewhere", 16);
  std::memcpy(Sim().Image().songs[kNumber].timbreSet, "Edited elsewhere", 16);
  // A's last preset left it in the song mode too.
  Sim().ChangeMode(0);
  auto b = Start();
  ASSERT_NE(b, nullptr);
  if (editorOpen) {
    ASSERT_TRUE(OpenEditor(*b));
  }
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    // The host selects the program it saved the preset with, then restores the preset.
    WithSynth(*b, [&](Z6200::CRemoteSynthImpl& synth) { synth.PutMode(Z6200::eMode(modes[i])); });
    b->Dispatch(effSetProgram, 0, kNumber);
    EXPECT_NE(b->GetChunk(true), presets[i]) << modes[i] << ": B received the edited sound";
    if (editorOpen) b->Dispatch(effEditIdle);
    ASSERT_EQ(b->SetChunk(presets[i], true), 1) << modes[i];
    if (editorOpen) b->Dispatch(effEditIdle);
    EXPECT_EQ(b->GetChunk(true), presets[i]) << modes[i] << ": saved again byte-identical";
  }
  if (editorOpen) b->Dispatch(effEditClose);
}

INSTANTIATE_TEST_SUITE_P(Product, BankChunk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithTheEditorOpen" : "Headless"; });

TEST_F(InProcess, MidiFromTheSynthesizerAndTheHostMovesTheOpenEditorsWheels) {
  auto host = Start();
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(OpenEditor(*host));
  Z62Vst& object = ObjectOf(*host);
  // The wheels' positions once the editor's idles have delivered what reached its queue.
  auto wheels = [&] {
    std::vector<int> values;
    object.RunOnMessageThread([&] {
      auto* editor = dynamic_cast<Z62VstEditor*>(object.getEditor());
      BackgroundLayer* panel = editor ? editor->GetMainLayer() : nullptr;
      if (panel) values = {panel->GetWheel(0)->GetIntValue(), panel->GetWheel(1)->GetIntValue()};
    });
    return values;
  };
  auto reaches = [&](const std::vector<int>& want) {
    // Bounded only so that a message that never arrives fails instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (wheels() != want) {
      if (std::chrono::steady_clock::now() > end) return false;
      host->Dispatch(effEditIdle);
    }
    return true;
  };
  ASSERT_EQ(wheels().size(), 2u);
  // The synthesizer's own wheels arrive on the MIDI read thread, the host's events through the
  // plug-in's worker thread: both queue for the editor's idle.
  struct Step {
    bool fromSynth;
    std::vector<uint8_t> message;
    std::vector<int> wheels;  // pitch, modulation
  } steps[] = {
      {true, {0xE0, 0x7F, 0x7F}, {1270, 635}},
      {true, {0xB0, 1, 127}, {1270, 1270}},
      {false, {0xE0, 0, 0}, {0, 1270}},
      {false, {0xB0, 1, 0}, {0, 635}},
  };
  for (const Step& step : steps) {
    if (step.fromSynth)
      Sim().SendShort(step.message[0], step.message[1], step.message[2]);
    else
      host->SendMidi({step.message});
    EXPECT_TRUE(reaches(step.wheels)) << int(step.message[0]) << " " << int(step.message[1]) << ": " << wheels()[0]
                                      << ", " << wheels()[1];
  }
  host->Dispatch(effEditClose);
}

TEST_F(InProcess, TheStreamRunsWithTheBoardsDeviceAndTheOutputsStaySilentWithout) {
  for (const bool board : {false, true}) {
    auto audio = std::make_shared<CSimulatedAudioSystem>();
    AudioDeviceID device = 0;
    if (board) {
      SSimulatedAudioDevice description;
      description.name = "J7 OPB";
      device = audio->AddDevice(description);
      audio->SetGenerator(device, [](std::uint32_t, std::uint64_t) { return 0.25f; });
    }
    SetAudioSystem(audio);
    auto host = Start();
    ASSERT_NE(host, nullptr);
    // The audio link connected inside the connection, which queued the making of the stream on
    // the message thread ahead of these calls.
    host->Dispatch(effGetProgram);
    host->Dispatch(effGetProgram);
    EXPECT_EQ(board, audio->IsRunning(device)) << board;
    std::uint32_t deviceFrames = 0;
    if (board) {
      ASSERT_EQ(audio->GetBufferFrameSize(device, EAudioSide::Output, &deviceFrames), kAudioNoError);
    }

    AEffect* e = host->Effect();
    constexpr int32_t kFrames = 256;
    std::vector<std::vector<float>> out(std::size_t(e->numOutputs), std::vector<float>(kFrames));
    std::vector<float*> outputs;
    for (auto& channel : out) outputs.push_back(channel.data());
    host->Dispatch(effMainsChanged, 0, 1);
    std::uint64_t owed = 0;  // device frames that keep pace with the host's blocks
    for (int block = 0; block < 300; ++block) {
      for (auto& channel : out) std::fill(channel.begin(), channel.end(), 1.f);
      e->processReplacing(e, nullptr, outputs.data(), kFrames);
      if (!board) continue;
      for (owed += kFrames; owed >= deviceFrames; owed -= deviceFrames) {
        ASSERT_TRUE(audio->Step(device, deviceFrames));
      }
    }
    host->Dispatch(effMainsChanged, 0, 0);
    for (const auto& channel : out) {
      if (board) {
        EXPECT_NEAR(channel[200], 0.25f, 1e-3) << "the board's inputs reach the host";
        continue;
      }
      for (float sample : channel) ASSERT_EQ(sample, 0.f) << "silence without the board";
    }
    host.reset();
    SetAudioSystem(nullptr);
  }
}

// The link's clock standing still until Run: a wait for a reply that never comes does not time out meanwhile.
class CStoppedLinkClock : public Z6200::ILinkClock {
public:
  CStoppedLinkClock() : m_previous(Z6200::SetLinkClock(nullptr)), m_stopped(Z6200::LinkMicroseconds()) {
    Z6200::SetLinkClock(this);
  }
  ~CStoppedLinkClock() override { Z6200::SetLinkClock(m_previous); }
  std::uint64_t Microseconds() override {
    if (!m_running) return m_stopped;
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
  void Run() { m_running = true; }

private:
  Z6200::ILinkClock* m_previous;
  std::uint64_t m_stopped;
  std::atomic<bool> m_running{false};
};

// The host closes the plug-in while its receive-all waits for a synthesizer that stopped answering: the close
// ends the transfer and returns, without waiting for the link to give up.
TEST_F(InProcess, CloseDuringATransferThatNeverEndsReturns) {
  CStoppedLinkClock clock;
  std::atomic<bool> armed{true};
  Sim().OnRequest([&](const Z6200::sim::Bytes& m) {
    if (IsBankRequest(m) && armed.exchange(false)) Sim().SetSilent(true);
  });
  auto host = std::make_unique<CVstTestHost>();
  host->Use(&InstrumentEntry, "J7Editor in process");
  ASSERT_NE(host->Open(), nullptr);
  // Bounded only as a guard against a hang.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (armed && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(armed) << "the receive-all never asked for a bank";
  auto closing = std::async(std::launch::async, [&] { host->Close(); });
  const bool closed = closing.wait_until(guard + std::chrono::minutes(1)) == std::future_status::ready;
  // A close that keeps waiting is let go on: the clock runs, the link gives up, and the test ends.
  clock.Run();
  if (closing.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    // A close that never returns: said here, since the future would wait for it for ever on destruction.
    ADD_FAILURE() << "the close never returned, even with the link's clock running";
    std::abort();
  }
  Sim().SetSilent(false);
  Sim().OnRequest(nullptr);
  EXPECT_TRUE(closed) << "the close waited behind the transfer";
}

// Without a display (headless hosts, CI) a connection's receive-all with the editor closed opens nothing for its
// progress: no window system is made while it runs, and it runs to its end as it always did. The synthesizer holds
// its answer to the first bank request until the test has looked.
TEST_F(InProcess, WithNoDisplayAReceiveAllWithTheEditorClosedOpensNothing) {
  ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
  std::mutex lock;
  std::condition_variable changed;
  bool asked = false, looked = false;
  std::atomic<bool> armed{true};
  Sim().OnRequest([&](const Z6200::sim::Bytes& m) {
    if (!IsBankRequest(m) || !armed.exchange(false)) return;
    std::unique_lock held(lock);
    asked = true;
    changed.notify_all();
    // Bounded only as a guard against a hang.
    changed.wait_for(held, std::chrono::minutes(2), [&] { return looked; });
  });
  auto host = std::make_unique<CVstTestHost>();
  host->Use(&InstrumentEntry, "J7Editor in process");
  ASSERT_NE(host->Open(), nullptr);
  bool forProgress = true;
  {
    std::unique_lock held(lock);
    EXPECT_TRUE(changed.wait_for(held, std::chrono::minutes(2), [&] { return asked; })) << "no bank was asked for";
    forProgress = HfcOwnWindowSystemOnlyForProgress();
    looked = true;
  }
  changed.notify_all();
  Sim().OnRequest(nullptr);
  EXPECT_FALSE(forProgress) << "a window system was made for the progress window";
  EXPECT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
  EXPECT_EQ(host->Text(effGetProgramName).rfind("Combination ", 0), 0u) << host->Text(effGetProgramName);
  ObjectOf(*host).RunOnMessageThread([] { EXPECT_EQ(HfcGetWindowSystem(), nullptr); });
}

// A host thread reads the program, names, parameter texts and the chunk again and again while the connection's
// receive-all waits for the synthesizer (held at its first bank, no display): each read is answered at once from what
// the instance holds, and leaves nothing queued for the plug-in's thread to run after the receive-all.
TEST_F(InProcess, ReadsAnsweredBesideAReceiveAllLeaveNothingQueued) {
  ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
  CMessageHold hold(Sim(), IsBankRequest);
  auto host = std::make_unique<CVstTestHost>();
  host->Use(&InstrumentEntry, "J7Editor in process");
  ASSERT_NE(host->Open(), nullptr);
  ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
  const std::size_t before = CMessageThread::QueuedHostCalls();
  const SHostReads first = ReadHost(*host);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(ReadHost(*host), first);
    host->GetChunk(false);
  }
  const std::size_t after = CMessageThread::QueuedHostCalls();
  hold.Release();
  EXPECT_EQ(after, before) << "the reads answered from what the instance holds stay queued";
  EXPECT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
  EXPECT_EQ(host->Text(effGetProgramName).rfind("Combination ", 0), 0u) << host->Text(effGetProgramName);
}

// The synthesizer sends changes of its own while edits made on the message thread go to it. The development
// backend's one delivery thread hands over what arrives and completes what leaves, in that order: an edit whose
// send the message thread waited for under the model lock stalled the delivery of a received change, whose handler
// needs that lock, and the send behind it sat out the port's whole time-out. Here each edit's send is held in the
// plug-in's MIDI system until a change from the synthesizer has reached the model; the link must then never have
// given up on a block, which it does by closing the broken message with an F7 on the wire: a message cut short,
// or a lone F7 after a message of one block.
TEST_F(InProcess, EditsSentWhileTheSynthesizerSendsChangesNeverWaitForThePortsTimeOut) {
  auto host = Start();
  ASSERT_NE(host, nullptr);
  auto midi = std::dynamic_pointer_cast<CVirtualMidiSystem>(GetMidiSystem());
  ASSERT_NE(midi, nullptr) << "the development backend";
  ASSERT_EQ(midi->GetNumberOfDestinations(), 1u);
  const MidiEndpointRef toSynth = midi->GetDestination(0);
  Z6200::CRemoteSynthImpl* synth = nullptr;
  WithSynth(*host, [&](Z6200::CRemoteSynthImpl& s) { synth = &s; });
  // A program parameter the synthesizer changes on its own: the read thread writes it under the model lock.
  Z6200::ISection& received = synth->ProgPlay();
  int id = -1;
  Z6200::PARAMDESC desc{};
  for (unsigned i = 0; id < 0 && i < received.GetParamCount(); ++i) {
    if (received.GetParamDescByIndex(i, &desc) && desc.id >= 0 && desc.ptype > Z6200::kPTypeText &&
        (desc.flags & Z6200::kParamFlagsLocked) == 0 && desc.maxValue > desc.minValue)
      id = desc.id;
  }
  ASSERT_GE(id, 0);

  AEffect* e = host->Effect();
  struct Edit {
    const char* name;
    std::function<void()> make;                          // on a thread of its own; returns once the edit is made
    std::function<bool(const Z6200::sim::Bytes&)> sent;  // what reaches the synthesizer for it, whole
  } edits[] = {
      {"a host automation switch",
       [&] {
         e->setParameter(e, 8, e->getParameter(e, 8) < 0.5f ? 1.0f : 0.0f);
         host->Dispatch(effGetProgram);  // the switch reaches the model on the message thread first
       },
       [](const Z6200::sim::Bytes& m) { return m.size() == 16 && m[4] == Z6200::kFnParamChange; }},
      {"the song's current track with the whole timbre set",
       [&] {
         WithSynth(*host, [](Z6200::CRemoteSynthImpl& s) {
           const int track = s.Multi().GetParamI(Z6200::CMultiSectionImpl::kCurrentTrack);
           s.Multi().PutParamSEx(Z6200::CMultiSectionImpl::kCurrentTrack, std::to_string((track + 1) % 16).c_str(),
                                 Z6200::kPutAll, Z6200::eChgSourceEditor);
         });
       },
       [](const Z6200::sim::Bytes& m) {
         // A block the link gave up on ends the message early, closed by its F7.
         return m.size() == Z6200::DumpWireSize(Z6200::kCurDumpHeaderLength, Z6200::kCombiSize) &&
                m[4] == Z6200::kFnCurDump && m[5] == Z6200::kTypeSongTimbre;
       }},
  };
  // Bounded only as a guard against a hang.
  const auto within = [](const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > guard) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  };
  // A port of the test's own on the plug-in's MIDI system: a marker it sends behind the edit reaches the
  // synthesizer after everything the edit sent, through the same delivery thread and socket.
  MidiClientRef client = 0;
  MidiPortRef marking = 0;
  ASSERT_EQ(midi->CreateClient("marker", &client), kMidiNoError);
  ASSERT_EQ(midi->CreateOutputPort(client, "marker", &marking), kMidiNoError);
  std::uint8_t round = 0;
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::size_t from = Sim().Traffic().size();
    midi->HoldSysex(toSynth, true);
    auto made = std::async(std::launch::async, edit.make);
    ASSERT_TRUE(within([&] { return midi->HeldSysexCount(toSynth) > 0; })) << "the edit sent nothing";
    const int value = received.GetParamI(id) == desc.maxValue ? desc.minValue : received.GetParamI(id) + 1;
    Sim().Send(Z6200::sim::ParamChange(0, 2, id, value));
    const bool arrived = within([&] { return received.GetParamI(id) == value; });
    midi->HoldSysex(toSynth, false);
    midi->ReleaseSysex(toSynth, midi->HeldSysexCount(toSynth));
    ASSERT_TRUE(arrived) << "the synthesizer's change never reached the model";
    ASSERT_EQ(made.wait_for(std::chrono::minutes(5)), std::future_status::ready) << "the edit never ended";
    host->Dispatch(effGetProgram);                        // whatever the edit left for the message thread has run
    const Z6200::sim::Bytes marker{0xF2, ++round, 0x00};  // a song position: recorded, nothing more
    MidiPacketList list;
    list.Add(marker);
    ASSERT_EQ(midi->Send(marking, toSynth, list), kMidiNoError);
    ASSERT_TRUE(Sim().WaitTraffic(marker, from));
    const std::vector<Z6200::sim::Bytes> traffic = Sim().Traffic();
    ASSERT_GE(traffic.size(), from);
    const auto begin = traffic.begin() + std::ptrdiff_t(from);
    EXPECT_EQ(std::count_if(begin, traffic.end(), edit.sent), 1) << "the edit reached the synthesizer whole, once";
    EXPECT_EQ(std::count(begin, traffic.end(), Z6200::sim::Bytes{0xF7}), 0) << "a send waited for the port's time-out";
  }
  midi->DisposeClient(client);
}

}  // namespace

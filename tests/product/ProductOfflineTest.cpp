// The shipped parts in process with no synthesizer anywhere: an empty configuration home and a
// MIDI backend nobody serves. The plug-in goes offline without waiting for anyone, also while its
// editor is open on the headless window system and a connection is tried again, and the host's
// calls are answered meanwhile. A saved port that has vanished asks the rescan question once,
// and without a window the question takes its default instead of blocking.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/OfflineEnvironment.h"

#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "gui/controls/CHfcControl.h"
#include "platform/services/HfcAlertScripted.h"
#include "platform/services/HfcPreferences.h"
#include "model/ImageBanks.h"
#include "model/RemoteImage.h"
#include "plugin/Z62Vst.h"
#include "remote/synth/HeldRecords.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using OfflineEnvironment = COfflineEnvironment;

::testing::Environment* const kOffline = ::testing::AddGlobalTestEnvironment(new COfflineEnvironment("j7-offline"));

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

// The saved MIDI port, as the setup keeps it between runs.
void SaveMidiPort(const std::string& port) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  preferences.WriteString("MIDIInName", port.c_str());
  preferences.Synchronize();
  preferences.Close();
}

class Offline : public ::testing::Test {
protected:
  void TearDown() override {
    if (host) host->Close();
    SaveMidiPort("");
  }
  void Start() {
    host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    ASSERT_NE(host->Open(), nullptr);
    // Once the connection has ended offline: what the message thread runs next runs after it.
    ASSERT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
  }
  // Connects again on the message thread with an alert view that records what it is asked.
  // Answers whether the connection succeeded; *asked gets the alerts' texts.
  bool ConnectRecordingAlerts(std::vector<std::string>* asked) {
    bool connected = true;
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      CHfcScriptedAlertView alerts;
      connected = object.GetRemoteSynth()->Connect(false, true);
      for (const tagHfcAlert& alert : alerts.Shown()) asked->push_back(alert.text);
    });
    return connected;
  }

  std::unique_ptr<CVstTestHost> host;
};

// The host's everyday calls, each of which runs on the plug-in's message thread.
void ExpectHostAnswered(CVstTestHost& host) {
  EXPECT_EQ(host.Text(effGetProductString), "J7Editor");
  EXPECT_GE(host.Dispatch(effGetProgram), 0);
  EXPECT_FALSE(host.Text(effGetParamName, 0).empty());
  EXPECT_FALSE(host.GetChunk(true).empty()) << "the current sound";
}

TEST_F(Offline, WithTheEditorOpenNothingWaitsAndTheHostIsAnswered) {
  Start();
  ExpectHostAnswered(*host);
  ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1) << "the headless window system";
  host->Dispatch(effEditIdle);
  // Offline the logo shows no connection with every option board present (PCM set 1).
  int logo = -1;
  Z62Vst& object = ObjectOf(*host);
  object.RunOnMessageThread([&] {
    auto* editor = dynamic_cast<Z62VstEditor*>(object.getEditor());
    BackgroundLayer* panel = editor ? editor->GetMainLayer() : nullptr;
    CHfcControl* control = panel ? panel->GetControlById(BackgroundLayer::kIdLogo, 0) : nullptr;
    if (control) logo = control->GetIntValue();
  });
  EXPECT_EQ(logo, 3);
  // A new attempt with the editor's window up shows its progress window on it; offline it asks
  // nothing. The host keeps calling from its own thread meanwhile.
  std::vector<std::string> asked;
  bool connected = true;
  std::thread connecting([&] { connected = ConnectRecordingAlerts(&asked); });
  for (int round = 0; round < 20; ++round) {
    ExpectHostAnswered(*host);
    host->Dispatch(effEditIdle);
  }
  connecting.join();
  EXPECT_FALSE(connected);
  EXPECT_TRUE(asked.empty()) << asked.front();
  std::vector<float> out = host->Process(2, 256);
  for (float sample : out) ASSERT_EQ(sample, 0.f);
  host->Dispatch(effEditClose);
}

// An instance that never reached the synthesizer holds only initial data: a bank chunk of it, restored when the
// synthesizer is on, would overwrite every sound there. It gives none, and a chunk of that kind that a project
// saved earlier holds restores without being sent at the next connection. An edit makes the image worth keeping.
TEST_F(Offline, AnImageNeverReceivedLoadedNorEditedGivesNoBankChunkAndSuchAChunkIsNeverRecalled) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
  host->Dispatch(effSetProgram, 0, 5);
  EXPECT_TRUE(host->GetChunk(false).empty()) << "a selection is no edit";
  EXPECT_FALSE(host->GetChunk(true).empty()) << "the current sound still goes into a preset chunk";

  // What instances wrote before: the bank chunk of the initial image.
  std::vector<uint8_t> initial;
  object.RunOnMessageThread([&] {
    std::ostringstream stream(std::ios::binary);
    ASSERT_TRUE(synth.SaveStream(stream, Z6200::kFTypeBankChunk, 0));
    const std::string bytes = stream.str();
    initial.assign(bytes.begin(), bytes.end());
  });
  ASSERT_FALSE(initial.empty());
  EXPECT_EQ(host->SetChunk(initial, false), 1) << "the project loads";
  EXPECT_FALSE(synth.GetRecallPending()) << "nothing goes to the synthesizer at the next connection";

  // Edits of the current sounds: the image is the user's work from then on.
  struct Edit {
    const char* what;
    void (*apply)(Z6200::IRemoteSynth&);
  } const edits[] = {
      {"the current combination", [](Z6200::IRemoteSynth& s) { s.GetEditBuffer(0)->RawPut("Edited", 0, 6); }},
      {"the current program", [](Z6200::IRemoteSynth& s) { s.GetEditBuffer(2)->RawPut("Edited", 0, 6); }},
  };
  for (const Edit& edit : edits) {
    host->Close();
    Start();
    Z62Vst& fresh = ObjectOf(*host);
    ASSERT_TRUE(host->GetChunk(false).empty()) << edit.what;
    fresh.RunOnMessageThread([&] { edit.apply(*fresh.GetRemoteSynth()); });
    const std::vector<uint8_t> edited = host->GetChunk(false);
    ASSERT_FALSE(edited.empty()) << edit.what;
    host->Close();
    Start();
    EXPECT_EQ(host->SetChunk(edited, false), 1) << edit.what;
    EXPECT_TRUE(ObjectOf(*host).GetRemoteSynth()->GetRecallPending()) << edit.what;
    EXPECT_EQ(host->GetChunk(false), edited) << edit.what;
  }
}

// Up to count numeric rows of a section that an edit may change, each with a value other than its own.
std::vector<std::pair<int, int>> EditsOf(Z6200::ISection& section, std::size_t count) {
  std::vector<std::pair<int, int>> edits;
  for (unsigned index = 0; index < section.GetParamCount() && edits.size() < count; ++index) {
    Z6200::PARAMDESC desc{};
    if (!section.GetParamDescByIndex(index, &desc) || desc.id < 0 || desc.data == nullptr) continue;
    if (desc.ptype == Z6200::kPTypeLabel || desc.ptype == Z6200::kPTypeText) continue;
    if ((desc.flags & Z6200::kParamFlagsLocked) != 0 || desc.maxValue <= desc.minValue) continue;
    const int value = section.GetParamI(desc.id);
    edits.emplace_back(desc.id, value == desc.minValue ? desc.maxValue : desc.minValue);
  }
  return edits;
}

// Hosts take audioMasterUpdateDisplay as "the plug-in's state changed" and mark the project modified. Every
// change a save carries reaches the host, once per pass of the plug-in's message thread and from that thread; a
// selection that changes nothing saved does not, nor do the host's own writes (its chunk, its automation).
TEST_F(Offline, TheHostHearsOfEveryChangeOncePerPassButNotOfSelectionsNorOfItsOwnWrites) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
  std::thread::id messageThread;
  object.RunOnMessageThread([&] { messageThread = std::this_thread::get_id(); });
  // Two passes: the one that delivers what was queued, and the one that tells the host of it.
  auto told = [&] {
    object.RunOnMessageThread([] {});
    object.RunOnMessageThread([] {});
    return host->CountCalls(audioMasterUpdateDisplay);
  };
  int expected = told();

  Z6200::ISection& program = *synth.GetEditBuffer(2);
  const std::vector<std::pair<int, int>> edits = EditsOf(program, 3);
  ASSERT_EQ(edits.size(), 3u);
  object.RunOnMessageThread([&] {
    for (const auto& [id, value] : edits) program.PutParamI(id, value);
  });
  EXPECT_EQ(told(), ++expected) << "three edits in one pass: one call";
  EXPECT_EQ(host->Calls().back().thread, messageThread);

  // A change from the synthesizer, on the thread that reads the link.
  std::thread([&] { synth.OnRcvParamChange(nullptr, Z6200::eModeProgPlay, 0x1100, 12345); }).join();
  EXPECT_EQ(told(), ++expected) << "a received change";
  object.RunOnMessageThread([&] { synth.GetEditBuffer(0)->RawPut("Edited", 0, 6); });
  EXPECT_EQ(told(), ++expected) << "a raw write";

  object.RunOnMessageThread([&] { synth.GetDrumKits()->Select(5, 3); });
  EXPECT_EQ(told(), expected) << "a drum kit chosen for the page";

  const std::vector<uint8_t> chunk = host->GetChunk(false);
  ASSERT_FALSE(chunk.empty());
  EXPECT_EQ(host->SetChunk(chunk, false), 1);
  AEffect* e = host->Effect();
  for (int index : {0, 8}) e->setParameter(e, index, e->getParameter(e, index) < 0.5f ? 1.0f : 0.0f);
  EXPECT_FALSE(host->Text(effGetParamDisplay, 8).empty()) << "the call takes the automation into the model";
  EXPECT_EQ(told(), expected) << "the host's own chunk and automation";
}

// A notice that may or may not have changed what a save carries (a bank received, the bank lists re-read when the
// link is lost, an edit) reaches the host only when the saved state differs from the one the host knows: that of its
// last save or restore, or of the last change it was told of. Data the synthesizer sends again as the image holds it
// changes nothing, nor does an edit that writes what was there; a received byte that differs does, and so does an
// edit that changes a byte.
TEST_F(Offline, TheHostHearsOfReceivedDataOnlyWhenWhatItSavesChanged) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
  // Once the notice of every write so far has been judged: none asked for, and what the last one queued has run.
  auto told = [&] {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (synth.SavedNoticePending() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    object.RunOnMessageThread([] {});
    object.RunOnMessageThread([] {});
    return host->CountCalls(audioMasterUpdateDisplay);
  };
  std::vector<std::uint8_t> bank(sizeof synth.GetRawChunk()->combis[0]);
  object.RunOnMessageThread([&] { std::memcpy(bank.data(), synth.GetRawChunk()->combis[0], bank.size()); });
  // Combination bank I-A as the synthesizer sends it, from the thread that reads the link.
  auto receive = [&](const std::vector<std::uint8_t>& bytes) {
    std::thread([&] {
      synth.OnRcvCombiDump(nullptr, Z6200::eBankID(0), -1, bytes.data(), static_cast<unsigned>(bytes.size()));
    }).join();
  };
  // Every bank in the chunk (a newcomer's switches select none, and the chunk then carries no bank received).
  object.RunOnMessageThread([&] { synth.GetSetup()->PutParamI(Z6200::setupid::kAllSw, 1); });
  // The image holds data of its own, as after a receive, and the host has saved it.
  object.RunOnMessageThread([&] { synth.GetEditBuffer(2)->RawPut("Edited", 0, 6); });
  // Combination bank I-A came from the synthesizer: its records are its data whatever their bytes, as the chunk says.
  receive(bank);
  int expected = told();
  const std::vector<uint8_t> saved = host->GetChunk(false);
  ASSERT_FALSE(saved.empty());

  receive(bank);
  EXPECT_EQ(told(), expected) << "a bank received as the image holds it";
  std::vector<std::uint8_t> renamed = bank;
  std::memcpy(renamed.data(), "Renamed", 7);
  receive(renamed);
  EXPECT_EQ(told(), ++expected) << "a bank received with a new name";
  receive(renamed);
  EXPECT_EQ(told(), expected) << "the same bank again";
  receive(bank);
  EXPECT_EQ(told(), ++expected) << "the old name back: the host was told of the new one";
  EXPECT_EQ(host->GetChunk(false), saved);

  // The host restores its project: what the restore brings is its own, and data received as it holds it is nothing.
  EXPECT_EQ(host->SetChunk(saved, false), 1);
  EXPECT_EQ(told(), expected) << "the host's own restore";
  receive(bank);
  EXPECT_EQ(told(), expected) << "a bank received as the restored project holds it";
  object.RunOnMessageThread([&] { synth.GetEditBuffer(2)->RawPut("Edited", 0, 6); });
  EXPECT_EQ(told(), expected) << "an edit that writes what was there";
  object.RunOnMessageThread([&] { synth.GetEditBuffer(2)->RawPut("Edited again", 0, 12); });
  EXPECT_EQ(told(), ++expected) << "an edit that changes a byte";
  object.RunOnMessageThread([&] { synth.GetSetup()->PutParamI(Z6200::setupid::kAllSw, 0); });
}

// Showing or hiding a page changes nothing a save carries, and the host hears nothing of it: the program play page
// entered and left from the edit pages, as a click on its tab does. A switch between the combination and the program
// modes changes the mode a save carries, and the host hears of it.
TEST_F(Offline, PagesShownAndHiddenTellTheHostNothingButAModeSwitchDoes) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  Z6200::IRemoteSynth& synth = *object.GetRemoteSynth();
  ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1) << "the headless window system";
  // The editor's idle delivers what the model posted; two passes of the message thread tell the host of it.
  auto told = [&] {
    for (int pass = 0; pass < 3; ++pass) {
      object.RunOnMessageThread([&] { object.getEditor()->idle(); });
      object.RunOnMessageThread([] {});
    }
    return host->CountCalls(audioMasterUpdateDisplay);
  };
  auto click = [&](int strip, int page) {
    object.RunOnMessageThread([&] {
      BackgroundLayer& main = *dynamic_cast<Z62VstEditor&>(*object.getEditor()).GetMainLayer();
      main.OnHfcCtrlIntValueChanged(main.GetMainTab(strip), page);
    });
  };
  // An edit makes the image the user's, so that a bank chunk is saved at all.
  object.RunOnMessageThread([&] { synth.GetEditBuffer(2)->RawPut("Edited", 0, 6); });
  object.RunOnMessageThread([&] { synth.PutMode(Z6200::eMode(3)); });
  int expected = told();
  const std::vector<uint8_t> saved = host->GetChunk(false);
  ASSERT_FALSE(saved.empty());

  for (int round = 0; round < 2; ++round) {
    click(2, 0);  // the play page
    EXPECT_EQ(synth.GetMode(), 2);
    EXPECT_EQ(told(), expected) << "entering the play page, round " << round;
    click(2, 1);  // an edit page
    EXPECT_EQ(synth.GetMode(), 3);
    EXPECT_EQ(told(), expected) << "leaving the play page, round " << round;
  }
  EXPECT_EQ(host->GetChunk(false), saved);

  object.RunOnMessageThread([&] { synth.PutMode(Z6200::eMode(0)); });
  EXPECT_EQ(told(), ++expected) << "into the combination mode";
  EXPECT_NE(host->GetChunk(false), saved);
  object.RunOnMessageThread([&] { synth.PutMode(Z6200::eMode(2)); });
  EXPECT_EQ(told(), ++expected) << "back into the program mode";
  EXPECT_EQ(host->GetChunk(false), saved);
  host->Dispatch(effEditClose);
}

// The GLOBAL > Drum Kit page shown for the first time, as for any later time, tells the host nothing and leaves what it
// saves byte for byte: in program mode it takes the kit of the program's drums without writing it anywhere, and its
// rows read a kit whose layer plays a sample without second starts while one is stored without changing the kit.
TEST_F(Offline, TheDrumKitPageShownTellsTheHostNothingAndLeavesTheKitsAsSaved) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
  ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1) << "the headless window system";
  // The editor's idles (which show a chosen page, and in which the page follows its kit) run here rather than on the
  // editor's own timer alone, so that each has run when the host's calls are counted.
  auto told = [&] {
    for (int pass = 0; pass < 3; ++pass) {
      object.RunOnMessageThread([&] { static_cast<CHfcVstEditor&>(*object.getEditor()).OnIdle(); });
      object.RunOnMessageThread([] {});
    }
    return host->CountCalls(audioMasterUpdateDisplay);
  };
  auto click = [&](int strip, int page) {
    object.RunOnMessageThread([&] {
      BackgroundLayer& main = *dynamic_cast<Z62VstEditor&>(*object.getEditor()).GetMainLayer();
      main.OnHfcCtrlIntValueChanged(main.GetMainTab(strip), page);
    });
  };
  auto drumKitPageShown = [&] {
    bool shown = false;
    object.RunOnMessageThread([&] {
      BackgroundLayer& main = *dynamic_cast<Z62VstEditor&>(*object.getEditor()).GetMainLayer();
      auto* page = dynamic_cast<GlobalDrumKitLayer*>(main.GetMainTab(3)->GetActivePage());
      shown = page != nullptr && page->IsShown();
    });
    return shown;
  };
  // "ALL" ticked, so that the chunk carries the drum kits; unticked again whatever the test's end, for the tests after.
  object.RunOnMessageThread([&] { synth.GetSetup()->PutParamI(Z6200::setupid::kAllSw, 1); });
  struct AllUnticked {
    Z62Vst& object;
    ~AllUnticked() {
      object.RunOnMessageThread([&] { object.GetRemoteSynth()->GetSetup()->PutParamI(Z6200::setupid::kAllSw, 0); });
    }
  } untick{object};
  object.RunOnMessageThread([&] {
    synth.GetEditBuffer(2)->RawPut("Edited", 0, 6);
    // Kit 0, key 0 (where the page opens): its first layer on, playing ROM sample 0, which has no second start, with
    // second start 1 stored, as a file or the synthesizer may bring it.
    std::uint8_t* layer = synth.GetRawChunk()->drumKits[0] + 24;
    layer[0] |= 1;
    layer[1] = 0;
    layer[2] = 0;
    layer[3] = 0;
    layer[5] = std::uint8_t((layer[5] & 0xF0) | 1);
    synth.PutMode(Z6200::eMode(2));
    synth.PutMode(Z6200::eMode(6));  // GLOBAL, on its first page
  });
  int expected = told();
  const std::vector<uint8_t> saved = host->GetChunk(false);
  ASSERT_FALSE(saved.empty());
  object.RunOnMessageThread([&] { synth.GetRawChunk()->drumKits[0][29] ^= 1; });
  ASSERT_TRUE(host->GetChunk(false) != saved) << "the chunk carries the kits";
  object.RunOnMessageThread([&] { synth.GetRawChunk()->drumKits[0][29] ^= 1; });

  for (int round = 0; round < 2; ++round) {
    click(3, 6);  // Drum Kit
    EXPECT_EQ(told(), expected) << "showing the drum kit page, round " << round;
    ASSERT_TRUE(drumKitPageShown()) << "round " << round;
    EXPECT_TRUE(host->GetChunk(false) == saved) << "showing the drum kit page, round " << round;
    click(3, 0);
    EXPECT_EQ(told(), expected) << "leaving the drum kit page, round " << round;
  }
  host->Dispatch(effEditClose);
}

// Every page of every mode's strip shown in turn, each for the first time, then again, over varied data: showing a page
// reads what it shows and changes nothing the host saves, nor tells the host of anything. (A click on the play page's
// tab enters its mode again, which reinitialises the sections: the effects' "Time Over" indicators, found right, are
// left alone.)
TEST_F(Offline, EveryPageShownTellsTheHostNothingAndLeavesTheChunkAsSaved) {
  Start();
  Z62Vst& object = ObjectOf(*host);
  auto& synth = dynamic_cast<Z6200::CRemoteSynthImpl&>(*object.GetRemoteSynth());
  ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1) << "the headless window system";
  // Once the notice of every write so far has been judged (the mode switched below is a change the host hears of,
  // whatever it saves meanwhile), then the editor's idles, which must tell nothing more.
  auto told = [&] {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (synth.SavedNoticePending() && std::chrono::steady_clock::now() < guard)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    object.RunOnMessageThread([] {});
    for (int pass = 0; pass < 3; ++pass) {
      object.RunOnMessageThread([&] { static_cast<CHfcVstEditor&>(*object.getEditor()).OnIdle(); });
      object.RunOnMessageThread([] {});
    }
    return host->CountCalls(audioMasterUpdateDisplay);
  };
  auto main = [&]() -> BackgroundLayer& { return *dynamic_cast<Z62VstEditor&>(*object.getEditor()).GetMainLayer(); };
  // Varied data everywhere but in the selections, taken up by the sections as after a receive.
  object.RunOnMessageThread([&] {
    auto* bytes = reinterpret_cast<std::uint8_t*>(synth.GetRawChunk());
    std::uint32_t x = 12345;
    for (std::size_t at = 0; at < offsetof(Z6200::CHUNK_REMOTESYNTH, progSelection); ++at) {
      x = x * 1664525u + 1013904223u;
      bytes[at] = std::uint8_t(x >> 24);
    }
    for (int mode : {0, 2, 4}) {
      Z6200::ISoundSection* sound = synth.GetEditBuffer(mode);
      std::vector<std::uint8_t> data(sound->RawSize());
      sound->RawGet(data.data(), 0, unsigned(data.size()));
      sound->RawPut(data.data(), 0, unsigned(data.size()));
    }
  });
  constexpr int kMostSubPages = 10;
  struct Strip {
    int gui;
    int mode;
    const char* name;
  } const strips[] = {{0, 0, "COMBI"}, {1, 4, "SEQ"}, {2, 2, "PROG"}, {3, 6, "GLOBAL"}};  // GLOBAL after a program
  for (const Strip& strip : strips) {
    object.RunOnMessageThread([&] { synth.PutMode(Z6200::eMode(strip.mode)); });
    int expected = told();
    const std::vector<uint8_t> saved = host->GetChunk(false);
    ASSERT_FALSE(saved.empty());
    int pages = 0;
    object.RunOnMessageThread([&] { pages = main().GetMainTab(strip.gui)->GetTabPageCount(); });
    for (int round = 0; round < 2; ++round) {
      for (int page = 0; page < pages; ++page) {
        object.RunOnMessageThread([&] { main().OnHfcCtrlIntValueChanged(main().GetMainTab(strip.gui), page); });
        const int now = told();
        EXPECT_EQ(now, expected) << strip.name << " page " << page << ", round " << round;
        EXPECT_TRUE(host->GetChunk(false) == saved) << strip.name << " page " << page << ", round " << round;
        expected = now;
        // The page's sub-level pages, where it has them, on the first round.
        for (int sub = 1; round == 0 && sub < kMostSubPages; ++sub) {
          object.RunOnMessageThread([&] {
            auto* edit = dynamic_cast<EditTabPageLayerBase*>(main().GetMainTab(strip.gui)->GetActivePage());
            if (edit) edit->SetActiveSublevelTabIndex(sub, false);
          });
          const int afterSub = told();
          EXPECT_EQ(afterSub, expected) << strip.name << " page " << page << " sub-page " << sub;
          EXPECT_TRUE(host->GetChunk(false) == saved) << strip.name << " page " << page << " sub-page " << sub;
          expected = afterSub;
        }
      }
    }
  }
  host->Dispatch(effEditClose);
}

// The name a file of one sound gives it.
constexpr char kFromFile[] = "From a file";

// A file loaded while no synthesizer is connected is nowhere but in the editor: the host is told, its next save
// carries what the file wrote, whatever its bytes, and the project reopens to it. A file of one sound writes the
// selected record (program or combination I-A 000 of a new instance) besides the current sound; a file of the whole
// image or a song file holds data where it brings the initial records, and is no empty save.
TEST_F(Offline, AFileLoadedOfflineIsSavedWithTheRecordsItWroteAndReopensToThem) {
  using namespace Z6200;
  const struct {
    const char* what;
    FTYPE type;
    void (*fill)(CHUNK_REMOTESYNTH&);  // the file's image, made of the initial one
    ImageBankSet held;                 // the banks whose loaded records hold data after the reopen
    std::size_t recordAt, recordSize;  // the record the file wrote into the image
  } cases[] = {
      {"a program file", kFTypeProgram,
       [](CHUNK_REMOTESYNTH& file) { std::memcpy(file.currentProgram.raw, kFromFile, sizeof kFromFile - 1); },
       ProgramSlotBit(0), offsetof(CHUNK_REMOTESYNTH, programs), kProgSize},
      {"a combination file", kFTypeCombination,
       [](CHUNK_REMOTESYNTH& file) { std::memcpy(file.currentCombi, kFromFile, sizeof kFromFile - 1); },
       CombiBankBit(0), offsetof(CHUNK_REMOTESYNTH, combis), kCombiSize},
      {"a whole-image file of the initial records", kFTypeAllData, [](CHUNK_REMOTESYNTH&) {},
       kAllImageBanks & ~ImageBankBit(kImageBankGlobal), offsetof(CHUNK_REMOTESYNTH, drumKits),
       sizeof(CHUNK_REMOTESYNTH::drumKits)},
      {"a song file of the initial records", kFTypeSong, [](CHUNK_REMOTESYNTH&) {}, ImageBankBit(kImageBankSongs),
       offsetof(CHUNK_REMOTESYNTH, songs), sizeof(CHUNK_SONG)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = std::make_unique<CHUNK_REMOTESYNTH>();
    InitAllChunk(file.get(), CRemoteSynthImpl::InitialRecords());
    c.fill(*file);
    const std::string path = OfflineEnvironment::folder + "/file.dat";
    PERSISTPARAMS params{};
    params.type = c.type;
    params.pChunk = file.get();
    ASSERT_TRUE(PersistSaveStream(path.c_str(), 0, &params, ePCMSET(1)));

    Start();
    Z62Vst& object = ObjectOf(*host);
    auto& synth = dynamic_cast<CRemoteSynthImpl&>(*object.GetRemoteSynth());
    auto told = [&] {
      const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (synth.SavedNoticePending() && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      object.RunOnMessageThread([] {});
      object.RunOnMessageThread([] {});
      return host->CountCalls(audioMasterUpdateDisplay);
    };
    const int before = told();
    ASSERT_TRUE(host->GetChunk(false).empty()) << "a new instance";
    bool loaded = false;
    std::vector<std::uint8_t> record(c.recordSize);
    object.RunOnMessageThread([&] {
      loaded = synth.LoadFile(path.c_str(), 0);
      std::memcpy(record.data(), reinterpret_cast<const std::uint8_t*>(synth.GetRawChunk()) + c.recordAt,
                  record.size());
    });
    ASSERT_TRUE(loaded);
    if (c.type == kFTypeProgram || c.type == kFTypeCombination) {
      EXPECT_EQ(std::memcmp(record.data(), kFromFile, sizeof kFromFile - 1), 0) << "the selected record";
    }
    EXPECT_EQ(told(), before + 1) << "the host hears of the load once";
    const std::vector<std::uint8_t> saved = host->GetChunk(false);
    ASSERT_FALSE(saved.empty()) << "the save carries nothing";

    host->Close();
    Start();
    auto& reopened = dynamic_cast<CRemoteSynthImpl&>(*ObjectOf(*host).GetRemoteSynth());
    EXPECT_EQ(host->SetChunk(saved, false), 1);
    std::vector<std::uint8_t> read(c.recordSize);
    SHeldRecords held;
    ObjectOf(*host).RunOnMessageThread([&] {
      std::memcpy(read.data(), reinterpret_cast<const std::uint8_t*>(reopened.GetRawChunk()) + c.recordAt, read.size());
      held = reopened.HeldRecords();
    });
    EXPECT_TRUE(read == record) << "the record reopened is not the file's";
    EXPECT_EQ(held.banks & c.held, c.held) << "the loaded records hold no data after the reopen";
    EXPECT_TRUE(host->GetChunk(false) == saved) << "the reopened project saves as it was saved";
    host->Close();
    host.reset();
  }
}

TEST_F(Offline, AVanishedSavedPortAsksTheRescanQuestionOnceAndNeverBlocksWithoutAWindow) {
  SaveMidiPort("Vanished Port 1");
  // The first attempt runs while no window exists: the question takes its default (rescan),
  // the search finds nothing, and the host's calls are answered.
  Start();
  ExpectHostAnswered(*host);
  std::vector<std::string> asked;
  EXPECT_FALSE(ConnectRecordingAlerts(&asked));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Rescan all the MIDI devices?"), std::string::npos) << asked[0];
  ExpectHostAnswered(*host);
}

}  // namespace

// What the shipped J7Editor.so sends when the host restores its project against the simulated synthesizer: only the
// records the synthesizer is known to hold as the project does, and the current sounds where they differ. What the
// connection's receive-all learned holds while the plug-in's own writes alone reach the synthesizer; whatever shows a
// person at the instrument (a value, a dump or a mode from its panel), or a change of its state that nothing told,
// makes the next restore send every bank of the project. Whatever it sends, the synthesizer ends holding the project.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/platform/PolledWait.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/SameSounds.h"
#include "tests/product/SimScopes.h"
#include "tests/product/StdoutFollow.h"

#include "model/tables/InitImages.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Z6200::sim::Bytes;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-restore"));

Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// The dumps the synthesizer received from request number from on: the banks or records ("dump 11 03": type, wire
// bank; a combination bank dumped whole, "dump 01 03" one of its records) and the bytes of all of them, current sounds
// included.
struct Sent {
  std::vector<std::string> banks;
  std::size_t bytes = 0;
};

Sent SentSince(std::size_t from) {
  Sent sent;
  const std::vector<Bytes> all = Sim().Requests();
  for (std::size_t i = from; i < all.size(); ++i) {
    const Bytes& m = all[i];
    if (m.size() <= 6 || (m[4] != Z6200::kFnDump && m[4] != Z6200::kFnCurDump)) continue;
    sent.bytes += m.size();
    if (m[4] != Z6200::kFnDump) continue;
    char text[16];
    std::snprintf(text, sizeof text, "dump %02X %02X", m[5], m[6]);
    sent.banks.push_back(text);
  }
  return sent;
}

// A whole project is some 28 MB on the wire; the current sounds alone a few kilobytes.
constexpr std::size_t kWholeProject = 20'000'000;
constexpr std::size_t kCurrentSoundsAtMost = 64 * 1024;

// Waits (bounded only against a hang) until done() holds.
bool WaitUntil(const std::function<bool()>& done) { return PollUntil(done); }

// Holds the synthesizer's delivery at the first message each pick finds, one pick after the other: a pick is armed
// once the hold before it was released. Every wait is bounded only as a guard against a hang; the destructor
// releases every hold and removes the hook.
class CHoldsInTurn {
public:
  explicit CHoldsInTurn(std::vector<std::function<bool(const Bytes&)>> picks)
      : m_picks(std::move(picks)), m_released(m_picks.size(), false) {
    Sim().OnRequest([this](const Bytes& m) {
      std::unique_lock lock(m_mutex);
      if (m_next >= m_picks.size() || (m_next > 0 && !m_released[m_next - 1]) || !m_picks[m_next](m)) return;
      const std::size_t hold = m_next++;
      m_held.push_back(m);
      m_changed.notify_all();
      m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_released[hold]; });
    });
  }
  ~CHoldsInTurn() {
    {
      std::lock_guard lock(m_mutex);
      m_released.assign(m_released.size(), true);
    }
    m_changed.notify_all();
    Sim().OnRequest(nullptr);
  }
  CHoldsInTurn(const CHoldsInTurn&) = delete;
  CHoldsInTurn& operator=(const CHoldsInTurn&) = delete;

  // The message hold number `hold` stopped; empty when none came within the guard.
  Bytes WaitHeld(std::size_t hold) {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, std::chrono::minutes(2), [&] { return m_next > hold; })) return {};
    return m_held[hold];
  }
  void Release(std::size_t hold) {
    {
      std::lock_guard lock(m_mutex);
      m_released[hold] = true;
    }
    m_changed.notify_all();
  }

private:
  const std::vector<std::function<bool(const Bytes&)>> m_picks;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<bool> m_released;
  std::vector<Bytes> m_held;
  std::size_t m_next = 0;
};

class ProductRestore : public ::testing::Test {
protected:
  // An instance switched on. Unless told not to, waits until its connection, receive-all included, has ended.
  void Open(bool waitForConnection = true) {
    host = std::make_unique<CVstTestHost>();
    std::string error;
    ASSERT_TRUE(host->Load(J7_EDITOR_SO, &error)) << error;
    ASSERT_NE(host->Open(), nullptr);
    if (!waitForConnection) return;
    ASSERT_TRUE(AwaitConnectionEnded(*host)) << "the connection never ended";
    ASSERT_TRUE(ReadsSynthesizersNames(*host)) << host->Text(effGetProgramName);
  }
  // The project as the host saved it after an earlier connection: the synthesizer's data as it is now.
  std::vector<uint8_t> SavedProject() {
    Open();
    std::vector<uint8_t> project = host->GetChunk(false);
    host.reset();
    EXPECT_FALSE(project.empty());
    return project;
  }
  Sent Restore(const std::vector<uint8_t>& project) {
    const std::size_t before = Sim().Requests().size();
    EXPECT_EQ(host->SetChunk(project, false), 1);
    // Kept while the connection's receive-all or the last restore's send runs, it is done after: sends are counted
    // once it has been.
    AwaitPluginThread(*host);
    return SentSince(before);
  }
  // An instance switched on with the ALL switch as given, whose host makes hostCalls at once, as a project's load
  // makes them, or only once the connection has taken the synthesizer's mode (the plug-in was told of it), before
  // its receive-all; waits until what they left to do has been done. False when the connection never got there.
  bool OpenAndCall(bool all, bool afterTheModeIsTaken, const std::function<void()>& hostCalls) {
    AllSwitchScope switches(all);
    // The connection's second request of the global data: its first comes before the mode is taken.
    int globalRequests = 0;
    CMessageHold held(
        Sim(), [&](const Bytes& m) { return afterTheModeIsTaken && IsGlobalRequest(m) && ++globalRequests == 2; });
    Open(false);
    if (afterTheModeIsTaken && !held.WaitHeld()) return false;
    hostCalls();
    held.Release();
    AwaitPluginThread(*host);
    return true;
  }
  static void ExpectTheSynthesizerHolds(const std::vector<uint8_t>& project) {
    auto want = ImageOfChunk(project);
    ASSERT_NE(want, nullptr);
    ExpectSameSounds(Sim().Image(), *want);
  }

  std::unique_ptr<CVstTestHost> host;
};

// The host reopens its project (identical to the synthesizer's data) in an instance, then restores it again and
// again: no restore sends a bank, also when the host selects the saved program first (Ardour selects the program it
// saved with each chunk before restoring it), and the synthesizer holds the project after each.
TEST_F(ProductRestore, NoRestoreOfWhatTheSynthesizerHoldsSendsABank) {
  const std::vector<uint8_t> project = SavedProject();
  const struct {
    const char* what;
    bool selectsProgram0;
  } openings[] = {{"the restore alone", false}, {"program 0 selected first, as Ardour does", true}};
  for (const auto& opening : openings) {
    SCOPED_TRACE(opening.what);
    // The calls follow the opening at once, as a host's project load makes them: kept while the connection runs,
    // the restore is done right after its receive-all however slow the machine.
    Open(false);
    if (opening.selectsProgram0) {
      host->Dispatch(effSetProgram, 0, 0);
      EXPECT_EQ(host->Dispatch(effGetProgram), 0);
    }
    for (int again = 0; again < 3; ++again) {
      SCOPED_TRACE(again);
      const Sent sent = Restore(project);
      EXPECT_TRUE(sent.banks.empty()) << sent.banks.size() << " banks, the first " << sent.banks.front();
      EXPECT_LE(sent.bytes, kCurrentSoundsAtMost) << "at most the current sounds";
      ExpectTheSynthesizerHolds(project);
    }
  }
  host.reset();
}

// The host reopens a project saved against the synthesizer, which holds it still, with the editor set up to receive
// all data at the connection or left at its defaults: the synthesizer was left in the project's sound mode or in
// another, and the host's program change (Ardour selects the saved program first) is kept beside the connection or
// not. The restore sends no bank and no more than the current sounds, puts the synthesizer into the project's mode
// and current sound, and nothing of the open is told or automated to the host.
// A fresh instance's image is in the combination mode: the mode the connection takes of a synthesizer left in another
// is told to the plug-in at once, before the host's calls here, which the connection's receive-all holds; that notice
// is judged after the restore the host gave meanwhile, against the state the restore leaves.
TEST_F(ProductRestore, AReopenedProjectTheSynthesizerHoldsSendsNoBankWhateverModeItWasLeftIn) {
  constexpr std::uint8_t kCombination = 0, kProgram = 2;
  const struct {
    const char* what;
    std::uint8_t saved;  // the synthesizer's mode as the project was saved
    std::uint8_t left;   // and as the project is reopened
    bool selectsProgram;
  } cases[] = {
      {"combination mode, left so", kCombination, kCombination, false},
      {"combination mode, left so, a program change kept", kCombination, kCombination, true},
      {"combination mode, left in program mode", kCombination, kProgram, false},
      {"combination mode, left in program mode, a program change kept", kCombination, kProgram, true},
      {"program mode, left so", kProgram, kProgram, false},
      {"program mode, left so, a program change kept", kProgram, kProgram, true},
      {"program mode, left in combination mode", kProgram, kCombination, false},
      {"program mode, left in combination mode, a program change kept", kProgram, kCombination, true},
  };
  for (const auto& [all, afterTheModeIsTaken] :
       {std::pair{true, false}, std::pair{true, true}, std::pair{false, false}, std::pair{false, true}}) {
    SCOPED_TRACE(all ? "ALL ticked" : "the preferences' defaults");
    SCOPED_TRACE(afterTheModeIsTaken ? "the host's calls after the mode was taken" : "the host's calls at once");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Sim().ChangeMode(c.saved);
      Open();
      const intptr_t program = host->Dispatch(effGetProgram);
      const std::vector<uint8_t> project = host->GetChunk(false);
      host.reset();
      Sim().ChangeMode(c.left);
      const std::size_t before = Sim().Requests().size();
      // Kept beside the connection's transfer, they return at once and are done after it.
      ASSERT_TRUE(OpenAndCall(all, afterTheModeIsTaken, [&] {
        if (c.selectsProgram) host->Dispatch(effSetProgram, 0, program);
        EXPECT_EQ(host->SetChunk(project, false), 1);
      })) << "the connection never asked for the global data again";
      const Sent sent = SentSince(before);
      EXPECT_TRUE(sent.banks.empty()) << sent.banks.size() << " banks, " << sent.bytes << " bytes";
      EXPECT_LE(sent.bytes, kCurrentSoundsAtMost) << "at most the current sounds";
      EXPECT_EQ(Sim().Mode(), c.saved) << "the project's mode";
      // A save holds what the host knows: one it was not told of would be told now, on the plug-in's thread.
      EXPECT_TRUE(host->GetChunk(false) == project) << "a save gives the project";
      AwaitPluginThread(*host);
      EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay), 0) << "the host was told of a change";
      EXPECT_EQ(host->CountCalls(audioMasterAutomate), 0) << "a value was automated to the host";
      host.reset();
      ExpectTheSynthesizerHolds(project);
      // The project's current sound, in its mode. With the switches at their defaults the restore sends no current
      // sound: a program change before it leaves the synthesizer's edit buffer as the change made it, not judged here.
      if (!all && c.selectsProgram) continue;
      const auto want = ImageOfChunk(project);
      ASSERT_NE(want, nullptr);
      const Z6200::sim::CSimSynth::Selections selected = Sim().Selected();
      const Z6200::CHUNK_REMOTESYNTH& image = Sim().Image();
      if (c.saved == kCombination) {
        EXPECT_EQ(selected.combiBank, want->combiSelection.bank);
        EXPECT_EQ(selected.combi, want->combiSelection.number);
        EXPECT_EQ(std::memcmp(image.currentCombi, want->currentCombi, sizeof image.currentCombi), 0);
      } else {
        EXPECT_EQ(selected.progBank, want->progSelection.bank);
        EXPECT_EQ(selected.prog, want->progSelection.number);
        EXPECT_EQ(std::memcmp(image.currentProgram.raw, want->currentProgram.raw, sizeof image.currentProgram.raw), 0);
      }
    }
  }
  Sim().ChangeMode(kCombination);
}

// The mode the connection takes of a synthesizer left in program mode waits for the restore the host gave meanwhile:
// a restore that cannot be read leaves the instance as the connection made it, which the host was never given and is
// told of; after a restore that was taken, a value changed on the synthesizer's panel is told as ever.
TEST_F(ProductRestore, WhatTheReopensRestoreDoesNotLeaveIsToldAfterIt) {
  constexpr std::uint8_t kCombination = 0, kProgram = 2;
  Sim().ChangeMode(kCombination);
  const std::vector<uint8_t> project = SavedProject();
  ASSERT_GT(project.size(), 64u);
  const std::vector<uint8_t> unreadable(project.begin(), project.begin() + 64);
  const struct {
    const char* what;
    const std::vector<uint8_t>& restored;
    bool changedOnPanel;
  } cases[] = {
      {"a restore that cannot be read", unreadable, false},
      {"a restore taken, then a value changed on the synthesizer's panel", project, true},
  };
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all ? "ALL ticked" : "the preferences' defaults");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Sim().ChangeMode(kProgram);
      ASSERT_TRUE(OpenAndCall(all, true, [&] { EXPECT_EQ(host->SetChunk(c.restored, false), 1); }));
      if (c.changedOnPanel) {
        EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay), 0) << "the restore was told back";
        Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
      }
      EXPECT_TRUE(WaitUntil([&] { return host->CountCalls(audioMasterUpdateDisplay) > 0; })) << "the host was not told";
      host.reset();
    }
  }
  Sim().ChangeMode(kCombination);
}

// A preset loaded as a DAW loads one (Qtractor): the program read, the chunk, the sixteen parameter values the host
// stored with it, then program 0. The preset is what the synthesizer holds but for an edit of its current program.
// After the receive-all and the plug-in's own writes since, the load sends what the synthesizer lacks: the current
// sounds. After a person at the instrument (a value changed on its panel, a program written there and dumped), whatever
// its panel may have written unseen goes too: every bank but the record the dump brought. Each time the synthesizer
// ends holding the preset.
TEST_F(ProductRestore, APresetLoadedInADawsOrderSendsWhatTheSynthesizerLacks) {
  constexpr int kDumpedNumber = 9;
  const int dumpedBank = Z6200::eBankIA + 1;
  int displays = 0;
  std::vector<uint8_t> preset;
  float values[16] = {};
  const auto load = [&] {
    AEffect* e = host->Effect();
    host->Dispatch(effGetProgram);
    EXPECT_EQ(host->SetChunk(preset, false), 1);
    for (int i = 0; i < 16; ++i) e->setParameter(e, i, values[i]);
    host->Dispatch(effSetProgram, 0, 0);
    AwaitPluginThread(*host);
  };
  const auto dumpOnPanel = [&] {
    Z6200::CHUNK_PROG program = Sim().Image().programs[1][kDumpedNumber];
    std::memcpy(program.raw, "Dumped on panel!", 16);
    Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) { image.programs[1][kDumpedNumber] = program; });
    Sim().Send(Z6200::sim::Dump(0, Z6200::kTypeProg, Z6200::WireProgBank(dumpedBank), 0, kDumpedNumber, 0, program.raw,
                                Z6200::kProgSize));
  };
  const auto told = [&] { return host->CountCalls(audioMasterUpdateDisplay) > displays; };
  struct Case {
    const char* what;
    std::function<void()> act;   // before the load
    std::function<bool()> seen;  // the plug-in took it in
    bool whole;                  // every bank goes (else the current sounds at most)
  };
  const Case cases[] = {
      {"the preset loaded before", load, [] { return true; }, false},
      {"a value the host's automation set", [&] { host->Effect()->setParameter(host->Effect(), 0, 0.2f); },
       [] { return true; }, false},
      {"a value changed on the synthesizer's panel", [] { Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345)); },
       told, true},
      {"a program written on the synthesizer's panel and dumped", dumpOnPanel, told, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    // Program 0 selected, as the preset's program change selects it again after the load.
    host->Dispatch(effSetProgram, 0, 0);
    AEffect* e = host->Effect();
    for (int i = 0; i < 16; ++i) values[i] = e->getParameter(e, i);
    preset = EditedChunk(host->GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.currentProgram.raw, "Preset's edit!!!", 16);
    });
    ASSERT_FALSE(preset.empty());
    AwaitPluginThread(*host);
    displays = host->CountCalls(audioMasterUpdateDisplay);
    c.act();
    ASSERT_TRUE(WaitUntil(c.seen));
    const std::size_t before = Sim().Requests().size();
    load();
    const Sent sent = SentSince(before);
    if (c.whole) {
      EXPECT_GT(sent.bytes, kWholeProject);
    } else {
      EXPECT_TRUE(sent.banks.empty()) << sent.banks.size() << " banks";
      EXPECT_LT(sent.bytes, kCurrentSoundsAtMost);
    }
    host.reset();
    ExpectTheSynthesizerHolds(preset);
  }
}

// The instrument writes its memory without a word: a Write on its panel sends nothing. After the receive-all (ALL
// ticked), in program mode, something is done on the instrument that writes a stored record, and the host restores
// the project it saved before: the synthesizer ends holding every record of the project. What shows a person at the
// instrument (a value, a selection, a mode, a dump it started or cut) tells the plug-in that its memory is no longer
// known; what sends nothing at all shows in the state the restore asks for first (its current sounds, global data,
// mode). The plug-in's own writes keep what is known: the restore after them sends the current sounds at most.
TEST_F(ProductRestore, ARestoreAfterTheInstrumentWroteUnseenLeavesItHoldingTheProject) {
  using Image = Z6200::CHUNK_REMOTESYNTH;
  constexpr std::uint8_t kProgram = 2;
  // A record as a Write on the panel leaves it: renamed.
  const auto written = [](Image& image, int slot, int number) {
    std::memcpy(image.programs[slot][number].raw, "PANELW", 6);
  };
  const auto silently = [](std::function<void(Image&)> change) { return [change] { Sim().ChangeSilently(change); }; };
  const auto select = [](int number) {
    Sim().ChangeSilently([number](Image& image) {
      image.progSelection.bank = 0;
      image.progSelection.number = static_cast<std::uint8_t>(number);
      image.currentProgram = image.programs[0][number];
    });
    Sim().SelectSound(0, 0, static_cast<std::uint8_t>(number));
  };
  const auto programDump = [](int number) {
    Z6200::CHUNK_PROG program{};
    Sim().ChangeSilently([&](Image& image) { program = image.programs[0][number]; });
    return Z6200::sim::Dump(0, Z6200::kTypeProg, Z6200::WireProgBank(Z6200::eBankIA), 0,
                            static_cast<std::uint8_t>(number), 0, program.raw, Z6200::kProgSize);
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool small;  // the plug-in's own: the current sounds at most go
  } cases[] = {
      {"a knob turned, its edit written into another record",
       [&] {
         Sim().Send(Z6200::sim::ParamChange(0, kProgram, 0x1100, 12345));
         Sim().ChangeSilently([&](Image& image) { written(image, 0, 10); });
       },
       false},
      {"a Write into the current record, then selected there",
       [&] {
         int current = 0;
         Sim().ChangeSilently([&](Image& image) {
           current = image.progSelection.number & 0x7F;
           written(image, 0, current);
         });
         select(current);
       },
       false},
      {"a sound chosen, then written into another slot",
       [&] {
         select(20);
         Sim().ChangeSilently([&](Image& image) { written(image, 0, 21); });
       },
       false},
      {"a song recorded in the sequencer's mode",
       [&] {
         Sim().ChangeMode(4);
         Sim().SendShort(0xFA, 0, 0, 1);
         Sim().SendShort(0x90, 60, 100);
         Sim().SendShort(0xFC, 0, 0, 1);
         Sim().ChangeSilently([](Image& image) { image.songs[3].timbreSet[100] ^= 0x5A; });
         Sim().ChangeMode(kProgram);
       },
       false},
      {"a dump of the instrument's cut on the way, after a Write",
       [&] {
         Sim().ChangeSilently([&](Image& image) { written(image, 0, 30); });
         Bytes cut = programDump(31);
         cut.resize(cut.size() / 2);
         Sim().Send(cut);
       },
       false},
      {"a dump of another program, after a Write",
       [&] {
         Sim().ChangeSilently([&](Image& image) { written(image, 0, 40); });
         Sim().Send(programDump(41));
       },
       false},
      {"the edit buffer initialized, then written", silently([&](Image& image) {
         std::memcpy(image.currentProgram.raw, "Init Program    ", 16);
         image.currentProgram.raw[200] ^= 0x5A;
         image.programs[0][50] = image.currentProgram;
       }),
       false},
      {"a bank loaded from the instrument's storage, its mode change lost", silently([&](Image& image) {
         for (int n = 0; n < Z6200::kSoundsPerBank; ++n) std::memcpy(image.programs[0][n].raw, "LOADED", 6);
         image.currentProgram = image.programs[0][image.progSelection.number & 0x7F];
       }),
       false},
      {"a whole file loaded from the instrument's storage", silently([&](Image& image) {
         for (int n = 0; n < Z6200::kSoundsPerBank; ++n) std::memcpy(image.programs[1][n].raw, "FILED!", 6);
         image.drumKits[4][100] ^= 0x5A;
         image.global[200] ^= 0x01;
       }),
       false},
      {"nothing", [] {}, true},
      {"a value the host's automation set", [&] { host->Effect()->setParameter(host->Effect(), 0, 0.2f); }, true},
  };
  Sim().ChangeMode(kProgram);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    Open();
    const std::vector<uint8_t> project = host->GetChunk(false);
    ASSERT_FALSE(project.empty());
    c.act();
    const Sent sent = Restore(project);
    if (c.small)
      EXPECT_LT(sent.bytes, kCurrentSoundsAtMost) << sent.banks.size() << " banks";
    else
      EXPECT_GT(sent.bytes, kWholeProject) << sent.banks.size() << " banks";
    host.reset();
    ExpectTheSynthesizerHolds(project);
    Sim().ChangeMode(kProgram);
  }
  Sim().ChangeMode(0);
}

// A knob turned on the instrument (ALL ticked): the next restore sends the whole project, since a Write on its panel
// may have gone anywhere. What the synthesizer acknowledged of that send it is known to hold: the restores after it and
// a preset loaded in a DAW's order (Qtractor) send kilobytes, until a knob is turned again. The synthesizer holds the
// project after each.
TEST_F(ProductRestore, AfterAKnobOnlyTheFirstRestoreSendsTheWholeProject) {
  constexpr std::uint8_t kProgram = 2;
  SimMemoryScope memory;
  Sim().ChangeMode(kProgram);
  Open();
  host->Dispatch(effSetProgram, 0, 0);
  AEffect* e = host->Effect();
  float values[16] = {};
  for (int i = 0; i < 16; ++i) values[i] = e->getParameter(e, i);
  AwaitPluginThread(*host);
  const std::vector<uint8_t> project = host->GetChunk(false);
  ASSERT_FALSE(project.empty());
  const auto knob = [&] {
    const int displays = host->CountCalls(audioMasterUpdateDisplay);
    Sim().Send(Z6200::sim::ParamChange(0, kProgram, 0x1100, 12345));
    ASSERT_TRUE(WaitUntil([&] { return host->CountCalls(audioMasterUpdateDisplay) > displays; }));
  };
  const auto presetLoad = [&] {
    const std::size_t before = Sim().Requests().size();
    host->Dispatch(effGetProgram);
    EXPECT_EQ(host->SetChunk(project, false), 1);
    for (int i = 0; i < 16; ++i) e->setParameter(e, i, values[i]);
    host->Dispatch(effSetProgram, 0, 0);
    AwaitPluginThread(*host);
    return SentSince(before);
  };
  knob();
  Sent sent = Restore(project);
  EXPECT_GT(sent.bytes, kWholeProject) << sent.banks.size() << " banks";
  ExpectTheSynthesizerHolds(project);
  for (int again = 1; again <= 3; ++again) {
    SCOPED_TRACE(again);
    sent = again < 3 ? Restore(project) : presetLoad();
    EXPECT_LT(sent.bytes, kCurrentSoundsAtMost) << sent.banks.size() << " banks";
    ExpectTheSynthesizerHolds(project);
  }
  // A knob turned again: the next restore sends the whole project. Turned once more while that send runs (held at its
  // first combination, before the synthesizer's answer): what the send put is not known, and the restore after it
  // sends the whole project again.
  {
    knob();
    const auto isCombination = [](const Bytes& m) {
      return m.size() > 6 && m[4] == Z6200::kFnDump && (m[5] == Z6200::kTypeCombi || m[5] == Z6200::kTypeCombiBank);
    };
    CMessageHold held(Sim(), isCombination);
    const std::size_t before = Sim().Requests().size();
    EXPECT_EQ(host->SetChunk(project, false), 1);
    ASSERT_TRUE(held.WaitHeld()) << "the restore sent no combination";
    // Read before the answer to the held dump, which the send waits for (a send ignores the value itself).
    Sim().Send(Z6200::sim::ParamChange(0, kProgram, 0x1100, 12345));
    held.Release();
    AwaitPluginThread(*host);
    EXPECT_GT(SentSince(before).bytes, kWholeProject);
    ExpectTheSynthesizerHolds(project);
  }
  sent = Restore(project);
  EXPECT_GT(sent.bytes, kWholeProject) << "what the send a knob came during put was taken for known";
  sent = Restore(project);
  EXPECT_LT(sent.bytes, kCurrentSoundsAtMost) << sent.banks.size() << " banks";
  host.reset();
  ExpectTheSynthesizerHolds(project);
  Sim().ChangeMode(0);
}

// The same with only program bank I-A switched on (received at the connection, sent by a restore): a knob turned on
// the instrument and its edit written into a record of that bank; the restore sends the bank, and the synthesizer
// ends holding the project's.
TEST_F(ProductRestore, UnderOneBanksSwitchARestoreAfterAPanelWriteSendsThatBank) {
  const auto setSwitches = [](bool one) {
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", one ? 0 : 1);
    preferences.WriteInteger("Filter.ProgSw", one ? 1 : 0);
    preferences.WriteInteger("Filter.ProgI-ASw", one ? 1 : 0);
    preferences.Synchronize();
    preferences.Close();
  };
  struct SSwitchesScope {
    std::function<void(bool)> set;
    ~SSwitchesScope() { set(false); }
  } switches{setSwitches};
  setSwitches(true);
  Sim().ChangeMode(2);
  {
    SimMemoryScope memory;
    Open();
    const std::vector<uint8_t> project = host->GetChunk(false);
    ASSERT_FALSE(project.empty());
    Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
    Sim().ChangeSilently([](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.programs[0][10].raw, "PANELW", 6); });
    Restore(project);
    host.reset();
    const auto want = ImageOfChunk(project);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(std::memcmp(Sim().Image().programs[0], want->programs[0], sizeof want->programs[0]), 0)
        << "the synthesizer's bank I-A is not the project's";
  }
  Sim().ChangeMode(0);
}

// Edits of the current sound after the receive-all, then a restore of the received project: the synthesizer gets
// the project's current combination back, and no bank.
TEST_F(ProductRestore, AfterEditsOfTheCurrentSoundTheRestoreSendsTheCurrentSounds) {
  Open();
  const std::vector<uint8_t> project = host->GetChunk(false);
  ASSERT_FALSE(project.empty());
  AEffect* e = host->Effect();
  for (int index : {0, 1, 8}) e->setParameter(e, index, e->getParameter(e, index) < 0.5f ? 1.0f : 0.0f);
  // The edits went to the synthesizer's current sound.
  Sim().ChangeSilently(
      [](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.currentCombi, "Edited on board!", 16); });
  const Sent sent = Restore(project);
  EXPECT_TRUE(sent.banks.empty()) << sent.banks.size() << " banks, " << sent.bytes << " bytes";
  EXPECT_LE(sent.bytes, kCurrentSoundsAtMost);
  host.reset();
  ExpectTheSynthesizerHolds(project);
  auto want = ImageOfChunk(project);
  ASSERT_NE(want, nullptr);
  EXPECT_EQ(std::memcmp(Sim().Image().currentCombi, want->currentCombi, sizeof want->currentCombi), 0);
}

// The user has edited the synthesizer's current program and combination on its panel and written neither; the host
// restores a project whose current program and combination were never received (the editor's initial records). The
// restore leaves both edits on the synthesizer, the restore right after the connection's receive-all as a later one
// that sends the whole project (after a mode chosen on the panel), and still gives the synthesizer the project's banks.
TEST_F(ProductRestore, TheProjectsInitialCurrentSoundsAreNotSentOverTheSynthesizersEdits) {
  const std::vector<uint8_t> project = EditedChunk(SavedProject(), [](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.currentProgram.raw, Z6200::INITCHUNK_PROG, Z6200::kProgSize);
    std::memcpy(image.currentCombi, Z6200::INITCHUNK_COMBI, Z6200::kCombiSize);
  });
  ASSERT_FALSE(project.empty());
  constexpr char kProgramEdit[17] = "Program on board";
  constexpr char kCombinationEdit[17] = "Combi on board!!";
  Open();
  // A mode chosen on the synthesizer's panel makes the later restore send every bank.
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "later, sending the whole project" : "right after the receive-all");
    Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.currentProgram.raw, kProgramEdit, 16);
      std::memcpy(image.currentCombi, kCombinationEdit, 16);
    });
    if (later) {
      Sim().ChangeMode(2);
      ASSERT_TRUE(WaitUntil([&] { return host->Text(effGetProgramName).rfind("Program ", 0) == 0; }));
    }
    const Sent sent = Restore(project);
    if (later) {
      EXPECT_GE(sent.bytes, kWholeProject);
    }
    const Z6200::CHUNK_REMOTESYNTH& image = Sim().Image();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.currentProgram.raw), 16), kProgramEdit);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.currentCombi), 16), kCombinationEdit);
    ExpectTheSynthesizerHolds(project);
  }
  host.reset();
}

// The host restores again and again while the connection's receive-all runs (held at its first bank): each restore
// returns at once, kept. Only the last is the host's state: it alone is done after the receive-all, its send the
// record in which it differs from the synthesizer. While that send runs (held at it), the host's reads, saves, a
// restore and a program change return at once; they are done after it, and the synthesizer ends holding the restore.
TEST_F(ProductRestore, RestoresKeptDuringTheReceiveAllEndInOneSendOfTheLastAndCallsMeanwhileReturnAtOnce) {
  const std::vector<uint8_t> project = SavedProject();
  // Each differs from the synthesizer's data in one combination bank of its own; the last in bank 3 (wire bank 03).
  // Few, and the calls while the synthesizer is held few: its reply time-out runs meanwhile, also in slow builds.
  std::vector<std::vector<uint8_t>> restores;
  for (const int bank : {2, 3}) {
    restores.push_back(EditedChunk(project, [bank](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[bank][5], "Kept, replaced? ", 16);
    }));
    ASSERT_FALSE(restores.back().empty());
  }
  const auto isBankDump = [](const Bytes& m) { return m.size() > 6 && m[4] == Z6200::kFnDump; };
  CHoldsInTurn holds({IsBankRequest, isBankDump});
  Open(false);
  ASSERT_FALSE(holds.WaitHeld(0).empty()) << "no bank was asked for";
  for (const auto& restore : restores) EXPECT_EQ(host->SetChunk(restore, false), 1);
  const std::size_t before = Sim().Requests().size();
  CStdoutFollow out;
  holds.Release(0);
  const Bytes firstDump = holds.WaitHeld(1);
  ASSERT_FALSE(firstDump.empty()) << "no restore was sent";
  EXPECT_EQ(SentSince(before).banks, std::vector<std::string>{"dump 01 03"}) << "an earlier restore was sent first";

  SHeldHostCalls calls;
  intptr_t program = -1;
  auto made = std::async(std::launch::async, [&] {
    calls.reads = ReadHost(*host);
    calls.saved = host->GetChunk(false);
    calls.restored = host->SetChunk(project, false);
    host->Dispatch(effSetProgram, 0, 7);
    program = host->Dispatch(effGetProgram);
    calls.savedAfterRestore = host->GetChunk(false);
  });
  // Bounded only as a guard against a hang: the calls return while the restore's send is held, or never.
  const bool returned = WaitUntil([&] { return made.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // Calls that waited for the send would have returned only once its held dump had timed out, which ends it offline.
  const std::string said = out.Text();
  holds.Release(1);
  made.wait();
  EXPECT_TRUE(returned) << "the host's calls waited for the kept restore's send";
  EXPECT_EQ(said, "") << "the calls returned once the restore's send had failed";
  EXPECT_TRUE(calls.saved == restores.back()) << "a save while the kept restore is sent gives that restore";
  EXPECT_EQ(calls.restored, 1);
  EXPECT_EQ(program, 7) << "the host reads the program it gave";
  EXPECT_TRUE(calls.savedAfterRestore == project) << "a save after the restore gives it";
  AwaitPluginThread(*host);
  EXPECT_EQ(host->Dispatch(effGetProgram), 7);
  host.reset();
  ExpectTheSynthesizerHolds(project);
}

// The host reopens its project while the connection's receive-all runs (held at its first bank request): its restore
// is kept and its automation sets a parameter, before or after the restore, both kept with it until the receive-all
// ends. The automation is the host's own write: the restore still sends no bank (only the current sounds may go),
// and the host is not told of a change it made itself. All run in the host's order: a value set before the restore
// gives way to the project's, one set after it, or after a program change kept after it, stays.
TEST_F(ProductRestore, TheHostsAutomationDuringTheOpenSendsNoBankAndIsNotToldBack) {
  const std::vector<uint8_t> project = SavedProject();
  enum class When { never, beforeRestore, afterRestore, afterProgramChange };
  const struct {
    const char* what;
    When when;
  } cases[] = {
      {"no automation", When::never},
      {"automation set before the kept restore", When::beforeRestore},
      {"automation set after the kept restore", When::afterRestore},
      {"automation set after a program change kept after the restore", When::afterProgramChange},
  };
  float restored = -1;  // the project's value, as the restore without automation leaves it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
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
    Open(false);
    {
      std::unique_lock held(lock);
      ASSERT_TRUE(changed.wait_for(held, std::chrono::minutes(5), [&] { return asked; })) << "no bank was asked for";
    }
    AEffect* e = host->Effect();
    const std::size_t before = Sim().Requests().size();
    const int told = host->CountCalls(audioMasterUpdateDisplay);
    const int automated = host->CountCalls(audioMasterAutomate);
    if (c.when == When::beforeRestore) e->setParameter(e, 0, 0.9f);
    EXPECT_EQ(host->SetChunk(project, false), 1);
    if (c.when == When::afterProgramChange) host->Dispatch(effSetProgram, 0, 7);
    if (c.when == When::afterRestore || c.when == When::afterProgramChange) e->setParameter(e, 0, 0.9f);
    release();
    AwaitPluginThread(*host);
    Sim().OnRequest(nullptr);
    const Sent sent = SentSince(before);
    EXPECT_TRUE(sent.banks.empty()) << sent.banks.size() << " banks sent, " << sent.bytes << " bytes";
    EXPECT_LE(sent.bytes, kCurrentSoundsAtMost);
    // A save holds what the host knows: one it was not told of would be told now, on the plug-in's thread.
    EXPECT_FALSE(host->GetChunk(false).empty());
    AwaitPluginThread(*host);
    // A program change of the host's is told as any is (what the host shows of its programs), at once or with the
    // next change.
    if (c.when != When::afterProgramChange) {
      EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, 0) << "the host was told of its own write";
    }
    EXPECT_EQ(host->CountCalls(audioMasterAutomate) - automated, 0) << "the host's value was automated back to it";
    const float value = e->getParameter(e, 0);
    if (c.when == When::never) restored = value;
    if (c.when == When::afterRestore || c.when == When::afterProgramChange) {
      EXPECT_NEAR(value, 0.9f, 0.01f) << "the restore put its value over the later one";
    }
    if (c.when == When::beforeRestore) {
      EXPECT_FLOAT_EQ(value, restored) << "the earlier value was left over the restore";
    }
    host.reset();
  }
  EXPECT_GT(std::abs(restored - 0.9f), 0.05f) << "the project holds the value the host sets";
}

// The host reopens a project that differs from the synthesizer in two combination banks while the connection's
// receive-all runs: its restore is kept, then compared with what the receive-all found and sent record by record. The
// host's automation lands while that send is held at its first record. It is the host's write made after its restore:
// the two records alone go, the value set stays over the restore's, and the host is not told of it.
TEST_F(ProductRestore, TheHostsAutomationDuringTheRestoresCompareSendsNothingMoreAndStays) {
  const std::vector<uint8_t> saved = SavedProject();
  const std::vector<uint8_t> project = EditedChunk(saved, [](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.combis[2][5], "Reopened, bank 2", 16);
    std::memcpy(image.combis[3][5], "Reopened, bank 3", 16);
  });
  ASSERT_FALSE(project.empty());
  const auto isBankDump = [](const Bytes& m) { return m.size() > 6 && m[4] == Z6200::kFnDump; };
  CHoldsInTurn holds({IsBankRequest, isBankDump});
  Open(false);
  ASSERT_FALSE(holds.WaitHeld(0).empty()) << "no bank was asked for";
  AEffect* e = host->Effect();
  const float before = e->getParameter(e, 0);
  const int told = host->CountCalls(audioMasterUpdateDisplay);
  EXPECT_EQ(host->SetChunk(project, false), 1);
  const std::size_t sentFrom = Sim().Requests().size();
  holds.Release(0);
  ASSERT_FALSE(holds.WaitHeld(1).empty()) << "the restore sent no bank";
  // The value lands while the restore's send stands; the plug-in's thread goes on meanwhile, as with a host whose
  // lane plays through the whole open.
  for (int step = 0; step < 20; ++step) {
    e->setParameter(e, 0, step % 2 ? 0.9f : 0.85f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  e->setParameter(e, 0, 0.9f);
  holds.Release(1);
  AwaitPluginThread(*host);
  const Sent sent = SentSince(sentFrom);
  EXPECT_EQ(sent.banks, (std::vector<std::string>{"dump 01 02", "dump 01 03"}))
      << sent.banks.size() << " banks sent, " << sent.bytes << " bytes";
  EXPECT_LT(sent.bytes, kWholeProject);
  EXPECT_NEAR(e->getParameter(e, 0), 0.9f, 0.01f) << "the restore put its value over the later one, " << before;
  // A save holds the host's value and the project's banks, and what the host knows: one it was not told of would be
  // told now, on the plug-in's thread.
  const std::vector<uint8_t> after = host->GetChunk(false);
  AwaitPluginThread(*host);
  EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, 0) << "the host was told of its own write";
  EXPECT_EQ(host->CountCalls(audioMasterAutomate), 0) << "the host's value was automated back to it";
  host.reset();
  ExpectTheSynthesizerHolds(project);
  auto image = ImageOfChunk(after);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::memcmp(image->combis[3][5], "Reopened, bank 3", 16), 0);
}

// The host reopens a project that differs from the synthesizer in one combination bank while the connection's
// receive-all runs: its restore sends that bank's changed record alone. While the send is held at it, the synthesizer
// dumps a record of its own (written on its panel, sent with its dump key). A program of a bank the restore leaves out
// stays the synthesizer's: the next save holds it, and the host is told after the restore. The combination the
// restore sends is a conflict: the project's stays, in the save and on the synthesizer.
TEST_F(ProductRestore, WhatTheSynthesizerDumpsDuringTheRestoresSendOfOtherBanksStaysAndIsTold) {
  const std::vector<uint8_t> saved = SavedProject();
  // Words of its own: a test before may have left the synthesizer holding another project's.
  const std::vector<uint8_t> project = EditedChunk(
      saved, [](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[3][5], "Restored, bank 3", 16); });
  ASSERT_FALSE(project.empty());
  constexpr int kProgramBankIB = 1;
  const int slot = Z6200::ImageSlotOfBank(kProgramBankIB);
  const struct {
    const char* what;
    bool program;  // else the combination the restore sends
    bool stays;
  } cases[] = {
      {"program I-B 009, of a bank the restore leaves out", true, true},
      {"combination I-D 005, the record the restore sends", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    auto want = ImageOfChunk(project);
    ASSERT_NE(want, nullptr);
    std::uint8_t* record = c.program ? Sim().Image().programs[slot][9].raw : Sim().Image().combis[3][5];
    const std::size_t size = c.program ? Z6200::kProgSize : Z6200::kCombiSize;
    std::vector<std::uint8_t> dumped(record, record + size);
    std::memcpy(dumped.data(), "Dumped on panel!", 16);
    const auto isBankDump = [](const Bytes& m) { return m.size() > 6 && m[4] == Z6200::kFnDump; };
    CHoldsInTurn holds({IsBankRequest, isBankDump});
    Open(false);
    ASSERT_FALSE(holds.WaitHeld(0).empty()) << "no bank was asked for";
    const int told = host->CountCalls(audioMasterUpdateDisplay);
    EXPECT_EQ(host->SetChunk(project, false), 1);
    const std::size_t sentFrom = Sim().Requests().size();
    holds.Release(0);
    ASSERT_FALSE(holds.WaitHeld(1).empty()) << "the restore sent no bank";
    // Written on the panel, then dumped: the plug-in reads it before the answer to the held bank, which the send waits
    // for.
    Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(c.program ? image.programs[slot][9].raw : image.combis[3][5], dumped.data(), size);
    });
    Sim().Send(
        c.program
            ? Z6200::sim::Dump(0, Z6200::kTypeProg, Z6200::WireProgBank(kProgramBankIB), 0, 9, 0, dumped.data(), size)
            : Z6200::sim::Dump(0, Z6200::kTypeCombi, Z6200::WireCombiBank(3), 0, 5, 0, dumped.data(), size));
    holds.Release(1);
    AwaitPluginThread(*host);
    EXPECT_EQ(SentSince(sentFrom).banks, std::vector<std::string>{"dump 01 03"}) << "the restore sent more";
    const auto after = ImageOfChunk(host->GetChunk(false));
    ASSERT_NE(after, nullptr);
    if (c.stays) std::memcpy(want->programs[slot][9].raw, dumped.data(), size);
    ExpectSameSounds(*after, *want);
    ExpectSameSounds(Sim().Image(), *want);
    if (c.stays) {
      EXPECT_TRUE(WaitUntil([&] { return host->CountCalls(audioMasterUpdateDisplay) > told; }))
          << "the host was not told of the dump";
    }
    host.reset();
  }
}

// The host restores a project that differs from the synthesizer in one combination, which what the receive-all learned
// would let go alone; first the restore asks the synthesizer for its state, whose answer to the global data's request
// is held here. The instance's close or the synthesizer leaving its port while the answer is out ends the restore as
// during its send, and a line says how it ended; after the link's loss the instance works offline holding the project,
// kept to be sent. The synthesizer's leaving ends the simulated synthesizer, which is started anew.
TEST_F(ProductRestore, ACloseOrTheLinksLossDuringTheRestoresStateCheckEndsTheRestoreThere) {
  const struct {
    const char* what;
    bool close;        // else the synthesizer leaves its port
    const char* told;  // words of the line that tells the restore's end
  } cases[] = {
      {"the instance closed", true, "the plug-in was closed while sending it"},
      {"the synthesizer gone", false, "the link was lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    Open();
    const std::vector<uint8_t> project = EditedChunk(host->GetChunk(false), [](Z6200::CHUNK_REMOTESYNTH& image) {
      std::memcpy(image.combis[3][5], "Restored, I-D 5", 16);
    });
    ASSERT_FALSE(project.empty());
    CStdoutFollow out;
    bool told = false;
    {
      CMessageHold held(Sim(), IsGlobalRequest);
      auto restored = std::async(std::launch::async, [&] { return host->SetChunk(project, false); });
      ASSERT_TRUE(held.WaitHeld()) << "the restore did not ask for the synthesizer's state";
      EXPECT_EQ(restored.get(), 1);
      // The server shuts its connections down at once, and then waits for the held delivery before it goes.
      auto ending = std::async(std::launch::async, [&] {
        if (c.close)
          host.reset();
        else
          ProductSimEnvironment::server.reset();
      });
      told = WaitUntil([&] { return out.Text().find(c.told) != std::string::npos; });
      if (!c.close) held.SynthesizerEnded();
      held.Release();
      ending.get();
    }
    if (!c.close) {
      ProductSimEnvironment::server = std::make_unique<Z6200::sim::CSimSynthServer>(std::getenv("J7_MIDI_SOCKET"));
      Z6200::sim::FillSounds(Sim().Image());
    }
    EXPECT_TRUE(told) << out.Text();
    if (c.close) continue;
    ASSERT_TRUE(AwaitRestoreEnd(*host)) << "the restore never ended";
    const auto image = ImageOfChunk(host->GetChunk(false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::memcmp(image->combis[3][5], "Restored, I-D 5", 16), 0) << "the instance does not hold the project";
    host.reset();
  }
}

// The chunk with combinations I-D 005 and 006 renamed: what the synthesizer lacks of it, which a restore sends one
// after the other.
std::vector<uint8_t> WithTwoCombinationsRenamed(const std::vector<uint8_t>& chunk) {
  return EditedChunk(chunk, [](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.combis[3][5], "Restored, I-D 5", 16);
    std::memcpy(image.combis[3][6], "Restored, I-D 6", 16);
  });
}
bool IsSecondCombinationDump(const Bytes& m) {
  return m.size() > 8 && m[4] == Z6200::kFnDump && m[5] == Z6200::kTypeCombi && m[6] == Z6200::WireCombiBank(3) &&
         m[8] == 6;
}

// Combination I-D number written on the synthesizer's panel, then sent with its dump key: its bytes.
std::vector<std::uint8_t> CombinationDumpedOnPanel(std::uint8_t number) {
  std::vector<std::uint8_t> dumped(Sim().Image().combis[3][number],
                                   Sim().Image().combis[3][number] + Z6200::kCombiSize);
  std::memcpy(dumped.data(), "Dumped on panel!", 16);
  Sim().ChangeSilently(
      [&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.combis[3][number], dumped.data(), dumped.size()); });
  Sim().Send(
      Z6200::sim::Dump(0, Z6200::kTypeCombi, Z6200::WireCombiBank(3), 0, number, 0, dumped.data(), dumped.size()));
  return dumped;
}

// The project differs from the synthesizer in two combinations of bank I-D, which its restore sends one after the
// other; while the send is held at the second, the synthesizer dumps one of the two, written on its panel. The first
// was put before the dump came: the dump holds on the synthesizer, the next save holds it too, and the host is told of
// it once. The second is put after it: the project's stays on both sides, and the host, whose save holds the project,
// is told nothing.
TEST_F(ProductRestore, ADumpDuringTheRestoresSendHoldsWhereTheSendHadPutItsRecord) {
  const struct {
    const char* what;
    std::uint8_t number;
    bool holds;
  } cases[] = {
      {"combination I-D 005, which the send put before the dump", 5, true},
      {"combination I-D 006, which the send puts after the dump", 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    Open();
    const std::vector<uint8_t> project = WithTwoCombinationsRenamed(host->GetChunk(false));
    ASSERT_FALSE(project.empty());
    auto want = ImageOfChunk(project);
    ASSERT_NE(want, nullptr);
    CHoldsInTurn holds({IsSecondCombinationDump});
    ASSERT_TRUE(AwaitNoticesJudged(*host));
    const int told = host->CountCalls(audioMasterUpdateDisplay);
    const std::size_t sentFrom = Sim().Requests().size();
    EXPECT_EQ(host->SetChunk(project, false), 1);
    ASSERT_FALSE(holds.WaitHeld(0).empty()) << "the restore did not send the second combination";
    // The plug-in reads it before the answer to the held record, which the send waits for.
    const std::vector<std::uint8_t> dumped = CombinationDumpedOnPanel(c.number);
    holds.Release(0);
    ASSERT_TRUE(AwaitRestoreEnd(*host)) << "the restore never ended";
    AwaitPluginThread(*host);
    ASSERT_TRUE(AwaitNoticesJudged(*host));
    if (c.holds) std::memcpy(want->combis[3][c.number], dumped.data(), dumped.size());
    const auto after = ImageOfChunk(host->GetChunk(false));
    ASSERT_NE(after, nullptr);
    ExpectSameSounds(*after, *want);
    ExpectSameSounds(Sim().Image(), *want);
    EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, c.holds ? 1 : 0);
    // The panel's dump shows a person at the instrument, who may have changed its edit buffers too: the project's
    // current sounds may go again after the send, but no other bank.
    EXPECT_EQ(SentSince(sentFrom).banks, (std::vector<std::string>{"dump 01 03", "dump 01 03"}));
    EXPECT_EQ(std::memcmp(Sim().Image().currentCombi, want->currentCombi, sizeof want->currentCombi), 0);
    host.reset();
  }
}

// The same dump of the combination the send had put, and then the link lost before the send's end: the restore is
// kept to be sent, and what the synthesizer dumped beside it, which the kept project goes over, is told with it.
TEST_F(ProductRestore, ADumpBesideARestoresSendThatTheLinksLossCutsIsTold) {
  SimMemoryScope memory;
  Open();
  const std::vector<uint8_t> project = WithTwoCombinationsRenamed(host->GetChunk(false));
  ASSERT_FALSE(project.empty());
  CHoldsInTurn holds({IsSecondCombinationDump});
  CStdoutFollow out;
  EXPECT_EQ(host->SetChunk(project, false), 1);
  ASSERT_FALSE(holds.WaitHeld(0).empty()) << "the restore did not send the second combination";
  CombinationDumpedOnPanel(5);
  SilentScope silent(true);
  holds.Release(0);
  ASSERT_TRUE(AwaitRestoreEnd(*host)) << "the restore never ended";
  AwaitPluginThread(*host);
  EXPECT_TRUE(WaitUntil([&] { return out.Text().find("data the synthesizer sent (") != std::string::npos; }))
      << "the dump beside the cut send was not told";
  const auto after = ImageOfChunk(host->GetChunk(false));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(std::memcmp(after->combis[3][5], "Restored, I-D 5", 16), 0) << "the kept project's";
  host.reset();
}

// A fresh instance restores its own save with one combination bank renamed, not the selected one: the send is the
// mode, that bank and the mode again. While the bank is held, the instrument's user changes its current sound on its
// panel, which the send ignores. The project's current sounds and selections then go after the bank: the instrument
// ends holding them as the instance does, and the host, whose save holds the project, is told nothing.
TEST_F(ProductRestore, WhatThePanelChangesOfTheCurrentSoundsDuringARestoresSendIsPutBack) {
  const struct {
    const char* what;
    std::function<void()> panel;
  } cases[] = {
      {"combination 11 selected",
       [] {
         Sim().ChangeSilently([](Z6200::CHUNK_REMOTESYNTH& image) {
           image.combiSelection.bank = 0;
           image.combiSelection.number = 11;
           std::memcpy(image.currentCombi, image.combis[0][11], Z6200::kCombiSize);
         });
         Sim().SelectSound(0, 0, 11);
       }},
      {"the edited current combination dumped",
       [] {
         std::vector<std::uint8_t> edited(Sim().Image().currentCombi, Sim().Image().currentCombi + Z6200::kCombiSize);
         std::memcpy(edited.data(), "Edited on panel!", 16);
         Sim().ChangeSilently(
             [&](Z6200::CHUNK_REMOTESYNTH& image) { std::memcpy(image.currentCombi, edited.data(), edited.size()); });
         Sim().Send(Z6200::sim::CurrentDump(0, Z6200::kTypeCombi, 0, edited.data(), edited.size()));
       }},
      {"a value of the current program changed", [] { Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimMemoryScope memory;
    // Neither the bank renamed nor combination 11 are the synthesizer's selection, which the project keeps.
    if (Sim().Selected().combiBank == 0 && Sim().Selected().combi == 11)
      Sim().ChangeSilently([](Z6200::CHUNK_REMOTESYNTH& image) { image.combiSelection.number = 12; });
    const int bank = (Sim().Selected().combiBank + 1) % Z6200::kCombiBankCount;
    const std::vector<uint8_t> project = EditedChunk(SavedProject(), [bank](Z6200::CHUNK_REMOTESYNTH& image) {
      for (auto& combination : image.combis[bank]) std::memcpy(combination, "Renamed on host!", 16);
    });
    ASSERT_FALSE(project.empty());
    const auto want = ImageOfChunk(project);
    ASSERT_NE(want, nullptr);
    Open();
    CMessageHold held(
        Sim(), [](const Bytes& m) { return m.size() > 6 && m[4] == Z6200::kFnDump && m[5] == Z6200::kTypeCombiBank; });
    ASSERT_TRUE(AwaitNoticesJudged(*host));
    const int told = host->CountCalls(audioMasterUpdateDisplay);
    EXPECT_EQ(host->SetChunk(project, false), 1);
    ASSERT_TRUE(held.WaitHeld()) << "the restore sent no combination bank";
    // The plug-in reads it before the answer to the held bank, which the send waits for.
    c.panel();
    held.Release();
    ASSERT_TRUE(AwaitRestoreEnd(*host)) << "the restore never ended";
    AwaitPluginThread(*host);
    ASSERT_TRUE(AwaitNoticesJudged(*host));
    const auto after = ImageOfChunk(host->GetChunk(false));
    ASSERT_NE(after, nullptr);
    ExpectSameSounds(*after, *want);
    ExpectSameSounds(Sim().Image(), *want);
    EXPECT_EQ(std::memcmp(after->currentCombi, want->currentCombi, Z6200::kCombiSize), 0) << "the instance's";
    EXPECT_EQ(std::memcmp(Sim().Image().currentCombi, want->currentCombi, Z6200::kCombiSize), 0) << "the synthesizer's";
    const Z6200::sim::CSimSynth::Selections selected = Sim().Selected();
    EXPECT_EQ(selected.combiBank, want->combiSelection.bank);
    EXPECT_EQ(selected.combi, want->combiSelection.number);
    EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay) - told, 0);
    host.reset();
  }
}

}  // namespace
